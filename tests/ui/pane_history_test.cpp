// The texts kept for Undo of a large replacement: every UTF-16 unit comes
// back, compacted or not, and a string held elsewhere is kept in place of
// the pane's text only when it is that text.
#include "ui/pane_history.h"

#include <QPlainTextEdit>
#include <QtTest>

#include "ui/kept_text.h"
#include "ui/pane_text.h"

namespace lirno {
namespace {

// `line` repeated to `size` units (the last one cut).
QString Repeated(const QString& line, qsizetype size) {
  QString text = line.repeated(int(size / line.size()) + 1);
  text.truncate(size);
  return text;
}

}  // namespace

class PaneHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void everyUnitComesBack_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pieces");  // how many to compact, -1: all
    const QString mixed = QStringLiteral("Съешь же ещё 😀 privet\n");
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("one piece") << Repeated(mixed, kPanePiece) << -1;
    QTest::newRow("mixed, all") << Repeated(mixed, 5 * kPanePiece + 7) << -1;
    QTest::newRow("mixed, part") << Repeated(mixed, 5 * kPanePiece + 7) << 2;
    QTest::newRow("ascii") << Repeated(QStringLiteral("privet mir\n"),
                                       3 * kPanePiece)
                           << -1;
    // A pair cut between two pieces, and halves of pairs on their own.
    QString halves =
        Repeated(QStringLiteral("ab\xD83D\xDE00"), 3 * kPanePiece + 1);
    halves[kPanePiece] = QChar(0xDC00);
    halves[2 * kPanePiece + 5] = QChar(0xD800);
    QTest::newRow("surrogates") << halves << -1;
    // More values beyond ASCII than a piece's table holds: the last piece
    // stays as it is, the one before is compacted.
    QString wide = Repeated(mixed, 3 * kPanePiece);
    for (int i = 0; i < 300; ++i)
      wide[wide.size() - 1 - 2 * i] = QChar(0x4E00 + i);
    QTest::newRow("wide") << wide << -1;
  }
  void everyUnitComesBack() {
    QFETCH(QString, text);
    QFETCH(int, pieces);
    const QString expected = text;
    text.detach();
    KeptText kept(std::move(text));
    for (int i = 0; kept.compactable() && i != pieces; ++i) {
      QVERIFY(kept.compactPiece());
    }
    QVERIFY(kept.take() == expected);
    QVERIFY(kept.take().isEmpty());
  }

  // A shared text is left whole until the other copy goes.
  void sharedTextWaits() {
    QString text = Repeated(QStringLiteral("Съешь\n"), 2 * kPanePiece);
    const QString expected = QString(text.constData(), text.size());
    QString other = text;
    KeptText kept(std::move(text));
    QVERIFY(!kept.compactPiece());
    other = QString();
    QVERIFY(kept.compactPiece());
    QVERIFY(kept.take() == expected);
  }

  // A text that KeptAsIs passes comes back from the pane as it went in;
  // each unit it refuses is one the document changes.
  void paneGivesBackWhatKeptAsIsPasses() {
    QPlainTextEdit pane;
    QString passed;
    for (char32_t unit = 1; unit < 0x10000; ++unit) {
      const QChar c{char16_t(unit)};
      if (!KeptAsIs(QStringView(&c, 1))) {
        pane.setPlainText(QStringLiteral("a") + c + QStringLiteral("b"));
        QVERIFY2(
            PaneText(&pane) != QStringLiteral("a") + c + QStringLiteral("b"),
            qPrintable(QString::number(unit, 16)));
        continue;
      }
      passed += c;
      if (unit % 64 == 0) passed += u'\n';
    }
    passed += QStringLiteral("\n\nend\n");
    pane.setPlainText(passed);
    QVERIFY(PaneText(&pane) == passed);
    QCOMPARE(pane.document()->characterCount() - 1, passed.size());
  }

  // The held string is the text the pane was given while it went in; with
  // CR LF the pane shows other line breaks, and Undo brings back those.
  void undoBringsBackWhatThePaneShowed_data() {
    QTest::addColumn<QString>("lineBreak");
    QTest::newRow("LF") << QStringLiteral("\n");
    QTest::newRow("CR LF") << QStringLiteral("\r\n");
    QTest::newRow("CR") << QStringLiteral("\r");
  }
  void undoBringsBackWhatThePaneShowed() {
    QFETCH(QString, lineBreak);
    QPlainTextEdit pane;
    auto* history = new PaneHistory(&pane);
    const QString given =
        Repeated(QStringLiteral("Съешь 😀 privet") + lineBreak, 3 * kPanePiece);
    QString held;
    history->setHeldText([&held] { return held; });
    history->replace(given);
    held = PaneText(&pane);
    QVERIFY(held == given);
    QVERIFY(QTest::qWaitFor([&pane] { return !PaneFilling(&pane); }));
    const QString shown = PaneText(&pane);
    QCOMPARE(shown == given, lineBreak == QLatin1String("\n"));

    history->replace(QStringLiteral("small"));
    held = QString();
    QCOMPARE(PaneText(&pane), QStringLiteral("small"));
    QTest::qWait(50);  // compacted meanwhile
    // While it goes back in, too.
    history->undo();
    QVERIFY(PaneFilling(&pane));
    QVERIFY(PaneText(&pane) == shown);
    QVERIFY(QTest::qWaitFor([&pane] { return !PaneFilling(&pane); }));
    QVERIFY(PaneText(&pane) == shown);
    history->redo();
    QCOMPARE(PaneText(&pane), QStringLiteral("small"));
  }
};

}  // namespace lirno

QTEST_MAIN(lirno::PaneHistoryTest)
#include "pane_history_test.moc"
