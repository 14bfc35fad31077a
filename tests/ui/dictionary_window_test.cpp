// The dictionary in the window: its switch, its marks in the output pane,
// and long texts translated while the window stays responsive.
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <QtTest>

#include "tests/ui/main_window_harness.h"
#include "ui/output_marks.h"
#include "ui/pane_text.h"

namespace lirno {

using testing::Harness;
using testing::StartAndLoad;
using testing::TypeAndPause;

namespace {

const QString kTiny = QStringLiteral(LIRNO_DICTIONARY_TESTS "/tiny");

QString Pane(const QPlainTextEdit* pane) { return PaneText(pane); }

// Puts the text on the clipboard, runs Convert Clipboard and returns what
// the clipboard holds then.
QString ConvertClipboard(Harness& harness, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  harness.find("mnuConvClip")->trigger();
  harness.settle();
  return QGuiApplication::clipboard()->text();
}

// The ranges of the output pane's text that are underlined with dots.
QList<QPair<int, int>> DottedRanges(const QPlainTextEdit* pane) {
  QList<QPair<int, int>> ranges;
  for (QTextBlock block = pane->document()->begin(); block.isValid();
       block = block.next()) {
    for (const QTextLayout::FormatRange& range : block.textFormats()) {
      if (range.format.underlineStyle() == QTextCharFormat::DotLine)
        ranges.append({block.position() + range.start, range.length});
    }
  }
  return ranges;
}

}  // namespace

class DictionaryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // No system dictionary is found, whatever the machine has installed: a
  // test that wants one names it.
  void initTestCase() {
    QVERIFY(m_noDictionaries.isValid());
    qputenv("LIRNO_DICTIONARY_DIRS", m_noDictionaries.path().toLocal8Bit());
  }

  // Rules > Check Spelling > Dictionary: after Enabled, on at the first
  // start, stored in Info as Spell is.
  void theSwitch() {
    Harness harness;
    harness.set(SettingId::kDictionaryPath, kTiny);
    StartAndLoad(harness);
    QAction* item = harness.find("mnuDict");
    QVERIFY(item->isCheckable() && item->isChecked() && item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("&Dictionary"));
    QCOMPARE(harness.get(SettingId::kDictionary), QString());
    item->trigger();
    QCOMPARE(harness.get(SettingId::kDictionary), QStringLiteral("False"));
    QVERIFY(!harness.form().translation().useDictionary());
    item->trigger();
    QCOMPARE(harness.get(SettingId::kDictionary), QStringLiteral("True"));

    // The stored choice comes back at the next start.
    item->trigger();
    harness.stop();
    StartAndLoad(harness);
    QVERIFY(!harness.find("mnuDict")->isChecked());
    QVERIFY(!harness.form().translation().useDictionary());
  }

  // The switch translates the input again at once.
  void theSwitchTranslatesAtOnce() {
    Harness harness;
    harness.set(SettingId::kDictionaryPath, kTiny);
    StartAndLoad(harness);
    TypeAndPause(harness, QStringLiteral("Vot den i tsel."));
    QCOMPARE(Pane(harness.output()), QStringLiteral("Вот день и цель."));
    harness.find("mnuDict")->trigger();
    harness.settle();
    QCOMPARE(Pane(harness.output()), QStringLiteral("Вот ден и тсел."));
    harness.find("mnuDict")->trigger();
    harness.settle();
    QCOMPARE(Pane(harness.output()), QStringLiteral("Вот день и цель."));
  }

  // Options > Fix Wrong Layout, off at the first start: words typed on the
  // English layout come out in Russian at once, in the pane and through
  // Convert Clipboard, where the dictionary knows them.
  void fixWrongLayout() {
    Harness harness;
    harness.set(SettingId::kDictionaryPath,
                QStringLiteral(LIRNO_DICTIONARY_TESTS "/layout"));
    StartAndLoad(harness);
    QAction* item = harness.find("mnuFixLayout");
    QVERIFY(item->isCheckable() && !item->isChecked());
    const QString typed = QStringLiteral("Ghbdtn, ntktajy mir!");
    TypeAndPause(harness, typed);
    QCOMPARE(Pane(harness.output()), QStringLiteral("Жбдтн, нтктайы мир!"));
    item->trigger();
    harness.settle();
    QCOMPARE(harness.get(SettingId::kFixLayout), QStringLiteral("True"));
    QCOMPARE(Pane(harness.output()), QStringLiteral("Привет, телефон мир!"));
    LIRNO_NEEDS_CLIPBOARD();
    QCOMPARE(ConvertClipboard(harness, typed),
             QStringLiteral("Привет, телефон мир!"));
  }

