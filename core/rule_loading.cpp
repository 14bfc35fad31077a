#include "core/rule_loading.h"

namespace lirno {

void LoadRules(RuleTable& rules, const StoredRuleReader& readRule) {
  for (int k = 1; k <= kLetterCount; ++k) {
    const std::u32string stored = readRule(k);
    if (!stored.empty()) {
      rules.SetLatinRule(k, stored);
    } else {
      rules.SetDefaultRules(static_cast<unsigned>(k));
    }
  }
}

}  // namespace lirno
