#include "cli/options.h"

#include <algorithm>
#include <cstdio>

#include "core/converter.h"
#include "core/rule_table.h"
#include "core/utf8.h"
#include "romanize/romanize.h"

namespace lirno::cli {
namespace {

constexpr std::string_view kProgram = "lirno-convert";

// The help text before the options.
constexpr std::string_view kHelpIntro =
    R"(Converts Russian text between translit and Cyrillic, as the Lirno window
does: Latin spellings become Cyrillic letters and Cyrillic letters their Latin
spellings, and with Check Spelling on the corrector repairs the result and the
Russian dictionary puts right the words that the rules alone get wrong.

Reads each FILE in order, or standard input when there is none or the FILE is
"-", and writes the results to standard output. Each FILE is converted as a
text of its own, as if opened alone in the window: the end of a file is the end
of a text, so nothing carries over from one file to the next (a "<" passage
left open ends with its file). The results follow each other in the order of
the files, with nothing added between them.

The switches start as the window's defaults: Check Spelling and the dictionary
on, both directions, Lirno's spellings, Keep Links and Keep Lone Brackets on.
The window's saved switches are read only with --window-settings, so that a
script gives the same result for every user. With --stage or --no-spell every
switch that the command line does not name is off, and the result is the
rules' exact bytes.

Options:
)";

// The help text after the options.
constexpr std::string_view kHelpOutro = R"(
Every character that the conversion leaves alone comes out as it went in: line
breaks (LF, CR LF, CR), tabs and other control characters, other scripts and
emoji. A byte-order mark at the start of an input is kept when the output
encoding can write it, and so is the byte order of UTF-16 and UTF-32 without a
stated order. The saved settings are read, never changed; a saved spelling
longer than three characters is used as it is, with a warning.

Each input is read and converted a block at a time, cut after line breaks, or
between two characters in a line of more than 1 MiB, so memory stays small
whatever the size of the input and its lines (with the dictionary stage it
grows with the longest line); the result is the same as converting the whole
text at once.
With the dictionary stage, one thread translates a block while another looks
up the words of the block before.

The dictionary is ru_RU from the folders where Hunspell dictionaries live
(/usr/share/hunspell; the package hunspell-ru provides it), or the folders that
the environment variable LIRNO_DICTIONARY_DIRS lists (separated by ':'). When
none is found, the default translation says so in one line on standard error
and runs without the dictionary stage.

Exit status:
  0  every input was converted and written
  1  an input could not be read, is not valid in the encoding (the message
     gives the byte offset), or gives a character that the encoding cannot
     represent: the lines before the one that holds the fault are written,
     that line and the rest of the input are not, and the other inputs are
     still converted; with "auto", an input that does not look like text or
     whose encoding cannot be told is not converted; or writing failed
  2  the command line is wrong: an unknown option or encoding, a malformed
     --rule or one whose spelling is longer than three characters, or a
     dictionary named by --dictionary (or DictionaryPath) that cannot be
     loaded
)";

// The help of "--", which the parser reads before the table.
constexpr std::string_view kEndOfOptionsHelp =
    "end of the options: every later argument is a FILE";

// The option names and the help text start at these columns; a synopsis
// line holds at most kLineWidth characters.
constexpr std::size_t kNameColumn = 2;
constexpr std::size_t kHelpColumn = 21;
constexpr std::size_t kLineWidth = 79;

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

// Letter number of a --rule: decimal digits only, 1 to 33.
bool ParseLetter(std::string_view digits, int& letter) {
  if (digits.empty() || digits.size() > 2) return false;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kLetterCount) return false;
  letter = value;
  return true;
}

Parsed HandleNoSpell(std::string_view, Options& options, std::string&) {
  options.translation.checkSpelling = false;
  options.named |= kNamedSpell;
  return Parsed::kNext;
}

Parsed HandleStage(std::string_view value, Options& options,
                   std::string& error) {
  struct Choice {
    std::string_view name;
    Stage stage;
  };
  static constexpr Choice kStages[] = {
      {"all", Stage::kAll},
      {"guard", Stage::kGuard},
      {"transliterate", Stage::kTransliterate},
      {"correct", Stage::kCorrect},
      {"dictionary", Stage::kDictionary},
  };
  for (const Choice& choice : kStages) {
    if (value == choice.name) {
      options.translation.stage = choice.stage;
      return Parsed::kNext;
    }
  }
  error = "unknown stage " + Quoted(value) +
          " (guard, transliterate, correct, dictionary or all)";
  return Parsed::kWrong;
}

