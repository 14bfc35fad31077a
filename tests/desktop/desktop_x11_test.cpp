// Global shortcuts, the primary selection and the clipboard handover on a
// real X server: run by run_on_x11.sh on an Xvfb display of its own, with
// other X clients (x11_helper, clipboard_owner, xdotool, setxkbmap) playing
// the other programs of a desktop.
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

#include "desktop/clipboard_handover.h"
#include "desktop/global_shortcuts.h"
#include "desktop/primary_selection.h"

namespace lirno::testing {
namespace {

using Command = GlobalShortcuts::Command;

// Runs an X11 tool on the test's display; true when it succeeded.
bool Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(10000) &&
         process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

bool SetLayout(const QString& layout) {
  return Run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout});
}

bool Press(const QString& keys) {
  return Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

// The helper client, started with the arguments; ended with the test.
class Helper {
 public:
  // Starts it and waits for its first word ("ready", "taken").
  explicit Helper(const QStringList& arguments) {
    m_process.start(QStringLiteral(LIRNO_X11_HELPER), arguments);
    if (m_process.waitForReadyRead(10000)) {
      m_word = QString::fromLatin1(m_process.readLine()).trimmed();
    }
  }
  ~Helper() { stop(); }

  QString word() const { return m_word; }

  void stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
      m_process.kill();
      m_process.waitForFinished(3000);
    }
  }

 private:
  QProcess m_process;
  QString m_word;
};

// The X11 modifier bits as the helper takes them.
constexpr int kControlMask = 1 << 2;
constexpr int kMod1Mask = 1 << 3;  // Alt on the Xvfb keymap.

}  // namespace

class DesktopX11Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void shortcutFiresOnThePhysicalKey_data();
  void shortcutFiresOnThePhysicalKey();
  void shortcutFiresOnEveryPress_data();
  void shortcutFiresOnEveryPress();
  void refusedCombinations_data();
  void refusedCombinations();
  void combinationTakenByAnotherProgram();
  void primarySelection();
  void clipboardHandover_data();
  void clipboardHandover();

 private:
  bool bindWithMarker(const QString& keys, QString& error);

  std::unique_ptr<GlobalShortcuts> m_shortcuts;
};

void DesktopX11Test::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void DesktopX11Test::init() {
  QVERIFY(SetLayout(QStringLiteral("us")));
  m_shortcuts = CreateGlobalShortcuts();
  QVERIFY(m_shortcuts->isOffered());
  QVERIFY(m_shortcuts->notOfferedReason().isEmpty());
}

void DesktopX11Test::cleanup() {
  m_shortcuts.reset();
  SetLayout(QStringLiteral("us"));
}

void DesktopX11Test::shortcutFiresOnThePhysicalKey_data() {
  QTest::addColumn<QString>("grabLayout");   // Active when the key is grabbed.
  QTest::addColumn<QString>("pressLayout");  // Active when it is pressed.
  QTest::addColumn<QString>("press");        // What xdotool presses first.
  QTest::addColumn<bool>("fires");

  QTest::newRow("Latin layout") << "us"
                                << "us"
                                << "ctrl+alt+t" << true;
  // The key T gives Cyrillic_ie in the Russian layout: the same key.
  QTest::newRow("Russian first, after the grab")
      << "us"
      << "ru,us"
      << "ctrl+alt+Cyrillic_ie" << true;
  QTest::newRow("Russian alone, after the grab")
      << "us"
      << "ru"
      << "ctrl+alt+Cyrillic_ie" << true;
  QTest::newRow("grabbed while Russian comes first")
      << "ru,us"
      << "ru,us"
      << "ctrl+alt+Cyrillic_ie" << true;
  QTest::newRow("grabbed while Russian is alone") << "ru"
                                                  << "us"
                                                  << "ctrl+alt+t" << true;
  // CapsLock and NumLock on must not stop the shortcut.
  QTest::newRow("CapsLock on") << "us"
                               << "us"
                               << "Caps_Lock ctrl+alt+t Caps_Lock" << true;
  QTest::newRow("NumLock on") << "us"
                              << "us"
                              << "Num_Lock ctrl+alt+t Num_Lock" << true;
  // Other combinations of the key, and other keys, are not the shortcut.
  QTest::newRow("without Alt") << "us"
                               << "us"
                               << "ctrl+t" << false;
  QTest::newRow("with Shift") << "us"
                              << "us"
                              << "ctrl+alt+shift+t" << false;
  QTest::newRow("the key beside") << "us"
                                  << "us"
                                  << "ctrl+alt+y" << false;
  QTest::newRow("Russian key beside") << "us"
                                      << "ru"
                                      << "ctrl+alt+Cyrillic_en" << false;
}

