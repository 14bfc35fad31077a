#include "ime/config/engine_config.h"

#include "settings/settings_store.h"
#include "settings/stored_rules.h"
#include "settings/stored_switches.h"

namespace lirno::ime {

EngineConfig ReadEngineConfig(const SettingsStore& store, RuleTable& rules) {
  LoadRules(rules, store);
  rules.SetDefaultRules(0);
  EngineConfig config;
  config.reader.translation = OptionsFromStored(ReadStoredSwitches(store));
  config.reader.dictionaryPath =
      store.Read(settings::kDictionaryPath).value_or(QString()).toStdString();
  config.switches.fixLayout =
      store.Read(settings::kImeFixLayout).value_or(true);
  const QString key = store.Read(settings::kImeConvertKey).value_or(QString());
  if (std::optional<KeyChord> chord = ParseKeyChord(key.toStdString())) {
    config.switches.convertKey = *chord;
  }
  return config;
}

}  // namespace lirno::ime
