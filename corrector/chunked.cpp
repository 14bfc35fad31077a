#include "corrector/chunked.h"

#include <algorithm>
#include <utility>

#include "core/converter.h"
#include "core/guard.h"
#include "corrector/passes.h"

namespace lirno {

bool CanTranslateInPieces(const RuleTable& rules) {
  for (int k = 1; k <= kLetterCount; ++k) {
    if (rules.LatinRule(k).find(U'\n') != std::u32string::npos) return false;
  }
  return true;
}

PieceTranslator::PieceTranslator(const RuleTable& rules, bool spellOn)
    : m_rules(rules), m_spellOn(spellOn) {}

void PieceTranslator::Translate(std::u32string_view piece,
                                std::u32string& out) {
  if (!m_spellOn) {
    TransliterateInto(m_rules, piece, out, m_passthrough);
    return;
  }
  // The guard needs no state: a piece starts after a line feed, which is a
  // word boundary, and none of its groups holds a line feed.
  m_a.clear();
  TransliterateInto(m_rules, GuardSh(piece), m_a, m_passthrough);

  const auto& chain = corrector::Chain();
  std::u32string* source = &m_a;
  std::u32string* destination = &m_b;
  for (std::size_t i = 0; i < kPasses; ++i) {
    PassState& state = m_passes[i];
    // The pass sees the characters before the cut as context and the piece
    // at its place in the whole text.
    m_source.assign(state.context);
    m_source.append(*source);
    destination->clear();
    chain[i].Run(m_source, *destination, state.context.size(),
                 state.consumed - state.context.size());
    state.consumed += source->size();
    const std::size_t keep = std::min(kContext, m_source.size());
    state.context.assign(m_source, m_source.size() - keep, keep);
    std::swap(source, destination);
  }
  out += *source;
}

}  // namespace lirno
