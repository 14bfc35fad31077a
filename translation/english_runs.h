// English words in a Russian text, kept as typed: a pass ahead of the rule
// half that takes out the English words whose neighbours are English too.
//
// A word is a run of characters between spaces, line ends and the signs
// , ; ! ? ( ) { } < > * + = | \ " « » – — … (a sign that a spelling of the
// table holds is part of a word, and so is " between two letters, as in
// ob"yasnenie); its core is the word without the signs
// at its ends, ’ read as ' and ” as ". A word whose core is letters a-z
// (with inner apostrophes) is
// - English when the English dictionary knows it and its own translation
//   (rules and dictionary, the word alone) is no Russian word ("open",
//   "the", "you");
// - a name when it is English and starts with a capital (Lord, or the
//   first word of a sentence: no sign of an English text by itself);
// - both when the English dictionary knows it and its translation is a
//   Russian word ("no" но, "on" он, "net" нет, "file" филе), when it is
//   English but one letter (b, "i t. d.") or in capitals (TV), and when
//   English knows it only with a capital first (Tsvetaeva, Pamela: a name
//   the English dictionary lists, of any language);
// - Russian otherwise, as is a word with Cyrillic letters or the marked
//   letters of the standard romanizations (Kakaâ, Mèri), with signs
//   inside ("s'el", "bol’she", "ob[yavlenie") or a marker ("d&&en").
// A word with digits, "_", ".", "/", "@", ":" or "-" inside, or with a
// capital after a small letter (WhatsApp), is none of these: it neither
// joins nor parts the words around it.
//
// The words beside each other on a line, with at most kMaxGap characters
// between two of them, make runs of English words, names and words of both
// kinds, which a Russian word or a line end closes. A run alone on its line
// is kept whole when it holds an English word or a name ("Hello!", "open
// file"). Beside Russian words, a word is kept when, of the words of the
// run at most kReach from it (itself included), two are English, or one is
// among three or more of which two have two letters or more ("ja skazal:
// open the file", "on skazal I love you"); one English word among Russian
// ones stays Russian ("Kto pet do dna"), and so does a run of both words
// ("no on net"). A word of one or two letters with English words on one
// side only and Russian on the other stays Russian, unless it starts with
// a capital within a sentence or follows a kept word: in "ja skazal no, I
// love you i ushel" "I" is kept, "no" and "i" are not; at a line end it is
// kept ("I love you, no").
//
// Each kept word comes out as one mark character (Mark), and its text goes
// to a queue, in order; the rule chain takes the mark as a span of its own.
// A character of the input from U+110000 on comes out as the mark as well,
// its text queued, so that every mark of the queue is the pass's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/rule_table.h"
#include "corrector/spans.h"
#include "dictionary/dictionary_stage.h"
#include "dictionary/english_words.h"
#include "translation/options.h"

namespace lirno {

// The English words that the options keep with this Russian dictionary
// stage (which may be null): with Keep English Words and a run of the
// dictionary stage (RunsDictionary), the installed en_US
// (InstalledEnglishWords); null when none are kept.
const EnglishWords* KeptEnglishWords(const Options& options,
                                     const DictionaryStage* stage);

// The pass over one text that arrives in pieces cut anywhere. It holds back
// the words it cannot decide yet, at most kReach words and the characters
// between them, and its result equals that of the whole text at once. The
// pass knows nothing of the lines before the one where it starts.
class EnglishRuns {
 public:
  static constexpr std::size_t kReach = 8;
  static constexpr std::size_t kMaxGap = 256;
  // A core longer than this is no English word; a word longer than
  // kMaxWord is Russian before its end is seen.
  static constexpr std::size_t kMaxCore = 64;
  static constexpr std::size_t kMaxWord = 256;

  // The table, the stage and the words must outlive the pass; the options
  // translate a word alone to tell whether it is a Russian word.
  EnglishRuns(const RuleTable& rules, const Options& options,
              DictionaryStage& stage, const EnglishWords& english);

  // The character that stands for a kept word with this table: none of the
  // table's spans' marks (SpanMark).
  static char32_t Mark(const RuleTable& rules);

  // Appends the decided text to out, a mark in place of each kept word,
  // and the kept words' texts to kept.
  void Feed(std::u32string_view piece, std::u32string& out, SpanQueue& kept);

  // The text ends: appends the rest.
  void Finish(std::u32string& out, SpanQueue& kept);