  // With the English dictionary installed, English words typed on the
  // Russian layout come back too, in the pane and through Convert
  // Clipboard.
  void fixWrongLayoutBothWays() {
    qputenv("LIRNO_DICTIONARY_DIRS", LIRNO_DICTIONARY_TESTS "/english");
    Harness harness;
    harness.set(SettingId::kDictionaryPath,
                QStringLiteral(LIRNO_DICTIONARY_TESTS "/layout"));
    harness.set(SettingId::kFixLayout, QStringLiteral("True"));
    StartAndLoad(harness);
    qputenv("LIRNO_DICTIONARY_DIRS", m_noDictionaries.path().toLocal8Bit());
    const QString typed = QStringLiteral("Руддщ, ntktajy!");
    TypeAndPause(harness, typed);
    QCOMPARE(Pane(harness.output()), QStringLiteral("Hello, телефон!"));
    LIRNO_NEEDS_CLIPBOARD();
    QCOMPARE(ConvertClipboard(harness, typed),
             QStringLiteral("Hello, телефон!"));
  }

  // Without a dictionary the item is disabled, shows no check mark, and
  // says where to get one; the stored choice stays as it was.
  void noDictionary() {
    Harness harness;
    StartAndLoad(harness);
    QAction* item = harness.find("mnuDict");
    QVERIFY(!item->isEnabled());
    QVERIFY(!item->isChecked());
    QCOMPARE(harness.get(SettingId::kDictionary), QString());
    QVERIFY2(item->toolTip().contains(QStringLiteral("hunspell-ru")),
             qPrintable(item->toolTip()));
    TypeAndPause(harness, QStringLiteral("den i tsel"));
    QCOMPARE(Pane(harness.output()), QStringLiteral("ден и тсел"));
  }

  // Rules > Check Spelling > Keep English Words, on at the first start:
  // English words beside English ones stay as typed, and off they are read
  // as translit; Russian lines are read alike either way.
  void keepEnglishWords() {
    qputenv("LIRNO_DICTIONARY_DIRS", LIRNO_ENGLISH_TESTS);
    Harness harness;
    harness.set(SettingId::kDictionaryPath,
                QStringLiteral(LIRNO_ENGLISH_TESTS "/russian"));
    StartAndLoad(harness);
    QAction* item = harness.find("mnuKeepEnglish");
    QVERIFY(item->isCheckable() && item->isEnabled() && item->isChecked());
    TypeAndPause(harness,
                 QStringLiteral("ja skazal: open the file\nno on net"));
    QCOMPARE(Pane(harness.output()),
             QStringLiteral("я сказал: open the file\nно он нет"));
    item->trigger();
    harness.settle();
    QCOMPARE(harness.get(SettingId::kKeepEnglish), QStringLiteral("False"));
    QCOMPARE(Pane(harness.output()),
             QStringLiteral("я сказал: опен тхе файл\nно он нет"));
    qputenv("LIRNO_DICTIONARY_DIRS", m_noDictionaries.path().toLocal8Bit());
  }

  // Without the English dictionary the item is disabled, shows no check
  // mark and names the package; the stored choice stays as it was.
  void noEnglishDictionary() {
    Harness harness;
    harness.set(SettingId::kDictionaryPath, kTiny);
    StartAndLoad(harness);
    QAction* item = harness.find("mnuKeepEnglish");
    QVERIFY(!item->isEnabled());
    QVERIFY(!item->isChecked());
    QCOMPARE(harness.get(SettingId::kKeepEnglish), QString());
    QVERIFY2(item->toolTip().contains(QStringLiteral("hunspell-en-us")),
             qPrintable(item->toolTip()));
  }

  // A chosen dictionary that is not one: the item is disabled and its tip
  // names the file and the reason.
  void refusedDictionary() {
    Harness harness;
    harness.set(SettingId::kDictionaryPath,
                QStringLiteral(LIRNO_DICTIONARY_TESTS "/binary.aff"));
    StartAndLoad(harness);
    QAction* item = harness.find("mnuDict");
    QVERIFY(!item->isEnabled());
    QVERIFY2(item->toolTip().contains(
                 QStringLiteral("binary.aff is not a Hunspell dictionary")),
             qPrintable(item->toolTip()));
  }

