// The spans of a text that the translation leaves as given or writes by
// other means: each is replaced by one mark character before the chain and
// put back after it.
//
// The mark lies above U+10FFFF, where no decoded text has characters, and
// is held by no spelling of the table (SpanMark), so the converter copies it
// as a character without a rule, no corrector pattern matches it, and it
// counts as a word character, as every non-ASCII character does. The chain
// copies each character that it does not convert once and in order, so the
// marks come out in the order of their spans. A character of the input from
// U+110000 on is a span of its own, so that it cannot be taken for a mark.
//
// The spans, in order of precedence at each position outside a "<" passage:
// - with Keep Links, a link: http://, https://, ftp:// or www. with what
//   follows up to a space, "<", ">" or a quotation mark; an e-mail address;
//   a path that starts with /, ~/, ./, ../ or a drive (C:\). A link starts
//   where a word may start (not after a letter, a digit or one of / \ . - _
//   @ ~), and a trailing . , ; : ! ? ) or » is not part of it, unless a ")"
//   closes a "(" inside it;
// - in To Cyrillic, a run of Cyrillic letters, as it is (also inside a
//   passage, so that the corrector leaves it alone);
// - with a standard scheme (and not To Cyrillic), a run of Cyrillic letters,
//   written by the scheme;
// - in To Latin, a run of the characters that are neither Cyrillic letters,
//   nor spaces and control characters, nor the marker signs < > & %.
// - with Keep Lone Brackets, a markup tag ("<b>", "</b>", "<br/>",
//   "<a href=...>", "<!-- -->"; "<name>" only for an HTML element's name),
//   a ">" that closes no passage and a "<" whose next bracket is no ">"
//   within kMaxSpan characters; with spelling on the mark stands in a
//   passage of its own ("<" mark ">"), so that the corrector sees the word
//   boundaries that the brackets make and removes only that passage's;
// - with WordSpans (not in To Latin), a word that they replace: a longest
//   run of their word characters between characters that are neither
//   letters nor digits, which comes out as their text.
// A span is at most kMaxSpan characters long: a longer run or link is taken
// as several spans, in the whole text and in pieces alike.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/rule_table.h"
#include "corrector/translate.h"

namespace lirno {

// Words that come out as another text, each decided by the word alone: a
// word typed on the wrong keyboard layout comes out as the one meant.
class WordSpans {
 public:
  virtual ~WordSpans() = default;

  // True when c may be part of such a word: none of "<", ">", a space or a
  // line feed.
  virtual bool InWord(char32_t c) const = 0;

  // Returns the text that comes out in place of the word, or nothing when
  // it is translated as any other. Called from any thread.
  virtual std::optional<std::u32string> Replace(
      std::u32string_view word) const = 0;
};

// True when the word is of Latin letters alone and has a capital right
// after a small letter, with fewer capitals than small letters (WhatsApp,
// iPhone; a word in capitals whose digraphs are written Ch, Sh, Ya is no
// such word).
bool HasInnerCapitals(std::u32string_view word);

// The texts of the spans taken out and not yet put back, in order.
using SpanQueue = std::deque<std::u32string>;

// True for the signs outside ASCII that stand between words: the no-break
// space, guillemets, dashes, quotation marks and the ellipsis.
bool IsSignBetweenWords(char32_t c);

// Whether the options take any span out of a text (else the translation is
// the plain chain).
bool UsesSpans(const TranslateOptions& options);

// The mark for the table: the first value from U+110000 on that none of its
// spellings and letters holds.
char32_t SpanMark(const RuleTable& rules);

// Takes the spans out of one text that arrives in pieces cut anywhere. A
// position is decided once kMaxSpan characters after it have arrived (or the
// text has ended); the rest waits for the next piece, with the character
// before it and the "<" passage flag.
class SpanProtector {
 public:
  static constexpr std::size_t kMaxSpan = 1024;

  SpanProtector(const TranslateOptions& options, char32_t mark);

  // Appends the decided text to out, a mark in place of each span, and the
  // spans' texts to spans.
  void Feed(std::u32string_view piece, std::u32string& out, SpanQueue& spans);

  // The text ends: appends the rest.
  void Finish(std::u32string& out, SpanQueue& spans);

  // For a protector that takes up a text where a "<" passage is open (or
  // not), before its first piece.
  void StartInPassage(bool passage) { m_passage = passage; }

 private:
  void Run(std::u32string_view piece, std::u32string& out, SpanQueue& spans,
           bool last);
  // The text of the word of WordSpans that starts at s[i], when they
  // replace it; i then moves past the word.
  std::optional<std::u32string> ReplacedWord(std::u32string_view s,
                                             std::size_t& i, bool last) const;

  TranslateOptions m_options;
  char32_t m_mark;
  bool m_passage = false;
  std::u32string m_source;    // the character before the undecided ones, then
  std::size_t m_context = 0;  // those; m_context is 0 or 1
};

// Appends the text to out with each mark replaced by the next span of the
// queue, which it removes.
void RestoreSpans(std::u32string_view text, char32_t mark, SpanQueue& spans,
                  std::u32string& out);

}  // namespace lirno
