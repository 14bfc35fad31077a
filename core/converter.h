// The converter: Latin spellings to Cyrillic letters and Cyrillic letters to
// their spellings, in one left-to-right pass and both directions at once.
#pragma once

#include <string>
#include <string_view>

#include "core/rule_table.h"

namespace lirno {

// Returns the text converted by the rule table: the longest Latin spelling at
// each position becomes its letter, each Cyrillic letter becomes its spelling,
// a passage from "<" up to the next ">" is copied, and every other character
// is copied unchanged. The table must have been filled (SetDefaultRules(0)).
std::u32string Transliterate(const RuleTable& rules, std::u32string_view text);

// The same conversion, appending to out. The passthrough flag carries the
// state of an open "<" passage into and out of the call, so that a text may
// be converted in pieces cut at line breaks.
void TransliterateInto(const RuleTable& rules, std::u32string_view text,
                       std::u32string& out, bool& passthrough);

}  // namespace lirno
