// The one place where the input method calls the translation.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "core/rule_table.h"
#include "dictionary/dictionary_stage.h"
#include "dictionary/english_words.h"
#include "ime/core/reader.h"
#include "translation/options.h"

namespace lirno::ime {

// The translation's settings as the input method uses them.
struct ReaderOptions {
  // As the window translates: Check Spelling, the dictionary, Keep Links,
  // Keep English Words, the direction and the scheme of Convert in place.
  // Typing always reads Latin as Cyrillic.
  Options translation = OptionsFromStored({});
  // The dictionary to load ("": the system's ru_RU).
  std::string dictionaryPath;
};

// Reads with the whole translation of the window. The dictionary, and then
// the English one where it is installed, load on a thread of their own;
// until they are in, the readings are the rules' alone and no word is
// English.
class PipelineReader : public Reader {
 public:
  // The table must be filled (LoadRules, SetDefaultRules) and outlive the
  // reader.
  PipelineReader(const RuleTable& rules, const ReaderOptions& options);
  ~PipelineReader() override;
  PipelineReader(const PipelineReader&) = delete;
  PipelineReader& operator=(const PipelineReader&) = delete;

  // Waits until the dictionary has loaded or failed; true when it loaded.
  bool AwaitDictionary();

  // Reads with these options from now on. The dictionary loads again (on
  // its thread, the readings meanwhile the rules' alone) when it is wanted
  // and was not before, or its path changed.
  void SetOptions(const ReaderOptions& options);

  std::u32string Read(std::u32string_view latin) override;
  std::u32string ReadAfter(std::u32string_view latin,
                           const WordsBefore& before) override;
  WordsBefore ShownAfter(std::u32string_view latin,
                         const WordsBefore& before) override;
  std::u32string ReadByRules(std::u32string_view latin) override;
  std::u32string Convert(std::u32string_view text) override;
  std::vector<std::u32string> OtherReadings(std::u32string_view latin) override;
  bool Knows(std::u32string_view word) override;
  bool HasEnglish() override;
  bool KnowsEnglish(std::u32string_view word) override;
  const RuleTable& Rules() const override { return m_rules; }

 private:
  DictionaryStage* Stage();
  void StartLoading(const std::string& path);

  const RuleTable& m_rules;
  Options m_read;       // To Cyrillic
  Options m_rulesOnly;  // the same without the dictionary
  Options m_convert;    // as Convert Selection
  DictionaryStage m_stage;
  std::atomic<bool> m_loaded{false};
  // The installed English words (InstalledEnglishWords), once loaded.
  std::atomic<const EnglishWords*> m_english{nullptr};
  std::optional<std::string> m_loadedPath;  // the dictionary asked for
  std::thread m_loading;
};

}  // namespace lirno::ime
