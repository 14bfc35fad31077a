// A settings store in a temporary folder, for the Qt tests: the user's own
// settings are never touched.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "settings/settings_store.h"

namespace lirno::testing {

// An INI file "VelmorLirno.conf" in a folder of its own, removed with the
// fixture, and a store over it. Files a test writes beside it go away too.
class TemporaryStore {
 public:
  TemporaryStore()
      : m_file(m_dir.filePath(QStringLiteral("VelmorLirno.conf"))),
        m_store(std::make_unique<SettingsStore>(m_file)) {}

  SettingsStore& store() { return *m_store; }
  const SettingsStore& store() const { return *m_store; }

  // The INI file, and a path beside it.
  const QString& file() const { return m_file; }
  QString path(const QString& name) const { return m_dir.filePath(name); }

  // Every key of the file as "Section/Key", sorted, after the store has
  // written its changes.
  QStringList storedKeys() const {
    m_store->Sync();
    QStringList keys = QSettings(m_file, QSettings::IniFormat).allKeys();
    keys.sort();
    return keys;
  }

  // The file's bytes as they lie on the disk, after the store has written
  // its changes; "<missing>" without a file.
  QByteArray contents() const {
    m_store->Sync();
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
  }

  // Writes the file as a hand-edited one would be, and opens the store on
  // it anew.
  void writeFile(const QByteArray& bytes) {
    m_store.reset();
    {
      QFile file(m_file);
      if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    m_store = std::make_unique<SettingsStore>(m_file);
  }

  // Opens the store on the file anew, as the next start does.
  void reopen() {
    m_store.reset();
    m_store = std::make_unique<SettingsStore>(m_file);
  }

 private:
  QTemporaryDir m_dir;
  QString m_file;
  std::unique_ptr<SettingsStore> m_store;
};

}  // namespace lirno::testing
