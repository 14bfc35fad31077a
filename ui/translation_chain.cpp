#include "ui/translation_chain.h"

#include <span>
#include <string>
#include <string_view>

#include "core/rule_table.h"
#include "dictionary/dictionary_stage.h"
#include "textio/qstring_utf16.h"
#include "translation/parallel.h"
#include "translation/pipeline.h"

namespace lirno {
namespace {

// The characters of the input converted at a time, cut after a line feed:
// large enough that the dictionary stage finds the words of a block on all
// cores, small against a long text.
constexpr qsizetype kBlock = qsizetype{1} << 19;

// A longer text goes through the shared pool, in smaller blocks that the
// threads share out.
constexpr qsizetype kParallelFrom = qsizetype{1} << 18;
constexpr qsizetype kParallelBlock = qsizetype{1} << 16;

// Hands the text to `feed` in blocks of about `size` UTF-16 units, each
// ended after a line feed, or within a long line between two characters,
// with the UTF-16 offset where the block ends; false as soon as `feed` is.
template <typename Feed>
bool ForEachBlock(const QString& text, qsizetype size, const Feed& feed) {
  std::u32string latin;
  for (qsizetype start = 0; start < text.size() || start == 0;) {
    qsizetype end = text.size();
    if (text.size() - start > size) {
      const qsizetype feedAt = text.indexOf(u'\n', start + size);
      if (feedAt >= 0 && feedAt - start < 2 * size) {
        end = feedAt + 1;
      } else {
        end = start + size;
        if (QChar::isHighSurrogate(text[end - 1].unicode())) ++end;
      }
    }
    latin.clear();
    AppendCodePoints(QStringView(text).sliced(start, end - start), latin);
    if (!feed(latin, end)) return false;
    if (end == text.size()) break;
    start = end;
  }
  return true;
}

// The window's sink: the text as UTF-16, and the changed words with their
// places counted in UTF-16 units, as the output pane counts them.
class PaneSink : public Sink {
 public:
  explicit PaneSink(Translation& translation) : m_translation(translation) {}

  void Write(std::u32string_view text,
             std::span<const DictionaryChange> changes) override {
    // The changes count code points from the start of the whole result.
    auto units = static_cast<int>(m_translation.text.size());
    std::size_t counted = m_written;
    for (const DictionaryChange& change : changes) {
      units += static_cast<int>(utf16::Length(
          text.substr(counted - m_written, change.start - counted)));
      const auto length = static_cast<int>(
          utf16::Length(text.substr(change.start - m_written, change.length)));
      m_translation.marks.push_back({units, length, ToQString(change.rules)});
      units += length;
      counted = change.start + change.length;
    }
    AppendUtf16(text, m_translation.text);
    m_written += text.size();
  }

 private:
  Translation& m_translation;
  std::size_t m_written = 0;  // code points of the result so far
};

}  // namespace

QString RunTranslationChain(const RuleTable& rules,
                            const TranslationOptions& options,
                            const QString& text) {
  TranslationOptions withoutDictionary = options;
  withoutDictionary.dictionaryOn = false;
  return RunTranslationChain(rules, withoutDictionary, text, nullptr).text;
}

Translation RunTranslationChain(const RuleTable& rules,
                                const TranslationOptions& options,
                                const QString& text, DictionaryStage* stage,
                                const std::atomic<bool>* cancel,
                                std::atomic<qsizetype>* done) {
  Translation translation;
  translation.text.reserve(text.size());
  PaneSink sink(translation);
  // The dictionary stage sees which words the chain kept as given (the
  // Cyrillic words in To Cyrillic, links, what a Latin scheme writes) and
  // the words the writer protected, and leaves them alone.
  TranslationOptions full = options;
  full.stage = Stage::kFull;
  // Hands one block on, and tells how far the text has gone.
  const auto feed = [&](auto& pipeline, const std::u32string& block,
                        qsizetype end) {
    const bool fed = pipeline.Feed(block, sink);
    if (done != nullptr) done->store(end);
    return fed;
  };
  if (text.size() > kParallelFrom) {
    ParallelPipeline pipeline(rules, full, stage, SharedPool());
    pipeline.SetCancel(cancel);
    const bool whole =
        ForEachBlock(text, kParallelBlock,
                     [&](const std::u32string& block, qsizetype end) {
                       return feed(pipeline, block, end);
                     }) &&
        pipeline.Finish(sink);
    if (!whole) return {};
    return translation;
  }
  Pipeline pipeline(rules, full, stage);
  pipeline.SetCancel(cancel);
  if (!ForEachBlock(text, kBlock,
                    [&](const std::u32string& block, qsizetype end) {
                      return feed(pipeline, block, end);
                    }) ||
      !pipeline.Finish(sink))
    return {};
  return translation;
}

}  // namespace lirno