Parsed HandleNoDictionary(std::string_view, Options& options, std::string&) {
  options.translation.dictionaryOn = false;
  options.named |= kNamedDictionary;
  return Parsed::kNext;
}

Parsed HandleThreads(std::string_view value, Options& options,
                     std::string& error) {
  unsigned threads = 0;
  bool ok = !value.empty() && value.size() <= 4;
  for (const char c : value) {
    ok = ok && c >= '0' && c <= '9';
    if (ok) threads = threads * 10 + static_cast<unsigned>(c - '0');
  }
  if (!ok || threads < 1 || threads > 1024) {
    error =
        "the number of threads must be a whole number from 1 to 1024, "
        "not " +
        Quoted(value);
    return Parsed::kWrong;
  }
  options.threads = threads;
  return Parsed::kNext;
}

Parsed HandleDictionary(std::string_view value, Options& options,
                        std::string& error) {
  if (value.empty()) {
    error = "option '--dictionary' needs a path";
    return Parsed::kWrong;
  }
  options.dictionaryPath = value;
  return Parsed::kNext;
}

Parsed HandleDirection(std::string_view value, Options& options,
                       std::string& error) {
  struct Choice {
    std::string_view name;
    Direction direction;
  };
  static constexpr Choice kDirections[] = {
      {"both", Direction::kBoth},
      {"cyrillic", Direction::kToCyrillic},
      {"latin", Direction::kToLatin},
  };
  for (const Choice& choice : kDirections) {
    if (value == choice.name) {
      options.translation.direction = choice.direction;
      options.named |= kNamedDirection;
      return Parsed::kNext;
    }
  }
  error = "unknown direction " + Quoted(value) + " (both, cyrillic or latin)";
  return Parsed::kWrong;
}

Parsed HandleExplain(std::string_view, Options& options, std::string&) {
  options.explain = true;
  return Parsed::kNext;
}

Parsed HandleKeepLinks(std::string_view, Options& options, std::string&) {
  options.translation.keepLinks = true;
  options.named |= kNamedKeepLinks;
  return Parsed::kNext;
}

Parsed HandleNoKeepLinks(std::string_view, Options& options, std::string&) {
  options.translation.keepLinks = false;
  options.named |= kNamedKeepLinks;
  return Parsed::kNext;
}

Parsed HandleKeepLoneBrackets(std::string_view, Options& options,
                              std::string&) {
  options.translation.keepLoneBrackets = true;
  options.named |= kNamedKeepLoneBrackets;
  return Parsed::kNext;
}

Parsed HandleNoKeepLoneBrackets(std::string_view, Options& options,
                                std::string&) {
  options.translation.keepLoneBrackets = false;
  options.named |= kNamedKeepLoneBrackets;
  return Parsed::kNext;
}

Parsed HandleKeepEnglish(std::string_view, Options& options, std::string&) {
  options.translation.keepEnglish = true;
  options.named |= kNamedKeepEnglish;
  return Parsed::kNext;
}

Parsed HandleNoKeepEnglish(std::string_view, Options& options, std::string&) {
  options.translation.keepEnglish = false;
  options.named |= kNamedKeepEnglish;
  return Parsed::kNext;
}

Parsed HandleFixLayout(std::string_view, Options& options, std::string&) {
  options.translation.fixLayout = true;
  options.named |= kNamedFixLayout;
  return Parsed::kNext;
}

Parsed HandleNoFixLayout(std::string_view, Options& options, std::string&) {
  options.translation.fixLayout = false;
  options.named |= kNamedFixLayout;
  return Parsed::kNext;
}

Parsed HandleWindowSettings(std::string_view, Options& options, std::string&) {
  options.windowSettings = true;
  return Parsed::kNext;
}

Parsed HandleLatinScheme(std::string_view value, Options& options,
                         std::string& error) {
  if (value == "lirno") {
    options.translation.latinScheme = nullptr;
    options.named |= kNamedLatinScheme;
    return Parsed::kNext;
  }
  if (const LatinScheme* scheme = FindLatinScheme(value); scheme != nullptr) {
    options.translation.latinScheme = scheme;
    options.named |= kNamedLatinScheme;
    return Parsed::kNext;
  }
  error = "unknown scheme " + Quoted(value) + " (lirno";
  for (const LatinScheme* scheme : LatinSchemes()) {
    error += ", ";
    error += scheme->id;
  }
  error += "; --list-latin-schemes shows them)";
  return Parsed::kWrong;
}

