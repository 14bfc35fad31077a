#include "windows/rules_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>

#include "core/converter.h"
#include "core/rule_table.h"
#include "settings/settings_store.h"
#include "settings/stored_rules.h"
#include "tests/support/temporary_store.h"

using namespace lirno;

namespace {

QString Spelling(const RuleTable& rules, int k) {
  return QString::fromStdU32String(rules.LatinRule(k));
}

}  // namespace

class RulesEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_temporary = std::make_unique<testing::TemporaryStore>();
    m_rules = std::make_unique<RuleTable>();
    m_started = false;
  }

  void cleanup() {
    delete m_editor;  // still open when a test failed
    m_opened.reset();
    m_closed.reset();
  }

  // Names, captions and places of the controls, in twips of the built-in
  // layout.
  void laysOutTheControls_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("box");
    QTest::addColumn<QPoint>("label");
    QTest::newRow("а") << 1 << "А,а" << QPoint(420, 105) << QPoint(105, 150);
    QTest::newRow("ж") << 8 << "Ж,ж" << QPoint(420, 2310) << QPoint(45, 2355);
    QTest::newRow("н") << 15 << "Н,н" << QPoint(420, 4515) << QPoint(105, 4560);
    QTest::newRow("о") << 16 << "О,о" << QPoint(2205, 105) << QPoint(1920, 150);
    QTest::newRow("ф") << 22 << "Ф,ф" << QPoint(2205, 1995)
                       << QPoint(1845, 2040);
    QTest::newRow("щ") << 27 << "Щ,щ" << QPoint(2205, 3570)
                       << QPoint(1845, 3615);
    QTest::newRow("ь") << 30 << "Ь,ь" << QPoint(2205, 4515)
                       << QPoint(1920, 4560);
    QTest::newRow("э") << 31 << "Э,э" << QPoint(3885, 105) << QPoint(3600, 105);
    QTest::newRow("я") << 33 << "Я,я" << QPoint(3885, 735) << QPoint(3570, 735);
  }
  void laysOutTheControls() {
    QFETCH(int, k);
    QFETCH(QString, caption);
    QFETCH(QPoint, box);
    QFETCH(QPoint, label);
    open();
    auto* text =
        m_editor->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(k));
    QVERIFY(text != nullptr);
    QCOMPARE(text->geometry(), pixels(QRect(box, QSize(1170, 285))));
    auto* letter =
        m_editor->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(k - 1));
    QVERIFY(letter != nullptr);
    QCOMPARE(letter->text(), caption);
    // At its place, or further left where its caption would run into its
    // box; the box covers none of it.
    const QPoint place = pixels(QRect(label, QSize())).topLeft();
    QCOMPARE(letter->y(), place.y());
    QVERIFY(letter->geometry().right() < text->x());
    if (letter->x() != place.x()) {
      QVERIFY(letter->x() < place.x());
      QCOMPARE(letter->geometry().right(), text->x() - 1);
    }
  }

  // The window, its buttons and the instructions.
  void showsTheForm() {
    open();
    QCOMPARE(m_editor->objectName(), QStringLiteral("Form3"));
    QCOMPARE(m_editor->windowTitle(),
             QStringLiteral("Rules of translition..."));
    const QSize design = pixels(QRect(0, 0, 5430, 6315)).size();
    QCOMPARE(m_editor->width(), design.width());
    QVERIFY(m_editor->height() >= design.height());
    QCOMPARE(m_editor->minimumSize(), m_editor->maximumSize());
    const Qt::WindowFlags flags = m_editor->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(m_editor->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(m_editor->findChildren<QLineEdit*>().size(), 33);
    QCOMPARE(m_editor->findChildren<QLabel*>().size(), 35);

    QCOMPARE(button("Command1")->text(), QStringLiteral("&S  a v  e"));
    QCOMPARE(button("Command2")->text(), QStringLiteral("&R e s e t"));
    QCOMPARE(button("Command3")->text(), QStringLiteral("&B a c k"));
    QCOMPARE(button("Command1")->geometry(),
             pixels(QRect(3570, 1155, 855, 3060)));
    QCOMPARE(button("Command3")->geometry(),
             pixels(QRect(3570, 4200, 1695, 645)));

    auto* label2 = m_editor->findChild<QLabel*>(QStringLiteral("Label2"));
    QVERIFY(label2 != nullptr);
    QVERIFY(label2->wordWrap());
    // The window shows the instructions whole (it grows when a large font
    // needs more lines than the built-in layout).
    QVERIFY(label2->geometry().right() < m_editor->width());
    QVERIFY(label2->y() + label2->heightForWidth(label2->width()) <=
            m_editor->height());
    QCOMPARE(label2->text().size(), 392);
    QCOMPARE(
        label2->text(),
        QStringLiteral(
            "Все буквы пишите маленькими. Большая буква будет писаться точно "
            "так же как и маленькая, но начинаться ,если это комбинация, с "
            "большой, а если это одна буква, то она будет  такой же, но "
            "заглавной (кто понял, что я сказал, поднимите руку). Например, "
            "если вы хотите писать букву \"щ\" не \"shc\" ,а \"sch\", то "
            "напишите это маленькими буквами в соответствующем поле, большая "
            "\"Щ\" будет писаться \"Sch\" ."));
  }

  // Opening reports once and fills the boxes from the store, or with the
  // defaults; a stored spelling of any length is shown whole, while
  // typing stops at three characters.
  void loadsTheStoredRules() {
    m_temporary->store().WriteRule(26, QStringLiteral("sch"));
    m_temporary->store().WriteRule(5, QString());
    m_temporary->store().WriteRule(9, QStringLiteral("Zzzz"));
    open();
    QCOMPARE(m_opened->count(), 1);
    QCOMPARE(m_closed->count(), 0);
    QCOMPARE(box(26)->text(), QStringLiteral("sch"));
    QCOMPARE(box(5)->text(), QStringLiteral("d"));
    QCOMPARE(box(9)->text(), QStringLiteral("Zzzz"));
    QCOMPARE(box(27)->text(), QStringLiteral("shc"));
    QCOMPARE(Spelling(*m_rules, 26), QStringLiteral("sch"));
    QCOMPARE(Spelling(*m_rules, 5), QStringLiteral("d"));
    QVERIFY(m_rules->CyrLetter(1) == U"а");

    box(1)->clear();
    QTest::keyClicks(box(1), QStringLiteral("abcd"));
    QCOMPARE(box(1)->text(), QStringLiteral("abc"));
    QTest::keyClick(box(9), Qt::Key_End);
    QTest::keyClicks(box(9), QStringLiteral("z"));
    QCOMPARE(box(9)->text(), QStringLiteral("Zzzz"));
  }

  // Save takes only changed boxes, exactly as typed, into the live table and
  // the store; the converter uses them at once.
  void savesChangedBoxes() {
    m_temporary->store().WriteRule(9, QStringLiteral("Zzzz"));
    open();
    type(26, QStringLiteral("sch"));
    type(2, QStringLiteral("B"));
    type(5, QString());
    button("Command1")->click();

    QTRY_VERIFY(m_editor.isNull());
    QCOMPARE(m_closed->count(), 1);
    QCOMPARE(storedKeys(), QStringList({"Rules/Bukva2", "Rules/Bukva26",
                                        "Rules/Bukva5", "Rules/Bukva9"}));
    QCOMPARE(stored(26), QStringLiteral("sch"));
    QCOMPARE(stored(2), QStringLiteral("B"));
    QCOMPARE(stored(5), QString());
    QCOMPARE(stored(9), QStringLiteral("Zzzz"));
    QCOMPARE(Spelling(*m_rules, 26), QStringLiteral("sch"));
    QCOMPARE(Spelling(*m_rules, 5), QString());
    QVERIFY(Transliterate(*m_rules, U"sch shc") == U"ш щ");
    QVERIFY(Transliterate(*m_rules, U"ш") == U"sch");

    // The next start and the next opening give the saved empty box its
    // default again, and the store keeps the empty text.
    RuleTable restarted;
    LoadRules(restarted, m_temporary->store());
    restarted.SetDefaultRules(0);
    QCOMPARE(Spelling(restarted, 5), QStringLiteral("d"));
    QCOMPARE(Spelling(restarted, 26), QStringLiteral("sch"));
    open();
    QCOMPARE(box(5)->text(), QStringLiteral("d"));
    button("Command1")->click();
    QTRY_VERIFY(m_editor.isNull());
    QCOMPARE(stored(5), QString());
  }

  void savingUntouchedBoxesWritesNothing() {
    m_temporary->store().WriteRule(9, QStringLiteral("Zzzz"));
    open();
    button("Command1")->click();
    QTRY_VERIFY(m_editor.isNull());
    QCOMPARE(storedKeys(), QStringList{"Rules/Bukva9"});
    QCOMPARE(Spelling(*m_rules, 9), QStringLiteral("Zzzz"));
  }

  // Reset deletes the stored spellings that hold a value, brings back the
  // defaults at once, drops typed changes and keeps the editor open; Back
  // afterwards undoes nothing.
  void resetsToTheDefaults() {
    m_temporary->store().WriteRule(26, QStringLiteral("sch"));
    m_temporary->store().WriteRule(5, QString());
    open();
    m_rules->SetLatinRule(3, U"w");  // in the table, not in the store
    type(1, QStringLiteral("q"));
    button("Command2")->click();

    QVERIFY(!m_editor.isNull());
    QVERIFY(m_editor->isVisible());
    QCOMPARE(storedKeys(), QStringList{"Rules/Bukva5"});
    QCOMPARE(box(1)->text(), QStringLiteral("a"));
    QCOMPARE(box(26)->text(), QStringLiteral("sh"));
    QCOMPARE(box(3)->text(), QStringLiteral("w"));
    QCOMPARE(Spelling(*m_rules, 26), QStringLiteral("sh"));
    QCOMPARE(Spelling(*m_rules, 1), QStringLiteral("a"));

    button("Command3")->click();
    QTRY_VERIFY(m_editor.isNull());
    QCOMPARE(m_closed->count(), 1);
    QCOMPARE(Spelling(*m_rules, 26), QStringLiteral("sh"));
    QCOMPARE(storedKeys(), QStringList{"Rules/Bukva5"});
  }

  // Back, Escape and the close box drop what was typed and report the
  // closing.
  void closesWithoutSaving_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Back") << "back";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
  }
  void closesWithoutSaving() {
    QFETCH(QString, how);
    open();
    type(2, QStringLiteral("zzz"));
    if (how == QLatin1String("close")) {
      m_editor->close();
    } else if (how == QLatin1String("escape")) {
      m_editor->activateWindow();
      QTest::keyClick(box(2), Qt::Key_Escape);
    } else {
      button("Command3")->click();
    }
    QTRY_VERIFY(m_editor.isNull());
    QCOMPARE(m_closed->count(), 1);
    QCOMPARE(Spelling(*m_rules, 2), QStringLiteral("b"));
    QVERIFY(storedKeys().isEmpty());
  }

 private:
  // Opens the editor from the menu. The first opening of a test finds the
  // table as the startup filled it from the store.
  void open() {
    if (!m_started) {
      LoadRules(*m_rules, m_temporary->store());
      m_rules->SetDefaultRules(0);
      m_started = true;
    }
    m_editor = new RulesEditor(*m_rules, m_temporary->store());
    m_opened =
        std::make_unique<QSignalSpy>(m_editor.data(), &RulesEditor::opened);
    m_closed =
        std::make_unique<QSignalSpy>(m_editor.data(), &RulesEditor::closed);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
  }

  QLineEdit* box(int k) const {
    auto* found =
        m_editor->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(k));
    if (found == nullptr) qFatal("no box %d", k);
    return found;
  }

  QPushButton* button(const char* name) const {
    auto* found = m_editor->findChild<QPushButton*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no button %s", name);
    return found;
  }

  void type(int k, const QString& text) {
    box(k)->clear();
    QTest::keyClicks(box(k), text);
  }

  QString stored(int k) const {
    return m_temporary->store().ReadRule(k).value_or(QString());
  }

  QStringList storedKeys() const { return m_temporary->storedKeys(); }

  // A built-in rectangle in twips as pixels at the screen's logical DPI.
  QRect pixels(const QRect& twips) const {
    const QScreen* screen = m_editor->screen();
    const auto x = [&](int t) {
      return int(std::lround(t * screen->logicalDotsPerInchX() / 1440.0));
    };
    const auto y = [&](int t) {
      return int(std::lround(t * screen->logicalDotsPerInchY() / 1440.0));
    };
    return QRect(x(twips.x()), y(twips.y()), x(twips.width()),
                 y(twips.height()));
  }

  std::unique_ptr<testing::TemporaryStore> m_temporary;
  std::unique_ptr<RuleTable> m_rules;
  bool m_started = false;
  std::unique_ptr<QSignalSpy> m_opened;
  std::unique_ptr<QSignalSpy> m_closed;
  QPointer<RulesEditor> m_editor;
};

QTEST_MAIN(RulesEditorTest)
#include "rules_editor_test.moc"
