// The per-user settings store: the program's settings by their rows in
// settings/settings_table.h, read and written as typed values.
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "settings/settings_table.h"

class QObject;
class QSettings;

namespace lirno {

// Every stored value of the program goes through this class. Absent and
// empty are the same: a key that holds "" reads as not set. Values are
// stored as text in their row's format.
//
// An INI file is read when the store opens. A write takes the file as it
// is at that moment, changes the lines of the keys this store changed
// (adding or removing them) and leaves every other line as it is, byte for
// byte, then writes it whole through an all-or-nothing write: what another
// program or the user put in the file meanwhile stays, and a write that
// fails (a full disk) leaves the previous file as it was. The values are
// read back from the file as written. A path that is
// not a regular file (a pipe, a folder, a device, also through a link) is
// neither read nor written: the store then holds the fallbacks and what
// the program writes for this run only.
class SettingsStore {
 public:
  // What went wrong with the store's file.
  enum class Problem {
    kNone,
    kNotAFile,  // the path is not a regular file: never read or written
    kNotSaved,  // the last write failed; the file holds what it held
  };

  // The user's store under "VelmorLirno": the INI file
  // $XDG_CONFIG_HOME/VelmorLirno.conf on Linux, QSettings' native format
  // (the registry) elsewhere.
  SettingsStore();

  // A store in the given INI file, for tests and tools.
  explicit SettingsStore(const QString& iniFile);

  // Writes what is pending, as Sync does.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Returns the stored value; when the key is not set, the row's fallback
  // (nothing without one). Nothing when the stored text cannot be read as
  // the type: a boolean is "True" or "False" in any letter case or a number
  // (0 false), a count a 16-bit integer, a number one in the locale's
  // format.
  std::optional<QString> Read(Setting<QString> setting) const;
  std::optional<bool> Read(Setting<bool> setting) const;
  std::optional<qint16> Read(Setting<qint16> setting) const;
  std::optional<double> Read(Setting<double> setting) const;

  // Returns the row's fallback as a value; nothing when the row has none.
  static std::optional<bool> Fallback(Setting<bool> setting);

  // Stores the value in its row's format, replacing an existing one.
  void Write(Setting<QString> setting, const QString& value);
  void Write(Setting<bool> setting, bool value);
  void Write(Setting<qint16> setting, qint16 value);
  void Write(Setting<double> setting, double value);

  // Whether the key holds a value (not "").
  bool IsSet(SettingId id) const;

  // Removes the key.
  void Remove(SettingId id);

  // The stored text as it is, "" when the key is not set; and the text
  // stored as it is, as a hand-edited file would hold it.
  QString ReadText(SettingId id) const;
  void WriteText(SettingId id, const QString& text);

  // The key of letter k (1..33) in the section of the spellings, for
  // messages that name it.
  static QString RuleKey(int k);

  // Returns the stored spelling of letter k (1..33), nothing when none or ""
  // is stored.
  std::optional<QString> ReadRule(int k) const;

  // Stores the spelling of letter k exactly as given ("" included).
  void WriteRule(int k, const QString& spelling);

  // Removes the stored spelling of letter k.
  void RemoveRule(int k);

  // Writes pending changes to permanent storage now; false when the store
  // could not be written (it then keeps them for the next write). Changes
  // are also written soon after they are made while an event loop runs.
  bool Sync();

  // The last problem with the file, the file's name, and the reason as a
  // phrase ("it is a pipe, not a regular file", "No space left on
  // device"); kNone and "" while all is well.
  Problem LastProblem() const { return m_problem; }
  QString FileName() const;
  QString ProblemReason() const { return m_reason; }

  // Called after every write of the file that failed, and so for every
  // change while the file is not a regular file; nullptr for none.
  void SetProblemHandler(std::function<void()> handler);

 private:
  QString readPath(const QString& path) const;
  void setPath(const QString& path, const QVariant& value);
  void removePath(const QString& path);
  void load();
  bool writeFile();
  void scheduleSync();

  QString m_file;  // the INI file; "" for the native store
  std::unique_ptr<QSettings> m_native;
  QMap<QString, QVariant> m_values;  // by "Section/Key"
  // What this store changed since its last write: a new value, or nothing
  // for a key removed.
  QMap<QString, std::optional<QVariant>> m_changes;
  bool m_dirty = false;
  bool m_syncScheduled = false;
  Problem m_problem = Problem::kNone;
  QString m_reason;
  std::function<void()> m_problemHandler;
  // Receives the write that follows changes while an event loop runs.
  std::unique_ptr<QObject> m_syncContext;
};

}  // namespace lirno