Parsed HandleListLatinSchemes(std::string_view, Options& options,
                              std::string&) {
  options.listLatinSchemes = true;
  return Parsed::kStop;
}

Parsed HandleDefaultRules(std::string_view, Options& options, std::string&) {
  options.defaultRules = true;
  return Parsed::kNext;
}

Parsed HandleRule(std::string_view value, Options& options,
                  std::string& error) {
  const std::size_t eq = value.find('=');
  RuleOption rule;
  if (eq == std::string_view::npos ||
      !ParseLetter(value.substr(0, eq), rule.letter)) {
    error =
        "malformed rule " + Quoted(value) + " (K=SPELLING with K from 1 to 33)";
    return Parsed::kWrong;
  }
  // Arguments are text in the locale's encoding, whatever the encoding of
  // the data.
  const std::string_view spelling = value.substr(eq + 1);
  const std::string letter = std::to_string(rule.letter);
  if (DecodeUtf8(spelling, rule.spelling) != kUtf8Ok) {
    error = "the spelling of rule " + letter + " is not valid UTF-8";
    return Parsed::kWrong;
  }
  if (rule.spelling.size() > kMaxSpelling) {
    error = "the spelling of rule " + letter + " (" + Quoted(spelling) +
            ") is longer than three characters";
    return Parsed::kWrong;
  }
  options.rules.push_back(std::move(rule));
  return Parsed::kNext;
}

Parsed HandleNullData(std::string_view, Options& options, std::string&) {
  options.nullData = true;
  return Parsed::kNext;
}

// The value of --encoding, --from or --to, not empty.
bool CheckEncodingName(std::string_view option, std::string_view value,
                       std::string& error) {
  if (!value.empty()) return true;
  error = "option " + Quoted(option) + " needs an encoding name";
  return false;
}

Parsed HandleEncoding(std::string_view value, Options& options,
                      std::string& error) {
  if (!CheckEncodingName("--encoding", value, error)) return Parsed::kWrong;
  options.from = value;
  // A detected input is written as UTF-8.
  options.to = IsAutoEncoding(value) ? "UTF-8" : value;
  return Parsed::kNext;
}

Parsed HandleFrom(std::string_view value, Options& options,
                  std::string& error) {
  if (!CheckEncodingName("--from", value, error)) return Parsed::kWrong;
  options.from = value;
  return Parsed::kNext;
}

Parsed HandleTo(std::string_view value, Options& options, std::string& error) {
  if (!CheckEncodingName("--to", value, error)) return Parsed::kWrong;
  if (IsAutoEncoding(value)) {
    error = "the output encoding cannot be detected: '--to' needs a name";
    return Parsed::kWrong;
  }
  options.to = value;
  return Parsed::kNext;
}

Parsed HandleHelp(std::string_view, Options& options, std::string&) {
  options.showHelp = true;
  return Parsed::kStop;
}

Parsed HandleVersion(std::string_view, Options& options, std::string&) {
  options.showVersion = true;
  return Parsed::kStop;
}

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : OptionTable()) {
    if (name == option.name ||
        (option.shortName != nullptr && name == option.shortName)) {
      return &option;
    }
  }
  return nullptr;
}

// "-z, --null-data" or "--stage STAGE", as the help lists the option.
std::string HelpLabel(const OptionSpec& option) {
  std::string label;
  if (option.shortName != nullptr) {
    label += option.shortName;
    label += ", ";
  }
  label += option.name;
  if (option.argument != nullptr) {
    label += ' ';
    label += option.argument;
  }
  return label;
}

// "[-z|--null-data]" or "[--rule K=SPELLING]...", as the synopsis shows it.
std::string SynopsisItem(const OptionSpec& option) {
  std::string item = "[";
  if (option.shortName != nullptr) {
    item += option.shortName;
    item += '|';
  }
  item += option.name;
  if (option.argument != nullptr) {
    item += ' ';
    item += option.choices != nullptr ? option.choices : option.argument;
  }
  item += ']';
  if (option.repeatable) item += "...";
  return item;
}

