/*
 * Gathers the candidates for one word, likeliest source first. The rules run before the stage,
 * because the stage is asked about their output and not about the Latin.
 */
#include "translation/other_readings.h"

#include <algorithm>

#include "translation/pipeline.h"

namespace lirno {

std::vector<OtherReading> OtherReadings(const RuleTable& rules,
                                        const Options& options,
                                        const DictionaryStage* stage,
                                        std::u32string_view latin,
                                        std::size_t count) {
  std::vector<OtherReading> readings;
  // The first to bring a text sets its kind: a rules' reading that the stage also gives stays
  // kReading.
  const auto add = [&](std::u32string text, ReadingKind kind) {
    if (text.empty()) return;
    for (const OtherReading& known : readings) {
      if (known.text == text) return;
    }
    readings.push_back({std::move(text), kind});
  };
  Options byRules = options;
  byRules.stage = Stage::kFull;
  byRules.dictionaryOn = false;
  byRules.fixLayout = false;
  byRules.taught = nullptr;
  const std::u32string ruled = TranslateText(rules, byRules, nullptr, latin);
  // Asks the caller's options, since byRules has the dictionary off.
  if (stage != nullptr && stage->Loaded() && WantsDictionary(options)) {
    for (std::u32string& reading : stage->Readings(ruled, count)) {
      add(std::move(reading), ReadingKind::kReading);
    }
  }
  // Count does not limit these two: with count 4 the list can reach six.
  add(ruled, ReadingKind::kRules);
  add(std::u32string(latin), ReadingKind::kTyped);
  return readings;
}

}  // namespace lirno
