// The main window's file, clipboard and font commands and the keys of its
// panes.
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "corrector/translate.h"
#include "main_window_harness.h"
#include "tests/support/file_size_limit.h"
#include "ui/pane_text.h"

namespace lirno::testing {
namespace {

// The pane's text, no-break spaces and all.
QString Pane(QPlainTextEdit* pane) { return PaneText(pane); }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Encode(const char* encoding, const QString& text) {
  QStringEncoder encoder(encoding);
  return encoder.encode(text);
}

// Auto Translation off, so that only Translate converts.
MainWindow& StartWithoutAutoTranslation(Harness& harness) {
  harness.set(SettingId::kAutoTranslate, QStringLiteral("False"));
  return harness.start();
}

// Fills the output pane by translating the input.
void TranslateInput(Harness& harness, const QString& input) {
  harness.input()->setPlainText(input);
  harness.find("mnuSrazu")->trigger();
  // A long text translates in the background.
  QTRY_VERIFY(!harness.form().translation().isTranslating());
}

}  // namespace

class MainWindowCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // The clipboard's content before the tests comes back after each.
  void init() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    m_savedClipboard = std::make_unique<QMimeData>();
    if (data != nullptr) {
      for (const QString& format : data->formats()) {
        m_savedClipboard->setData(format, data->data(format));
      }
    }
  }
  void cleanup() {
    QGuiApplication::clipboard()->setMimeData(m_savedClipboard.release());
  }

  // Open reads UTF-8 (with or without a byte-order mark), UTF-16 and the
  // two Russian code pages; every line end becomes LF and the text ends
  // with a line break.
  void openDecodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unread");  // the bytes the message counts
    const QString russian = QStringLiteral("Съешь же ещё этих мягких булок");
    const QString lines = russian + QStringLiteral("\r\nда, выпей чаю.\r\n");
    const QString expected = russian + QStringLiteral("\nда, выпей чаю.\n");
    QTest::newRow("empty") << QByteArray() << QString() << 0;
    QTest::newRow("no line end") << QByteArray("abc") << "abc\n" << 0;
    QTest::newRow("LF") << QByteArray("a\nb\n") << "a\nb\n" << 0;
    QTest::newRow("CR") << QByteArray("a\rb") << "a\nb\n" << 0;
    QTest::newRow("CR LF, blank lines")
        << QByteArray("a\r\n\r\nb\r\n") << "a\n\nb\n"
        << 0;
    QTest::newRow("utf-8") << lines.toUtf8() << expected << 0;
    QTest::newRow("utf-8 mark")
        << "\xEF\xBB\xBF" + lines.toUtf8() << expected << 0;
    QTest::newRow("utf-16le mark")
        << Encode("UTF-16LE", u'\uFEFF' + lines) << expected << 0;
    QTest::newRow("utf-16be mark")
        << Encode("UTF-16BE", u'\uFEFF' + lines) << expected << 0;
    QTest::newRow("windows-1251")
        << Encode("windows-1251", lines) << expected << 0;
    QTest::newRow("koi8-r") << Encode("koi8-r", lines) << expected << 0;
    QTest::newRow("windows-1251 with capitals")
        << Encode("windows-1251", QStringLiteral("Москва - Столица России"))
        << "Москва - Столица России\n"
        << 0;
    QTest::newRow("koi8-r mixed with latin")
        << Encode("koi8-r", QStringLiteral("Privet = привет, mir = мир"))
        << "Privet = привет, mir = мир\n"
        << 0;
    // Short texts and capitals, which a count of small letters misreads.
    const QString notice = QStringLiteral("ВНИМАНИЕ! СОБРАНИЕ В 15:00.\n");
    QTest::newRow("koi8-r capitals") << Encode("koi8-r", notice) << notice << 0;
    QTest::newRow("windows-1251 capitals")
        << Encode("windows-1251", notice) << notice << 0;
    QTest::newRow("cp866 capitals") << Encode("IBM866", notice) << notice << 0;
    QTest::newRow("koi8-r two letters")
        << Encode("koi8-r", QStringLiteral("Да")) << "Да\n"
        << 0;
    QTest::newRow("cp866") << Encode("IBM866", lines) << expected << 0;
    // UTF-8 with a stray byte stays UTF-8; the byte shows as U+FFFD.
    QByteArray stray = lines.toUtf8();
    stray.insert(10, '\xFF');
    QString strayText = expected;
    strayText.insert(5, QChar::ReplacementCharacter);
    QTest::newRow("utf-8 with a stray byte") << stray << strayText << 1;
    QByteArray cut = QStringLiteral("Съешь же ещё").toUtf8();
    cut.chop(1);
    QTest::newRow("utf-8 cut short") << cut << "Съешь же ещ\uFFFD\n" << 1;
  }
  void openDecodes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, unread);
    Harness harness;
    StartWithoutAutoTranslation(harness);
    const QString path = harness.dirPath(QStringLiteral("in.txt"));
    Write(path, bytes);
    harness.input()->setPlainText(QStringLiteral("old"));
    harness.openName = path;
    harness.find("mnuOpen")->trigger();
    QCOMPARE(Pane(harness.input()), text);
    QVERIFY(harness.asked.isEmpty());
    if (unread == 0) {
      QVERIFY(harness.told.empty());
      return;
    }
    QCOMPARE(harness.told.size(), std::size_t{1});
    const QString& message = harness.told[0].text;
    QVERIFY2(message.startsWith(QString::number(unread) + u' ') &&
                 message.contains(path) && message.contains(u"UTF-8"),
             qPrintable(message));
  }

  // Bytes that are plainly not text are read only when the user says so.
  void openAsksBeforeReadingNonText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("answer");
    const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 24);
    QTest::newRow("image, no") << png << false;
    QTest::newRow("image, yes") << png << true;
    QTest::newRow("control bytes, no") << QByteArray(
                                              "\x01\x02\x03\x04\x05"
                                              "abc")
                                       << false;
  }
  void openAsksBeforeReadingNonText() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, answer);
    Harness harness;
    StartWithoutAutoTranslation(harness);
    const QString path = harness.dirPath(QStringLiteral("picture.png"));
    Write(path, bytes);
    harness.input()->setPlainText(QStringLiteral("keep"));
    harness.openName = path;
    harness.answer = answer;
    harness.find("mnuOpen")->trigger();
    QCOMPARE(harness.asked.size(), 1);
    QVERIFY2(harness.asked[0].contains(path) &&
                 harness.asked[0].contains(u"does not look like a text file"),
             qPrintable(harness.asked[0]));
    QCOMPARE(Pane(harness.input()) == QStringLiteral("keep"), !answer);
    QCOMPARE(harness.find<QMenu>("mnuReopen")->isEnabled(), answer);
  }

  // File > Reopen with Encoding reads the last opened file again in the
  // chosen encoding; it waits for a first file.
  void reopenWithEncoding() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    QMenu* reopen = harness.find<QMenu>("mnuReopen");
    QVERIFY(!reopen->isEnabled());
    QStringList captions;
    for (QAction* action : reopen->actions()) captions << action->text();
    QCOMPARE(captions, (QStringList{"&UTF-8", "UTF-1&6", "&Windows-1251",
                                    "&KOI8-R", "&CP866"}));

    const QString text = QStringLiteral("Привет, мир\n");
    const QByteArray bytes = Encode("windows-1251", text);
    const QString path = harness.dirPath(QStringLiteral("in.txt"));
    Write(path, bytes);
    harness.openName = path;
    harness.find("mnuOpen")->trigger();
    QVERIFY(reopen->isEnabled());
    QCOMPARE(Pane(harness.input()), text);

    const auto decoded = [&bytes](const char* encoding) {
      QStringDecoder decoder(encoding);
      return QString(decoder.decode(bytes)) + u'\n';
    };
    harness.find("mnuReopenKoi8")->trigger();
    QCOMPARE(Pane(harness.input()), decoded("KOI8-R").remove(u'\n') + u'\n');
    harness.find("mnuReopen866")->trigger();
    QCOMPARE(Pane(harness.input()), decoded("IBM866").remove(u'\n') + u'\n');
    harness.find("mnuReopen1251")->trigger();
    QCOMPARE(Pane(harness.input()), text);
    // Each byte beyond ASCII is a bad one in UTF-8.
    harness.find("mnuReopenUtf8")->trigger();
    QCOMPARE(harness.told.size(), std::size_t{1});
    QVERIFY2(harness.told[0].text.startsWith(u"9 "),
             qPrintable(harness.told[0].text));
    QVERIFY(Pane(harness.input())
                .startsWith(QString(6, QChar::ReplacementCharacter)));
    // Saving elsewhere does not change the file that is read again.
    harness.saveName = harness.dirPath(QStringLiteral("out.txt"));
    harness.find("mnuSave")->trigger();
    harness.find("mnuReopen1251")->trigger();
    QCOMPARE(Pane(harness.input()), text);
  }

  // Clear, Paste and Open replace the input by one edit that Undo takes
  // back.
  void undoBringsTheInputBack_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("clear") << "Command3";
    QTest::newRow("paste") << "mnuPaste";
    QTest::newRow("open") << "mnuOpen";
  }
  void undoBringsTheInputBack() {
    QFETCH(QString, command);
    Harness harness;
    StartWithoutAutoTranslation(harness);
    if (command == QLatin1String("mnuPaste")) LIRNO_NEEDS_CLIPBOARD();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    const QString path = harness.dirPath(QStringLiteral("in.txt"));
    Write(path, "opened\n");
    harness.openName = path;
    QTest::keyClicks(harness.input(), "Privet mir");
    harness.find(command.toLatin1().constData())->trigger();
    QVERIFY(Pane(harness.input()) != QStringLiteral("Privet mir"));
    QVERIFY(harness.input()->document()->isUndoAvailable());
    harness.input()->undo();
    QCOMPARE(Pane(harness.input()), QStringLiteral("Privet mir"));
    harness.input()->redo();
    QVERIFY(Pane(harness.input()) != QStringLiteral("Privet mir"));
  }

  // A large file is read off the GUI thread: the pane keeps its text until
  // the file is read, a Clear or another Open meanwhile drops the read, and
  // Undo goes back past the opened text to the text before, never to the
  // dropped file's.
  void openLargeFileReadsOnAWorker_data() {
    QTest::addColumn<QString>("dropper");
    QTest::newRow("clear") << "Command3";
    QTest::newRow("open") << "mnuOpen";
  }
  void openLargeFileReadsOnAWorker() {
    QFETCH(QString, dropper);
    Harness harness;
    StartWithoutAutoTranslation(harness);
    // Larger than a file read at once, and than a piece of a pane.
    const auto large = [](const QByteArray& line) {
      return line.repeated((3 << 20) / line.size());
    };
    const QString dropped = harness.dirPath(QStringLiteral("dropped.txt"));
    Write(dropped, large("Ne eto\n"));
    const QString kept = harness.dirPath(QStringLiteral("kept.txt"));
    const QByteArray keptBytes = large("Съешь же ещё этих булок\n");
    Write(kept, keptBytes);
    QTest::keyClicks(harness.input(), "Privet mir");
    harness.openName = dropped;
    harness.find("mnuOpen")->trigger();
    QVERIFY(harness.form().isReadingFile());
    QCOMPARE(Pane(harness.input()), QStringLiteral("Privet mir"));
    const bool clear = dropper == QLatin1String("Command3");
    if (clear) harness.find("Command3")->trigger();
    harness.openName = kept;
    harness.find("mnuOpen")->trigger();
    harness.settle();
    QTRY_VERIFY(!PaneFilling(harness.input()));
    QVERIFY(Pane(harness.input()) == QString::fromUtf8(keptBytes));
    QVERIFY(harness.told.empty());
    QVERIFY(harness.find<QLabel>("statusFile")->text().startsWith(u"kept.txt"));
    harness.find("mnuUndo")->trigger();
    QTRY_VERIFY(!PaneFilling(harness.input()));
    if (clear) {
      QCOMPARE(Pane(harness.input()), QString());
      harness.find("mnuUndo")->trigger();
    }
    QCOMPARE(Pane(harness.input()), QStringLiteral("Privet mir"));
  }

  // Exit while a large file is read closes the window at once; the file
  // never goes in, and the window waits for the read before it goes.
  void exitWhileAFileIsRead() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    QSignalSpy closed(&harness.form(), &MainWindow::closed);
    const QString path = harness.dirPath(QStringLiteral("large.txt"));
    Write(path, QByteArray("Privet mir\n").repeated(1 << 19));
    harness.openName = path;
    harness.find("mnuOpen")->trigger();
    QVERIFY(harness.form().isReadingFile());
    harness.find("Command1")->trigger();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!harness.form().isReadingFile());
    QCOMPARE(Pane(harness.input()), QString());
  }

  // A text saved in UTF-8 and opened again is the same text, whatever code
  // page it first came in.
  void saveAndOpenAgain_data() {
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("utf-8") << QByteArray("UTF-8");
    QTest::newRow("windows-1251") << QByteArray("windows-1251");
    QTest::newRow("koi8-r") << QByteArray("koi8-r");
  }
  void saveAndOpenAgain() {
    QFETCH(QByteArray, encoding);
    Harness harness;
    StartWithoutAutoTranslation(harness);
    harness.find("mnuSEn")->trigger();  // spelling off: the converter alone
    const QString text = QStringLiteral("Ёлка и Shuka\r\nЧай, <tea> и ВСЁ.");
    const QString in = harness.dirPath(QStringLiteral("in.txt"));
    Write(in, Encode(encoding.constData(), text));
    harness.openName = in;
    harness.find("mnuOpen")->trigger();
    harness.find("mnuSrazu")->trigger();
    harness.settle();
    const QString output = Pane(harness.output());
    QCOMPARE(output, QStringLiteral("Yolka i Шука\nChaj, <tea> i VSYo.\n"));

    const QString out = harness.dirPath(QStringLiteral("out"));
    harness.saveName = out;
    harness.find("mnuSave")->trigger();
    QCOMPARE(ReadAll(out), output.toUtf8());
    QVERIFY(!QFile::exists(out + QStringLiteral(".txt")));

    harness.openName = out;
    harness.find("mnuOpen")->trigger();
    QCOMPARE(Pane(harness.input()), output);
    // Each file dialog offers the name chosen last, but Save never the file
    // the input came from.
    QCOMPARE(
        harness.offeredNames,
        (QStringList{QString(), harness.dirPath("in-converted.txt"), out}));
    QVERIFY(harness.told.empty());
  }

  // Save never offers the file the input came from: it offers a name of
  // its own, which tells the direction's script, and after a save elsewhere
  // that name again.
  void saveOffersAnotherName_data() {
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("direction");  // "" for both ways
    QTest::addColumn<QString>("offered");
    QTest::newRow("both ways") << "notes.txt"
                               << ""
                               << "notes-converted.txt";
    QTest::newRow("to Cyrillic") << "notes.txt"
                                 << "mnuDirCyr"
                                 << "notes-cyrillic.txt";
    QTest::newRow("to Latin") << "notes.txt"
                              << "mnuDirLat"
                              << "notes-latin.txt";
    QTest::newRow("no extension") << "notes"
                                  << ""
                                  << "notes-converted";
    QTest::newRow("two dots") << "a.b.txt"
                              << ""
                              << "a.b-converted.txt";
  }
  void saveOffersAnotherName() {
    QFETCH(QString, opened);
    QFETCH(QString, direction);
    QFETCH(QString, offered);
    Harness harness;
    StartWithoutAutoTranslation(harness);
    if (!direction.isEmpty()) harness.find(qPrintable(direction))->trigger();
    const QString source = harness.dirPath(opened);
    Write(source, "Privet\n");
    harness.openName = source;
    harness.find("mnuOpen")->trigger();
    harness.find("mnuSrazu")->trigger();
    harness.saveName = harness.dirPath(QStringLiteral("elsewhere.txt"));
    harness.find("mnuSave")->trigger();
    harness.find("mnuSave")->trigger();
    QCOMPARE(
        harness.offeredNames,
        (QStringList{QString(), harness.dirPath(offered), harness.saveName}));
    QCOMPARE(harness.offeredEncoding, QByteArray("UTF-8"));
    QCOMPARE(ReadAll(source), QByteArray("Privet\n"));
  }

  // Save writes the encoding chosen in its dialog, and the file opens again
  // as the same text; characters the encoding lacks are written as "?" only
  // when the user agrees.
  void saveInAnEncoding_data() {
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QByteArray>("bytes");  // "" when nothing is written
    QTest::addColumn<int>("questions");
    const QString russian = QStringLiteral("Привет, мир\n");
    QTest::newRow("windows-1251")
        << QByteArray("windows-1251") << russian << true
        << Encode("windows-1251", russian) << 0;
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << russian << true
                            << Encode("KOI8-R", russian) << 0;
    QTest::newRow("CP866") << QByteArray("IBM866") << russian << true
                           << Encode("IBM866", russian) << 0;
    QTest::newRow("UTF-16") << QByteArray("UTF-16") << russian << true
                            << Encode("UTF-16", u'\uFEFF' + russian) << 0;
    QTest::newRow("lost, refused")
        << QByteArray("KOI8-R") << QStringLiteral("Мир 中文 \U0001F600\n")
        << false << QByteArray() << 1;
    QTest::newRow("lost, agreed")
        << QByteArray("KOI8-R") << QStringLiteral("Мир 中文 \U0001F600\n")
        << true << Encode("KOI8-R", QStringLiteral("Мир ?? ?\n")) << 1;
  }
  void saveInAnEncoding() {
    QFETCH(QByteArray, encoding);
    QFETCH(QString, text);
    QFETCH(bool, agree);
    QFETCH(QByteArray, bytes);
    QFETCH(int, questions);
    Harness harness;
    StartWithoutAutoTranslation(harness);
    harness.find("mnuSEn")->trigger();
    harness.find("mnuDirLat")->trigger();  // To Latin keeps Latin as it is
    harness.find("mnuDirCyr")->trigger();  // To Cyrillic keeps Cyrillic
    harness.input()->setPlainText(text);
    harness.find("mnuSrazu")->trigger();
    harness.settle();
    QCOMPARE(Pane(harness.output()), text);
    const QString out = harness.dirPath(QStringLiteral("out.txt"));
    harness.saveName = out;
    harness.saveEncoding = encoding;
    harness.answer = agree;
    harness.find("mnuSave")->trigger();
    QCOMPARE(harness.asked.size(), questions);
    QCOMPARE(QFile::exists(out), !bytes.isEmpty());
    if (bytes.isEmpty()) return;
    QCOMPARE(ReadAll(out), bytes);
    if (questions > 0) return;
    harness.openName = out;
    harness.find("mnuOpen")->trigger();
    QCOMPARE(Pane(harness.input()), text);
  }

  // The status bar tells which file was read in which encoding, and Reopen
  // with Encoding checks it; a short file that is UTF-8 but for a few bytes
  // reads as UTF-8, the bad bytes shown as U+FFFD and counted in a message.
  void statusShowsTheFileAndItsEncoding() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    auto* file = harness.find<QLabel>("statusFile");
    auto* words = harness.find<QLabel>("statusWords");
    QVERIFY(file != nullptr && words != nullptr);
    const QString path = harness.dirPath(QStringLiteral("notes.txt"));
    const QByteArray bytes("Bad \xFF\xFE bytes here: Привет\n");
    QCOMPARE(bytes.size(), 32);
    Write(path, bytes);
    harness.openName = path;
    harness.find("mnuOpen")->trigger();
    QCOMPARE(Pane(harness.input()),
             QStringLiteral("Bad \uFFFD\uFFFD bytes here: Привет\n"));
    QCOMPARE(harness.told.size(), std::size_t{1});
    QVERIFY2(harness.told[0].text.startsWith(u"2 "),
             qPrintable(harness.told[0].text));
    QCOMPARE(file->text(), QStringLiteral("notes.txt \u00B7 UTF-8"));
    QVERIFY(harness.find("mnuReopenUtf8")->isChecked());
    QTRY_VERIFY2(words->text().startsWith(u"4 "), qPrintable(words->text()));

    harness.find("mnuReopen1251")->trigger();
    QCOMPARE(file->text(), QStringLiteral("notes.txt \u00B7 Windows-1251"));
    QVERIFY(harness.find("mnuReopen1251")->isChecked());
    QVERIFY(!harness.find("mnuReopenUtf8")->isChecked());

    harness.find("Command3")->trigger();
    QCOMPARE(file->text(), QString());
    QVERIFY(!harness.find("mnuReopen1251")->isChecked());
    QTRY_VERIFY2(words->text().startsWith(u"0 "), qPrintable(words->text()));
  }

  // Edit > Undo and Redo take the input's edits back and forth, whichever
  // pane has the focus; Select All selects the focused pane's text. Ctrl+O,
  // Ctrl+S and Ctrl+Q reach Open, Save and Exit.
  void editAndFileKeys() {
    Harness harness;
    MainWindow& form = StartWithoutAutoTranslation(harness);
    QVERIFY(ShowActive(form));
    QAction* undo = harness.find("mnuUndo");
    QAction* redo = harness.find("mnuRedo");
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    harness.input()->setFocus();
    QTest::keyClicks(harness.input(), "Privet");
    harness.find("mnuSrazu")->trigger();
    harness.settle();
    QVERIFY(undo->isEnabled());
    harness.output()->setFocus();
    undo->trigger();
    QCOMPARE(Pane(harness.input()), QString());
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(Pane(harness.input()), QStringLiteral("Privet"));

    harness.output()->setFocus();
    harness.find("mnuSelAll")->trigger();
    QCOMPARE(harness.output()->textCursor().selectedText(),
             QStringLiteral("Привет"));
    QVERIFY(!harness.input()->textCursor().hasSelection());

    harness.answer = false;
    for (const Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_Q}) {
      QTest::keyClick(&form, key, Qt::ControlModifier);
    }
    QCOMPARE(harness.offeredNames.size(), 2);
    QCOMPARE(harness.asked.size(), 1);
    QVERIFY(form.isVisible());
  }

  // Scroll Together: the output shows the line that the input shows, after a
  // translation and as the input scrolls; off, the output goes to its end
  // after each translation, as ever.
  void scrollTogether_data() {
    QTest::addColumn<bool>("together");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
  }
  void scrollTogether() {
    QFETCH(bool, together);
    Harness harness;
    MainWindow& form = StartWithoutAutoTranslation(harness);
    if (!together) harness.find("mnuScrollTogether")->trigger();
    QCOMPARE(harness.get(SettingId::kScrollTogether),
             together ? QString() : QStringLiteral("False"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString text;
    for (int i = 0; i < 3000; ++i) text += QStringLiteral("stroka %1\n").arg(i);
    harness.input()->setPlainText(text);
    const auto top = [](QPlainTextEdit* pane) {
      return pane->cursorForPosition(QPoint(0, 0)).blockNumber();
    };
    QCOMPARE(top(harness.input()), 0);
    harness.find("mnuSrazu")->trigger();
    QTRY_VERIFY(Pane(harness.output()).size() > 1000);
    if (together) {
      QTRY_COMPARE(top(harness.output()), 0);
      harness.input()->verticalScrollBar()->setValue(1500);
      QCOMPARE(top(harness.output()), top(harness.input()));
      QVERIFY(top(harness.input()) >= 1400);
    } else {
      QTRY_VERIFY(top(harness.output()) > 2900);
    }
  }

  // Opening is an edit, which starts the countdown.
  void openIsAnEdit() {
    Harness harness;
    MainWindow& form = harness.start();
    const QString path = harness.dirPath(QStringLiteral("in.txt"));
    Write(path, "Privet");
    harness.openName = path;
    harness.find("mnuOpen")->trigger();
    QVERIFY(harness.pauseTimer()->isActive());
    harness.ticks(10);
    QCOMPARE(Pane(harness.output()), QStringLiteral("Привет\n"));
    QCOMPARE(form.translation().tickCount(), 0);
  }

  // Cancelled dialogs change and write nothing; failures are reported
  // with the file's name, and a failed save leaves the target as it was.
  void cancelAndFailures() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    TranslateInput(harness, QStringLiteral("tekst"));
    harness.input()->setPlainText(QStringLiteral("keep"));
    harness.find("mnuOpen")->trigger();
    harness.find("mnuSave")->trigger();
    QCOMPARE(Pane(harness.input()), QStringLiteral("keep"));
    QVERIFY(harness.told.empty());
    QStringList files =
        QDir(harness.dirPath(QStringLiteral("."))).entryList(QDir::Files);
    files.removeAll(QStringLiteral("VelmorLirno.conf"));
    QCOMPARE(files, QStringList());

    const QString missing = harness.dirPath(QStringLiteral("missing.txt"));
    harness.openName = missing;
    harness.find("mnuOpen")->trigger();
    QCOMPARE(Pane(harness.input()), QStringLiteral("keep"));
    QCOMPARE(harness.told.size(), std::size_t{1});
    QCOMPARE(harness.told[0].icon, QMessageBox::Warning);
    QVERIFY2(harness.told[0].text.contains(missing),
             qPrintable(harness.told[0].text));

    const QString folder = harness.dirPath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    Write(folder + QStringLiteral("/inside.txt"), "inside");
    for (const QString& target :
         {folder, harness.dirPath(QStringLiteral("no/such/dir.txt"))}) {
      harness.told.clear();
      harness.saveName = target;
      harness.find("mnuSave")->trigger();
      QCOMPARE(harness.told.size(), std::size_t{1});
      QVERIFY2(harness.told[0].text.contains(target),
               qPrintable(harness.told[0].text));
    }
    QCOMPARE(ReadAll(folder + QStringLiteral("/inside.txt")), "inside");
    harness.told.clear();
    harness.openName = folder;
    harness.find("mnuOpen")->trigger();
    QCOMPARE(harness.told.size(), std::size_t{1});
    QCOMPARE(Pane(harness.input()), QStringLiteral("keep"));
  }

  // Saving over a file that cannot be replaced leaves it as it was. The
  // folder is made read-only, which does not stop the superuser.
  void failedSaveKeepsTheOldFile() {
    if (geteuid() == 0) QSKIP("read-only folders do not stop the superuser");
    Harness harness;
    StartWithoutAutoTranslation(harness);
    TranslateInput(harness, QStringLiteral("novyj"));
    const QString folder = harness.dirPath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString old = folder + QStringLiteral("/old.txt");
    Write(old, "old text");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    harness.saveName = old;
    harness.find("mnuSave")->trigger();
    QFile::setPermissions(
        folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(harness.told.size(), std::size_t{1});
    QCOMPARE(ReadAll(old), "old text");
  }

  // A full disk (the file may not grow past 24 KiB) fails the save with a
  // message, and the old file stays whole.
  void saveOnAFullDiskKeepsTheOldFile() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    harness.find("mnuSEn")->trigger();
    QString translit;
    while (translit.size() < 60'000)
      translit += QStringLiteral("Privet, mir! ");
    TranslateInput(harness, translit);
    const QString old = harness.dirPath(QStringLiteral("old.txt"));
    const QByteArray oldText(40'000, 'o');
    Write(old, oldText);
    harness.saveName = old;
    {
      const FileSizeLimit fullDisk{24'576};
      harness.find("mnuSave")->trigger();
    }
    QCOMPARE(harness.told.size(), std::size_t{1});
    QVERIFY2(harness.told[0].text.contains(old),
             qPrintable(harness.told[0].text));
    QVERIFY(ReadAll(old) == oldText);
  }

  // Save writes only regular files: a pipe, or a device through a link, is
  // named in a message and left as it is.
  void saveRefusesWhatIsNotAFile_data() {
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << true << "pipe";
    QTest::newRow("link to /dev/null") << false << "device";
  }
  void saveRefusesWhatIsNotAFile() {
    QFETCH(bool, pipe);
    QFETCH(QString, kind);
    Harness harness;
    StartWithoutAutoTranslation(harness);
    TranslateInput(harness, QStringLiteral("tekst"));
    const QString target = harness.dirPath(QStringLiteral("target"));
    if (pipe) {
      QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else {
      QVERIFY(QFile::link(QStringLiteral("/dev/null"), target));
    }
    harness.saveName = target;
    harness.find("mnuSave")->trigger();
    QCOMPARE(harness.told.size(), std::size_t{1});
    QVERIFY2(harness.told[0].text.contains(target) &&
                 harness.told[0].text.contains(kind),
             qPrintable(harness.told[0].text));
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &status), 0);
    QVERIFY(pipe ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode));
    QCOMPARE(::stat("/dev/null", &status), 0);
    QVERIFY(S_ISCHR(status.st_mode));
  }

  // A settings file that is not a regular file is not used: the window
  // starts with the defaults and says so once, however often it stores.
  void settingsFileThatIsNotAFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("VelmorLirno.conf"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    SettingsStore store(path);
    RuleTable rules;
    FakeAutostart autostart;
    MainWindow form(rules, store, autostart);
    std::vector<Told> told;
    form.dialogs().tell = [&told](QWidget*, QMessageBox::Icon icon,
                                  const QString& title, const QString& text) {
      told.push_back({icon, title, text});
    };
    QCoreApplication::processEvents();
    QCOMPARE(told.size(), std::size_t{1});
    QVERIFY2(told[0].text.contains(path) && told[0].text.contains(u"pipe"),
             qPrintable(told[0].text));
    QVERIFY(form.findChild<QAction*>(QStringLiteral("mnuSEn"))->isChecked());
    form.findChild<QAction*>(QStringLiteral("mnuSEn"))->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!store.Sync());
    QCOMPARE(told.size(), std::size_t{1});
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
  }

  // A settings write that fails leaves the file as it was and is told
  // once a run.
  void failedSettingsWriteIsToldOnce() {
    Harness harness;
    harness.start();
    QCoreApplication::processEvents();
    const QString file = harness.dirPath(QStringLiteral("VelmorLirno.conf"));
    const QByteArray before = ReadAll(file);
    QVERIFY(before.contains("Starts=1"));
    {
      const FileSizeLimit fullDisk{16};
      harness.find("mnuSEn")->trigger();
      QCoreApplication::processEvents();
      harness.find("mnuSEn")->trigger();
      QCoreApplication::processEvents();
    }
    QCOMPARE(harness.told.size(), std::size_t{1});
    QVERIFY2(harness.told[0].text.contains(file) &&
                 harness.told[0].text.contains(u"could not be saved"),
             qPrintable(harness.told[0].text));
    QCOMPARE(ReadAll(file), before);
  }

  // Saving replaces an existing file without a question.
  void saveReplaces() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    TranslateInput(harness, QStringLiteral("novyj"));
    const QString path = harness.dirPath(QStringLiteral("old.txt"));
    Write(path, "a much longer old text than the new one");
    harness.saveName = path;
    harness.find("mnuSave")->trigger();
    QCOMPARE(ReadAll(path), QStringLiteral("новый").toUtf8());
    QVERIFY(harness.asked.isEmpty());
  }

  // A text longer than a piece goes into the pane a piece at a time, the
  // event loop running between them: the pane is read-only meanwhile, the
  // commands already see the whole text, and one Undo takes it all back.
  void largeTextGoesInPieces() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    harness.input()->setPlainText(QStringLiteral("old"));
    QString text;
    while (text.size() < 2 * kPanePiece + 100) {
      text += QStringLiteral("privet 😀 mir\n");
    }
    const QString in = harness.dirPath(QStringLiteral("pieces.txt"));
    Write(in, text.toUtf8());
    harness.openName = in;
    harness.find("mnuOpen")->trigger();
    QVERIFY(PaneFilling(harness.input()));
    QVERIFY(harness.input()->isReadOnly());
    QVERIFY(harness.input()->document()->characterCount() <= kPanePiece + 1);
    QVERIFY(Pane(harness.input()) == text);

    // The output goes in from its end and lets go of its pieces; the
    // commands see the whole of it all the while.
    const QString expected = RunTranslationChain(
        harness.rules, harness.form().translation().options(), text);
    QList<bool> seen;
    QObject::connect(&harness.form().translation(),
                     &TranslationController::translated, harness.output(), [&] {
                       seen << (Pane(harness.output()) == expected);
                       QTimer::singleShot(0, harness.output(), [&] {
                         if (PaneFilling(harness.output())) {
                           seen << (Pane(harness.output()) == expected);
                         }
                       });
                     });
    harness.find("mnuSrazu")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        !PaneFilling(harness.input()) &&
            !harness.form().translation().isTranslating() &&
            !PaneFilling(harness.output()),
        30000);
    QVERIFY(!harness.input()->isReadOnly());
    QVERIFY(harness.input()->document()->toRawText().size() == text.size());
    QVERIFY(Pane(harness.output()) == expected);
    QCOMPARE(seen, QList<bool>({true, true}));
    QVERIFY(harness.output()->textCursor().atEnd());

    // Clear takes the large text out, and Undo brings it back the same way.
    harness.find("Command3")->trigger();
    QCOMPARE(Pane(harness.input()), QString());
    QTRY_VERIFY_WITH_TIMEOUT(
        !PaneFilling(harness.input()) && !PaneFilling(harness.output()), 30000);
    QCOMPARE(harness.input()->document()->toRawText(), QString());
    QCOMPARE(harness.output()->document()->toRawText(), QString());
    harness.find("mnuUndo")->trigger();
    QVERIFY(PaneFilling(harness.input()));
    QVERIFY(Pane(harness.input()) == text);
    harness.find("mnuUndo")->trigger();
    QCOMPARE(Pane(harness.input()), QStringLiteral("old"));
  }

  // Undo and Redo from the keys of the input pane go through large Clear
  // and Open and the typed edits around them, in the order they were
  // made. A large text comes back exactly, in pieces, with the event loop
  // answering meanwhile, and what is typed after it is undone as usual.
  void largeUndoAndRedoAmongTypedEdits() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    QString text;
    while (text.size() < 12 * kPanePiece) {
      text += QStringLiteral("Съешь же ещё 😀 privet\n");
    }
    const QString path = harness.dirPath(QStringLiteral("large.txt"));
    Write(path, text.toUtf8());
    harness.openName = path;
    QPlainTextEdit* input = harness.input();
    QAction* undoAction = harness.find("mnuUndo");
    QAction* redoAction = harness.find("mnuRedo");
    const auto undo = [input] {
      QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    };
    const auto redo = [input] {
      QTest::keyClick(input, Qt::Key_Z,
                      Qt::ControlModifier | Qt::ShiftModifier);
    };
    // Whether the pane comes to hold `expected`; one that goes in by
    // pieces lets a zero-delay timer fire before it is all in.
    const auto shows = [input](const QString& expected) {
      bool answered = false;
      QTimer::singleShot(0, [&answered] { answered = true; });
      const bool pieces = PaneFilling(input);
      const bool whole = PaneText(input) == expected;
      bool answeredMeanwhile = !pieces;
      if (!QTest::qWaitFor([&] {
            if (PaneFilling(input)) answeredMeanwhile |= answered;
            return !PaneFilling(input);
          })) {
        return false;
      }
      return whole && answeredMeanwhile && !input->isReadOnly() &&
             input->document()->toRawText().size() == expected.size() &&
             PaneText(input) == expected;
    };
    const QString typed = QStringLiteral("x") + text;

    QTest::keyClicks(input, "abc");
    harness.find("mnuOpen")->trigger();
    harness.settle();
    QVERIFY(shows(text));
    QTest::keyClicks(input, "x");
    harness.find("Command3")->trigger();
    QCOMPARE(PaneText(input), QString());
    QTest::keyClicks(input, "y");

    undo();
    QCOMPARE(PaneText(input), QString());
    undo();
    QVERIFY(PaneFilling(input));
    QVERIFY(shows(typed));
    undo();
    QCOMPARE(PaneText(input), QStringLiteral("abc"));
    undo();
    QCOMPARE(PaneText(input), QString());
    QVERIFY(!undoAction->isEnabled());

    redo();
    QCOMPARE(PaneText(input), QStringLiteral("abc"));
    redo();
    QVERIFY(shows(typed));
    redo();
    QCOMPARE(PaneText(input), QString());
    redo();
    QCOMPARE(PaneText(input), QStringLiteral("y"));
    QVERIFY(!redoAction->isEnabled());

    undo();
    undo();
    QVERIFY(shows(typed));
    QVERIFY(redoAction->isEnabled());
    QTest::keyClicks(input, "z");
    QVERIFY(!redoAction->isEnabled());
    undo();
    QVERIFY(PaneText(input) == typed);
    redo();
    QVERIFY(PaneText(input) == QStringLiteral("z") + typed);

    // The pane's own menu has the same Undo.
    harness.find("Command3")->trigger();
    emit input->customContextMenuRequested(QPoint(5, 5));
    auto* menu = input->findChild<QMenu*>();
    QVERIFY(menu != nullptr);
    QAction* menuUndo = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->objectName() == QLatin1String("edit-undo")) menuUndo = action;
    }
    QVERIFY(menuUndo != nullptr && menuUndo->isEnabled());
    menuUndo->trigger();
    menu->close();
    QVERIFY(shows(QStringLiteral("z") + typed));
  }

  // While a large text comes back, Exit and the end of the window are safe,
  // and a new Open replaces it: Undo then brings back the whole of it.
  void endOrOpenWhileALargeTextComesBack_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("exit") << "Command1";
    QTest::newRow("end") << "";
    QTest::newRow("open") << "mnuOpen";
  }
  void endOrOpenWhileALargeTextComesBack() {
    QFETCH(QString, then);
    Harness harness;
    StartWithoutAutoTranslation(harness);
    const QString text =
        QStringLiteral("privet mir\n").repeated(int(6 * kPanePiece / 11));
    const QString large = harness.dirPath(QStringLiteral("large.txt"));
    Write(large, text.toUtf8());
    const QString small = harness.dirPath(QStringLiteral("small.txt"));
    Write(small, "poka\n");
    harness.openName = large;
    harness.find("mnuOpen")->trigger();
    harness.settle();
    QTRY_VERIFY(!PaneFilling(harness.input()));
    harness.find("Command3")->trigger();
    harness.find("mnuUndo")->trigger();
    QVERIFY(PaneFilling(harness.input()));
    if (then.isEmpty()) {
      harness.stop();
      QTest::qWait(20);
      return;
    }
    harness.openName = small;
    harness.find(then.toLatin1().constData())->trigger();
    QTest::qWait(20);
    if (then == QLatin1String("Command1")) return;
    QCOMPARE(Pane(harness.input()), QStringLiteral("poka\n"));
    QVERIFY(!PaneFilling(harness.input()));
    harness.find("mnuUndo")->trigger();
    QTRY_VERIFY(!PaneFilling(harness.input()));
    QVERIFY(Pane(harness.input()) == text);
    harness.find("mnuUndo")->trigger();
    QCOMPARE(Pane(harness.input()), QString());
  }

  // A 10 MB text of Cyrillic and Latin lines with CR LF: opened, converted
  // and saved without a character lost.
  void largeFileRoundTrip() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    harness.find("mnuSEn")->trigger();
    const QStringList words = {
        QStringLiteral("привет"), QStringLiteral("Shchuka"),
        QStringLiteral("ёжик"),   QStringLiteral("<Windows>"),
        QStringLiteral("ЩИ"),     QStringLiteral("maj&&ja"),
        QStringLiteral("12,5%"),  QStringLiteral("сто\u00A0лет"),
        QStringLiteral("😀"),      QStringLiteral("Ъ{}")};
    QRandomGenerator random(7);
    QString text;
    while (text.size() < 7'800'000) {
      text += words[random.bounded(words.size())];
      text +=
          random.bounded(8) == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    text += u'\n';
    QByteArray bytes = text.toUtf8();
    bytes.replace("\n", "\r\n");
    QVERIFY2(bytes.size() > 10'000'000,
             qPrintable(QString::number(bytes.size())));
    const QString in = harness.dirPath(QStringLiteral("big.txt"));
    Write(in, bytes);

    harness.openName = in;
    harness.find("mnuOpen")->trigger();
    harness.settle();
    QCOMPARE(Pane(harness.input()).size(), text.size());
    QVERIFY(Pane(harness.input()) == text);
    harness.find("mnuSrazu")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!harness.form().translation().isTranslating(),
                             30000);
    const QString out = harness.dirPath(QStringLiteral("big-out.txt"));
    harness.saveName = out;
    harness.find("mnuSave")->trigger();
    const std::u32string expected =
        lirno::Translate(harness.rules, text.toStdU32String(), false);
    QVERIFY(ReadAll(out) == QString::fromStdU32String(expected).toUtf8());
    QVERIFY(harness.told.empty());
  }

  // Copy: the output's selection or all of it; with an empty output a
  // warning, and the clipboard stays as it was.
  void copy() {
    Harness harness;
    StartWithoutAutoTranslation(harness);
    LIRNO_NEEDS_CLIPBOARD();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    harness.find("mnuCo")->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("before"));
    QCOMPARE(harness.told.size(), std::size_t{1});
    QCOMPARE(harness.told[0].icon, QMessageBox::Warning);
    QCOMPARE(harness.told[0].title, QStringLiteral("Lirno"));
    QCOMPARE(harness.told[0].text,
             QStringLiteral("Введите текст для перевода и копирования."));

    TranslateInput(harness, QStringLiteral("Privet\nmir"));
    harness.find("mnuCo")->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("Привет\nмир"));
    QTextCursor cursor = harness.output()->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    harness.output()->setTextCursor(cursor);
    harness.find("mnuCo")->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("вет\nм"));
    QCOMPARE(harness.told.size(), std::size_t{1});
  }

  // Ctrl+C in either pane runs Copy once (one warning when the output is
  // empty), not the pane's own copy of its selection.
  void ctrlCInThePanes() {
    Harness harness;
    MainWindow& form = StartWithoutAutoTranslation(harness);
    QVERIFY(ShowActive(form));
    for (QPlainTextEdit* pane : {harness.input(), harness.output()}) {
      harness.told.clear();
      pane->setFocus();
      QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(harness.told.size(), std::size_t{1});
      QCOMPARE(QApplication::focusWidget(), harness.input());
    }

    LIRNO_NEEDS_CLIPBOARD();
    QClipboard* clipboard = QGuiApplication::clipboard();
    TranslateInput(harness, QStringLiteral("kot"));
    harness.input()->setPlainText(QStringLiteral("selected input"));
    harness.input()->selectAll();
    harness.input()->setFocus();
    QTest::keyClick(harness.input(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("кот"));
  }

  // A character typed in the output pane moves the focus to the input
  // pane without being entered; the next one goes into the input.
  void typingInTheOutputPane() {
    Harness harness;
    MainWindow& form = StartWithoutAutoTranslation(harness);
    QVERIFY(ShowActive(form));
    TranslateInput(harness, QStringLiteral("kot"));
    harness.input()->clear();
    harness.output()->setFocus();
    QTest::keyClick(harness.output(), Qt::Key_A);
    QCOMPARE(QApplication::focusWidget(), harness.input());
    QCOMPARE(Pane(harness.input()), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    QCOMPARE(Pane(harness.input()), QStringLiteral("b"));
    QCOMPARE(Pane(harness.output()), QStringLiteral("кот"));

    // Moving about the output pane keeps the focus there.
    harness.output()->setFocus();
    QTest::keyClick(harness.output(), Qt::Key_Left);
    QTest::keyClick(harness.output(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), harness.output());
  }

  // Paste replaces the whole input with clipboard text, and is an edit;
  // an empty clipboard or one with only an image changes nothing.
  void paste() {
    Harness harness;
    MainWindow& form = harness.start();
    LIRNO_NEEDS_CLIPBOARD();
    QClipboard* clipboard = QGuiApplication::clipboard();
    harness.input()->setPlainText(QStringLiteral("old"));
    harness.ticks(10);

    clipboard->clear();
    harness.find("mnuPaste")->trigger();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    clipboard->setImage(image);
    harness.find("mnuPaste")->trigger();
    QCOMPARE(Pane(harness.input()), QStringLiteral("old"));
    QVERIFY(!harness.pauseTimer()->isActive());

    clipboard->setText(QStringLiteral("Privet\r\nmir"));
    harness.find("mnuPaste")->trigger();
    QCOMPARE(Pane(harness.input()), QStringLiteral("Privet\nmir"));
    QVERIFY(harness.pauseTimer()->isActive());
    harness.ticks(10);
    QCOMPARE(Pane(harness.output()), QStringLiteral("Привет\nмир"));
    QCOMPARE(form.translation().tickCount(), 0);
  }

  // Clear empties both panes and gives the input the focus; it is an edit,
  // so the empty text is translated after the pause.
  void clear() {
    Harness harness;
    MainWindow& form = harness.start();
    QVERIFY(ShowActive(form));
    QTest::keyClicks(harness.input(), "Privet");
    harness.ticks(10);
    QCOMPARE(Pane(harness.output()), QStringLiteral("Привет"));
    harness.output()->setFocus();
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Pane(harness.input()), QString());
    QCOMPARE(Pane(harness.output()), QString());
    QCOMPARE(QApplication::focusWidget(), harness.input());
    QVERIFY(harness.pauseTimer()->isActive());
    harness.ticks(10);
    QCOMPARE(Pane(harness.output()), QString());
  }

  // A font command sets the pane's font and stores it as the pane has it;
  // the next start restores it. Cancelling stores nothing.
  void fonts_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("output");
    QTest::newRow("input") << "mnuIn"
                           << "Text1" << false;
    QTest::newRow("output") << "mnuOut"
                            << "Text2" << true;
  }
  void fonts() {
    QFETCH(QString, menu);
    QFETCH(QString, pane);
    QFETCH(bool, output);
    const settings::FontSettings& font =
        output ? settings::kOutputFont : settings::kInputFont;
    Harness harness;
    MainWindow& form = harness.start();
    QAction* command = form.findChild<QAction*>(menu);
    command->trigger();  // the harness cancels
    QCOMPARE(harness.get(font.name.id), QString());

    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSizeF(9.75);
    chosen.setItalic(true);
    chosen.setBold(false);
    harness.font = chosen;
    command->trigger();
    auto* edit = form.findChild<QPlainTextEdit*>(pane);
    QCOMPARE(edit->font().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(edit->font().pointSizeF(), 9.75);
    QVERIFY(edit->font().italic());
    QCOMPARE(harness.get(font.name.id), QStringLiteral("DejaVu Sans"));
    QCOMPARE(harness.get(font.size.id), QStringLiteral("9.75"));
    QCOMPARE(harness.get(font.italic.id), QStringLiteral("True"));
    QCOMPARE(harness.get(font.bold.id), QStringLiteral("False"));

    // The output font comes back after a normal exit.
    harness.close();
    harness.stop();
    harness.start();
    auto* restored = harness.form().findChild<QPlainTextEdit*>(pane);
    QCOMPARE(restored->font().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(restored->font().pointSizeF(), 9.75);
    QVERIFY(restored->font().italic());
    QVERIFY(!restored->font().bold());
  }

 private:
  std::unique_ptr<QMimeData> m_savedClipboard;
};

}  // namespace lirno::testing

QTEST_MAIN(lirno::testing::MainWindowCommandsTest)
#include "main_window_commands_test.moc"