// The press under test, then Ctrl+F12 (the other command's shortcut) as
// a marker: X delivers events in order, so once the marker has arrived the
// press has been seen, and the count of activations is final.
void DesktopX11Test::shortcutFiresOnThePhysicalKey() {
  QFETCH(QString, grabLayout);
  QFETCH(QString, pressLayout);
  QFETCH(QString, press);
  QFETCH(bool, fires);

  QVERIFY(SetLayout(grabLayout));
  QString error;
  QVERIFY2(bindWithMarker(QStringLiteral("Ctrl+Alt+T"), error),
           qPrintable(error));
  QVERIFY(SetLayout(pressLayout));

  QSignalSpy activated(m_shortcuts.get(), &GlobalShortcuts::activated);
  for (const QString& keys : press.split(QLatin1Char(' '))) {
    QVERIFY(Press(keys));
  }
  QVERIFY(Press(QStringLiteral("ctrl+F12")));
  QTRY_VERIFY_WITH_TIMEOUT(
      !activated.isEmpty() && activated.constLast().at(0).value<Command>() ==
                                  Command::ConvertClipboard,
      5000);
  QCOMPARE(activated.count(), fires ? 2 : 1);
  if (fires) {
    QCOMPARE(activated.constFirst().at(0).value<Command>(),
             Command::ConvertSelection);
  }
}

// Presses in a row each fire, whichever window has the focus: one of this
// program's or another client's. (A release reported to our own window
// once left the key held down, and the next presses looked like its
// auto-repeat.)
void DesktopX11Test::shortcutFiresOnEveryPress_data() {
  QTest::addColumn<bool>("ours");
  QTest::newRow("focus in our window") << true;
  QTest::newRow("focus in another client") << false;
}

void DesktopX11Test::shortcutFiresOnEveryPress() {
  QFETCH(bool, ours);
  QString error;
  QVERIFY2(bindWithMarker(QStringLiteral("Ctrl+Alt+K"), error),
           qPrintable(error));
  QWindow window;
  std::unique_ptr<Helper> other;
  if (ours) {
    window.resize(200, 200);
    window.show();
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  } else {
    other = std::make_unique<Helper>(QStringList{QStringLiteral("focus")});
    QCOMPARE(other->word(), QStringLiteral("ready"));
  }

  QSignalSpy activated(m_shortcuts.get(), &GlobalShortcuts::activated);
  constexpr int kPresses = 5;
  for (int i = 0; i < kPresses; ++i) {
    QVERIFY(Press(QStringLiteral("ctrl+alt+k")));
  }
  QVERIFY(Press(QStringLiteral("ctrl+F12")));
  QTRY_VERIFY_WITH_TIMEOUT(
      !activated.isEmpty() && activated.constLast().at(0).value<Command>() ==
                                  Command::ConvertClipboard,
      5000);
  QCOMPARE(activated.count(), kPresses + 1);
  for (int i = 0; i < kPresses; ++i) {
    QCOMPARE(activated.at(i).at(0).value<Command>(), Command::ConvertSelection);
  }
}

// Gives Convert Selection the keys under test and Convert Clipboard
// Ctrl+F12, the marker pressed last.
bool DesktopX11Test::bindWithMarker(const QString& keys, QString& error) {
  return m_shortcuts->setShortcut(Command::ConvertSelection, QKeySequence(keys),
                                  &error) &&
         m_shortcuts->setShortcut(Command::ConvertClipboard,
                                  QKeySequence(QStringLiteral("Ctrl+F12")),
                                  &error);
}

void DesktopX11Test::refusedCombinations_data() {
  QTest::addColumn<QKeySequence>("keys");
  QTest::addColumn<QString>("message");

  QTest::newRow("a letter alone")
      << QKeySequence(Qt::Key_T) << "T cannot be a global shortcut";
  QTest::newRow("Shift and a letter") << QKeySequence(Qt::SHIFT | Qt::Key_T)
                                      << "Shift+T cannot be a global shortcut";
  QTest::newRow("a key without keysym")
      << QKeySequence(Qt::CTRL | Qt::Key_LaunchMail)
      << "cannot be a global shortcut";
  QTest::newRow("the other command's")
      << QKeySequence(QStringLiteral("Ctrl+F12"))
      << "Ctrl+F12 is already the global shortcut of another command";
}

// A refused combination says why, naming it, and the command keeps its
// shortcut.
void DesktopX11Test::refusedCombinations() {
  QFETCH(QKeySequence, keys);
  QFETCH(QString, message);

  const QKeySequence kept(QStringLiteral("Ctrl+Alt+T"));
  QVERIFY(m_shortcuts->setShortcut(Command::ConvertSelection, kept));
  QVERIFY(m_shortcuts->setShortcut(Command::ConvertClipboard,
                                   QKeySequence(QStringLiteral("Ctrl+F12"))));
  QString error;
  QVERIFY(!m_shortcuts->setShortcut(Command::ConvertSelection, keys, &error));
  QVERIFY2(error.contains(message), qPrintable(error));
  QCOMPARE(m_shortcuts->shortcut(Command::ConvertSelection), kept);
}

