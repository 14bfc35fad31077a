// The other readings of one Latin word, which the user may choose instead
// of the one the translation gave: the window's menu on a word of the
// output and the input method's list ask the same function.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/rule_table.h"
#include "dictionary/dictionary_stage.h"
#include "translation/options.h"

namespace lirno {

// What a reading of the word is.
enum class ReadingKind {
  kReading,  // one the dictionary stage weighs (the likeliest first)
  kRules,    // the rules' own reading
  kTyped,    // the Latin as typed
};

struct OtherReading {
  std::u32string text;
  ReadingKind kind = ReadingKind::kReading;
};

// The readings of one Latin word under the options, each text once: the
// dictionary stage's readings of the rules' reading (at most `count`; none
// when the stage is null or not loaded), the rules' own reading, and the
// word as typed. The taught words play no part. The cost is that of
// translating the word and one search of the stage.
std::vector<OtherReading> OtherReadings(const RuleTable& rules,
                                        const Options& options,
                                        const DictionaryStage* stage,
                                        std::u32string_view latin,
                                        std::size_t count = 4);

}  // namespace lirno
