// Shortcuts and menu access keys under a Russian keyboard layout alone: run
// by run_with_tray.sh on an Xvfb display with a window manager, where the
// test switches the display's keymap to "ru" and presses real keys through
// the X server. The clipboard is the one of that display.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <optional>

#include "main_window_harness.h"
#include "ui/physical_shortcuts.h"
#include "ui/translations.h"

namespace lirno::testing {
namespace {

// Runs an X11 tool on the test's display; false when it failed.
bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(10000) &&
         process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// Presses the keys (xdotool names, e.g. "ctrl+Cyrillic_es"): each the key
// that carries the key symbol in the display's keymap.
bool Press(const QString& keys) {
  QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"),
                        QStringLiteral("50")};
  arguments << keys.split(QLatin1Char(' '));
  return RunTool(QStringLiteral("xdotool"), arguments);
}

// What the keys changed: the panes, the clipboard, the open menu and the
// file dialogs asked for.
QString State(Harness& harness) {
  QString menu;
  if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    menu = open->objectName();
  }
  return QStringLiteral("input=%1 output=%2 clipboard=%3 menu=%4 asked=%5")
      .arg(harness.input()->toPlainText(), harness.output()->toPlainText(),
           QGuiApplication::clipboard()->text(), menu)
      .arg(harness.offeredNames.size());
}

// Shows the window active, with "privet" in the input, its translation in
// the output and "clip" on the clipboard.
bool StartWithInput(Harness& harness) {
  MainWindow& form = harness.start();
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) return false;
  harness.input()->setFocus();
  harness.input()->setPlainText(QStringLiteral("privet"));
  harness.input()->moveCursor(QTextCursor::End);
  harness.ticks(10);
  QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
  return true;
}

}  // namespace

class KeyboardX11Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      QSKIP(
          "needs an X11 display with a window manager: run through "
          "tests/ui/run_with_tray.sh");
    }
    for (const char* tool : {"setxkbmap", "xdotool"}) {
      if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
        QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
      }
    }
    qApp->installEventFilter(new PhysicalShortcuts(qApp));
    QVERIFY(RunTool(QStringLiteral("setxkbmap"), {QStringLiteral("ru")}));
  }

  // The Latin key of a key press, by its key code on X11 and Wayland and by
  // the Russian layout elsewhere.
  void latinKeyOf_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<bool>("keyCodes");
    QTest::addColumn<int>("latin");  // 0: none
    auto row = [](const char* name, int key, int code, bool codes, int latin) {
      QTest::newRow(name) << key << code << codes << latin;
    };
    row("С by key code", 0x421, 54, true, Qt::Key_C);
    row("Д by key code", 0x414, 46, true, Qt::Key_L);
    row("Х by key code", 0x425, 34, true, Qt::Key_BracketLeft);
    row("Ё by key code", 0x401, 49, true, Qt::Key_QuoteLeft);
    row("Greek alpha by key code", 0x391, 38, true, Qt::Key_A);
    row("С by layout", 0x421, 0, false, Qt::Key_C);
    row("А by layout", 0x410, 0, false, Qt::Key_F);
    row("Ю by layout", 0x42e, 0, false, Qt::Key_Period);
    row("Ё by layout", 0x401, 0, false, Qt::Key_QuoteLeft);
    row("С, code off the rows", 0x421, 200, true, Qt::Key_C);
    // Latin keys, other keys, and characters no Russian key carries.
    row("Latin C", Qt::Key_C, 54, true, 0);
    row("é", Qt::Key_Eacute, 0, false, 0);
    row("F1", Qt::Key_F1, 67, true, 0);
    row("Greek alpha by layout", 0x391, 0, false, 0);
  }
  void latinKeyOf() {
    QFETCH(int, key);
    QFETCH(int, scanCode);
    QFETCH(bool, keyCodes);
    QFETCH(int, latin);
    const auto result = LatinKeyOf(key, quint32(scanCode), keyCodes);
    QCOMPARE(result.value_or(Qt::Key(0)), Qt::Key(latin));
  }

  // Real keys under the Russian layout: the commands of Ctrl+C, Ctrl+L,
  // Ctrl+V and Alt+F run, and none of them types a letter; a letter in an
  // open menu picks the item with its Latin access key; a letter alone
  // still types.
  void keysUnderRussianLayout_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("state");
    const QString before = QStringLiteral("input=privet output=привет ");
    QTest::newRow("nothing")
        << QString() << before + "clipboard=clip menu= asked=0";
    QTest::newRow("Ctrl+L: Clear")
        << QStringLiteral("ctrl+Cyrillic_de")
        << QStringLiteral("input= output= clipboard=clip menu= asked=0");
    QTest::newRow("Ctrl+C: Copy") << QStringLiteral("ctrl+Cyrillic_es")
                                  << before + "clipboard=привет menu= asked=0";
    QTest::newRow("Ctrl+V: the pane's paste")
        << QStringLiteral("ctrl+Cyrillic_em")
        << QStringLiteral(
               "input=privetclip output=привет clipboard=clip menu= asked=0");
    QTest::newRow("Alt+F: the File menu")
        << QStringLiteral("alt+Cyrillic_a")
        << before + "clipboard=clip menu=mnuFile asked=0";
    QTest::newRow("Alt+F, O: Open")
        << QStringLiteral("alt+Cyrillic_a Cyrillic_shcha")
        << before + "clipboard=clip menu= asked=1";
    QTest::newRow("a letter types")
        << QStringLiteral("Cyrillic_es")
        << QStringLiteral(
               "input=privetс output=привет clipboard=clip menu= asked=0");
  }
  void keysUnderRussianLayout() {
    QFETCH(QString, keys);
    QFETCH(QString, state);
    Harness harness;
    QVERIFY(StartWithInput(harness));
    QCOMPARE(harness.output()->toPlainText(), QStringLiteral("привет"));

    if (!keys.isEmpty()) QVERIFY(Press(keys));
    // The keys have arrived when the window has answered the X server.
    QTest::qWait(300);
    QTRY_COMPARE(State(harness), state);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // The other way round: the Russian interface with the US layout. Alt and
  // the key of a Russian access key open its menu («Файл» on the F key, ф's
  // key under the US layout being A); a Latin letter in the menu picks the
  // item whose Russian access key sits on it.
  void russianAccessKeysUnderUsLayout_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("state");
    const QString before = QStringLiteral("input=privet output=привет ");
    QTest::newRow("Alt+А: «Файл»")
        << QStringLiteral("alt+a")
        << before + "clipboard=clip menu=mnuFile asked=0";
    QTest::newRow("Alt+А, О: «Открыть…»")
        << QStringLiteral("alt+a j") << before + "clipboard=clip menu= asked=1";
    QTest::newRow("a letter types")
        << QStringLiteral("a")
        << QStringLiteral(
               "input=priveta output=привет clipboard=clip menu= asked=0");
  }
  void russianAccessKeysUnderUsLayout() {
    QFETCH(QString, keys);
    QFETCH(QString, state);
    QVERIFY(RunTool(QStringLiteral("setxkbmap"), {QStringLiteral("us")}));
    QVERIFY(InstallTranslations(QStringLiteral("ru")));
    Harness harness;
    QVERIFY(StartWithInput(harness));
    QVERIFY(Press(keys));
    QTest::qWait(300);
    QTRY_COMPARE(State(harness), state);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    InstallTranslations(QString());
    QVERIFY(RunTool(QStringLiteral("setxkbmap"), {QStringLiteral("ru")}));
  }
};

}  // namespace lirno::testing

QTEST_MAIN(lirno::testing::KeyboardX11Test)
#include "keyboard_x11_test.moc"
