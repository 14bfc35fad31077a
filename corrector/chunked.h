// Translation of a long text in pieces cut anywhere, with bounded memory and
// the same result as translating the whole text at once.
//
// Each stage holds back the characters at the end of what has arrived that
// it cannot decide yet and puts them before the next piece; only at the end
// of the text (Finish) does it decide them as the end of the text. Why that
// gives the whole text's result:
// - The guard decides a group by the character before it and the five
//   characters from its "s" on ("shitr"); it decides the positions whose
//   five characters have arrived, keeps the one character before the
//   undecided ones, and stands after a guarded group, as its scan does in
//   the whole text.
// - The converter decides a position by its window of three characters and
//   the "<" passage flag; it converts the positions whose window has
//   arrived (at most two characters wait) and carries the flag. After a
//   spelling it goes on after it, as in the whole text.
// - A corrector pass decides a window by its own characters, at most
//   kReachAfter characters after it and at most four before it (with its
//   position in the whole text, which the tests near the start of the text
//   use). Each pass decides the windows whose characters after them have
//   all arrived, keeps eight characters of its source before the first
//   undecided one and its count of the characters before it, and stands
//   after a window that fired, as its scan does in the whole text. The
//   undecided characters are not in its result yet, so every pass reads a
//   prefix of its whole source and writes a prefix of its whole result.
// Nothing here depends on the spellings of the rule table: a spelling with a
// line feed is read across a cut like any other.
//
// A cut right after a line feed, with no spelling that holds one
// (CanTranslateInPieces), needs no holding back: the guard's groups and the
// spellings hold no line feed, and a corrector pattern holds one only as its
// last character ("ш\n", whose condition looks only back), so nothing that
// the rest of the text could change reads across the line feed. Translate
// and Correct decide everything at such a cut, which keeps every piece's
// result aligned with its own text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/converter.h"
#include "core/guard.h"
#include "core/rule_table.h"
#include "corrector/passes.h"
#include "corrector/spans.h"
#include "corrector/translate.h"

namespace lirno {

// Whether a text may be cut right after its line feeds with every piece
// decided at once (Translate, Correct): no spelling holds a line feed.
bool CanTranslateInPieces(const RuleTable& rules);

// Where the piece of text that starts at `start` ends: right after the last
// line feed within about kPieceSize characters, else after the first line
// feed beyond them, else at the end of the text. Pieces of this size stay
// in the processor's cache through all the passes.
inline constexpr std::size_t kPieceSize = 16384;
std::size_t PieceEnd(std::u32string_view text, std::size_t start);

// Where to cut the text that starts at `start` for Feed: right after the
// last line feed within kPieceSize characters, else after kPieceSize
// characters, else at the end of the text.
std::size_t FeedPieceEnd(std::u32string_view text, std::size_t start);

// CorrectSpelling of one text that arrives in pieces. For each pass it
// carries the few characters before the cut that its rules look back at,
// the characters it has not decided yet and its position in the whole text.
class PieceCorrector {
 public:
  // Runs the first `passes` passes of the chain (all of them by default).
  explicit PieceCorrector(std::size_t passes = corrector::kPassCount)
      : m_count(passes < kPasses ? passes : kPasses) {}

  // Corrects what can be decided of the text so far (pieces cut anywhere)
  // and appends it to out.
  void Feed(std::u32string_view piece, std::u32string& out);

  // The text ends: appends the rest.
  void Finish(std::u32string& out);

  // Corrects the next piece whole and appends its result. The piece must end
  // right after a line feed or end the text.
  void Correct(std::u32string_view piece, std::u32string& out);

 private:
  static constexpr std::size_t kPasses = corrector::kPassCount;
  // The rules look at most four characters back.
  static constexpr std::size_t kContext = 8;

  struct PassState {
    std::u32string context;    // characters of the source before `consumed`
    std::u32string pending;    // the source from `consumed` on
    std::size_t consumed = 0;  // characters of the source decided
  };

  void Run(std::u32string_view piece, std::u32string& out, bool last);

  std::size_t m_count;
  std::array<PassState, kPasses> m_passes;
  std::u32string m_a;
  std::u32string m_b;
};

// Where the chain of a PieceTranslator ends.
enum class ChainEnd {
  // The whole translation.
  kFinal,
  // With spelling on, before the last two passes: the escape markers are
  // still in the result, and each span taken out is still its mark, its
  // text left in Spans(), for a stage that follows and finishes the text.
  kBeforeMarkers,
};

// The passes of the chain that remove the escape markers: the last two.
inline constexpr std::size_t kMarkerPasses = 2;

// The whole translation (Translate) of one text that arrives in pieces:
// the guard, the converter and the corrector in pieces, one after another,
// and with the options that need it the spans taken out before them and put
// back after them.
class PieceTranslator {
 public:
  // The table must outlive the translator.
  PieceTranslator(const RuleTable& rules, bool spellOn);
  PieceTranslator(const RuleTable& rules, const TranslateOptions& options,
                  ChainEnd end = ChainEnd::kFinal);

  // The mark that stands for each span in a kBeforeMarkers result (0 when
  // the options take no span out).
  char32_t Mark() const { return m_mark; }

  // The texts of the spans whose marks a kBeforeMarkers result holds, in
  // order; the stage that follows takes them out as it puts them back.
  SpanQueue& Spans() { return m_queue; }

  // Translates what can be decided of the text so far (pieces cut anywhere)
  // and appends it to out.
  void Feed(std::u32string_view piece, std::u32string& out);

  // The text ends: appends the rest.
  void Finish(std::u32string& out);

  // Translates the next piece whole and appends its result. The piece must
  // end right after a line feed, with a table that allows it
  // (CanTranslateInPieces), or end the text.
  void Translate(std::u32string_view piece, std::u32string& out);

  // Takes up a text after `before`, the characters right before the next
  // piece, at whose start a "<" passage is open when `passage`: they are
  // translated whole and left out, so that what the stages carry across
  // them (the passage, the characters they look back at) stands as in the
  // whole text. Called first; `before` ends right after a line feed, with
  // a table that allows it (CanTranslateInPieces).
  void Resume(bool passage, std::u32string_view before);

 private:
  void Run(std::u32string_view piece, std::u32string& out, bool last);
  void RunChain(std::u32string_view piece, std::u32string& out, bool last);

  bool m_spellOn;
  bool m_spans;
  bool m_restore;
  char32_t m_mark;
  SpanProtector m_protector;
  SpanQueue m_queue;
  std::u32string m_marked;
  std::u32string m_chained;
  PieceGuard m_guard;
  PieceConverter m_converter;
  PieceCorrector m_corrector;
  std::u32string m_guarded;
  std::u32string m_converted;
};

}  // namespace lirno
