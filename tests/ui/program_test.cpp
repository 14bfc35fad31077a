// The real `lirno` program as the desktop runs it: started as a process of
// its own on the offscreen platform, with settings and a runtime folder
// made for the test, ended by signals as a logout or `kill` ends it, and
// started a second time while it runs.
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include "build_info.h"
#include "main_window_harness.h"
#include "ui/single_instance.h"

namespace lirno::testing {
namespace {

// The folders of one user: settings, runtime (for the instance socket).
struct UserFolders {
  QTemporaryDir config;
  QTemporaryDir runtime;

  QString socketFile() const {
    return runtime.filePath(QStringLiteral("lirno.socket"));
  }
  QString settingsFile() const {
    return config.filePath(QStringLiteral("VelmorLirno.conf"));
  }
  // A stored value as text, "" when it is not set.
  QString stored(const char* key) const {
    return QSettings(settingsFile(), QSettings::IniFormat)
        .value(QLatin1String(key))
        .toString();
  }
};

// Starts the program for the user; `extra` adds or replaces variables.
std::unique_ptr<QProcess> StartProgram(const UserFolders& user,
                                       const QStringList& extra = {}) {
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), user.config.path());
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.runtime.path());
  environment.insert(QStringLiteral("HOME"), user.config.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                     QStringLiteral("offscreen"));
  for (const QString& variable : extra) {
    environment.insert(variable.section(QLatin1Char('='), 0, 0),
                       variable.section(QLatin1Char('='), 1));
  }
  process->setProcessEnvironment(environment);
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->start(qEnvironmentVariable("LIRNO_PROGRAM"), QStringList());
  return process;
}

// Waits until the running program has counted its start: its window is up
// and its event loop runs.
bool WaitForStart(const UserFolders& user, const QString& starts) {
  return QTest::qWaitFor([&] { return user.stored("Info/Starts") == starts; },
                         20000);
}

// Whether a program listens on the socket.
bool Answers(const QString& socketFile) {
  QLocalSocket socket;
  socket.connectToServer(socketFile);
  return socket.waitForConnected(1000);
}

