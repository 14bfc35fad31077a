// The dictionary stage: after the rule chain, a word that the Russian
// dictionary does not know becomes the known word that the fewest translit
// confusions lead to.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corrector/spans.h"
#include "dictionary/sign_pairs.h"
#include "dictionary/text_habits.h"
#include "dictionary/word_pairs.h"

namespace lirno {

// The environment variable that, when set, lists the only folders
// (separated by ':') where Load("") looks for ru_RU.aff and ru_RU.dic.
inline constexpr char kDictionaryDirsVariable[] = "LIRNO_DICTIONARY_DIRS";

// A span's text may offer the stage two texts: kSpanChoice, the word as
// typed, kSpanChoice, the rules' reading of it. The stage puts back the
// reading when it reads as Russian, else the word as typed (WhatsApp and
// YouTube stay, KotTedzh is read as КотТедж).
inline constexpr char32_t kSpanChoice = 0xFFFFFFFD;

// A word the stage changed: where the new word stands in the stage's output,
// what the rule chain had written there, and the reading that came next
// (empty: none).
struct DictionaryChange {
  std::size_t start = 0;
  std::size_t length = 0;
  std::u32string rules;
  std::u32string runnerUp;
};

// The stage's knowledge: one loaded Hunspell dictionary (its compiled
// lexicon of word forms) and the answers found so far, one per distinct word.
// All methods may be called from any thread, also at the same time.
class DictionaryStage {
 public:
  DictionaryStage();
  ~DictionaryStage();
  DictionaryStage(const DictionaryStage&) = delete;
  DictionaryStage& operator=(const DictionaryStage&) = delete;

  // Loads a dictionary and forgets the answers of the one before. An empty
  // path loads ru_RU from the folders where Hunspell dictionaries live (or
  // from those that kDictionaryDirsVariable names, when it is set);
  // otherwise the path names an .aff or .dic file or the base name of the
  // pair. The words of the user's own list (PersonalWordsFile in
  // dictionary/lexicon.h, one a line) are known too. Returns false, with a
  // message in error, when it cannot be found or read; the stage then has
  // no dictionary.
  bool Load(std::string_view path, std::string& error);

  // Lines that tell of slow work while a dictionary loads (the first
  // compilation of its lexicon) go to progress; none by default.
  void SetProgress(std::function<void(std::string_view)> progress);

  // True when a dictionary is loaded.
  bool Loaded() const;

  // True when the loaded dictionary knows the word as written (ё and е
  // alike); false without a dictionary.
  bool Knows(std::u32string_view word) const;

  // Returns the word the stage puts in place of one word of the rules'
  // output (its case kept), or the word itself when it stays: it stays when
  // the dictionary knows it, when no candidate is known, when the best
  // candidates tie, and when no dictionary is loaded.
  std::u32string Resolve(std::u32string_view word);

  // The readings the stage weighs for one word of the rules' output (its
  // case kept), the likeliest first: the word it would put in its place,
  // then the cheapest other word forms of the lexicon, at most `count` in
  // all, none of them the word itself. Empty without a lexicon. The work is
  // that of one word's search, whatever the words before it.
  std::vector<std::u32string> Readings(std::u32string_view word,
                                       std::size_t count) const;

  // Returns the text with each word resolved (the text holds no escape
  // markers and no marks). With changes, each changed word is appended to
  // it. Once the words so far show a writer who leaves out soft signs, a
  // known word takes the signs of a far more common reading (быть for быт),
  // and one whose twin its neighbours make far likelier becomes the twin
  // (любить for любит in "не любит"; dictionary/word_pairs.h).
  std::u32string Correct(std::u32string_view text,
                         std::vector<DictionaryChange>* changes = nullptr);

  // How many distinct words the stage remembers.
  std::size_t CachedWords() const;

  // At most this many threads go through the words of a piece (0: one per
  // core, the default); the search for new words takes every core. A
  // caller whose other work keeps the cores busy asks for fewer.
  void SetWordThreads(std::size_t threads);

 private:
  friend class DictionaryPieces;
  struct State;
  std::unique_ptr<State> m_state;
};

// What the words read before a text showed of the writer's habits: the
// text reads as if it followed them (the input method's words typed
// before).
struct WordsBefore {
  SignHabit signs;     // soft signs left out
  TextHabits habits;   // the spelling of signs, э, щ and ц
  ShortIHabit shortI;  // и typed for й
};

// What the text that the stage takes holds besides words.
struct DictionaryInput {
  // The rule chain's result before its last passes: the escape markers are
  // still in it. A word inside a "<...>" passage or right next to a "<",
  // ">", "&&" or "%%" stays as it is, and the stage removes the markers as
  // those passes do (every "<" and ">", then the pairs "&&" and "%%").
  bool markers = false;
  // The character that stands for each span the chain took out (0: none).
  // A word that touches one stays, and the stage puts the spans back.
  char32_t mark = 0;
  // The stage stops between two words once *cancel is true; what it
  // writes then is of no use.
  const std::atomic<bool>* cancel = nullptr;
  // What the words before the text showed, as if the text followed them.
  WordsBefore before;
};

// The stage over one text that arrives in pieces cut anywhere. It holds
// back what it cannot decide yet (a word that may go on, the characters
// after one that tell whether a marker touches it) and decides it with the
// next piece, or at Finish. The result equals Correct on the whole text (or,
// with markers, that of a single Feed of the whole text and Finish), and
// change positions count from the start of the whole output. Memory stays
// bounded by the pieces, however long a line.
class DictionaryPieces {
 public:
  explicit DictionaryPieces(DictionaryStage& stage, DictionaryInput input = {})
      : m_stage(stage), m_input(input) {
    m_scan.signs = input.before.signs;
    m_scan.habits = input.before.habits;
    m_scan.pairs.shortI = input.before.shortI;
  }

  // The work stops between two words once *cancel is true (it may be set
  // from any thread); the result of the text is then of no use.
  void SetCancel(const std::atomic<bool>* cancel) { m_input.cancel = cancel; }

  // Resolves what can be decided of the text so far and appends it to out.
  // spans holds the texts of the spans whose marks the pieces so far hold,
  // in order; each one put back is removed from it.
  void Feed(std::u32string_view piece, std::u32string& out,
            std::vector<DictionaryChange>* changes = nullptr,
            SpanQueue* spans = nullptr);

  // The text ends: appends the rest.
  void Finish(std::u32string& out,
              std::vector<DictionaryChange>* changes = nullptr,
              SpanQueue* spans = nullptr);

  // What the words decided so far showed, those before the text included.
  WordsBefore Shown() const {
    return {m_scan.signs, m_scan.habits, m_scan.pairs.shortI};
  }

  // The state of the scan where the text that it has decided ends.
  struct Scan {
    bool passage = false;     // a "<" passage is open
    bool inRun = false;       // within a run of letters too long to be a word
    char32_t held = 0;        // an "&" or "%" that may start a pair
    SignHabit signs;          // the soft signs of the words so far
    TextHabits habits;        // their spelling of signs, э, щ and ц
    PairContext pairs;        // the last word and the habits its twins need
    std::size_t written = 0;  // characters of output so far
  };

 private:
  void Run(std::u32string_view piece, std::u32string& out,
           std::vector<DictionaryChange>* changes, SpanQueue* spans, bool last);

  DictionaryStage& m_stage;
  DictionaryInput m_input;
  Scan m_scan;
  std::u32string m_text;      // the two characters before the undecided ones,
  std::size_t m_context = 0;  // then those; m_context counts the first
};

}  // namespace lirno