// One entry of the option list: the label, then the help text in its
// column, its further lines indented to the same column.
void AppendHelpEntry(std::string_view label, std::string_view help,
                     std::string& out) {
  std::string line(kNameColumn, ' ');
  line += label;
  line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
  out += line;
  for (std::size_t start = 0;;) {
    const std::size_t end = help.find('\n', start);
    out += help.substr(start, end - start);
    out += '\n';
    if (end == std::string_view::npos) break;
    start = end + 1;
    out.append(kHelpColumn, ' ');
  }
}

}  // namespace

bool IsAutoEncoding(std::string_view name) {
  if (name.size() != kAutoEncoding.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (lower != kAutoEncoding[i]) return false;
  }
  return true;
}

const std::vector<OptionSpec>& OptionTable() {
  static const std::vector<OptionSpec> kTable = {
      {"--no-spell", nullptr, nullptr, nullptr, false, true,
       "the whole translation with Check Spelling off: the letter\n"
       "conversion alone, escape markers kept, no dictionary; it\n"
       "changes only the default and --stage all, a single stage\n"
       "runs as chosen",
       HandleNoSpell},
      {"--no-dictionary", nullptr, nullptr, nullptr, false, true,
       "the default translation without the dictionary stage;\n"
       "unlike --stage all it keeps the other switches' defaults",
       HandleNoDictionary},
      {"--dictionary", nullptr, "PATH", nullptr, false, true,
       "the Hunspell dictionary to load instead of the system's\n"
       "ru_RU: an .aff or .dic file, or the name of the pair\n"
       "without its extension; one that cannot be loaded is an\n"
       "error (the setting DictionaryPath, when stored, names one\n"
       "as well)",
       HandleDictionary},
      {"--stage", nullptr, "STAGE",
       "guard|transliterate|correct|dictionary|all", false, true,
       "what runs over each text; by default the whole\n"
       "translation and then the dictionary stage, which puts the\n"
       "Russian word that the translit most likely meant in place\n"
       "of a word that the dictionary does not know:\n"
       "  all            the whole translation: the sh guard,\n"
       "                 the letter conversion, the corrector\n"
       "  guard          the sh guard alone\n"
       "  transliterate  the letter conversion alone\n"
       "  correct        the spelling corrector alone\n"
       "  dictionary     the dictionary stage alone, on Cyrillic\n"
       "                 text",
       HandleStage},
      {"--direction", nullptr, "DIRECTION", "both|cyrillic|latin", false, true,
       "which script the translation writes (default: both):\n"
       "  both      translit becomes Cyrillic and Cyrillic Latin\n"
       "  cyrillic  only Latin is read; Cyrillic letters stay as\n"
       "            they are, the corrector leaves them alone\n"
       "  latin     only Cyrillic is written in Latin letters;\n"
       "            Latin text stays as it is",
       HandleDirection},
      {"--keep-links", nullptr, nullptr, nullptr, false, true,
       "leave web addresses (http://, https://, ftp://, www.),\n"
       "e-mail addresses and file paths (/usr/..., ~/..., ./...,\n"
       "C:\\...) as they are; punctuation right after one is not\n"
       "part of it (on by default, as in the window)",
       HandleKeepLinks},
      {"--no-keep-links", nullptr, nullptr, nullptr, false, true,
       "read links like any other text", HandleNoKeepLinks},
      {"--keep-lone-brackets", nullptr, nullptr, nullptr, false, true,
       "leave a \">\" that closes no passage, a \"<\" whose next\n"
       "bracket is no \">\" (\"5 > 3\", \"<3\") and markup tags\n"
       "(\"<b>\", \"</b>\", \"<br/>\", \"<a href=...>\") as they\n"
       "are; a \"<...>\" pair still keeps its Latin and loses\n"
       "its brackets (on by default, as in the window)",
       HandleKeepLoneBrackets},
      {"--no-keep-lone-brackets", nullptr, nullptr, nullptr, false, true,
       "every \"<\" and \">\" is an escape marker, as the rules\n"
       "read them",
       HandleNoKeepLoneBrackets},
      {"--keep-english", nullptr, nullptr, nullptr, false, true,
       "leave common English words as they are typed when their\n"
       "neighbours are English too (\"open the file\"); words\n"
       "that are Russian too (no, on, net) stay Russian beside\n"
       "Russian words; needs the English dictionary\n"
       "(hunspell-en-us) and the dictionary stage (on by\n"
       "default, as in the window)",
       HandleKeepEnglish},
      {"--no-keep-english", nullptr, nullptr, nullptr, false, true,
       "read English words as translit", HandleNoKeepEnglish},
      {"--fix-layout", nullptr, nullptr, nullptr, false, true,
       "a word typed on the English keyboard layout while the\n"
       "Russian one was meant (\"ghbdtn\") becomes the Russian\n"
       "word that the same keys type, when the dictionary knows\n"
       "it and no translit reading of it is a word; words of one\n"
       "or two letters and words in capitals stay (off by\n"
       "default); with the English dictionary (hunspell-en-us),\n"
       "a word typed on the Russian layout while the English one\n"
       "was meant becomes the English word",
       HandleFixLayout},
      {"--no-fix-layout", nullptr, nullptr, nullptr, false, true,
       "read every Latin word as translit", HandleNoFixLayout},
      {"--window-settings", nullptr, nullptr, nullptr, false, true,
       "take the switches that the command line does not name\n"
       "from the window's saved ones: Check Spelling,\n"
       "Dictionary, Direction, Latin Scheme, Keep Links, Keep\n"
       "Lone Brackets, Keep English Words and Fix Wrong Layout\n"
       "(by default they are not read, so that a script gives\n"
       "the same result for every user)",
       HandleWindowSettings},
      {"--explain", nullptr, nullptr, nullptr, false, true,
       "for each word the dictionary stage changes, write to\n"
       "standard error a line of three fields separated by tabs:\n"
       "the word as the rules read it, the reading chosen and the\n"
       "one that came next (empty when none did)",
       HandleExplain},
      {"--latin-scheme", nullptr, "NAME", nullptr, false, true,
       "write the Cyrillic words in the Latin letters of a\n"
       "standard scheme (see --list-latin-schemes); \"lirno\", the\n"
       "default, writes the spellings of the rules. The Latin\n"
       "text is still read by the rules",
       HandleLatinScheme},
      {"--list-latin-schemes", nullptr, nullptr, nullptr, false, false,
       "list the schemes of --latin-scheme: id, name and an\n"
       "example line, one scheme a line, and exit",
       HandleListLatinSchemes},
      {"--default-rules", nullptr, nullptr, nullptr, false, true,
       "use the built-in letter spellings instead of the ones\n"
       "saved in the Rules editor",
       HandleDefaultRules},
      {"--rule", nullptr, "K=SPELLING", nullptr, true, true,
       "spell letter K (1 to 33) as SPELLING, after the saved or\n"
       "built-in spellings are loaded; may be given many times;\n"
       "\"K=\" leaves the letter without a spelling. K counts the\n"
       "alphabet абвгдеёжзийклмнопрстуфхцчшщъыьэюя from 1\n"
       "(ё is 7, ш is 26, ъ is 28, э is 31). SPELLING is at most\n"
       "three characters, in the locale's encoding (UTF-8)\n"
       "whatever the encoding of the input",
       HandleRule},
      {"--threads", nullptr, "N", nullptr, false, true,
       "translate on N threads (default: one a core; 1 translates\n"
       "on one thread); the result is the same for every N",
       HandleThreads},
      {"--null-data", "-z", nullptr, nullptr, false, true,
       "the input is a list of records ended by NUL characters;\n"
       "each record is converted on its own and written followed\n"
       "by a NUL (a last record without a NUL gets one)",
       HandleNullData},
      {"--encoding", nullptr, "NAME", nullptr, false, true,
       "the encoding of input and output (default: UTF-8), for\n"
       "example windows-1251, koi8-r, cp866, utf-16, utf-16le;\n"
       "\"auto\" detects the encoding of each input from its\n"
       "first 64 KiB (a byte-order mark, else valid UTF-8, else\n"
       "the likeliest code page) and writes UTF-8",
       HandleEncoding},
      {"--from", nullptr, "NAME", nullptr, false, true,
       "the encoding of the input alone, or \"auto\"", HandleFrom},
      {"--to", nullptr, "NAME", nullptr, false, true,
       "the encoding of the output alone", HandleTo},
      {"--help", "-h", nullptr, nullptr, false, false,
       "show this help and exit", HandleHelp},
      {"--version", nullptr, nullptr, nullptr, false, false,
       "show the version and exit", HandleVersion},
  };
  return kTable;
}

