#include "corrector/chunked.h"

#include <algorithm>
#include <utility>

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
  // The search looks back within the piece only.
  std::size_t feed = text.substr(start, kPieceSize).rfind(U'\n');
  if (feed != std::u32string_view::npos) return start + feed + 1;
  feed = text.find(U'\n', start + kPieceSize);
  return feed == std::u32string_view::npos ? n : feed + 1;
}

std::size_t FeedPieceEnd(std::u32string_view text, std::size_t start) {
  const std::size_t n = text.size();
  if (n - start <= kPieceSize) return n;
  const std::size_t feed = text.substr(start, kPieceSize).rfind(U'\n');
  return feed == std::u32string_view::npos ? start + kPieceSize
                                           : start + feed + 1;
}

void PieceCorrector::Feed(std::u32string_view piece, std::u32string& out) {
  Run(piece, out, false);
}

void PieceCorrector::Finish(std::u32string& out) { Run({}, out, true); }

void PieceCorrector::Correct(std::u32string_view piece, std::u32string& out) {
  Run(piece, out, true);
}

void PieceCorrector::Run(std::u32string_view piece, std::u32string& out,
                         bool last) {
  const auto& chain = corrector::Chain();
  // Each pass reads its context, its undecided characters and then what
  // the pass before has decided. Its destination starts with the context
  // and the undecided characters of the next pass, so that it is that
  // pass's source as it stands.
  std::u32string* source = &m_a;
  std::u32string* destination = &m_b;
  source->assign(m_passes[0].context);
  source->append(m_passes[0].pending);
  source->append(piece);
  for (std::size_t i = 0; i < m_count; ++i) {
    PassState& state = m_passes[i];
    const std::size_t from = state.context.size();
    const std::size_t n = source->size();
    if (i + 1 < m_count) {
      destination->assign(m_passes[i + 1].context);
      destination->append(m_passes[i + 1].pending);
    } else {
      destination->clear();
    }
    // A window is decided once the characters that its conditions read
    // after it have arrived.
    const std::size_t reach = chain[i].Width() + corrector::kReachAfter;
    const std::size_t limit = last ? n : (n > reach ? n - reach + 1 : 0);
    std::size_t stop =
        chain[i].RunUpTo(*source, *destination, from, state.consumed - from,
                         std::max(limit, from));
    if (last) {
      destination->append(*source, stop, n - stop);
      stop = n;
    }
    state.consumed += stop - from;
    const std::size_t keep = std::min(kContext, stop);
    state.context.assign(*source, stop - keep, keep);
    state.pending.assign(*source, stop, n - stop);
    std::swap(source, destination);
  }
  out.append(*source);
}

PieceTranslator::PieceTranslator(const RuleTable& rules, bool spellOn)
    : PieceTranslator(rules, TranslateOptions{spellOn}) {}

PieceTranslator::PieceTranslator(const RuleTable& rules,
                                 const TranslateOptions& options, ChainEnd end)
    : m_spellOn(options.spellOn),
      m_spans(UsesSpans(options)),
      m_restore(end == ChainEnd::kFinal || !options.spellOn),
      m_mark(m_spans ? SpanMark(rules) : 0),
      m_protector(options, m_mark),
      m_converter(rules),
      m_corrector(m_restore ? corrector::kPassCount
                            : corrector::kPassCount - kMarkerPasses) {}

void PieceTranslator::Feed(std::u32string_view piece, std::u32string& out) {
  Run(piece, out, false);
}

void PieceTranslator::Finish(std::u32string& out) { Run({}, out, true); }

void PieceTranslator::Translate(std::u32string_view piece,
                                std::u32string& out) {
  Run(piece, out, true);
}

void PieceTranslator::Resume(bool passage, std::u32string_view before) {
  m_protector.StartInPassage(passage);
  m_converter.StartInPassage(passage);
  std::u32string left;
  Translate(before, left);
  m_queue.clear();
}

void PieceTranslator::Run(std::u32string_view piece, std::u32string& out,
                          bool last) {
  if (!m_spans) {
    RunChain(piece, out, last);
    return;
  }
  m_marked.clear();
  m_protector.Feed(piece, m_marked, m_queue);
  if (last) m_protector.Finish(m_marked, m_queue);
  if (!m_restore) {
    RunChain(m_marked, out, last);
    return;
  }
  m_chained.clear();
  RunChain(m_marked, m_chained, last);
  RestoreSpans(m_chained, m_mark, m_queue, out);
}

void PieceTranslator::RunChain(std::u32string_view piece, std::u32string& out,
                               bool last) {
  const auto step = [last](auto& stage, std::u32string_view in,
                           std::u32string& to) {
    stage.Feed(in, to);
    if (last) stage.Finish(to);
  };
  if (!m_spellOn) {
    step(m_converter, piece, out);
    return;
  }
  m_guarded.clear();
  step(m_guard, piece, m_guarded);
  m_converted.clear();
  step(m_converter, m_guarded, m_converted);
  if (last) {
    m_corrector.Correct(m_converted, out);
  } else {
    m_corrector.Feed(m_converted, out);
  }
}

}  // namespace lirno
