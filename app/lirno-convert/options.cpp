#include "app/lirno-convert/options.h"

#include <cstdio>

#include "core/rule_table.h"

namespace lirno::convert {

const char kUsage[] =
    "Usage: lirno-convert [--no-spell] [--stage "
    "guard|transliterate|correct|all]"
    "\n"
    "                     [--default-rules] [--rule K=SPELLING]... "
    "[-z|--null-data]\n"
    "                     [--encoding NAME] [FILE]...\n";

const char kHelp[] =
    R"(Converts Russian text between translit and Cyrillic, as the Lirno window
does: Latin spellings become Cyrillic letters and Cyrillic letters their Latin
spellings, and with Check Spelling on the corrector repairs the result.

Reads each FILE in order, or standard input when there is none or the FILE is
"-", and writes the results to standard output. Each FILE is converted as a
text of its own, as if opened alone in the window: the end of a file is the end
of a text, so nothing carries over from one file to the next (a "<" passage
left open ends with its file). The results follow each other in the order of
the files, with nothing added between them.

Options:
  --stage STAGE      what runs over each text (default: all):
                       all            the whole translation: the sh guard,
                                      the letter conversion, the corrector
                       guard          the sh guard alone
                       transliterate  the letter conversion alone
                       correct        the spelling corrector alone
  --no-spell         the whole translation with Check Spelling off: the letter
                     conversion alone, escape markers kept; it changes only
                     --stage all, a single stage runs as chosen
  --default-rules    use the built-in letter spellings instead of the ones
                     saved in the Rules editor
  --rule K=SPELLING  spell letter K (1 to 33) as SPELLING, after the saved or
                     built-in spellings are loaded; may be given many times;
                     "K=" leaves the letter without a spelling. K counts the
                     alphabet абвгдеёжзийклмнопрстуфхцчшщъыьэюя from 1
                     (ё is 7, ш is 26, ъ is 28, э is 31). SPELLING is read in
                     the encoding of the input
  -z, --null-data    the input is a list of records ended by NUL characters;
                     each record is converted on its own and written followed
                     by a NUL (a last record without a NUL gets one)
  --encoding NAME    the encoding of input and output (default: UTF-8), for
                     example windows-1251, koi8-r, cp866, utf-16, utf-16le
  -h, --help         show this help and exit
  --version          show the version and exit
  --                 end of the options: every later argument is a FILE

Every character that the conversion leaves alone comes out as it went in: line
breaks (LF, CR LF, CR), tabs and other control characters, other scripts and
emoji. A byte-order mark at the start of an input is kept. The saved settings
are read, never changed.

Each input is read and converted a block at a time, cut after line breaks, so
memory stays small whatever the size of the input (it grows only with the
longest line); the result is the same as converting the whole text at once.

Exit status:
  0  every input was converted and written
  1  an input could not be read, is not valid in the encoding (the message
     gives the byte offset), or gives a character that the encoding cannot
     represent: the lines before the one that holds the fault are written,
     that line and the rest of the input are not, and the other inputs are
     still converted; or writing failed
  2  the command line is wrong: an unknown option or encoding, a malformed
     --rule
)";

namespace {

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

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace

int ReportUsageError(const std::string& message) {
  std::fprintf(stderr,
               "lirno-convert: %s\n%s"
               "Try 'lirno-convert --help' for more information.\n",
               message.c_str(), kUsage);
  return kExitUsage;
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

    // Options with a value take it after "=" or as the next argument.
    std::string_view name = arg;
    std::string_view value;
    bool hasValue = false;
    if (const std::size_t eq = arg.find('=');
        arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const bool takesValue =
        name == "--stage" || name == "--rule" || name == "--encoding";
    if (takesValue && !hasValue) {
      if (i + 1 == args.size()) {
        error = "option " + Quoted(name) + " needs a value";
        return false;
      }
      value = args[++i];
      hasValue = true;
    }
    if (!takesValue && hasValue) {
      error = "option " + Quoted(name) + " takes no value";
      return false;
    }

    if (name == "-h" || name == "--help") {
      options.showHelp = true;
      return true;
    } else if (name == "--version") {
      options.showVersion = true;
      return true;
    } else if (name == "--no-spell") {
      options.spellOn = false;
    } else if (name == "--default-rules") {
      options.defaultRules = true;
    } else if (name == "-z" || name == "--null-data") {
      options.nullData = true;
    } else if (name == "--stage") {
      if (value == "all") {
        options.stage = Stage::kAll;
      } else if (value == "guard") {
        options.stage = Stage::kGuard;
      } else if (value == "transliterate") {
        options.stage = Stage::kTransliterate;
      } else if (value == "correct") {
        options.stage = Stage::kCorrect;
      } else {
        error = "unknown stage " + Quoted(value) +
                " (guard, transliterate, correct or all)";
        return false;
      }
    } else if (name == "--rule") {
      const std::size_t eq = value.find('=');
      RuleOption rule;
      if (eq == std::string_view::npos ||
          !ParseLetter(value.substr(0, eq), rule.letter)) {
        error = "malformed rule " + Quoted(value) +
                " (K=SPELLING with K from 1 to 33)";
        return false;
      }
      rule.spelling = value.substr(eq + 1);
      options.rules.push_back(std::move(rule));
    } else if (name == "--encoding") {
      if (value.empty()) {
        error = "option '--encoding' needs an encoding name";
        return false;
      }
      options.encoding = value;
    } else {
      error = "unknown option " + Quoted(arg);
      return false;
    }
  }
  return true;
}

}  // namespace lirno::convert
