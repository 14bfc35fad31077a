// The options of one translation, shared by every face: what runs over the
// text and how, and the one reading of the stored switches.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "corrector/translate.h"
#include "dictionary/taught_words.h"
#include "romanize/latin_scheme.h"

namespace lirno {

class EnglishWords;
struct WordsBefore;

// What is run over each text.
enum class Stage {
  kFull,           // the whole translation, then the dictionary stage
  kAll,            // the whole translation, the rule chain alone
  kGuard,          // GuardSh alone
  kTransliterate,  // Transliterate alone
  kCorrect,        // CorrectSpelling alone
  kDictionary,     // the dictionary stage alone
};

// The choices one translation runs with. The defaults are the translation
// as it has always been: every stage, both ways, links read like any text,
// Lirno's own spellings.
struct Options {
  Stage stage = Stage::kFull;
  // Check Spelling: the guard and the corrector around the converter.
  // Without it the whole translation runs no dictionary stage either.
  bool checkSpelling = true;
  // The dictionary stage after the rule chain (with kFull).
  bool dictionaryOn = true;
  Direction direction = Direction::kBoth;
  // Web and e-mail addresses and file paths come out as they went in.
  bool keepLinks = false;
  // A "<" or ">" that opens or closes no passage, and markup tags, come
  // out as typed.
  bool keepLoneBrackets = false;
  // Fix Wrong Layout: a word typed on the English keyboard layout while
  // the Russian one was meant ("ghbdtn") comes out as the Russian word
  // (привет), with the whole translation and a loaded dictionary
  // (translation/pipeline.h: RepairsLayout).
  bool fixLayout = false;
  // With Fix Wrong Layout, the English dictionary that also brings back
  // the English words typed on the Russian layout ("руддщ": hello); none
  // when nullptr. It must outlive every translation with these options.
  const EnglishWords* englishWords = nullptr;
  // What the words before the text showed of the writer's habits (soft
  // signs, the spelling of some letters, и for й: dictionary_stage.h): the
  // dictionary stage reads the text as if it followed them; none when
  // nullptr.
  const WordsBefore* wordsBefore = nullptr;
  // Keep English Words: with the dictionary stage and the English
  // dictionary installed, English words whose neighbours are English too
  // come out as typed (translation/english_runs.h).
  bool keepEnglish = false;
  // The standard scheme that writes the Cyrillic words in Latin letters,
  // or nullptr for the rule table's spellings.
  const LatinScheme* latinScheme = nullptr;
  // What is not Russian (emoticons, identifiers) comes out as it went in.
  // The chain that the dictionary stage follows keeps it in any case
  // (ChainOptionsBeforeStage).
  bool keepForeign = false;
  // The words the user taught (the personal word list, and a session's
  // choices): each comes out as taught, wherever the dictionary stage
  // would run (WantsDictionary in translation/pipeline.h). None: nothing
  // changes.
  std::shared_ptr<const TaughtWords> taught;
};

// The rule chain's own options for these.
TranslateOptions ChainOptions(const Options& options);

// The options of the rule chain that the dictionary stage follows: those
// of ChainOptions, and what is not Russian (emoticons, words with inner
// capitals, identifiers) kept as it is.
TranslateOptions ChainOptionsBeforeStage(const Options& options);

// The stored name of a direction: "both", "cyrillic" or "latin".
std::string_view DirectionText(Direction direction);

// The direction a stored name stands for; any other text is both ways.
Direction DirectionFromText(std::string_view name);

// The stored id of Lirno's own spellings among the Latin schemes.
inline constexpr char kLirnoSchemeId[] = "lirno";

// The switches as the settings hold them; nothing where a value is not set
// or cannot be read.
struct StoredSwitches {
  std::optional<bool> spell;       // Check Spelling
  std::optional<bool> dictionary;  // the dictionary stage
  std::optional<std::string> direction;
  std::optional<bool> keepLinks;
  std::optional<bool> keepLoneBrackets;
  std::optional<bool> fixLayout;
  std::optional<bool> keepEnglish;
  std::optional<std::string> latinScheme;  // a scheme's id or kLirnoSchemeId
};

// The options that the stored switches give. What is not stored takes the
// stored default: spelling and the dictionary on, both ways, links and lone
// brackets kept, no wrong-layout repair, English words kept, Lirno's own
// spellings (also for an id that no scheme has).
Options OptionsFromStored(const StoredSwitches& stored);

}  // namespace lirno
