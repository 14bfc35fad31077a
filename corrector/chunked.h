// Translation of a long text in pieces cut after line breaks, with bounded
// memory and the same result as translating the whole text at once.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/rule_table.h"

namespace lirno {

// Whether a text may be translated in pieces with this rule table: no
// spelling holds a line feed, so no spelling matches across a cut.
bool CanTranslateInPieces(const RuleTable& rules);

// Translates one text that arrives in pieces. Every piece but the last must
// end with a line feed. The scan state that crosses a cut is carried: the
// converter's "<" passage flag, and for each corrector pass the few
// characters before the cut that its rules look back at and its position in
// the whole text, which the position tests near the start of the text use.
class PieceTranslator {
 public:
  PieceTranslator(const RuleTable& rules, bool spellOn);

  // Translates the next piece and appends its result to out.
  void Translate(std::u32string_view piece, std::u32string& out);

 private:
  static constexpr std::size_t kPasses = 11;
  // The corrector's rules look at most five characters back.
  static constexpr std::size_t kContext = 8;

  struct PassState {
    std::u32string context;    // the last characters of the pass's source
    std::size_t consumed = 0;  // characters of the source before the piece
  };

  const RuleTable& m_rules;
  bool m_spellOn;
  bool m_passthrough = false;
  std::array<PassState, kPasses> m_passes;
  std::u32string m_source;
  std::u32string m_a;
  std::u32string m_b;
};

}  // namespace lirno
