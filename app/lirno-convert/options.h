// The command line of lirno-convert.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lirno::convert {

// Exit statuses: success, a failed input or output, a wrong command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What is run over each text.
enum class Stage {
  kAll,            // the whole translation, as the window runs it
  kGuard,          // GuardSh alone
  kTransliterate,  // Transliterate alone
  kCorrect,        // CorrectSpelling alone
};

// One --rule K=SPELLING: the letter number and the spelling's bytes, still in
// the input encoding.
struct RuleOption {
  int letter = 0;
  std::string spelling;
};

struct Options {
  Stage stage = Stage::kAll;
  // Check Spelling for the whole translation; single stages ignore it.
  bool spellOn = true;
  // Start from the built-in spellings instead of the user's stored ones.
  bool defaultRules = false;
  // Applied in order after the rule table is filled.
  std::vector<RuleOption> rules;
  // NUL-separated records instead of whole texts.
  bool nullData = false;
  std::string encoding = "UTF-8";
  // The inputs in order; "-" is standard input. Empty: standard input.
  std::vector<std::string> files;
  bool showHelp = false;
  bool showVersion = false;
};

// Reads the arguments (without the program name) into options. Returns false
// with a message naming the fault when the command line is wrong.
bool ParseCommandLine(const std::vector<std::string_view>& args,
                      Options& options, std::string& error);

// The synopsis and the full --help text.
extern const char kUsage[];
extern const char kHelp[];

// Writes the message and the synopsis to standard error; returns kExitUsage.
int ReportUsageError(const std::string& message);

}  // namespace lirno::convert
