// Loading the user's stored spellings into the rule table.
#pragma once

#include <functional>
#include <string>

#include "core/rule_table.h"

namespace lirno {

// Reads the stored spelling of letter k (1..33); "" when none is stored.
using StoredRuleReader = std::function<std::u32string(int k)>;

// For k = 1..33 in order: a non-empty stored spelling enters slot k exactly
// as stored; an empty one gives slot k its default (SetDefaultRules(k)).
void LoadRules(RuleTable& rules, const StoredRuleReader& readRule);

}  // namespace lirno
