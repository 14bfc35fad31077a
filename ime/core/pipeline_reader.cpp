#include "ime/core/pipeline_reader.h"

#include "dictionary/english_words.h"
#include "translation/pipeline.h"

namespace lirno::ime {

PipelineReader::PipelineReader(const RuleTable& rules,
                               const ReaderOptions& options)
    : m_rules(rules), m_convert(options.translation) {
  // The engine repairs the wrong layout's words itself, by its own switch,
  // with these readings.
  m_convert.fixLayout = false;
  m_read = m_convert;
  m_read.direction = Direction::kToCyrillic;
  m_read.latinScheme = nullptr;
  m_rulesOnly = m_read;
  m_rulesOnly.dictionaryOn = false;
  if (m_read.checkSpelling && m_read.dictionaryOn) {
    m_loading = std::thread([this, path = options.dictionaryPath] {
      std::string error;
      m_loaded = m_stage.Load(path, error);
      // The English words load here too, not at the first key.
      if (m_read.keepEnglish) InstalledEnglishWords();
    });
  }
}

PipelineReader::~PipelineReader() {
  if (m_loading.joinable()) m_loading.join();
}

bool PipelineReader::AwaitDictionary() {
  if (m_loading.joinable()) m_loading.join();
  return m_loaded;
}

DictionaryStage* PipelineReader::Stage() {
  return m_loaded ? &m_stage : nullptr;
}

std::u32string PipelineReader::Read(std::u32string_view latin) {
  return TranslateText(m_rules, m_read, Stage(), latin);
}

std::u32string PipelineReader::ReadByRules(std::u32string_view latin) {
  return TranslateText(m_rules, m_rulesOnly, nullptr, latin);
}

std::u32string PipelineReader::Convert(std::u32string_view text) {
  return TranslateText(m_rules, m_convert, Stage(), text);
}

bool PipelineReader::Knows(std::u32string_view word) {
  return m_loaded && m_stage.Knows(word);
}

}  // namespace lirno::ime
