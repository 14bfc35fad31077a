// The input method's settings, read from the window's settings store.
#pragma once

#include "core/rule_table.h"
#include "ime/core/engine.h"
#include "ime/core/pipeline_reader.h"

namespace lirno {
class SettingsStore;
}

namespace lirno::ime {

struct EngineConfig {
  ReaderOptions reader;
  EngineSwitches switches;
};

// Fills the rule table as the window's startup does and returns the
// translation's switches as the window reads them, the dictionary's path
// and the engine's own switches; a convert key that cannot be read is the
// default one.
EngineConfig ReadEngineConfig(const SettingsStore& store, RuleTable& rules);

}  // namespace lirno::ime
