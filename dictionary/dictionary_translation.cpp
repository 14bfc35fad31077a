/*
 * Runs text through the rule chain and, when a stage is given and spelling is on, through the
 * dictionary stage after it. Run lets the chain write into a buffer that the stage then reads,
 * together with the chain's queue of spans. Without a stage the chain appends straight to the
 * caller's output and changes stays untouched. Finish must come last, since the stage holds back
 * undecided text until then.
 */
#include "dictionary/dictionary_translation.h"

#include "corrector/spans.h"

namespace lirno {
namespace {

bool WithStage(const TranslateOptions& options, DictionaryStage* stage) {
  return stage != nullptr && options.spellOn;
}

}  // namespace

TranslateOptions ChainOptionsBeforeStage(const TranslateOptions& options) {
  TranslateOptions chain = options;
  chain.keepForeign = true;
  return chain;
}

// A stage with no dictionary loaded still gets the chain's unfinished output and must complete it.
// Only keepForeign depends on loading, and it is settled here: a dictionary loaded later does not
// alter it.
DictionaryTranslator::DictionaryTranslator(const RuleTable& rules,
                                           const TranslateOptions& options,
                                           DictionaryStage* stage)
    : m_chain(rules,
              WithStage(options, stage) && stage->Loaded()
                  ? ChainOptionsBeforeStage(options)
                  : options,
              WithStage(options, stage) ? ChainEnd::kBeforeMarkers
                                        : ChainEnd::kFinal) {
  if (WithStage(options, stage)) {
    m_stage.emplace(*stage, DictionaryInput{true, m_chain.Mark()});
  }
}

void DictionaryTranslator::Feed(std::u32string_view piece, std::u32string& out,
                                std::vector<DictionaryChange>* changes) {
  Run(piece, out, changes, false);
}

void DictionaryTranslator::Finish(std::u32string& out,
                                  std::vector<DictionaryChange>* changes) {
  Run({}, out, changes, true);
}

void DictionaryTranslator::Run(std::u32string_view piece, std::u32string& out,
                               std::vector<DictionaryChange>* changes,
                               bool last) {
  // The chain in pieces of the size that stays in the processor's cache.
  std::u32string& ruled = m_stage ? m_ruled : out;
  if (m_stage) m_ruled.clear();
  for (std::size_t start = 0; start < piece.size();) {
    const std::size_t end = FeedPieceEnd(piece, start);
    m_chain.Feed(piece.substr(start, end - start), ruled);
    start = end;
  }
  if (last) m_chain.Finish(ruled);
  if (!m_stage) return;
  // On the last call m_ruled also holds what the chain's Finish wrote, so it is fed before the
  // stage is closed.
  m_stage->Feed(m_ruled, out, changes, &m_chain.Spans());
  if (last) m_stage->Finish(out, changes, &m_chain.Spans());
}

std::u32string TranslateWithDictionary(const RuleTable& rules,
                                       std::u32string_view text,
                                       const TranslateOptions& options,
                                       DictionaryStage* stage,
                                       std::vector<DictionaryChange>* changes) {
  std::u32string out;
  // Reserves an eighth more than the input, 900 characters for 800; a longer result just makes the
  // string grow.
  out.reserve(text.size() + text.size() / 8);
  DictionaryTranslator translator(rules, options, stage);
  translator.Feed(text, out, changes);
  translator.Finish(out, changes);
  return out;
}

}  // namespace lirno
