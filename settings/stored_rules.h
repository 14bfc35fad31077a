// The user's spellings in the settings store, section "Rules".
#pragma once

#include "core/rule_table.h"
#include "settings/settings_store.h"

namespace lirno {

// Fills the rule table from the stored keys "Bukva1" .. "Bukva33": a stored
// spelling enters its slot exactly as stored, a missing or empty one gives
// the slot its default. Nothing is written to the store.
void LoadRules(RuleTable& rules, const SettingsStore& store);

}  // namespace lirno
