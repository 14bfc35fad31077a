// The XDG autostart entry: $XDG_CONFIG_HOME/autostart/VeLirno.desktop, read
// by the desktop at every logon of this user.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "settings/autostart.h"
#include "textio/atomic_write.h"

namespace lirno {
namespace {

// The folder is looked up at every call: XDG_CONFIG_HOME may change while
// the program runs (and does in the tests).
QString EntryPath() {
  const QString config =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config + QStringLiteral("/autostart/VeLirno.desktop");
}

// The executable as the one argument of an Exec line, by the Desktop Entry
// rules: the path goes in double quotes with `"`, `` ` ``, `$` and `\`
// escaped by a backslash; `%` is doubled so that it is no field code; then
// the value as a whole takes the string escapes (backslash, line breaks,
// tab), so a backslash of the path ends up as four.
QString ExecArgument(const QString& path) {
  QString quoted = QStringLiteral("\"");
  for (const QChar c : path) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
      quoted += u'\\';
    }
    quoted += c;
  }
  quoted += u'"';

  QString value;
  for (const QChar c : quoted) {
    switch (c.unicode()) {
      case u'%':
        value += QStringLiteral("%%");
        break;
      case u'\\':
        value += QStringLiteral("\\\\");
        break;
      case u'\n':
        value += QStringLiteral("\\n");
        break;
      case u'\r':
        value += QStringLiteral("\\r");
        break;
      case u'\t':
        value += QStringLiteral("\\t");
        break;
      default:
        value += c;
    }
  }
  return value;
}

QByteArray EntryText(const QString& executablePath,
                     const QStringList& arguments) {
  QString exec = ExecArgument(executablePath);
  for (const QString& argument : arguments) {
    exec += u' ' + ExecArgument(argument);
  }
  const QString text =
      QStringLiteral(
          "[Desktop Entry]\n"
          "Type=Application\n"
          "Name=Lirno\n"
          "Comment=Converts Russian text between Latin letters and "
          "Cyrillic\n"
          "Exec=") +
      exec +
      QStringLiteral(
          "\n"
          "Icon=org.velmor.Lirno\n"
          "X-GNOME-Autostart-enabled=true\n");
  return text.toUtf8();
}

// Whether the entry can name the executable faithfully. The entry is UTF-8
// text, so a path that is not (a folder name in another encoding, which
// reaches the program as replacement characters or as no path at all)
// cannot be written: such an entry would start nothing.
bool CanBeNamed(const QString& executablePath) {
  if (executablePath.isEmpty() || !QDir::isAbsolutePath(executablePath)) {
    return false;
  }
  return !executablePath.contains(QChar::ReplacementCharacter) ||
         QFileInfo::exists(executablePath);
}

class XdgAutostart : public Autostart {
 public:
  // An entry that cannot name the executable is not written, so a good one
  // stays.
  using Autostart::Enable;
  bool Enable(const QString& executablePath,
              const QStringList& arguments) override {
    if (!CanBeNamed(executablePath)) return false;
    for (const QString& argument : arguments) {
      if (argument.contains(QChar::ReplacementCharacter)) return false;
    }
    const QString path = EntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return WriteFileAtomically(path, EntryText(executablePath, arguments)).ok;
  }

  bool Disable() override {
    const QString path = EntryPath();
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink()) return true;
    return QFile::remove(path);
  }
};

}  // namespace

std::unique_ptr<Autostart> CreateAutostart() {
  return std::make_unique<XdgAutostart>();
}

}  // namespace lirno
