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

std::size_t PieceEnd(std::u32string_view text, std::size_t start) {
  const std::size_t n = text.size();
  if (n - start <= kPieceSize) return n;
  std::size_t feed = text.rfind(U'\n', start + kPieceSize - 1);
  if (feed == std::u32string_view::npos || feed < start) {
    feed = text.find(U'\n', start + kPieceSize);
  }
  return feed == std::u32string_view::npos ? n : feed + 1;
}

void PieceCorrector::Correct(std::u32string_view piece, std::u32string& out) {
  const auto& chain = corrector::Chain();
  // Each pass reads its context and then the piece. Its destination starts
  // with the context of the next pass, so that it is that pass's source as
  // it stands.
  std::u32string* source = &m_a;
  std::u32string* destination = &m_b;
  source->assign(m_passes[0].context);
  source->append(piece);
  for (std::size_t i = 0; i < kPasses; ++i) {
    PassState& state = m_passes[i];
    const std::size_t from = state.context.size();
    if (i + 1 < kPasses) {
      destination->assign(m_passes[i + 1].context);
    } else {
      destination->clear();
    }
    chain[i].Run(*source, *destination, from, state.consumed - from);
    state.consumed += source->size() - from;
    const std::size_t keep = std::min(kContext, source->size());
    state.context.assign(*source, source->size() - keep, keep);
    std::swap(source, destination);
  }
  out.append(*source);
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
  m_converted.clear();
  TransliterateInto(m_rules, GuardSh(piece), m_converted, m_passthrough);
  m_corrector.Correct(m_converted, out);
}

}  // namespace lirno
