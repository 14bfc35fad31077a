// The per-user settings store: short text values by section and key.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "settings/settings_keys.h"

namespace lirno {

// Every stored value of the program goes through this class. Absent and
// empty are the same: reading a missing key gives "", and storing "" makes
// the key read as not set. Values are text; callers convert them.
class SettingsStore {
 public:
  // The user's store: QSettings in its native format under "VelmorLirno"
  // (an INI file in $XDG_CONFIG_HOME on Linux, the registry on Windows).
  SettingsStore();

  // A store in the given INI file, for tests and tools.
  explicit SettingsStore(const QString& iniFile);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Returns the stored text, or "" when the key has no entry.
  QString ReadSetting(const QString& section, const QString& key) const;
  QString ReadSetting(const SettingKey& key) const;

  // Stores the text under the key, replacing an existing value.
  void WriteSetting(const QString& section, const QString& key,
                    const QString& value);
  void WriteSetting(const SettingKey& key, const QString& value);

  // Removes one key.
  void RemoveSetting(const QString& section, const QString& key);
  void RemoveSetting(const SettingKey& key);

  // Writes pending changes to permanent storage now.
  void Sync();

 private:
  std::unique_ptr<QSettings> m_settings;
};

}  // namespace lirno
