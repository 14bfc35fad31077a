// The command line of lirno-convert: what it asks for, and the one table of
// options that both reads it and writes the usage text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "translation/options.h"

namespace lirno::cli {

using lirno::Stage;
using lirno::StoredSwitches;

// Exit statuses: success, a failed input or output, a wrong command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The input encoding that is detected for each input.
inline constexpr std::string_view kAutoEncoding = "auto";

// Whether the name asks for detection ("auto", in any case).
bool IsAutoEncoding(std::string_view name);

// One --rule K=SPELLING: the letter number and the spelling, read from the
// command line as text in the locale's encoding (UTF-8).
struct RuleOption {
  int letter = 0;
  std::u32string spelling;
};

// The switches of ours that the command line names; the others are set by
// ResolveSwitches.
enum NamedSwitch : unsigned {
  kNamedSpell = 1u << 0,
  kNamedDictionary = 1u << 1,
  kNamedDirection = 1u << 2,
  kNamedLatinScheme = 1u << 3,
  kNamedKeepLinks = 1u << 4,
  kNamedKeepLoneBrackets = 1u << 5,
  kNamedKeepEnglish = 1u << 6,
  kNamedFixLayout = 1u << 7,
};

// Everything the command line asks for.
struct Options {
  // What runs over each text and how: the stage, Check Spelling (single
  // stages ignore it; without it the default runs no dictionary stage
  // either), the dictionary stage, the direction, Keep Links and the Latin
  // scheme.
  lirno::Options translation;
  // The dictionary to load (--dictionary); empty: the stored setting, else
  // the system's ru_RU.
  std::string dictionaryPath;
  // Each word the dictionary stage changes, with the reading that came
  // next, on standard error (--explain).
  bool explain = false;
  // The threads that translate the blocks of an input (--threads); 0: one
  // a core.
  unsigned threads = 0;
  // The NamedSwitch bits of the switches that the command line names.
  unsigned named = 0;
  // --window-settings: the switches that the command line does not name
  // come from the window's stored ones.
  bool windowSettings = false;
  // Start from the built-in spellings instead of the user's stored ones.
  bool defaultRules = false;
  // Applied in order after the rule table is filled.
  std::vector<RuleOption> rules;
  // NUL-separated records instead of whole texts.
  bool nullData = false;
  // The encodings of the inputs and of the output; the input's may be
  // kAutoEncoding.
  std::string from = "UTF-8";
  std::string to = "UTF-8";
  // The inputs in order; "-" is standard input. Empty: standard input.
  std::vector<std::string> files;
  bool showHelp = false;
  bool showVersion = false;
  bool listLatinSchemes = false;
};

// Sets every switch of `options.translation` that the command line does
// not name: from `stored` when it is given (--window-settings); else off
// after --stage or --no-spell, so that they give the rules' bytes; else the
// window's defaults (Keep Links, Keep Lone Brackets, Keep English Words and
// Dictionary on, Fix Wrong Layout off).
void ResolveSwitches(Options& options, const StoredSwitches* stored);

// The built-in romanization schemes, one a line: id, name and the example
// line, separated by tabs.
std::string LatinSchemesText();

// What an option's handler tells the parser: read on, stop reading (help
// and version end the command line), or the command line is wrong.
enum class Parsed { kNext, kStop, kWrong };

// One row of the option table. The parser matches `name` or `shortName`,
// hands the value to `handle`, and the usage text is written from the same
// row.
struct OptionSpec {
  const char* name;       // "--stage"
  const char* shortName;  // "-z", or nullptr
  // The value's name in the help ("STAGE"), or nullptr for an option that
  // takes none.
  const char* argument;
  // The value as the synopsis shows it ("guard|transliterate|..."),
  // or nullptr to show `argument`.
  const char* choices;
  bool repeatable;  // shown as "[...]..." in the synopsis
  bool inSynopsis;  // help and version are not
  // The help text; further lines after "\n" are indented under the first.
  const char* help;
  // Stores the value (empty for an option that takes none); on kWrong it
  // sets the message.
  Parsed (*handle)(std::string_view value, Options& options,
                   std::string& error);
};

// The options in the order of the synopsis and the help.
const std::vector<OptionSpec>& OptionTable();

// Reads the arguments (without the program name) into options and, without
// --window-settings, resolves the switches (ResolveSwitches). Returns false
// with a message naming the fault when the command line is wrong.
bool ParseCommandLine(const std::vector<std::string_view>& args,
                      Options& options, std::string& error);

// The synopsis ("Usage: lirno-convert ..."), wrapped to 80 columns and
// ended by a line break.
std::string UsageText();

// The full --help text: the synopsis, what the program does, the options
// and the exit statuses.
std::string HelpText();

// Writes the message and the synopsis to standard error; returns kExitUsage.
int ReportUsageError(const std::string& message);

}  // namespace lirno::cli
