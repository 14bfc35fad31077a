#include "settings/stored_switches.h"

#include "settings/settings_store.h"

namespace lirno {

StoredSwitches ReadStoredSwitches(const SettingsStore& store) {
  StoredSwitches stored;
  stored.spell = store.Read(settings::kSpell);
  stored.dictionary = store.Read(settings::kDictionary);
  if (const auto direction = store.Read(settings::kDirection)) {
    stored.direction = direction->toStdString();
  }
  stored.keepLinks = store.Read(settings::kKeepLinks);
  stored.keepLoneBrackets = store.Read(settings::kKeepLoneBrackets);
  stored.fixLayout = store.Read(settings::kFixLayout);
  stored.keepEnglish = store.Read(settings::kKeepEnglish);
  if (const auto scheme = store.Read(settings::kLatinScheme)) {
    stored.latinScheme = scheme->toStdString();
  }
  return stored;
}

}  // namespace lirno
