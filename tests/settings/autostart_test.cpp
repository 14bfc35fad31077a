#include "settings/autostart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace lirno;

namespace {

// A path with every character that needs quoting or escaping, and its Exec
// value.
constexpr char kHardPath[] = R"(/opt/My "Lirno" $HOME 100%/a\b`x`/lirno)";
constexpr char kHardExec[] =
    R"("/opt/My \\"Lirno\\" \\$HOME 100%%/a\\\\b\\`x\\`/lirno")";
constexpr char kCyrillicExec[] = R"("/home/юзер/Лирно\n/lirno")";

QString EntryHead() {
  return QStringLiteral(
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Lirno\n"
      "Comment=Converts Russian text between Latin letters and Cyrillic\n");
}

QString EntryTail() {
  return QStringLiteral(
      "Icon=org.velmor.Lirno\n"
      "X-GNOME-Autostart-enabled=true\n");
}

// Reads an Exec value back the way a desktop does: first the string escapes
// of the value, then the "%%" field code, then the one quoted argument.
// Returns a null string when the value is not a single quoted argument.
QString DecodeExec(const QString& value) {
  QString unescaped;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] == u'\\' && i + 1 < value.size()) {
      const QChar next = value[++i];
      switch (next.unicode()) {
        case u's':
          unescaped += u' ';
          break;
        case u'n':
          unescaped += u'\n';
          break;
        case u't':
          unescaped += u'\t';
          break;
        case u'r':
          unescaped += u'\r';
          break;
        case u'\\':
          unescaped += u'\\';
          break;
        default:  // not a string escape: both characters stay
          unescaped += u'\\';
          unescaped += next;
      }
    } else {
      unescaped += value[i];
    }
  }

  QString command;
  for (qsizetype i = 0; i < unescaped.size(); ++i) {
    if (unescaped[i] == u'%') {
      if (i + 1 >= unescaped.size() || unescaped[i + 1] != u'%') return {};
      ++i;
    }
    command += unescaped[i];
  }

  if (command.size() < 2 || !command.startsWith(u'"') ||
      !command.endsWith(u'"')) {
    return {};
  }
  QString argument;
  for (qsizetype i = 1; i + 1 < command.size(); ++i) {
    QChar c = command[i];
    if (c == u'\\') {
      if (i + 2 >= command.size()) return {};
      c = command[++i];
      if (c != u'"' && c != u'`' && c != u'$' && c != u'\\') return {};
    } else if (c == u'"' || c == u'`' || c == u'$') {
      return {};  // must have been escaped
    }
    argument += c;
  }
  return argument;
}

QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

class AutostartTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    m_entry = m_config->filePath(QStringLiteral("autostart/VeLirno.desktop"));
  }

  void cleanup() { m_config.reset(); }

  // The whole file, for a plain path and for one with every character that
  // needs quoting or escaping; the Exec line decodes back to the path.
  void writesTheEntry_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/lirno")
                           << QStringLiteral("\"/usr/bin/lirno\"");
    QTest::newRow("space, quote, dollar, percent, backslash")
        << QString::fromUtf8(kHardPath) << QString::fromUtf8(kHardExec);
    QTest::newRow("Cyrillic and a line break")
        << QStringLiteral("/home/юзер/Лирно\n/lirno")
        << QString::fromUtf8(kCyrillicExec);
  }
  void writesTheEntry() {
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QVERIFY(!QFile::exists(m_entry));
    QVERIFY(CreateAutostart()->Enable(path));

    const QString text = ReadText(m_entry);
    QCOMPARE(text, EntryHead() + QStringLiteral("Exec=") + exec +
                       QStringLiteral("\n") + EntryTail());
    const QStringList lines = text.split(u'\n');
    const auto execLine = std::find_if(
        lines.begin(), lines.end(),
        [](const QString& line) { return line.startsWith(u"Exec="); });
    QVERIFY(execLine != lines.end());
    QCOMPARE(DecodeExec(execLine->mid(5)), path);
  }

  // Arguments follow the path, each quoted as the path is.
  void writesTheArguments() {
    QVERIFY(CreateAutostart()->Enable(QStringLiteral("/usr/bin/lirno"),
                                      {QStringLiteral("--minimized")}));
    QVERIFY(ReadText(m_entry).contains(
        u"\nExec=\"/usr/bin/lirno\" \"--minimized\"\n"));
  }

  // Writing again replaces the entry; disabling removes it, and disabling
  // without an entry succeeds.
  void enablesRefreshesAndDisables() {
    auto autostart = CreateAutostart();
    QVERIFY(autostart->Enable(QStringLiteral("/old/lirno")));
    QVERIFY(ReadText(m_entry).contains(u"Exec=\"/old/lirno\"\n"));
    QVERIFY(autostart->Enable(QStringLiteral("/new place/lirno")));
    const QString text = ReadText(m_entry);
    QVERIFY(text.contains(u"Exec=\"/new place/lirno\"\n"));
    QVERIFY(!text.contains(u"/old/"));
    QCOMPARE(QDir(m_config->filePath(QStringLiteral("autostart")))
                 .entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("VeLirno.desktop")});

    QVERIFY(autostart->Disable());
    QVERIFY(!QFile::exists(m_entry));
    QVERIFY(autostart->Disable());
  }

  // The folder is looked up at each call, not once.
  void followsTheConfigFolder() {
    auto autostart = CreateAutostart();
    QTemporaryDir other;
    QVERIFY(other.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(other.path()));
    QVERIFY(autostart->Enable(QStringLiteral("/usr/bin/lirno")));
    QVERIFY(QFile::exists(other.filePath("autostart/VeLirno.desktop")));
    QVERIFY(!QFile::exists(m_entry));
  }

  // A config folder that is a file, or an entry that is a folder, cannot be
  // written or removed.
  void reportsFailures() {
    const QString file = m_config->filePath(QStringLiteral("not-a-folder"));
    {
      QFile blocker(file);
      QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(file));
    QVERIFY(!CreateAutostart()->Enable(QStringLiteral("/usr/bin/lirno")));

    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    QVERIFY(QDir().mkpath(m_entry + QStringLiteral("/inside")));
    QVERIFY(!CreateAutostart()->Enable(QStringLiteral("/usr/bin/lirno")));
    QVERIFY(!CreateAutostart()->Disable());
  }

  // A path the entry cannot hold is refused and leaves a good entry as it
  // was: the program in a folder whose name is not UTF-8 knows its path
  // only with replacement characters, or not at all.
  void refusesPathsItCannotName() {
    auto autostart = CreateAutostart();
    QVERIFY(autostart->Enable(QStringLiteral("/usr/bin/lirno")));
    const QString good = ReadText(m_entry);
    const QByteArray folder =
        QFile::encodeName(m_config->path()) + "/non-utf8 \xFF\xFE";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const QByteArray program = folder + "/lirno";
    const int fd = ::open(program.constData(), O_WRONLY | O_CREAT, 0700);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Qt cannot name the folder to remove it: that is done by its bytes.
    const std::unique_ptr<const QByteArray, void (*)(const QByteArray*)>
        removeFolder(&folder, [](const QByteArray* name) {
          ::unlink((*name + "/lirno").constData());
          ::rmdir(name->constData());
        });
    const QString decoded = QFile::decodeName(program);
    QVERIFY(decoded.contains(QChar::ReplacementCharacter));
    for (const QString& path : {QString(), decoded, QStringLiteral("lirno")}) {
      QVERIFY2(!autostart->Enable(path), qPrintable(path));
      QCOMPARE(ReadText(m_entry), good);
    }
  }

  // The desktop's own checker accepts the entry with the hardest path.
  void passesTheDesktopFileChecker() {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) {
      QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
    }
    QVERIFY(CreateAutostart()->Enable(QString::fromUtf8(kHardPath)));
    QProcess check;
    check.start(validator, {m_entry});
    QVERIFY(check.waitForFinished());
    const QByteArray output =
        check.readAllStandardOutput() + check.readAllStandardError();
    QVERIFY2(check.exitCode() == 0 && output.trimmed().isEmpty(),
             output.constData());
  }

 private:
  std::unique_ptr<QTemporaryDir> m_config;
  QString m_entry;
};

QTEST_GUILESS_MAIN(AutostartTest)
#include "autostart_test.moc"