bool ParseCommandLine(const std::vector<std::string_view>& args,
                      Options& options, std::string& error) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.files.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }

    // A long option may carry its value after "=".
    std::string_view name = arg;
    std::string_view value;
    bool hasValue = false;
    if (const std::size_t eq = arg.find('=');
        arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) {
      error = "unknown option " + Quoted(arg);
      return false;
    }
    const bool takesValue = option->argument != nullptr;
    if (takesValue && !hasValue) {
      // Else the value is the next argument, whatever it looks like.
      if (i + 1 == args.size()) {
        error = "option " + Quoted(name) + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (!takesValue && hasValue) {
      error = "option " + Quoted(name) + " takes no value";
      return false;
    }
    switch (option->handle(value, options, error)) {
      case Parsed::kNext:
        break;
      case Parsed::kStop:
        return true;
      case Parsed::kWrong:
        return false;
    }
  }
  if (!options.windowSettings) ResolveSwitches(options, nullptr);
  return true;
}

void ResolveSwitches(Options& options, const StoredSwitches* stored) {
  lirno::Options& translation = options.translation;
  const auto named = [&options](unsigned bit) {
    return (options.named & bit) != 0;
  };
  // The window's switches: the stored ones, or their defaults.
  const lirno::Options window =
      OptionsFromStored(stored != nullptr ? *stored : StoredSwitches{});
  if (stored != nullptr) {
    if (!named(kNamedSpell)) translation.checkSpelling = window.checkSpelling;
    if (!named(kNamedDictionary))
      translation.dictionaryOn = window.dictionaryOn;
    if (!named(kNamedDirection)) translation.direction = window.direction;
    if (!named(kNamedLatinScheme)) translation.latinScheme = window.latinScheme;
  }
  // Without stored values our switches follow the window's defaults in the
  // default translation and are off for the rules' bytes.
  const bool windowsOwn =
      stored != nullptr ||
      (translation.stage == Stage::kFull && !named(kNamedSpell));
  if (!named(kNamedKeepLinks)) {
    translation.keepLinks = windowsOwn && window.keepLinks;
  }
  if (!named(kNamedKeepLoneBrackets)) {
    translation.keepLoneBrackets = windowsOwn && window.keepLoneBrackets;
  }
  // Fix Wrong Layout is off unless the window's is taken.
  if (!named(kNamedFixLayout)) {
    translation.fixLayout = stored != nullptr && window.fixLayout;
  }
  if (!named(kNamedKeepEnglish)) {
    translation.keepEnglish = windowsOwn && window.keepEnglish;
  }
}

