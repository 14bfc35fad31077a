// The whole translation of one text, as the window and the command-line
// converter run it.
#pragma once

#include <string>
#include <string_view>

#include "core/rule_table.h"

namespace lirno {

// Returns the translation of the text: with spelling on, GuardSh, then
// Transliterate, then CorrectSpelling; with spelling off, Transliterate alone.
std::u32string Translate(const RuleTable& rules, std::u32string_view text,
                         bool spellOn);

}  // namespace lirno
