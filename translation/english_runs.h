// English words in a Russian text, kept as typed: a pass ahead of the rule
// half that takes out the English words whose neighbours are English too.
//
// A word is a run of characters between spaces, line ends and the signs
// , ; ! ? ( ) { } < > & % * + = | \ " (a sign that a spelling of the table
// holds is part of a word); its core is the word without the signs at its
// ends. A word whose core is letters a-z (with inner apostrophes) is
// - English when the English dictionary knows it and its own translation
//   (rules and dictionary, the word alone) is no Russian word ("open",
//   "the", "love");
// - both when the English dictionary knows it and its translation is a
//   Russian word ("no" но, "on" он, "net" нет, "file" филе);
// - Russian otherwise, as is a word with other letters (Cyrillic) or with
//   signs of the table inside ("s'el").
// A word with digits, "_", ".", "/", "@", ":" or "-" inside, or with a
// capital after a small letter (WhatsApp), is none of these: it neither
// joins nor parts the words around it.
//
// The words beside each other on a line, with at most kMaxGap characters
// between two of them, make runs of English and both words that a Russian
// word or a line end closes. In a run of two words or more, each English
// word is kept, and so is a word of both kinds with an English word of the
// run at most kReach words away on either side ("I love New York"). One
// with English words on one side only and a Russian word on the other
// (within kReach words) stays Russian unless it starts with a capital: "no"
// and "i" in "ja skazal no, I love you i ushel", where "I" is kept; at a
// line end it is kept ("open the file"). A run of both words alone stays
// Russian ("no on net"), and so does a lone English word among Russian
// ones; an English word alone on its line is kept ("Hello!").
//
// Each kept word comes out as one mark character (Mark), and its text goes
// to a queue, in order; the rule chain takes the mark as a span of its own.
// A character of the input from U+110000 on comes out as the mark as well,
// its text queued, so that every mark of the queue is the pass's.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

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
  static constexpr std::size_t kNoEnglish = static_cast<std::size_t>(-1);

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
  enum class Kind { kNone, kEnglish, kBoth, kRussian };
  struct Word {
    std::size_t start = 0;  // in m_text
    std::size_t end = 0;
    bool english = false;
    bool capital = false;          // its first letter is a capital
    std::size_t sinceEnglish = 0;  // words back to an English one of the run
  };

  void Run(std::u32string_view piece, std::u32string& out, SpanQueue& kept,
           bool last);
  bool IsWordChar(char32_t c) const;
  Kind Classify(std::u32string_view word);
  Kind ClassifyLetters(std::u32string_view core);
  void AddWord(std::size_t start, std::size_t end, Kind kind,
               std::u32string& out, SpanQueue& kept);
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
  std::unordered_map<std::u32string, Kind> m_known;

  std::u32string m_text;       // from the first character not yet written
  std::size_t m_written = 0;   // the characters of m_text written so far
  std::size_t m_parsed = 0;    // the characters of m_text read so far
  bool m_inLongWord = false;   // within a word longer than kMaxWord
  std::size_t m_gap = 0;       // characters since the last word of the line
  std::size_t m_lineWords = 0; // words of the line before the run
  std::deque<Word> m_run;      // the run's words not yet decided
  std::size_t m_runLength = 0;
  bool m_runAfterRussian = false;  // a Russian word of the line before it
  std::size_t m_sinceEnglish = kNoEnglish;  // words since its last English one
};

}  // namespace lirno
