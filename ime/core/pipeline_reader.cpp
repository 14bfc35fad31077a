#include "ime/core/pipeline_reader.h"

#include "dictionary/dictionary_translation.h"

namespace lirno::ime {

PipelineReader::PipelineReader(const RuleTable& rules,
                               const ReaderOptions& options)
    : m_rules(rules) {
  m_read.spellOn = options.spellOn;
  m_read.keepLinks = options.keepLinks;
  m_read.direction = Direction::kToCyrillic;
  m_convert = m_read;
  m_convert.direction = Direction::kBoth;
  if (options.spellOn && options.dictionary) {
    m_loading = std::thread([this, path = options.dictionaryPath] {
      std::string error;
      m_loaded = m_stage.Load(path, error);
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
  return TranslateWithDictionary(m_rules, latin, m_read, Stage());
}

std::u32string PipelineReader::ReadByRules(std::u32string_view latin) {
  return Translate(m_rules, latin, m_read);
}

std::u32string PipelineReader::Convert(std::u32string_view text) {
  return TranslateWithDictionary(m_rules, text, m_convert, Stage());
}

bool PipelineReader::Knows(std::u32string_view word) {
  return m_loaded && m_stage.Knows(word);
}

}  // namespace lirno::ime
