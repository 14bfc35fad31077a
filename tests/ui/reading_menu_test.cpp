// The menu of a word of the output pane: the word's other readings, a
// reading picked for the session, and a word taught in the word list.
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "dictionary/lexicon.h"
#include "tests/ui/main_window_harness.h"
#include "ui/pane_text.h"

namespace lirno {

using testing::Harness;
using testing::TypeAndPause;

namespace {

// Words with readings of their own: горький and горки for Gorky, день and
// дань for den, сел, съел and сель for sel.
const QString kChoices = QStringLiteral(LIRNO_DICTIONARY_TESTS "/choices");

QString WordList() {
  return QString::fromStdString(PersonalWordsFile().string());
}

QByteArray ReadList() {
  QFile file(WordList());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteList(const QByteArray& text) {
  QDir().mkpath(QFileInfo(WordList()).absolutePath());
  QFile file(WordList());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

// The window with the dictionary of those words.
MainWindow& StartWithChoices(Harness& harness) {
  harness.set(SettingId::kDictionaryPath, kChoices);
  return testing::StartAndLoad(harness);
}

// Right-clicks the output pane's viewport at the point, and returns the
// menu that opens.
QMenu* RightClickAt(Harness& harness, const QPoint& at) {
  QPlainTextEdit* pane = harness.output();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                          pane->viewport()->mapToGlobal(at));
  QCoreApplication::sendEvent(pane->viewport(), &event);
  return pane->findChild<QMenu*>(QStringLiteral("mnuWord"));
}

// Right-clicks the word that starts at the position, after its first
// character.
QMenu* RightClick(Harness& harness, int position) {
  QTextCursor cursor(harness.output()->document());
  cursor.setPosition(position + 1);
  return RightClickAt(harness, harness.output()->cursorRect(cursor).center());
}

// The menu's entries, by object name, with their captions; a checked one
// with a "*".
QStringList Entries(QMenu* menu) {
  QStringList entries;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    entries << action->objectName() + QStringLiteral(": ") + action->text() +
                   (action->isChecked() ? QStringLiteral(" *") : QString());
  }
  return entries;
}

// Closes the menu and lets it go.
void Close(QMenu* menu) {
  menu->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Pick(Harness& harness, int position, const char* name) {
  QMenu* menu = RightClick(harness, position);
  QVERIFY(menu != nullptr);
  auto* action = menu->findChild<QAction*>(QString::fromLatin1(name));
  QVERIFY2(action != nullptr, name);
  action->trigger();
  Close(menu);
  harness.settle();
}

}  // namespace

class ReadingMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QFile::remove(WordList()); }
  void cleanupTestCase() { QFile::remove(WordList()); }