  // The words the stage changed, under each switch; a changed word is
  // dotted and its tooltip gives what the rules alone wrote.
  void marksTheChangedWords_data() {
    QTest::addColumn<bool>("spell");
    QTest::addColumn<bool>("dictionary");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("dotted");
    QTest::newRow("on") << true << true << QStringLiteral("Вот день и цель.")
                        << 2;
    QTest::newRow("dictionary off")
        << true << false << QStringLiteral("Вот ден и тсел.") << 0;
    QTest::newRow("spelling off")
        << false << true << QStringLiteral("Вот ден и тсел.") << 0;
  }
  void marksTheChangedWords() {
    QFETCH(bool, spell);
    QFETCH(bool, dictionary);
    QFETCH(QString, expected);
    QFETCH(int, dotted);
    Harness harness;
    harness.set(SettingId::kDictionaryPath, kTiny);
    MainWindow& form = StartAndLoad(harness);
    if (!spell) harness.find("mnuSEn")->trigger();
    if (!dictionary) harness.find("mnuDict")->trigger();
    const QString text = QStringLiteral("Vot den i tsel.");
    TypeAndPause(harness, text);
    QCOMPARE(Pane(harness.output()), expected);
    // With the stage off, the result is the chain's to the last byte.
    if (dotted == 0) {
      QCOMPARE(Pane(harness.output()),
               RunTranslationChain(harness.rules, form.translation().options(),
                                   text));
    }
    const QList<QPair<int, int>> ranges = DottedRanges(harness.output());
    QCOMPARE(ranges.size(), dotted);
    if (dotted == 0) return;
    QCOMPARE(ranges[0], (QPair<int, int>(4, 4)));
    QCOMPARE(ranges[1], (QPair<int, int>(11, 4)));

    // The tooltip over the middle of the first changed word.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPlainTextEdit* output = harness.output();
    QTextCursor cursor(output->document());
    cursor.setPosition(5);
    const QPoint at = output->cursorRect(cursor).center();
    QHelpEvent help(QEvent::ToolTip, at, output->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(output->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Rules alone: ден"));
    QToolTip::hideText();

    // A new text takes the marks away.
    TypeAndPause(harness, QStringLiteral("da"));
    QVERIFY(DottedRanges(output).isEmpty());
    QVERIFY(form.findChild<OutputMarks*>()->marks().isEmpty());
  }

  // A long text translates on the worker thread: the wait cursor shows
  // until its result is in the pane, and typing meanwhile drops it.
  void longTextsKeepTheWindowResponsive() {
    Harness harness;
    MainWindow& form = StartAndLoad(harness);
    QString text;
    while (text.size() < 200'000) text += QStringLiteral("Privet, mir!\n");
    const QString expected =
        RunTranslationChain(harness.rules, form.translation().options(), text);

    harness.input()->setPlainText(text);
    harness.ticksWithoutWaiting(10);
    QVERIFY(form.translation().isTranslating());
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QTRY_VERIFY(!form.translation().isTranslating());
    QVERIFY(Pane(harness.output()) == expected);
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // An edit while it converts: the old result never shows.
    harness.output()->clear();
    harness.input()->setPlainText(text + QStringLiteral("da\n"));
    harness.ticksWithoutWaiting(10);
    QTest::keyClicks(harness.input(), "x");
    QTRY_VERIFY(!form.translation().isTranslating());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(Pane(harness.output()), QString());
  }

  // The window keeps a U+FEFF at the start of the text and of a line.
  void keepsByteOrderMarks() {
    Harness harness;
    StartAndLoad(harness);
    TypeAndPause(harness, QStringLiteral("\uFEFFPrivet\n\uFEFFmir\n"));
    QCOMPARE(Pane(harness.output()),
             QStringLiteral("\uFEFFПривет\n\uFEFFмир\n"));
  }

 private:
  QTemporaryDir m_noDictionaries;
};

}  // namespace lirno

QTEST_MAIN(lirno::DictionaryWindowTest)
#include "dictionary_window_test.moc"