// Waits for the program's end while this process's event loop runs; its
// exit code, or -1 when it crashed or did not end in time.
int WaitForEnd(QProcess& process) {
  if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; },
                       20000)) {
    return -1;
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  // --help and --version print and end without a display; the window
  // program needs one for anything else.
  void helpAndVersionWithoutADisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("starts");
    QTest::newRow("help") << "--help"
                          << "Usage: lirno [--minimized]";
    QTest::newRow("-h") << "-h"
                        << "Usage: lirno [--minimized]";
    QTest::newRow("version")
        << "--version" << QStringLiteral("lirno %1\n").arg(build::kVersion);
  }
  void helpAndVersionWithoutADisplay() {
    QFETCH(QString, option);
    QFETCH(QString, starts);
    UserFolders user;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(variable));
    }
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), user.config.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.runtime.path());
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("LIRNO_PROGRAM"), {option});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(
        QString::fromUtf8(process.readAllStandardOutput()).startsWith(starts),
        qPrintable(option));
    QVERIFY(!QFile::exists(user.settingsFile()));
  }

  void initTestCase() {
    const QString program = qEnvironmentVariable("LIRNO_PROGRAM");
    QVERIFY2(QFileInfo(program).isExecutable(),
             "LIRNO_PROGRAM names no program");
  }

  // A signal runs the close box's shutdown: the placement and the state
  // are stored and the program ends normally, so the next start is a
  // restoring one.
  void signalStoresTheSession_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
  }
  void signalStoresTheSession() {
    QFETCH(int, signal);
    UserFolders user;
    auto first = StartProgram(user);
    QVERIFY(first->waitForStarted());
    QVERIFY(WaitForStart(user, QStringLiteral("1")));
    QVERIFY(user.stored("Position/Size").isEmpty());
    QCOMPARE(::kill(pid_t(first->processId()), signal), 0);
    QVERIFY(first->waitForFinished(20000));
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QCOMPARE(user.stored("Position/Size"), QStringLiteral("0"));
    for (const char* key : {"Position/Top", "Position/Left", "Position/Width",
                            "Position/Height"}) {
      QVERIFY2(!user.stored(key).isEmpty(), key);
    }

    // The next start counts on from the stored session.
    const QString width = user.stored("Position/Width");
    auto next = StartProgram(user);
    QVERIFY(WaitForStart(user, QStringLiteral("2")));
    QCOMPARE(::kill(pid_t(next->processId()), SIGTERM), 0);
    QVERIFY(next->waitForFinished(20000));
    QCOMPARE(next->exitCode(), 0);
    QCOMPARE(user.stored("Position/Width"), width);
  }

  // A second start while the program runs hands over and ends: the running
  // window comes out of the tray or the task bar in its last state and
  // goes to the front; the second start leaves the settings alone.
  void secondStartBringsTheWindowBack_data() {
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("minimized");
    QTest::newRow("behind another window") << false << false;
    QTest::newRow("in the tray") << false << true;
    QTest::newRow("maximized, in the tray") << true << true;
  }
  void secondStartBringsTheWindowBack() {
    QFETCH(bool, maximized);
    QFETCH(bool, minimized);
    UserFolders user;
    Harness harness;
    harness.trayAvailable = true;
    MainWindow& form = harness.start();
    SingleInstance instance(user.socketFile());
    QCOMPARE(instance.start(), SingleInstance::Start::kFirst);
    connect(&instance, &SingleInstance::showRequested, &form,
            &MainWindow::bringToFront);
    if (maximized) {
      form.showMaximized();
    } else {
      form.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    if (minimized) {
      form.setWindowState(form.windowState() | Qt::WindowMinimized);
      QTRY_VERIFY(!form.isVisible());
    }

    auto second = StartProgram(user);
    QCOMPARE(WaitForEnd(*second), 0);
    QVERIFY(!QFileInfo::exists(user.settingsFile()));
    QTRY_VERIFY(form.isVisible());
    QVERIFY(!form.isMinimized());
    QCOMPARE(form.isMaximized(), maximized);
    QTRY_VERIFY(form.isActiveWindow());
  }

  // Two real starts: the second ends at once with status 0 and counts no
  // start. A run that crashed leaves its socket behind; the next start
  // takes it over and runs, and a normal end removes it.
  void secondProgramAndStaleSocket() {
    UserFolders user;
    auto first = StartProgram(user);
    QVERIFY(WaitForStart(user, QStringLiteral("1")));
    QVERIFY(QFileInfo::exists(user.socketFile()));
    auto second = StartProgram(user);
    QCOMPARE(WaitForEnd(*second), 0);
    QCOMPARE(user.stored("Info/Starts"), QStringLiteral("1"));

    first->kill();
    QVERIFY(first->waitForFinished(20000));
    QVERIFY(QFileInfo::exists(user.socketFile()));
    QVERIFY(!Answers(user.socketFile()));
    auto third = StartProgram(user);
    QTRY_VERIFY_WITH_TIMEOUT(Answers(user.socketFile()), 20000);
    QCOMPARE(::kill(pid_t(third->processId()), SIGTERM), 0);
    QCOMPARE(WaitForEnd(*third), 0);
    QCOMPARE(user.stored("Position/Size"), QStringLiteral("0"));
    QVERIFY(!QFileInfo::exists(user.socketFile()));
  }

  // The running program takes the one message "show" and nothing else;
  // its socket is the user's alone.
  void onlyShowIsTaken_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("requests");
    QTest::newRow("show") << QByteArray("show\n") << 1;
    QTest::newRow("nothing") << QByteArray() << 0;
    QTest::newRow("unfinished") << QByteArray("show") << 0;
    QTest::newRow("capitals") << QByteArray("SHOW\n") << 0;
    QTest::newRow("twice") << QByteArray("show\nshow\n") << 0;
    QTest::newRow("other") << QByteArray("open /etc/passwd\n") << 0;
    QTest::newRow("long") << QByteArray(4096, 'x') << 0;
  }
  void onlyShowIsTaken() {
    QFETCH(QByteArray, message);
    QFETCH(int, requests);
    UserFolders user;
    SingleInstance instance(user.socketFile());
    QCOMPARE(instance.start(), SingleInstance::Start::kFirst);
    QCOMPARE(QFileInfo(user.socketFile()).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                  QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QSignalSpy shown(&instance, &SingleInstance::showRequested);

    QLocalSocket peer;
    peer.connectToServer(user.socketFile());
    QVERIFY(peer.waitForConnected(5000));
    QByteArray answer;
    connect(&peer, &QLocalSocket::readyRead, this,
            [&] { answer += peer.readAll(); });
    peer.write(message);
    if (message == "show") peer.disconnectFromServer();
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState,
                              10000);
    QCOMPARE(shown.count(), requests);
    QCOMPARE(answer, requests > 0 ? QByteArray("ok\n") : QByteArray());
  }
};

}  // namespace lirno::testing

QTEST_MAIN(lirno::testing::ProgramTest)
#include "program_test.moc"
