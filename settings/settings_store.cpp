#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include "settings/setting_formats.h"
#include "textio/atomic_write.h"
#include "textio/ini_text.h"

namespace lirno {
namespace {

QString PathOf(SettingId id) {
  const SettingRow& row = RowOf(id);
  return QString::fromLatin1(row.section) + QLatin1Char('/') +
         QString::fromLatin1(row.key);
}

QString RulePath(int k) {
  return QString::fromLatin1(kRulesSection) + QLatin1Char('/') +
         SettingsStore::RuleKey(k);
}

}  // namespace

QString SettingsStore::RuleKey(int k) {
  return QString::fromLatin1(kRuleKeyPrefix) + QString::number(k);
}

#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
SettingsStore::SettingsStore()
    : m_native(std::make_unique<QSettings>(
          QSettings::NativeFormat, QSettings::UserScope,
          QString::fromLatin1(kApplicationName))),
      m_syncContext(std::make_unique<QObject>()) {
  for (const QString& path : m_native->allKeys()) {
    m_values.insert(path, m_native->value(path));
  }
}
#else
// Where QSettings keeps the user's INI file of the application.
SettingsStore::SettingsStore()
    : SettingsStore(QStandardPaths::writableLocation(
                        QStandardPaths::GenericConfigLocation) +
                    u'/' + QString::fromLatin1(kApplicationName) +
                    QStringLiteral(".conf")) {}
#endif

SettingsStore::SettingsStore(const QString& iniFile)
    : m_file(iniFile), m_syncContext(std::make_unique<QObject>()) {
  load();
}

SettingsStore::~SettingsStore() {
  m_problemHandler = nullptr;
  if (m_dirty) Sync();
}

// The file is looked at before it is opened: opening a pipe would wait for
// a writer forever, and a device or a folder holds no settings.
void SettingsStore::load() {
  m_reason = NotARegularFile(m_file);
  if (!m_reason.isEmpty()) {
    m_problem = Problem::kNotAFile;
    return;
  }
  if (!QFileInfo::exists(m_file)) return;
  const QSettings reader(m_file, QSettings::IniFormat);
  m_values.clear();
  for (const QString& path : reader.allKeys()) {
    m_values.insert(path, reader.value(path));
  }
}

// The file as it is now, with this store's changes merged in; then the
// values as the file holds them, another program's changes included.
bool SettingsStore::writeFile() {
  QDir().mkpath(QFileInfo(m_file).absolutePath());
  QByteArray current;
  if (QFileInfo(m_file).isFile()) {
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
      m_reason = file.errorString();
      return false;
    }
    current = file.readAll();
  }
  const WriteResult result =
      WriteFileAtomically(m_file, MergeIniText(current, m_changes));
  m_reason = result.error;
  if (!result.ok) return false;
  m_changes.clear();
  load();
  return true;
}

QString SettingsStore::FileName() const {
  return m_native ? m_native->fileName() : m_file;
}

void SettingsStore::SetProblemHandler(std::function<void()> handler) {
  m_problemHandler = std::move(handler);
}

void SettingsStore::setPath(const QString& path, const QVariant& value) {
  m_values.insert(path, value);
  m_changes.insert(path, value);
  if (m_native) m_native->setValue(path, value);
  m_dirty = true;
  scheduleSync();
}

void SettingsStore::removePath(const QString& path) {
  if (m_values.remove(path) == 0) return;
  m_changes.insert(path, std::nullopt);
  if (m_native) m_native->remove(path);
  m_dirty = true;
  scheduleSync();
}

// Like QSettings, the store writes its changes once the event loop runs
// again, so that a run that ends abruptly keeps them.
void SettingsStore::scheduleSync() {
  if (m_syncScheduled || QCoreApplication::instance() == nullptr) return;
  m_syncScheduled = true;
  QTimer::singleShot(0, m_syncContext.get(), [this] {
    m_syncScheduled = false;
    if (m_dirty) Sync();
  });
}

