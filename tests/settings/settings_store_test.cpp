#include "settings/settings_store.h"

#include <QTemporaryDir>
#include <QtTest>

#include "core/rule_table.h"
#include "settings/setting_formats.h"
#include "settings/stored_rules.h"

using namespace lirno;

class SettingsStoreTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("store-%1.conf").arg(++m_count));
  }

  // Absent and empty read the same; values are stored as text, under their
  // section, and nothing else is written.
  void storesTextBySectionAndKey() {
    {
      SettingsStore store(m_file);
      QCOMPARE(
          store.ReadSetting(QStringLiteral("Info"), QStringLiteral("Spell")),
          QString());
      store.WriteSetting(keys::kSpell, QStringLiteral("False"));
      store.WriteSetting(keys::kTop, QStringLiteral("1234,5"));
      store.WriteSetting(QStringLiteral("Rules"), keys::RuleKey(5), QString());
      store.WriteSetting(QStringLiteral("Rules"), keys::RuleKey(26),
                         QStringLiteral("sch"));
    }
    SettingsStore again(m_file);
    QCOMPARE(again.ReadSetting(keys::kSpell), QStringLiteral("False"));
    QCOMPARE(again.ReadSetting(keys::kTop), QStringLiteral("1234,5"));
    QCOMPARE(
        again.ReadSetting(QStringLiteral("Rules"), QStringLiteral("Bukva5")),
        QString());
    QCOMPARE(
        again.ReadSetting(QStringLiteral("Rules"), QStringLiteral("Bukva26")),
        QStringLiteral("sch"));
    again.RemoveSetting(QStringLiteral("Rules"), QStringLiteral("Bukva26"));
    QCOMPARE(
        again.ReadSetting(QStringLiteral("Rules"), QStringLiteral("Bukva26")),
        QString());
    again.Sync();

    QSettings raw(m_file, QSettings::IniFormat);
    QCOMPARE(raw.childGroups(),
             QStringList({QStringLiteral("Info"), QStringLiteral("Position"),
                          QStringLiteral("Rules")}));
    QCOMPARE(raw.allKeys().size(), 3);
  }

  // A hand-edited file with an unquoted comma still reads as its text.
  void readsHandEditedValuesAsText() {
    {
      QFile file(m_file);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("[Position]\nTop=1234,5\n[Info]\nStarts=7\n");
    }
    SettingsStore store(m_file);
    QCOMPARE(store.ReadSetting(keys::kTop), QStringLiteral("1234,5"));
    QCOMPARE(store.ReadSetting(keys::kStarts), QStringLiteral("7"));
  }

  void parsesBooleans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // 1 true, 0 false, -1 fails
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("false lowercase") << "false" << 0;
    QTest::newRow("TRUE") << "TRUE" << 1;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("minus one") << "-1" << 1;
    QTest::newRow("yes") << "yes" << -1;
    QTest::newRow("empty") << "" << -1;
  }
  void parsesBooleans() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto value = ParseBool(text);
    QCOMPARE(value.has_value() ? int(*value) : -1, expected);
  }

  void formatsNumbers() {
    QCOMPARE(FormatBool(true), QStringLiteral("True"));
    QCOMPARE(FormatBool(false), QStringLiteral("False"));
    const QLocale period(QLocale::English, QLocale::UnitedStates);
    const QLocale comma(QLocale::German, QLocale::Germany);
    QCOMPARE(FormatFontSize(12.0, period), QStringLiteral("12"));
    QCOMPARE(FormatFontSize(9.75, period), QStringLiteral("9.75"));
    QCOMPARE(FormatFontSize(9.75, comma), QStringLiteral("9,75"));
    QCOMPARE(FormatFontSize(10.123456, period), QStringLiteral("10.1235"));
    QCOMPARE(FormatPlacement(15240, period), QStringLiteral("15240"));
    QCOMPARE(FormatPlacement(-60, comma), QStringLiteral("-60"));
    QCOMPARE(ParseNumber(QStringLiteral("1234,5"), comma).value(), 1234.5);
    QCOMPARE(ParseInt16(QStringLiteral("32767")).value(), qint16(32767));
    QVERIFY(!ParseInt16(QStringLiteral("32768")).has_value());
    QVERIFY(!ParseInt16(QStringLiteral("seven")).has_value());
  }

  void loadsRulesThroughTheStore() {
    SettingsStore store(m_file);
    store.WriteSetting(QStringLiteral("Rules"), keys::RuleKey(26),
                       QStringLiteral("sch"));
    store.WriteSetting(QStringLiteral("Rules"), keys::RuleKey(5), QString());
    store.WriteSetting(QStringLiteral("Rules"), keys::RuleKey(9),
                       QStringLiteral("Zzzz"));
    RuleTable rules;
    LoadRules(rules, store);
    rules.SetDefaultRules(0);
    QVERIFY(rules.LatinRule(26) == U"sch");
    QVERIFY(rules.LatinRule(5) == U"d");
    QVERIFY(rules.LatinRule(9) == U"Zzzz");
    QVERIFY(rules.LatinRule(1) == U"a");
  }

 private:
  QTemporaryDir m_dir;
  int m_count = 0;
  QString m_file;
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