// A combination that another program holds is refused with its name; the
// command keeps its shortcut, which still works; once released, the
// combination is free for others.
void DesktopX11Test::combinationTakenByAnotherProgram() {
  Helper other({QStringLiteral("grab"), QString::number('g'),
                QString::number(kControlMask | kMod1Mask)});
  QCOMPARE(other.word(), QStringLiteral("ready"));

  const QKeySequence kept(QStringLiteral("Ctrl+Alt+T"));
  QVERIFY(m_shortcuts->setShortcut(Command::ConvertClipboard, kept));
  QString error;
  QVERIFY(!m_shortcuts->setShortcut(Command::ConvertClipboard,
                                    QKeySequence(QStringLiteral("Ctrl+Alt+G")),
                                    &error));
  QCOMPARE(error, QStringLiteral("Ctrl+Alt+G is taken by another program."));
  QCOMPARE(m_shortcuts->shortcut(Command::ConvertClipboard), kept);

  QSignalSpy activated(m_shortcuts.get(), &GlobalShortcuts::activated);
  QVERIFY(Press(QStringLiteral("ctrl+alt+t")));
  QVERIFY(activated.wait(5000));

  // Our own grab of Ctrl+Alt+T stops another program from having it, and
  // removing the shortcut gives it back.
  QCOMPARE(Helper({QStringLiteral("grab"), QString::number('t'),
                   QString::number(kControlMask | kMod1Mask)})
               .word(),
           QStringLiteral("taken"));
  QVERIFY(m_shortcuts->setShortcut(Command::ConvertClipboard, QKeySequence()));
  QCOMPARE(Helper({QStringLiteral("grab"), QString::number('t'),
                   QString::number(kControlMask | kMod1Mask)})
               .word(),
           QStringLiteral("ready"));

  // Once the other program has ended, its combination can be had.
  other.stop();
  QVERIFY2(m_shortcuts->setShortcut(Command::ConvertClipboard,
                                    QKeySequence(QStringLiteral("Ctrl+Alt+G")),
                                    &error),
           qPrintable(error));
}

// The text another program has selected, then none once it has ended.
void DesktopX11Test::primarySelection() {
  const QString text = QStringLiteral("privet, мир");
  {
    Helper owner({QStringLiteral("own"), QStringLiteral("PRIMARY"), text});
    QCOMPARE(owner.word(), QStringLiteral("ready"));
    const PrimarySelection selection = ReadPrimarySelection();
    QCOMPARE(selection.state, PrimarySelection::State::kText);
    QCOMPARE(selection.text, text);
    QVERIFY(selection.message.isEmpty());
    // The clipboard is another selection.
    QVERIFY(QGuiApplication::clipboard()->text() != text);
  }
  const PrimarySelection none = ReadPrimarySelection();
  QCOMPARE(none.state, PrimarySelection::State::kEmpty);
  QVERIFY(none.text.isEmpty());
  QVERIFY(!none.message.isEmpty());
}

void DesktopX11Test::clipboardHandover_data() {
  QTest::addColumn<bool>("manager");
  QTest::addColumn<bool>("survives");
  QTest::newRow("with a clipboard manager") << true << true;
  QTest::newRow("without one") << false << false;
}

// A Qt program copies a text and ends by leaving its event loop; with a
// clipboard manager running the text is still on the clipboard afterwards.
void DesktopX11Test::clipboardHandover() {
  QFETCH(bool, manager);
  QFETCH(bool, survives);

  std::unique_ptr<Helper> keeper;
  if (manager) {
    keeper = std::make_unique<Helper>(QStringList{QStringLiteral("manager")});
    QCOMPARE(keeper->word(), QStringLiteral("ready"));
  }
  QCOMPARE(ClipboardManagerRunning(), manager);

  const QString text = QStringLiteral("Skopirovano: скопировано");
  QProcess owner;
  owner.start(QStringLiteral(LIRNO_CLIPBOARD_OWNER), {text});
  QVERIFY(owner.waitForFinished(15000));
  QCOMPARE(owner.exitStatus(), QProcess::NormalExit);
  QCOMPARE(owner.exitCode(), 0);

  QCOMPARE(QGuiApplication::clipboard()->text(), survives ? text : QString());
}

}  // namespace lirno::testing

QTEST_MAIN(lirno::testing::DesktopX11Test)
#include "desktop_x11_test.moc"
