// The main window: its menus, the translation controller, the layout and
// window states, Exit, the tray icon and the windows opened from it.
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include "main_window_harness.h"
#include "settings/setting_formats.h"
#include "windows/about_window.h"
#include "windows/hidden_phrase.h"

namespace lirno::testing {
namespace {

// The hidden phrase of the input pane.
constexpr char kPhrase[] = "Тихо падает снег на спящий город.";

QString Pane(QPlainTextEdit* pane) { return pane->toPlainText(); }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The layout rows are in pixels at the usual 15 twips to a pixel.
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
  }

  // Every menu item with its name, caption, shortcut, check mark and
  // visibility, and the order of the menu bar.
  void menus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("check");  // -1 not checkable, 0 clear, 1 checked
    QTest::addColumn<bool>("visible");
    auto row = [](const char* name, const char* caption,
                  const char* shortcut = "", int check = -1,
                  bool visible = true) {
      QTest::newRow(name) << QString::fromLatin1(name)
                          << QString::fromUtf8(caption)
                          << QString::fromLatin1(shortcut) << check << visible;
    };
    row("mnuOpen", "&Open...", "Ctrl+O");
    row("mnuSave", "&Save...", "Ctrl+S");
    row("Command1", "E&xit", "Ctrl+Q");
    row("mnuUndo", "&Undo", "Ctrl+Z");
    row("mnuRedo", "&Redo", "Ctrl+Shift+Z");
    row("mnuCo", "&Copy", "Ctrl+C");
    row("mnuPaste", "&Paste");
    row("Command3", "C&lear", "Ctrl+L");
    row("mnuSelAll", "Select &All", "Ctrl+A");
    row("mnuEn", "&Enabled", "", 0);
    row("mnuStartTray", "Start in the &Tray", "", 0);
    row("mnuIn", "&Input text...");
    row("mnuOut", "&Output text...");
    row("mnuAUEN", "&Enabled", "", 1);
    row("mnuRules", "&Rules...");
    row("mnuSEn", "&Enabled", "", 1);
    row("mnuDict", "&Dictionary", "", 1);
    // On at the first start, but shown off: the tests have no English
    // dictionary.
    row("mnuKeepEnglish", "Keep English &Words", "", 0);
    row("mnuSrazu", "&Translate", "", -1, false);
    row("mnuTrans", "&Translation Rules", "F1");
    row("Command2", "&About...");
    row("mnuMax", "&Maximize");
    row("mnuRes", "&Restore");
    row("mnuAb", "&About...");
    row("mnuE", "E&xit");
    row("mnuConvClip", "Convert Clip&board");
    row("mnuConvSel", "Convert &Selection");
    row("mnuTrayConvClip", "Convert Clip&board");
    row("mnuTrayConvSel", "Convert &Selection");
    row("mnuDirBoth", "&Both ways", "", 1);
    row("mnuDirCyr", "To &Cyrillic", "", 0);
    row("mnuDirLat", "To &Latin", "", 0);
    row("mnuKeepLinks", "Keep &Links", "", 1);
    row("mnuKeepBrackets", "Keep Lone &Brackets", "", 1);
    row("mnuFixLayout", "&Fix Wrong Layout", "", 0);
    row("mnuScrollTogether", "Scroll To&gether", "", 1);
    row("mnuShortcuts", "Shor&tcuts...");
    row("mnuInputMethod", "&Input Method...");
    row("mnuScheme_lirno", "&Lirno", "", 1);
    row("mnuScheme_icao", "&Passport (ICAO Doc 9303)", "", 0);
  }
  void menus() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(int, check);
    QFETCH(bool, visible);
    Harness harness;
    MainWindow& form = harness.start();
    auto* action = form.findChild<QAction*>(name);
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut().toString(), shortcut);
    QCOMPARE(action->isCheckable(), check >= 0);
    if (check >= 0) QCOMPARE(action->isChecked(), check == 1);
    QCOMPARE(action->isVisible(), visible);
  }

  // The start prints no warning, whatever the platform (Wayland without a
  // tray among them).
  void startsWithoutWarnings() {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
          // The test platform's own note about window hints is no warning
          // of the program's.
          if (type == QtDebugMsg || type == QtInfoMsg ||
              text.startsWith(u"This plugin does not support")) {
            return;
          }
          warnings << text;
        });
    {
      Harness harness;
      MainWindow& form = harness.start();
      form.show();
      QTest::qWait(100);
    }
    qInstallMessageHandler(previous);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
  }

  void menuStructure() {
    Harness harness;
    MainWindow& form = harness.start();
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Velmor's Lirno"));

    QStringList bar;
    for (QAction* action : form.menuBar()->actions()) bar << action->text();
    QCOMPARE(bar, (QStringList{"&File", "&Edit", "&Options", "&Rules",
                               "&Translate", "&Help"}));

    auto names = [&](const char* menu) {
      QStringList list;
      for (QAction* action : harness.find<QMenu>(menu)->actions()) {
        list << (action->menu() ? action->menu()->objectName()
                                : action->objectName());
      }
      return list;
    };
    QCOMPARE(names("mnuFile"), (QStringList{"mnuOpen", "mnuReopen", "mnuSave",
                                            "mnusep2", "Command1"}));
    QCOMPARE(names("mnuEdit"),
             (QStringList{"mnuUndo", "mnuRedo", "mnusepUndo", "mnuCo",
                          "mnuPaste", "Command3", "mnuSelAll", "mnusepConv",
                          "mnuConvClip", "mnuConvSel"}));
    QCOMPARE(
        names("mnuOptions"),
        (QStringList{"mnuAUT", "mnuOpt", "mnuAUTOtrans", "mnuDirection",
                     "mnuKeepLinks", "mnuKeepBrackets", "mnuFixLayout",
                     "mnuScrollTogether", "mnuShortcuts", "mnuInputMethod"}));
    QCOMPARE(names("mnuDirection"),
             (QStringList{"mnuDirBoth", "mnuDirCyr", "mnuDirLat"}));
    QCOMPARE(names("mnuAUT"), (QStringList{"mnuEn", "mnuStartTray"}));
    QCOMPARE(names("mnuOpt"), (QStringList{"mnuIn", "mnuOut"}));
    QCOMPARE(names("mnuAUTOtrans"), QStringList{"mnuAUEN"});
    QCOMPARE(names("mnuRules1"),
             (QStringList{"mnuRules", "mnuSpelling", "mnuLatinScheme"}));
    QCOMPARE(names("mnuLatinScheme").constFirst(), "mnuScheme_lirno");
    QCOMPARE(names("mnuSpelling"),
             (QStringList{"mnuSEn", "mnuDict", "mnuKeepEnglish"}));
    QCOMPARE(names("mnuHelp"), (QStringList{"mnuTrans", "Command2"}));
    QCOMPARE(
        names("mnuAc"),
        (QStringList{"mnuMax", "mnuRes", "mnusep1", "mnuAb", "mnusep",
                     "mnuTrayConvClip", "mnuTrayConvSel", "mnusep3", "mnuE"}));
    QCOMPARE(harness.find<QMenu>("mnuAUT")->title(), "&Auto Start");
    QCOMPARE(harness.find<QMenu>("mnuOpt")->title(), "&Select Font");
    QCOMPARE(harness.find<QMenu>("mnuAUTOtrans")->title(), "A&uto Translation");
    QCOMPARE(harness.find<QMenu>("mnuSpelling")->title(), "Check &Spelling");
    QCOMPARE(harness.find<QMenu>("mnuAc")->title(), "Action");
    QVERIFY(harness.output()->isReadOnly());
    QVERIFY(!harness.input()->isReadOnly());
    QCOMPARE(harness.pauseTimer()->interval(), 100);
    QVERIFY(!harness.pauseTimer()->isActive());
  }

  // Typing, then a pause: one translation at the tenth tick after the last
  // key, with the end of the output in view and the focus in the input.
  void translatesAfterThePause() {
    Harness harness;
    MainWindow& form = harness.start();
    QVERIFY(ShowActive(form));
    QTest::keyClicks(harness.input(), "Privet! Kak dela?");
    QVERIFY(harness.pauseTimer()->isActive());
    QCOMPARE(Pane(harness.output()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(Pane(harness.output()),
                              QStringLiteral("Привет! Как дела?"), 5000);
    QVERIFY(!harness.pauseTimer()->isActive());
    QCOMPARE(form.translation().tickCount(), 0);
    QVERIFY(harness.output()->textCursor().atEnd());
    QCOMPARE(QApplication::focusWidget(), harness.input());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // Ticks between the keys never reach ten: no translation until ten
  // ticks pass without a key.
  void keysFasterThanThePauseDoNotTranslate() {
    Harness harness;
    MainWindow& form = harness.start();
    QTest::keyClicks(harness.input(), "Privet");
    for (int key = 0; key < 3; ++key) {
      harness.ticks(9);
      QTest::keyClick(harness.input(), '!');
      QCOMPARE(form.translation().tickCount(), 0);
      QCOMPARE(Pane(harness.output()), QString());
    }
    harness.ticks(9);
    QCOMPARE(Pane(harness.output()), QString());
    harness.tick();
    QCOMPARE(Pane(harness.output()), QStringLiteral("Привет!!!"));
    QVERIFY(!harness.pauseTimer()->isActive());
    QCOMPARE(form.translation().tickCount(), 0);
  }

  // The whole chain through the window, with Check Spelling on and off.
  void translatesWithTheSpellingSwitch_data() {
    QTest::addColumn<bool>("spell");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    auto row = [](const char* name, bool spell, const char* in,
                  const char* out) {
      QTest::newRow(name) << spell << QString::fromUtf8(in)
                          << QString::fromUtf8(out);
    };
    row("greeting, on", true, "Privet! Kak dela?", "Привет! Как дела?");
    row("greeting, off", false, "Privet! Kak dela?", "Привет! Как дела?");
    row("shto, on", true, "Shto ty delaesh segodnya?",
        "Что ты делаешь сегодня?");
    row("shto, off", false, "Shto ty delaesh segodnya?",
        "Што ты делаеш сегодня?");
    row("latin passage, on", true, "Ya zhivu sdes, na <Windows> rabotayu.",
        "Я живу здесь, на Windows работаю.");
    row("latin passage, off", false, "Ya zhivu sdes, na <Windows> rabotayu.",
        "Я зхиву сдес, на <Windows> работаю.");
    row("guard, on", true, "Eto shema, on shitrit.", "Это схема, он схитрит.");
    row("guard, off", false, "Eto shema, on shitrit.", "Ето шема, он шитрит.");
    row("marker, on", true, "maj&&ja", "майя");
    row("marker, off", false, "maj&&ja", "май&&йа");
  }
  void translatesWithTheSpellingSwitch() {
    QFETCH(bool, spell);
    QFETCH(QString, input);
    QFETCH(QString, output);
    Harness harness;
    MainWindow& form = harness.start();
    if (!spell) harness.find("mnuSEn")->trigger();
    QCOMPARE(form.translation().checkSpelling(), spell);
    harness.input()->setPlainText(input);
    harness.ticks(10);
    QCOMPARE(Pane(harness.output()), output);
  }

  // Check Spelling: stored at once, used from the next translation on.
  void spellingSwitch() {
    Harness harness;
    MainWindow& form = harness.start();
    QTest::keyClicks(harness.input(), "Shto");
    harness.ticks(10);
    QCOMPARE(Pane(harness.output()), QStringLiteral("Что"));

    harness.find("mnuSEn")->trigger();
    QVERIFY(!form.translation().checkSpelling());
    QVERIFY(!harness.find("mnuSEn")->isChecked());
    QCOMPARE(harness.get(SettingId::kSpell), QStringLiteral("False"));
    QCOMPARE(Pane(harness.output()), QStringLiteral("Что"));
    QVERIFY(!harness.pauseTimer()->isActive());

    QTest::keyClick(harness.input(), ' ');
    harness.ticks(10);
    QCOMPARE(Pane(harness.output()), QStringLiteral("Што "));

    harness.find("mnuSEn")->trigger();
    QVERIFY(form.translation().checkSpelling());
    QCOMPARE(harness.get(SettingId::kSpell), QStringLiteral("True"));
  }

  // Auto Translation off: edits start no countdown, Translate converts at
  // once; switching it off mid-countdown cancels the countdown, switching it
  // on translates nothing until the next edit.
  void autoTranslationSwitch() {
    Harness harness;
    MainWindow& form = harness.start();
    QAction* autoOn = harness.find("mnuAUEN");
    QAction* translate = harness.find("mnuSrazu");

    QTest::keyClicks(harness.input(), "Privet");
    harness.ticks(5);
    autoOn->trigger();
    QVERIFY(!form.translation().autoTranslate());
    QCOMPARE(harness.get(SettingId::kAutoTranslate), QStringLiteral("False"));
    QVERIFY(translate->isVisible());
    harness.ticks(5);
    QVERIFY(!harness.pauseTimer()->isActive());
    QCOMPARE(Pane(harness.output()), QString());

    QTest::keyClicks(harness.input(), " drug");
    QVERIFY(!harness.pauseTimer()->isActive());
    translate->trigger();
    harness.settle();
    QCOMPARE(Pane(harness.output()), QStringLiteral("Привет друг"));
    QVERIFY(!form.translation().autoTranslate());
    QCOMPARE(form.translation().tickCount(), 0);

    QTest::keyClick(harness.input(), '!');
    autoOn->trigger();
    QVERIFY(form.translation().autoTranslate());
    QCOMPARE(harness.get(SettingId::kAutoTranslate), QStringLiteral("True"));
    QVERIFY(!translate->isVisible());
    harness.ticks(10);
    QCOMPARE(Pane(harness.output()), QStringLiteral("Привет друг"));
    QTest::keyClick(harness.input(), '!');
    harness.ticks(10);
    QCOMPARE(Pane(harness.output()), QStringLiteral("Привет друг!!"));
  }

  // The panes follow the window's size in twips; a step that comes out
  // negative is skipped (rows in pixels at 96 DPI).
  void layout_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("text1");
    QTest::addColumn<QRect>("text2");
    // 15240 x 10830 twips: 15120 wide, 5060 high; Text2 at 5055 + 50.
    QTest::newRow("built-in") << QSize(1016, 722) << QRect(0, 0, 1008, 337)
                              << QRect(0, 340, 1008, 334);
    QTest::newRow("small") << QSize(400, 300) << QRect(0, 0, 392, 126)
                           << QRect(0, 129, 392, 123);
    // 750 twips high: 375 - 355 = 20 for Text1 (a pixel), so Text2's
    // 15 - 50 is skipped and it keeps its height.
    QTest::newRow("output height negative")
        << QSize(400, 50) << QRect(0, 0, 392, 1) << QRect(0, 4, 392, 123);
    // 600 twips high: Text1's -55 is skipped, Text2 follows the old Text1.
    QTest::newRow("input height negative")
        << QSize(300, 40) << QRect(0, 0, 292, 126) << QRect(0, 129, 292, 123);
  }
  void layout() {
    QFETCH(QSize, window);
    QFETCH(QRect, text1);
    QFETCH(QRect, text2);
    Harness harness;
    MainWindow& form = harness.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resize(400, 300);
    QTRY_COMPARE(form.size(), QSize(400, 300));
    form.resize(window);
    QTRY_COMPARE(form.size(), window);
    QTRY_COMPARE(harness.input()->geometry(), text1);
    QCOMPARE(harness.output()->geometry(), text2);
  }

  // A left click on the tray icon by window state and wasMaximized, with
  // and without a tray on the desktop.
  void trayLeftClick_data() {
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("visible");
    for (const bool tray : {true, false}) {
      const char* with = tray ? "tray: " : "no tray: ";
      auto row = [&](const char* from, const char* to, bool visible) {
        QTest::addRow("%s%s", with, from) << tray << QString::fromLatin1(from)
                                          << QString::fromLatin1(to) << visible;
      };
      row("normal", "minimized", !tray);
      row("maximized", "minimized", !tray);
      row("minimized from normal", "normal", true);
      row("minimized from maximized", "maximized", true);
    }
  }
  void trayLeftClick() {
    QFETCH(bool, tray);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, visible);
    Harness harness;
    harness.trayAvailable = tray;
    MainWindow& form = harness.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (from.contains(QLatin1String("maximized"))) {
      form.setWindowState(Qt::WindowMaximized);
    }
    if (from.startsWith(QLatin1String("minimized"))) {
      form.setWindowState(form.windowState() | Qt::WindowMinimized);
      QCOMPARE(form.isVisible(), !tray);
    }

    form.tray().activate(QSystemTrayIcon::Trigger);

    QCOMPARE(form.isMinimized(), to == QLatin1String("minimized"));
    if (!form.isMinimized()) {
      QCOMPARE(form.isMaximized(), to == QLatin1String("maximized"));
    }
    QCOMPARE(form.isVisible(), visible);
    QCOMPARE(form.wasMaximized(), from.contains(QLatin1String("maximized")));
    QCOMPARE(OpenWindows(QStringLiteral("Form2")), 0);
    QVERIFY(harness.find("mnuMax")->isEnabled());
    QVERIFY(harness.find("mnuAb")->isEnabled());

    // Other mouse actions change nothing.
    const Qt::WindowStates now = form.windowState();
    form.tray().activate(QSystemTrayIcon::DoubleClick);
    form.tray().activate(QSystemTrayIcon::MiddleClick);
    form.tray().activate(QSystemTrayIcon::Unknown);
    QCOMPARE(form.windowState(), now);
    QCOMPARE(form.isVisible(), visible);
  }

  // A minimized window stays minimized once the event loop has run (on
  // Wayland Qt takes the state back by itself): in the task bar without a
  // tray, hidden with one, and stored as minimized when it closes.
  void minimizedStaysMinimized_data() {
    QTest::addColumn<bool>("tray");
    QTest::newRow("no tray") << false;
    QTest::newRow("tray") << true;
  }
  void minimizedStaysMinimized() {
    QFETCH(bool, tray);
    Harness harness;
    harness.trayAvailable = tray;
    MainWindow& form = harness.start();
    if (tray && !form.tray().hasIcon()) {
      QSKIP("no tray icon: this Wayland session has no tray to put it in");
    }
    QVERIFY(ShowActive(form));
    form.setWindowState(Qt::WindowMinimized);
    QTest::qWait(100);
    QVERIFY(form.minimizedHere());
    QCOMPARE(form.isVisible(), !tray);
    harness.close();
    QCOMPARE(harness.get(SettingId::kWindowState), QStringLiteral("1"));
  }

  // Minimizing hides the window and cancels the pending placement;
  // maximizing sets wasMaximized and the next normal state clears it.
  void windowStates() {
    Harness harness;
    harness.trayAvailable = true;
    MainWindow& form = harness.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setWindowState(Qt::WindowMaximized);
    QVERIFY(form.wasMaximized());
    form.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    QVERIFY(!form.isVisible());
    QVERIFY(form.wasMaximized());
    harness.find("mnuRes")->trigger();
    QVERIFY(form.isVisible());
    QCOMPARE(form.windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QVERIFY(!form.wasMaximized());
  }

  // --minimized: the window waits in the tray, not shown, and comes back in
  // the state it was stored in; without a tray it is shown minimized.
  // Start in the Tray makes Auto Start's entry start it so, at once and at
  // every start.
  void startsInTheTray_data() {
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QString>("size");  // the stored state
    QTest::newRow("tray") << true << "0";
    QTest::newRow("tray, maximized") << true << "2";
    QTest::newRow("no tray") << false << "0";
  }
  void startsInTheTray() {
    QFETCH(bool, tray);
    QFETCH(QString, size);
    Harness harness;
    harness.trayAvailable = tray;
    harness.set(SettingId::kStarts, QStringLiteral("3"));
    harness.set(SettingId::kWindowState, size);
    harness.set(SettingId::kAutoStart, QStringLiteral("True"));
    harness.set(SettingId::kStartInTray, QStringLiteral("True"));
    MainWindow& form = harness.start();
    const QString enable =
        QStringLiteral("Enable ") + QCoreApplication::applicationFilePath();
    QCOMPARE(harness.autostart.calls,
             QStringList{enable + QStringLiteral(" --minimized")});
    QVERIFY(harness.find("mnuStartTray")->isChecked());
    form.startInTray();
    QVERIFY(form.minimizedHere());
    QCOMPARE(form.isVisible(), !tray);
    if (tray) {
      emit form.tray().leftClicked();
      QTRY_VERIFY(form.isVisible());
      QCOMPARE(form.isMaximized(), size == QLatin1String("2"));
    }
    harness.find("mnuStartTray")->trigger();
    QCOMPARE(harness.get(SettingId::kStartInTray), QStringLiteral("False"));
    QCOMPARE(harness.autostart.calls.last(), enable);
  }

  // The right click: Restore is enabled exactly when the window is
  // minimized; the menu pops up.
  void trayRightClick() {
    Harness harness;
    harness.trayAvailable = true;
    MainWindow& form = harness.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* popup = harness.find<QMenu>("mnuAc");

    form.tray().activate(QSystemTrayIcon::Context);
    QVERIFY(popup->isVisible());
    QVERIFY(!harness.find("mnuRes")->isEnabled());
    QVERIFY(harness.find("mnuMax")->isEnabled());
    popup->hide();

    form.setWindowState(Qt::WindowMinimized);
    form.tray().activate(QSystemTrayIcon::Context);
    QVERIFY(popup->isVisible());
    QVERIFY(harness.find("mnuRes")->isEnabled());
    popup->hide();

    harness.find("mnuMax")->trigger();
    QVERIFY(form.isVisible());
    QVERIFY(form.windowState() & Qt::WindowMaximized);
  }

  // The tray's About is not modal and disables Maximize and About while
  // it is open; a left click that maximizes closes it first, and one that
  // restores opens a new one and closes it at once. One at a time.
  void aboutFromTheTray() {
    Harness harness;
    harness.trayAvailable = true;
    MainWindow& form = harness.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAction* maximize = harness.find("mnuMax");
    QAction* about = harness.find("mnuAb");

    form.setWindowState(Qt::WindowMaximized);
    form.tray().activate(QSystemTrayIcon::Trigger);  // into the tray
    about->trigger();
    QCOMPARE(OpenWindows(QStringLiteral("Form2")), 1);
    QVERIFY(!form.isVisible());
    QVERIFY(!maximize->isEnabled());
    QVERIFY(!about->isEnabled());
    form.tray().activate(QSystemTrayIcon::Trigger);
    QCOMPARE(OpenWindows(QStringLiteral("Form2")), 0);
    QVERIFY(form.isVisible());
    QVERIFY(form.windowState() & Qt::WindowMaximized);
    QVERIFY(maximize->isEnabled());

    form.setWindowState(Qt::WindowNoState);
    form.tray().activate(QSystemTrayIcon::Trigger);
    about->trigger();
    QCOMPARE(OpenWindows(QStringLiteral("Form2")), 1);
    form.tray().activate(QSystemTrayIcon::Trigger);
    QCOMPARE(OpenWindows(QStringLiteral("Form2")), 0);
    QVERIFY(form.isVisible());
    QCOMPARE(form.windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QVERIFY(about->isEnabled());
  }

  // Help > About hides the window and opens the About window modal for
  // the whole program; closing it brings the window back.
  void aboutFromTheHelpMenu() {
    Harness harness;
    MainWindow& form = harness.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    harness.find("Command2")->trigger();
    QVERIFY(!form.isVisible());
    QCOMPARE(OpenWindows(QStringLiteral("Form2")), 1);
    QWidget* about = QApplication::activeModalWidget();
    QVERIFY(about != nullptr);
    QCOMPARE(about->objectName(), QStringLiteral("Form2"));
    about->close();
    QVERIFY(form.isVisible());
    QCOMPARE(OpenWindows(QStringLiteral("Form2")), 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void rulesEditorHidesTheWindow() {
    Harness harness;
    MainWindow& form = harness.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    harness.find("mnuRules")->trigger();
    QCOMPARE(OpenWindows(QStringLiteral("Form3")), 1);
    QVERIFY(!form.isVisible());
    // A second Rules command raises the open editor.
    harness.find("mnuRules")->trigger();
    QCOMPARE(OpenWindows(QStringLiteral("Form3")), 1);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() != QLatin1String("Form3")) continue;
      // The editor shows the main window's icon.
      QCOMPARE(widget->windowIcon().cacheKey(), form.windowIcon().cacheKey());
      widget->close();
    }
    QVERIFY(form.isVisible());
    QCOMPARE(OpenWindows(QStringLiteral("Form3")), 0);
  }

  void helpMessageAndHiddenPhrase() {
    Harness harness;
    MainWindow& form = harness.start();
    QVERIFY(ShowActive(form));
    harness.find("mnuTrans")->trigger();
    QCOMPARE(harness.told.size(), std::size_t{1});
    QCOMPARE(harness.told[0].icon, QMessageBox::NoIcon);
    QCOMPARE(harness.told[0].title, QStringLiteral("Lirno"));
    QCOMPARE(harness.told[0].text, HelpText());

    // A click gives the input pane the focus; only the phrase itself shows
    // the hidden message.
    QPlainTextEdit* text1 = harness.input();
    QString almost = QString::fromUtf8(kPhrase);
    almost[2] = u'м';
    harness.find("mnuAUEN")->trigger();  // no translation in between
    text1->setPlainText(almost);
    harness.output()->setFocus();
    QTest::mouseClick(text1->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), text1);
    QCOMPARE(Pane(harness.output()), QString());
    text1->setPlainText(QString::fromUtf8(kPhrase));
    QTest::mouseClick(text1->viewport(), Qt::LeftButton);
    QCOMPARE(Pane(harness.output()), HiddenMessage());
    QCOMPARE(QApplication::focusWidget(), text1);
  }

  // Exit asks first: No changes nothing, Yes closes the window through its
  // shutdown.
  void exitAsksFirst() {
    Harness harness;
    MainWindow& form = harness.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy closed(&form, &MainWindow::closed);

    harness.answer = false;
    harness.find("Command1")->trigger();
    QCOMPARE(harness.asked,
             QStringList{QStringLiteral("Quit?|Do you want to quit?")});
    QVERIFY(form.isVisible());
    QCOMPARE(harness.get(SettingId::kWindowState), QString());
    QCOMPARE(closed.count(), 0);

    harness.answer = true;
    harness.find("mnuE")->trigger();
    QCOMPARE(harness.asked.size(), 2);
    QVERIFY(!form.isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(harness.get(SettingId::kWindowState), QStringLiteral("0"));
    QVERIFY(!form.tray().hasIcon());
  }

  void trayIcon() {
    Harness harness;
    MainWindow& form = harness.start();
    QCOMPARE(form.findChildren<QSystemTrayIcon*>().size(), 1);
    form.tray().createIcon();
    const auto icons = form.findChildren<QSystemTrayIcon*>();
    QCOMPARE(icons.size(), 1);
    QCOMPARE(icons[0]->toolTip(), QStringLiteral("Velmor's Lirno"));
    QVERIFY(!icons[0]->icon().isNull());
    form.tray().deleteIcon();
    QVERIFY(!form.tray().hasIcon());
    QCOMPARE(form.findChildren<QSystemTrayIcon*>().size(), 0);
  }

  // The Auto Start toggle stores the choice before it acts; a failing
  // entry leaves the choice and the check mark with the user, who hears of
  // it once a run.
  void autoStartToggle_data() {
    QTest::addColumn<bool>("works");
    QTest::newRow("entry written") << true;
    QTest::newRow("entry fails") << false;
  }
  void autoStartToggle() {
    QFETCH(bool, works);
    Harness harness;
    harness.autostart.works = works;
    harness.start();
    QAction* enabled = harness.find("mnuEn");
    const QString enable =
        QStringLiteral("Enable ") + QCoreApplication::applicationFilePath();

    enabled->trigger();
    QVERIFY(enabled->isChecked());
    QCOMPARE(harness.get(SettingId::kAutoStart), QStringLiteral("True"));
    enabled->trigger();
    QVERIFY(!enabled->isChecked());
    QCOMPARE(harness.get(SettingId::kAutoStart), QStringLiteral("False"));
    enabled->trigger();
    QCOMPARE(harness.autostart.calls,
             (QStringList{enable, QStringLiteral("Disable"), enable}));
    QCOMPARE(harness.told.size(), std::size_t(works ? 0 : 1));
    if (!works) {
      QCOMPARE(harness.told[0].icon, QMessageBox::Warning);
      QCOMPARE(harness.told[0].text,
               QStringLiteral("Start at logon could not be set."));
    }
  }
};

}  // namespace lirno::testing

QTEST_MAIN(lirno::testing::MainWindowTest)
#include "main_window_test.moc"
