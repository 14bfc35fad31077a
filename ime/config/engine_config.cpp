/*
 * Builds the input method's settings from the settings store and renews them when the file
 * changes. ReadEngineConfig fills a rule table and a config from one store; LiveSettings runs it
 * in its constructor and again from Refresh when the file's time or size differs from the
 * remembered pair. A missing file has a pair of its own, a null time and size -1, so removing or
 * creating the file also counts as a change.
 */
#include "ime/config/engine_config.h"

#include <QFileInfo>
#include <QStandardPaths>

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

namespace {

// Where the settings store keeps the user's file (settings/settings_store).
QString UserSettingsFile() {
  return QStandardPaths::writableLocation(
             QStandardPaths::GenericConfigLocation) +
         u'/' + QString::fromLatin1(kApplicationName) + QStringLiteral(".conf");
}

}  // namespace

LiveSettings::LiveSettings(QString file)
    : m_file(file.isEmpty() ? UserSettingsFile() : std::move(file)) {
  Read();
}

LiveSettings::~LiveSettings() = default;

bool LiveSettings::Refresh() {
  const QFileInfo info(m_file);
  const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
  const qint64 size = info.exists() ? info.size() : -1;
  if (time == m_time && size == m_size) return false;
  Read();
  return true;
}

void LiveSettings::Read() {
  // Time and size are noted before the content is read: a write that lands in between leaves the
  // noted pair old, so the next Refresh reads again.
  const QFileInfo info(m_file);
  m_time = info.exists() ? info.lastModified() : QDateTime();
  m_size = info.exists() ? info.size() : -1;
  // A fresh table: a spelling removed from the file goes from the table.
  m_rules = RuleTable();
  m_config = ReadEngineConfig(SettingsStore(m_file), m_rules);
  // The reader is made once and kept, so a reference from Reader() stays valid across later reads.
  if (m_reader) {
    m_reader->SetOptions(m_config.reader);
  } else {
    m_reader = std::make_unique<PipelineReader>(m_rules, m_config.reader);
  }
  ++m_generation;
}

}  // namespace lirno::ime