QString SettingsStore::readPath(const QString& path) const {
  // A hand-edited file may hold a list or another type; anything that is not
  // plain text reads as its text form, and a missing key as "".
  const QVariant value = m_values.value(path);
  if (value.typeId() == QMetaType::QStringList) {
    // An unquoted comma in a hand-edited INI file splits the text into a
    // list; join it back ("1234,5" written under a comma locale).
    return value.toStringList().join(QLatin1Char(','));
  }
  return value.toString();
}

QString SettingsStore::ReadText(SettingId id) const {
  return readPath(PathOf(id));
}

void SettingsStore::WriteText(SettingId id, const QString& text) {
  setPath(PathOf(id), text);
}

bool SettingsStore::IsSet(SettingId id) const {
  return !ReadText(id).isEmpty();
}

void SettingsStore::Remove(SettingId id) { removePath(PathOf(id)); }

std::optional<QString> SettingsStore::Read(Setting<QString> setting) const {
  const QString text = ReadText(setting.id);
  if (!text.isEmpty()) return text;
  if (const char* fallback = RowOf(setting.id).fallback) {
    return QString::fromUtf8(fallback);
  }
  return std::nullopt;
}

std::optional<bool> SettingsStore::Read(Setting<bool> setting) const {
  const auto text = Read(Setting<QString>{setting.id});
  if (!text) return std::nullopt;
  return ParseBool(*text);
}

std::optional<qint16> SettingsStore::Read(Setting<qint16> setting) const {
  const auto text = Read(Setting<QString>{setting.id});
  if (!text) return std::nullopt;
  return ParseInt16(*text);
}

std::optional<double> SettingsStore::Read(Setting<double> setting) const {
  const auto text = Read(Setting<QString>{setting.id});
  if (!text) return std::nullopt;
  return ParseNumber(*text);
}

std::optional<bool> SettingsStore::Fallback(Setting<bool> setting) {
  const char* fallback = RowOf(setting.id).fallback;
  if (fallback == nullptr) return std::nullopt;
  return ParseBool(QString::fromUtf8(fallback));
}

void SettingsStore::Write(Setting<QString> setting, const QString& value) {
  WriteText(setting.id, value);
}

void SettingsStore::Write(Setting<bool> setting, bool value) {
  WriteText(setting.id, FormatBool(value));
}

void SettingsStore::Write(Setting<qint16> setting, qint16 value) {
  WriteText(setting.id, QString::number(value));
}

void SettingsStore::Write(Setting<double> setting, double value) {
  switch (RowOf(setting.id).format) {
    case SettingFormat::kTwips:
      WriteText(setting.id, FormatPlacement(value));
      return;
    case SettingFormat::kPoints:
      WriteText(setting.id, FormatFontSize(value));
      return;
    default:
      WriteText(setting.id, QString::number(value));
      return;
  }
}

std::optional<QString> SettingsStore::ReadRule(int k) const {
  QString text = readPath(RulePath(k));
  if (text.isEmpty()) return std::nullopt;
  return text;
}

void SettingsStore::WriteRule(int k, const QString& spelling) {
  setPath(RulePath(k), spelling);
}

void SettingsStore::RemoveRule(int k) { removePath(RulePath(k)); }

bool SettingsStore::Sync() {
  if (m_problem == Problem::kNotAFile) {
    if (m_dirty && m_problemHandler) m_problemHandler();
    return false;
  }
  if (!m_dirty) return m_problem == Problem::kNone;
  if (m_native) {
    m_native->sync();
    if (m_native->status() == QSettings::NoError) {
      m_problem = Problem::kNone;
      m_reason.clear();
      m_changes.clear();
    } else {
      m_problem = Problem::kNotSaved;
      m_reason = QCoreApplication::translate(
          "lirno::SettingsStore", "the settings could not be written");
    }
  } else {
    m_problem = writeFile() ? Problem::kNone : Problem::kNotSaved;
  }
  if (m_problem != Problem::kNone) {
    if (m_problemHandler) m_problemHandler();
    return false;
  }
  m_dirty = false;
  return true;
}

}  // namespace lirno
