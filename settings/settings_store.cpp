#include "settings/settings_store.h"

namespace lirno {
namespace {

QString Path(const QString& section, const QString& key) {
  return section + QLatin1Char('/') + key;
}

}  // namespace

QString keys::RuleKey(int k) { return QStringLiteral("Bukva%1").arg(k); }

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(
          QSettings::NativeFormat, QSettings::UserScope,
          QString::fromLatin1(kApplicationName))) {}

SettingsStore::SettingsStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::ReadSetting(const QString& section,
                                   const QString& key) const {
  // A hand-edited file may hold a list or another type; anything that is not
  // plain text reads as its text form, and a missing key as "".
  const QVariant value = m_settings->value(Path(section, key));
  if (value.typeId() == QMetaType::QStringList) {
    // An unquoted comma in a hand-edited INI file splits the text into a
    // list; join it back ("1234,5" written under a comma locale).
    return value.toStringList().join(QLatin1Char(','));
  }
  return value.toString();
}

QString SettingsStore::ReadSetting(const SettingKey& key) const {
  return ReadSetting(QString::fromLatin1(key.section),
                     QString::fromLatin1(key.key));
}

void SettingsStore::WriteSetting(const QString& section, const QString& key,
                                 const QString& value) {
  m_settings->setValue(Path(section, key), value);
}

void SettingsStore::WriteSetting(const SettingKey& key, const QString& value) {
  WriteSetting(QString::fromLatin1(key.section), QString::fromLatin1(key.key),
               value);
}

void SettingsStore::RemoveSetting(const QString& section, const QString& key) {
  m_settings->remove(Path(section, key));
}

void SettingsStore::RemoveSetting(const SettingKey& key) {
  RemoveSetting(QString::fromLatin1(key.section), QString::fromLatin1(key.key));
}

void SettingsStore::Sync() { m_settings->sync(); }

}  // namespace lirno
