/*
 * Answers the engine's questions by running the translation with one of three option sets derived
 * from the same settings. The dictionaries load on a separate thread, and m_loaded is the gate:
 * until it is true, Stage() hands out null and the lookups answer false, so callers never wait
 * unless they call AwaitDictionary.
 */
#include "ime/core/pipeline_reader.h"

#include "dictionary/english_words.h"
#include "dictionary/lexicon.h"
#include "dictionary/taught_words.h"
#include "translation/other_readings.h"
#include "translation/pipeline.h"

namespace lirno::ime {

PipelineReader::PipelineReader(const RuleTable& rules,
                               const ReaderOptions& options)
    : m_rules(rules) {
  SetOptions(options);
}

void PipelineReader::SetOptions(const ReaderOptions& options) {
  m_convert = options.translation;
  // The engine repairs the wrong layout's words itself, by its own switch,
  // with these readings.
  m_convert.fixLayout = false;
  // The words the user taught come out as taught where the dictionary runs.
  if (m_convert.checkSpelling && m_convert.dictionaryOn)
    m_convert.taught = LoadTaughtWords(PersonalWordsFile());
  // The order matters: m_read copies m_convert with the taught words already in it, and
  // m_rulesOnly copies m_read once its direction is fixed.
  m_read = m_convert;
  m_read.direction = Direction::kToCyrillic;
  m_read.latinScheme = nullptr;
  m_rulesOnly = m_read;
  m_rulesOnly.dictionaryOn = false;
  // m_loadedPath starts without a value, which differs even from the empty path, so the first
  // wanted dictionary loads. It is set before loading ends, so a failed path is not tried again
  // until another is asked for.
  if (m_read.checkSpelling && m_read.dictionaryOn &&
      m_loadedPath != options.dictionaryPath) {
    StartLoading(options.dictionaryPath);
  }
}

void PipelineReader::StartLoading(const std::string& path) {
  // An earlier load must end first: it writes the same members and could set m_loaded back to true
  // after the reset below.
  if (m_loading.joinable()) m_loading.join();
  m_loaded = false;
  m_loadedPath = path;
  m_loading = std::thread([this, path] {
    std::string error;
    const bool loaded = m_stage.Load(path, error);
    m_english = InstalledEnglishWords();
    // Set last, so whoever sees true also finds m_stage and m_english filled.
    m_loaded = loaded;
  });
}

PipelineReader::~PipelineReader() {
  // The thread writes to members, and destroying a joinable std::thread would terminate the
  // program.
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

std::u32string PipelineReader::ReadAfter(std::u32string_view latin,
                                         const WordsBefore& before) {
  // A copy, so that the pointer to the caller's `before` does not stay in m_read after the call.
  Options options = m_read;
  options.wordsBefore = &before;
  return TranslateText(m_rules, options, Stage(), latin);
}

WordsBefore PipelineReader::ShownAfter(std::u32string_view latin,
                                       const WordsBefore& before) {
  Options options = m_read;
  options.wordsBefore = &before;
  // Runs the pipeline for its evidence alone; the reading is dropped. Finish comes before Shown so
  // that the end of the text counts too.
  Pipeline pipeline(m_rules, options, Stage());
  std::u32string reading;
  TextSink sink(reading);
  pipeline.Feed(latin, sink);
  pipeline.Finish(sink);
  return pipeline.Shown();
}

std::u32string PipelineReader::ReadByRules(std::u32string_view latin) {
  return TranslateText(m_rules, m_rulesOnly, nullptr, latin);
}

std::u32string PipelineReader::Convert(std::u32string_view text) {
  return TranslateText(m_rules, m_convert, Stage(), text);
}

std::vector<std::u32string> PipelineReader::OtherReadings(
    std::u32string_view latin) {
  std::vector<std::u32string> texts;
  for (OtherReading& reading :
       lirno::OtherReadings(m_rules, m_read, Stage(), latin)) {
    texts.push_back(std::move(reading.text));
  }
  return texts;
}

bool PipelineReader::Knows(std::u32string_view word) {
  return m_loaded && m_stage.Knows(word);
}

// Without the Russian dictionary nothing tells that the Cyrillic typed is
// no Russian word: no word is English then.
bool PipelineReader::HasEnglish() { return m_loaded && m_english != nullptr; }

bool PipelineReader::KnowsEnglish(std::u32string_view word) {
  return HasEnglish() && m_english.load()->Knows(word);
}

}  // namespace lirno::ime
