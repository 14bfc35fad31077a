// The translation controller without a window: the pause, the switches and
// the Translate command, driven tick by tick.
#include "ui/translation_controller.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "core/rule_table.h"
#include "corrector/translate.h"

namespace lirno {
namespace {

const RuleTable& DefaultRules() {
  static const RuleTable rules = [] {
    RuleTable table;
    table.SetDefaultRules(0);
    return table;
  }();
  return rules;
}

// A controller over the default rules and a text the test sets.
struct Fixture {
  Fixture() {
    rules.SetDefaultRules(0);
    controller = std::make_unique<TranslationController>(
        rules, [this] { return input; });
    timer = controller->findChild<QTimer*>(QStringLiteral("Timer1"));
    results = std::make_unique<QSignalSpy>(controller.get(),
                                           &TranslationController::translated);
    busy = std::make_unique<QSignalSpy>(controller.get(),
                                        &TranslationController::busyChanged);
  }

  // An edit of the input.
  void edit(const QString& text) {
    input = text;
    controller->inputChanged();
  }
  // Ticks of the pause timer while it runs, without waiting for them; then
  // the result of a translation that they started.
  void ticks(int count) {
    ticksOnly(count);
    settle();
  }
  void ticksOnly(int count) {
    for (int i = 0; i < count && timer->isActive(); ++i) {
      QMetaObject::invokeMethod(timer, "timeout");
    }
  }
  // Waits for the translations under way to end.
  void settle() {
    if (!QTest::qWaitFor([this] { return !controller->isTranslating(); }))
      qWarning("a translation did not end");
  }
  QStringList translations() const {
    QStringList list;
    for (const QList<QVariant>& call : *results) list << call[0].toString();
    return list;
  }

  RuleTable rules;
  QString input;
  std::unique_ptr<TranslationController> controller;
  QTimer* timer = nullptr;
  std::unique_ptr<QSignalSpy> results;
  std::unique_ptr<QSignalSpy> busy;
};

}  // namespace

class TranslationControllerTest : public QObject {
  Q_OBJECT

 private slots:
  // The pause timer ticks every 100 ms; the tenth tick after the last edit
  // translates once, reporting busy around the result.
  void translatesAfterTenTicks() {
    Fixture f;
    QVERIFY(f.timer != nullptr);
    QCOMPARE(f.timer->interval(), 100);
    QVERIFY(f.controller->checkSpelling());
    QVERIFY(f.controller->autoTranslate());
    f.edit(QStringLiteral("Privet"));
    QVERIFY(f.timer->isActive());
    f.ticks(9);
    QCOMPARE(f.controller->tickCount(), 9);
    f.edit(QStringLiteral("Privet!"));
    QCOMPARE(f.controller->tickCount(), 0);
    f.ticks(9);
    QVERIFY(f.results->isEmpty());
    f.ticks(1);
    QCOMPARE(f.translations(), QStringList{QStringLiteral("Привет!")});
    QCOMPARE(f.busy->size(), 2);
    QCOMPARE(f.busy->at(0).at(0).toBool(), true);
    QCOMPARE(f.busy->at(1).at(0).toBool(), false);
    QVERIFY(!f.timer->isActive());
    QCOMPARE(f.controller->tickCount(), 0);
  }

  // The chain follows Check Spelling from the next translation on; the
  // options carry the switch.
  void checkSpellingSwitch_data() {
    QTest::addColumn<bool>("spell");
    QTest::addColumn<QString>("output");
    QTest::newRow("on") << true << QStringLiteral("Что ты делаешь?");
    QTest::newRow("off") << false << QStringLiteral("Што ты делаеш?");
  }
  void checkSpellingSwitch() {
    QFETCH(bool, spell);
    QFETCH(QString, output);
    Fixture f;
    f.controller->setCheckSpelling(spell);
    QCOMPARE(f.controller->options().checkSpelling, spell);
    f.edit(QStringLiteral("Shto ty delaesh?"));
    f.ticks(10);
    QCOMPARE(f.translations(), QStringList{output});
    QCOMPARE(RunTranslationChain(f.rules, f.controller->options(), f.input),
             output);
  }

  // Auto Translation off: edits start no countdown, one under way runs out
  // without a translation, and Translate converts at once.
  void autoTranslationOffAndTranslateNow() {
    Fixture f;
    f.edit(QStringLiteral("drug"));
    f.ticks(5);
    f.controller->setAutoTranslate(false);
    f.ticks(5);
    QVERIFY(!f.timer->isActive());
    f.edit(QStringLiteral("drug moj"));
    QVERIFY(!f.timer->isActive());
    QVERIFY(f.results->isEmpty());
    f.controller->translateNow();
    f.settle();
    QCOMPARE(f.translations(), QStringList{QStringLiteral("друг мой")});
    QVERIFY(!f.controller->autoTranslate());
    QCOMPARE(f.controller->tickCount(), 0);

    f.controller->setAutoTranslate(true);
    f.ticks(10);
    QCOMPARE(f.results->size(), 1);
    f.edit(QStringLiteral("drug"));
    f.ticks(10);
    QCOMPARE(f.results->size(), 2);
  }