 private:
  enum class Kind { kNone, kEnglish, kName, kBoth, kRussian };
  // True when the core is a name that English knows only with its capital:
  // a name of any language, no sign of an English text even alone.
  bool IsProperName(std::u32string_view core) const;
  struct Word {
    std::size_t start = 0;  // in m_text
    std::size_t end = 0;
    bool english = false;
    bool capital = false;           // a capital first within a sentence
    std::size_t englishBefore = 0;  // English words of the kReach before it
    bool longer = false;            // of two letters or more
    bool shortWord = false;         // of two letters or less
    std::size_t wordsBefore = 0;    // the run's words of the kReach before
    std::size_t longerBefore = 0;   // words of two letters or more of those
  };

  void Run(std::u32string_view piece, std::u32string& out, SpanQueue& kept,
           bool last);
  // What the word's leading ASCII letters tell, read with its end.
  struct Lead {
    std::size_t letters = 0;
    bool innerCapital = false;  // a capital after a small letter
    EnglishHash hash;           // of the letters
  };
  bool IsWordChar(char32_t c) const;
  // The end of the word from `from` on, at most n (m_text's characters),
  // and its lead; sets m_beyond at a character beyond Unicode.
  std::size_t WordEnd(std::size_t from, std::size_t n, Lead& lead);
  Kind Classify(std::u32string_view text, const Lead& lead);
  // The kind of a core of letters and inner apostrophes, with its
  // EnglishHash.
  Kind ClassifyCore(std::u32string_view core, std::uint64_t hash);
  Kind ClassifyLetters(std::u32string_view core, std::uint64_t hash);
  void AddWord(std::size_t start, std::size_t end, Kind kind,
               bool sentenceStart, std::u32string& out, SpanQueue& kept);
  void CloseRun(bool lineEnd, std::u32string& out, SpanQueue& kept);
  // Whether the run's first word is kept, with `closing` for the run's
  // end (a Russian word, a line end) among the kReach words after it.
  bool KeepsFront(bool closing, bool lineEnd) const;
  void DecideFront(bool keep, std::u32string& out, SpanQueue& kept);
  void EmitTo(std::size_t end, std::u32string& out, SpanQueue& kept);

  const RuleTable& m_rules;
  DictionaryStage& m_stage;
  const EnglishWords& m_english;
  Options m_alone;  // a word's own translation
  char32_t m_mark;
  std::u32string m_signs;  // the ASCII signs that the table's spellings hold
  std::array<bool, 0x80> m_asciiInWord{};  // IsWordChar of each ASCII one
  // The kinds of the cores seen: those of up to kPackedLetters characters
  // packed into two numbers each, in a table of open addressing; the
  // longer ones looked up by view.
  static constexpr std::size_t kPackedLetters = 20;
  struct Packed {
    std::uint64_t front = 0;  // 0: no core; in the table, the kind too
    std::uint64_t back = 0;
  };
  static Packed Pack(std::u32string_view core);
  bool FindPacked(const Packed& key, Kind& kind) const;
  void AddPacked(const Packed& key, Kind kind);
  void Place(const Packed& entry);  // in a free slot
  std::vector<Packed> m_packed;     // free slots have no core
  std::size_t m_packedCount = 0;
  struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::u32string_view s) const {
      return std::hash<std::u32string_view>()(s);
    }
  };
  std::unordered_map<std::u32string, Kind, ViewHash, std::equal_to<>> m_known;
  std::u32string m_core;  // the word being read, ’ and ” as ASCII

  std::u32string m_text;      // from the first character not yet written
  std::size_t m_written = 0;  // the characters of m_text written so far
  std::size_t m_parsed = 0;   // the characters of m_text read so far
  bool m_inLongWord = false;  // within a word longer than kMaxWord
  bool m_beyond = false;  // a character beyond Unicode among those not written
  bool m_sentenceStart = true;  // no word since a line end, ".", "!", "?"
  std::size_t m_gap = 0;        // characters since the last word of the line
  std::size_t m_lineWords = 0;  // words of the line before the run
  std::deque<Word> m_run;       // the run's words not yet decided
  std::size_t m_runLength = 0;
  bool m_runAfterRussian = false;  // a Russian word of the line before it
  bool m_lastKept = false;         // the run's last word decided was kept
  bool m_runEnglish = false;       // an English word or a name in the run
  std::deque<Word> m_recent;       // its last kReach words
};

}  // namespace lirno