std::string UsageText() {
  std::string prefix = "Usage: ";
  prefix += kProgram;
  prefix += ' ';
  std::vector<std::string> items;
  for (const OptionSpec& option : OptionTable()) {
    if (option.inSynopsis) items.push_back(SynopsisItem(option));
  }
  items.emplace_back("[FILE]...");

  // Items fill each line up to the width; later lines start under the
  // first item.
  std::string text = prefix;
  std::size_t lineStart = 0;
  bool lineEmpty = true;
  for (const std::string& item : items) {
    if (!lineEmpty && text.size() - lineStart + 1 + item.size() > kLineWidth) {
      text += '\n';
      lineStart = text.size();
      text.append(prefix.size(), ' ');
      lineEmpty = true;
    }
    if (!lineEmpty) text += ' ';
    text += item;
    lineEmpty = false;
  }
  text += '\n';
  return text;
}

std::string HelpText() {
  std::string text = UsageText();
  text += '\n';
  text += kHelpIntro;
  for (const OptionSpec& option : OptionTable()) {
    AppendHelpEntry(HelpLabel(option), option.help, text);
  }
  AppendHelpEntry("--", kEndOfOptionsHelp, text);
  text += kHelpOutro;
  return text;
}

int ReportUsageError(const std::string& message) {
  std::fprintf(stderr,
               "lirno-convert: %s\n%s"
               "Try 'lirno-convert --help' for more information.\n",
               message.c_str(), UsageText().c_str());
  return kExitUsage;
}

std::string LatinSchemesText() {
  // Lirno's own line is the others' sample in the built-in spellings.
  std::string text = "lirno\tLirno's own spellings\t";
  if (!LatinSchemes().empty()) {
    RuleTable rules;
    rules.SetDefaultRules(0);
    EncodeUtf8(Transliterate(rules, LatinSchemes().front()->sample), text);
  }
  text += '\n';
  for (const LatinScheme* scheme : LatinSchemes()) {
    text += scheme->id;
    text += '\t';
    text += scheme->name;
    text += '\t';
    EncodeUtf8(scheme->example, text);
    text += '\n';
  }
  return text;
}

}  // namespace lirno::cli