  // The chain keeps every character it does not convert, a U+FEFF at the
  // start of the text and of a line among them, and a text that goes
  // through in blocks gives what the whole text gives.
  void keepsTheText_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("U+FEFF") << QStringLiteral("\uFEFFPrivet\n\uFEFFmir\n")
                            << QStringLiteral("\uFEFFПривет\n\uFEFFмир\n");
    QTest::newRow("only U+FEFF")
        << QStringLiteral("\uFEFF") << QStringLiteral("\uFEFF");
    QTest::newRow("emoji and others")
        << QStringLiteral("😀 da 日本 Ωμέγα\r\nnet")
        << QStringLiteral("😀 да 日本 Ωμέγα\r\nнет");
    QTest::newRow("empty") << QString() << QString();
    // Longer than a block, with lines of every kind across the cuts.
    QString lines;
    const QString line = QStringLiteral(
        "Shto ty delaesh segodnya? <Windows\nLinux> maj&&ja, shema 😀\n");
    while (lines.size() < 1'200'000) lines += line;
    lines += QStringLiteral("konec");
    QTest::newRow("long") << lines
                          << QString::fromStdU32String(Translate(
                                 DefaultRules(), lines.toStdU32String(), true));
  }
  void keepsTheText() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const Translation translation = RunTranslationChain(
        DefaultRules(), TranslationOptions{}, input, nullptr);
    QVERIFY(translation.text == expected);
    QVERIFY(translation.marks.isEmpty());
  }

  // A text translates on the worker thread, however short: busy meanwhile,
  // and the result is shown only when no edit came after the start.
  void translatesOnTheWorker() {
    Fixture f;
    const QString text = QStringLiteral("privet, mir\n");
    const QString expected = RunTranslationChain(f.rules, {}, text);

    QCOMPARE(f.controller->progress(), -1);
    f.edit(text);
    f.ticksOnly(10);
    QVERIFY(f.controller->isTranslating());
    QVERIFY(f.results->isEmpty());
    QVERIFY(f.controller->progress() >= 0 && f.controller->progress() <= 100);
    QCOMPARE(f.busy->size(), 1);
    QTRY_COMPARE(f.results->size(), 1);
    QVERIFY(f.translations().at(0) == expected);
    QCOMPARE(f.controller->progress(), -1);
    QCOMPARE(f.busy->size(), 2);
    QCOMPARE(f.busy->at(1).at(0).toBool(), false);

    // An edit while it runs: the result is dropped, busy ends all the same.
    f.edit(text + QStringLiteral("da"));
    f.ticksOnly(10);
    f.edit(QStringLiteral("net"));
    QTRY_COMPARE(f.busy->size(), 4);
    QVERIFY(!f.controller->isTranslating());
    QCOMPARE(f.results->size(), 1);
    f.ticks(10);
    QCOMPARE(f.translations().last(), QStringLiteral("нет"));

    // Translate twice: only the newer result is shown.
    f.input = text;
    f.controller->translateNow();
    f.input = text + QStringLiteral("da");
    f.controller->translateNow();
    QTRY_VERIFY(!f.controller->isTranslating());
    QCOMPARE(f.results->size(), 3);
    QVERIFY(f.translations().last() == expected + QStringLiteral("да"));
    // Busy once for both.
    QCOMPARE(f.busy->size(), 8);
    QCOMPARE(f.busy->at(6).at(0).toBool(), true);
  }

  // The dictionary loads on a worker; then, with Check Spelling and the
  // switch on, its changes are in the result and marked.
  void dictionaryStage() {
    Fixture f;
    QSignalSpy loaded(f.controller.get(),
                      &TranslationController::dictionaryLoaded);
    f.controller->loadDictionary(QStringLiteral("/no/such"));
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(loaded.at(0).at(0).toBool(), false);
    QVERIFY(loaded.at(0).at(1).toString().contains("/no/such"));
    QVERIFY(!f.controller->hasDictionary());

    f.controller->loadDictionary(
        QStringLiteral(LIRNO_DICTIONARY_TESTS "/tiny"));
    QTRY_COMPARE(loaded.size(), 2);
    QCOMPARE(loaded.at(1).at(0).toBool(), true);
    QVERIFY(f.controller->hasDictionary());

    struct Case {
      bool spell;
      bool dictionary;
      QString input;
      QString expected;
      QList<DictionaryMark> marks;
    };
    const Case cases[] = {
        {true,
         true,
         QStringLiteral("den i tsel"),
         QStringLiteral("день и цель"),
         {{0, 4, QStringLiteral("ден")}, {7, 4, QStringLiteral("тсел")}}},
        // Marks count UTF-16 units, as the pane does.
        {true,
         true,
         QStringLiteral("😀 den\nDEN"),
         QStringLiteral("😀 день\nДЕНЬ"),
         {{3, 4, QStringLiteral("ден")}, {8, 4, QStringLiteral("ДЕН")}}},
        // A word the writer protected stays.
        {true,
         true,
         QStringLiteral("de&&n den"),
         QStringLiteral("ден день"),
         {{4, 4, QStringLiteral("ден")}}},
        {true,
         false,
         QStringLiteral("den i tsel"),
         QStringLiteral("ден и тсел"),
         {}},
        {false,
         true,
         QStringLiteral("den i tsel"),
         QStringLiteral("ден и тсел"),
         {}},
    };
    for (const Case& c : cases) {
      f.controller->setCheckSpelling(c.spell);
      f.controller->setUseDictionary(c.dictionary);
      f.edit(c.input);
      f.ticks(10);
      const QList<QVariant> last = f.results->takeLast();
      QCOMPARE(last.at(0).toString(), c.expected);
      const auto marks = last.at(1).value<QList<DictionaryMark>>();
      QCOMPARE(marks.size(), c.marks.size());
      for (qsizetype i = 0; i < marks.size(); ++i) {
        QCOMPARE(marks[i].start, c.marks[i].start);
        QCOMPARE(marks[i].length, c.marks[i].length);
        QCOMPARE(marks[i].rules, c.marks[i].rules);
      }
    }
  }
};

}  // namespace lirno

QTEST_GUILESS_MAIN(lirno::TranslationControllerTest)
#include "translation_controller_test.moc"