  // The readings of the word under the mouse, the rules' own, the Latin,
  // the teaching commands, and the pane's standard entries after them.
  void listsTheReadings() {
    Harness harness;
    StartWithChoices(harness);
    TypeAndPause(harness, QStringLiteral("Gorky, den i sel."));
    QCOMPARE(PaneText(harness.output()),
             QStringLiteral("Горький, день и сел."));
    QMenu* menu = RightClick(harness, 0);
    QVERIFY(menu != nullptr);
    QStringList entries = Entries(menu);
    const QStringList ours = {
        QStringLiteral("mnuReading1: Горький *"),
        QStringLiteral("mnuReading2: Горки"),
        QStringLiteral("mnuReadingRules: Rules alone: Горкы"),
        QStringLiteral("mnuReadingTyped: As typed: Gorky"),
        QStringLiteral("mnuAlwaysRead: &Always Read It So"),
        QStringLiteral("mnuKeepTyped: &Keep It As Typed"),
    };
    QCOMPARE(entries.mid(0, ours.size()), ours);
    QVERIFY(menu->findChild<QAction*>(QStringLiteral("edit-copy")));
    QVERIFY(menu->findChild<QAction*>(QStringLiteral("select-all")));
    Close(menu);
    // A word that the dictionary left, and one of the other words.
    menu = RightClick(harness, 16);
    QVERIFY(menu != nullptr);
    QCOMPARE(
        Entries(menu).mid(0, 3),
        (QStringList{QStringLiteral("mnuReading1: сель"),
                     QStringLiteral("mnuReading2: съел"),
                     QStringLiteral("mnuReadingRules: Rules alone: сел *")}));
    Close(menu);
    // From the keyboard's menu key, the word at the text cursor.
    QTextCursor cursor(harness.output()->document());
    cursor.setPosition(10);
    harness.output()->setTextCursor(cursor);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0),
                          harness.output()->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(harness.output(), &key);
    menu = harness.output()->findChild<QMenu*>(QStringLiteral("mnuWord"));
    QVERIFY(menu != nullptr);
    QCOMPARE(Entries(menu).value(0), QStringLiteral("mnuReading1: день *"));
    Close(menu);
    // Off the words (past the end of the line, below the text), only the
    // standard entries.
    for (const QPoint& at :
         {harness.output()->cursorRect().center() + QPoint(200, 0),
          QPoint(5, harness.output()->viewport()->height() - 5)}) {
      menu = RightClickAt(harness, at);
      QVERIFY(menu != nullptr);
      QVERIFY(!menu->findChild<QAction*>(QStringLiteral("mnuAlwaysRead")));
      QVERIFY(menu->findChild<QAction*>(QStringLiteral("select-all")));
      Close(menu);
    }
  }

  // A picked reading replaces the word, keeps its mark, goes with Ctrl+Z
  // in the pane, and comes back with the next translation of the input.
  void picksAReadingForTheSession() {
    Harness harness;
    StartWithChoices(harness);
    TypeAndPause(harness, QStringLiteral("Gorky, den i sel."));
    Pick(harness, 0, "mnuReading2");
    QCOMPARE(PaneText(harness.output()), QStringLiteral("Горки, день и сел."));
    QTest::keyClick(harness.output(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PaneText(harness.output()),
             QStringLiteral("Горький, день и сел."));
    QCOMPARE(harness.input()->toPlainText(),
             QStringLiteral("Gorky, den i sel."));
    Pick(harness, 0, "mnuReading2");
    Pick(harness, 7, "mnuReadingTyped");
    QCOMPARE(PaneText(harness.output()), QStringLiteral("Горки, den и сел."));
    // The menu's Undo takes the last one back.
    Pick(harness, 0, "mnuUndoReading");
    QCOMPARE(PaneText(harness.output()), QStringLiteral("Горки, день и сел."));
    TypeAndPause(harness, QStringLiteral("Gorky, den i sel. GORKY gorky"));
    QCOMPARE(PaneText(harness.output()),
             QStringLiteral("Горки, день и сел. ГОРКИ горки"));
    // Nothing is written, and the next session reads as before.
    QVERIFY(!QFile::exists(WordList()));
    harness.stop();
    StartWithChoices(harness);
    TypeAndPause(harness, QStringLiteral("Gorky"));
    QCOMPARE(PaneText(harness.output()), QStringLiteral("Горький"));
  }

  // Teaching writes the list with the user's own lines kept, and the input
  // is read again; the next start reads the list too.
  void teachesTheWordList() {
    WriteList("# my words\r\nЦветаева\nden = дэн\n");
    Harness harness;
    StartWithChoices(harness);
    TypeAndPause(harness, QStringLiteral("Gorky, den i sel."));
    QCOMPARE(PaneText(harness.output()), QStringLiteral("Горький, дэн и сел."));
    Pick(harness, 0, "mnuReading2");
    Pick(harness, 0, "mnuAlwaysRead");
    QCOMPARE(ReadList(),
             QByteArray("# my words\r\nЦветаева\nden = дэн\nGorky = горки\n"));
    Pick(harness, 7, "mnuKeepTyped");
    QCOMPARE(ReadList(),
             QByteArray("# my words\r\nЦветаева\nden\nGorky = горки\n"));
    QCOMPARE(PaneText(harness.output()), QStringLiteral("Горки, den и сел."));
    harness.stop();
    StartWithChoices(harness);
    TypeAndPause(harness, QStringLiteral("gorky den"));
    QCOMPARE(PaneText(harness.output()), QStringLiteral("горки den"));
  }

  // A list that cannot be written is left as it was, and the user hears
  // why.
  void tellsWhenTheListCannotBeWritten() {
    QDir().mkpath(WordList());  // a folder where the file should be
    Harness harness;
    StartWithChoices(harness);
    TypeAndPause(harness, QStringLiteral("Gorky"));
    Pick(harness, 0, "mnuKeepTyped");
    QVERIFY(QFileInfo(WordList()).isDir());
    QCOMPARE(harness.told.size(), std::size_t(1));
    QVERIFY2(harness.told[0].text.contains(WordList()),
             qPrintable(harness.told[0].text));
    QCOMPARE(PaneText(harness.output()), QStringLiteral("Горький"));
    QDir(WordList()).removeRecursively();
  }
};

}  // namespace lirno

QTEST_MAIN(lirno::ReadingMenuTest)
#include "reading_menu_test.moc"
