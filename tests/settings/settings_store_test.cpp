/*
 * Checks the settings store through the file it leaves on disk as well as through its own reads.
 * Most tests write or hand-craft an INI file, open a store on its path and compare typed reads,
 * raw bytes or reported problems. Tests with a `_data` companion run once for each row it adds.
 * The later tests make saving fail, by a size limit or by a path that is no regular file, and
 * check that what lay there is untouched. The last one carries stored rules on into a rule table.
 */
#include "settings/settings_store.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QtTest>

#include "core/rule_table.h"
#include "settings/setting_formats.h"
#include "settings/stored_rules.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temporary_store.h"

using namespace lirno;

namespace {

// An unopenable file yields a marker instead of an empty array, so a comparison can tell a
// vanished file from an empty one.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

}  // namespace

class SettingsStoreTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each data row, so no row sees
  // the file of the one before.
  void init() {
    // A new file for every test; the stores of a test open it by its name.
    m_temporary = std::make_unique<testing::TemporaryStore>();
    m_file = m_temporary->file();
  }

  // Absent and empty read the same; typed values come back as written,
  // rules by their letter, and nothing else is written.
  void storesTypedValues() {
    {
      // There is no Sync in this block: the second store finds the values only if they reach the
      // file by the time this store goes out of scope.
      SettingsStore store(m_file);
      QVERIFY(!store.IsSet(SettingId::kStarts));
      QCOMPARE(store.ReadText(SettingId::kStarts), QString());
      store.Write(settings::kSpell, false);
      store.Write(settings::kStarts, qint16{-7});
      store.Write(settings::kInputFont.name, QStringLiteral("DejaVu Sans"));
      store.Write(settings::kInputFont.size, 9.75);
      // An empty rule is stored as an entry of its own, though ReadRule later reports it like an
      // absent one. That entry is still counted in the raw file below.
      store.WriteRule(5, QString());
      store.WriteRule(26, QStringLiteral("sch"));
    }
    SettingsStore again(m_file);
    QCOMPARE(again.Read(settings::kSpell), std::optional<bool>(false));
    QCOMPARE(again.Read(settings::kStarts), std::optional<qint16>(-7));
    QCOMPARE(again.Read(settings::kInputFont.name),
             std::optional<QString>(QStringLiteral("DejaVu Sans")));
    QCOMPARE(again.Read(settings::kInputFont.size),
             std::optional<double>(9.75));
    QVERIFY(!again.ReadRule(5).has_value());
    QCOMPARE(again.ReadRule(26), std::optional<QString>(QStringLiteral("sch")));
    again.RemoveRule(26);
    QVERIFY(!again.ReadRule(26).has_value());
    again.Remove(SettingId::kStarts);
    QVERIFY(!again.IsSet(SettingId::kStarts));
    QVERIFY(again.Sync());

    // A plain QSettings shows what really lies in the file. After the two removals four keys
    // remain: Spell, the font's name and size, and the empty rule 5, which alone keeps the Rules
    // group present.
    QSettings raw(m_file, QSettings::IniFormat);
    QCOMPARE(raw.childGroups(),
             QStringList({QStringLiteral("Info"), QStringLiteral("Rules")}));
    QCOMPARE(raw.allKeys().size(), 4);
  }

  // A read gives the stored value, the row's fallback when nothing (or "")
  // is stored, and nothing for text that is not of the row's type.
  void readsByTheRow_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");  // null: no entry
    QTest::addColumn<QString>("read");    // the value as text; null: nothing
    // A null `stored` must stay a null QString, while "" becomes an empty but non-null one; the
    // test uses isNull() to tell "no entry" from "entry without text".
    auto row = [](const char* name, SettingId id, const char* stored,
                  const char* read) {
      QTest::newRow(name) << int(id)
                          << (stored ? QString::fromUtf8(stored) : QString())
                          << (read ? QString::fromUtf8(read) : QString());
    };
    // Fallbacks.
    row("Spell unset", SettingId::kSpell, nullptr, "true");
    row("Spell empty", SettingId::kSpell, "", "true");
    row("Srazu unset", SettingId::kAutoTranslate, nullptr, "true");
    row("AutoStart unset", SettingId::kAutoStart, nullptr, "false");
    row("Starts unset", SettingId::kStarts, nullptr, nullptr);
    row("Size unset", SettingId::kWindowState, nullptr, nullptr);
    row("FontName unset", SettingId::kInputFontName, nullptr, nullptr);
    // Stored values.
    row("Spell minus one", SettingId::kSpell, "-1", "true");
    row("Srazu FALSE", SettingId::kAutoTranslate, "FALSE", "false");
    row("Starts", SettingId::kStarts, "32767", "32767");
    row("Size", SettingId::kWindowState, "2", "2");
    row("Top negative", SettingId::kTop, "-60", "-60");
    row("FontName", SettingId::kOutputFontName, "Courier New", "Courier New");
    // Not of the row's type.
    row("Spell yes", SettingId::kSpell, "yes", nullptr);
    // 40000 is a valid number but exceeds the qint16 maximum of 32767. It must read as nothing,
    // not wrap around to -25536.
    row("Starts beyond 16 bits", SettingId::kStarts, "40000", nullptr);
    row("Starts word", SettingId::kStarts, "many", nullptr);
    row("Width word", SettingId::kWidth, "wide", nullptr);
    // Floating-point parsers commonly accept "inf", so this row demands that an infinite size be
    // refused although it parses.
    row("FontSize infinite", SettingId::kInputFontSize, "inf", nullptr);
  }
  void readsByTheRow() {
    QFETCH(int, id);
    QFETCH(QString, stored);
    QFETCH(QString, read);
    const auto setting = static_cast<SettingId>(id);
    {
      QFile file(m_file);
      // Opening for writing creates or empties the file even when nothing is stored, so the
      // "unset" rows read an existing, empty file.
      QVERIFY(file.open(QIODevice::WriteOnly));
      if (!stored.isNull()) {
        const SettingRow& row = RowOf(setting);
        // The line is written by hand rather than by the store, so reading is tested apart from
        // writing. The row "Starts beyond 16 bits" gives "[Info]", then "Starts=40000".
        file.write(
            QStringLiteral("[%1]\n%2=%3\n")
                .arg(QLatin1String(row.section), QLatin1String(row.key), stored)
                .toUtf8());
      }
    }
    const SettingsStore store(m_file);
    QString actual;
    // The type asked for has to match the row's format, hence one branch per type; the default
    // takes the rows read as double. When a read gives nothing, `actual` stays null, which QString
    // compares equal to the null expectation.
    switch (RowOf(setting).format) {
      case SettingFormat::kText:
        actual = store.Read(Setting<QString>{setting}).value_or(QString());
        break;
      case SettingFormat::kBool:
        if (const auto value = store.Read(Setting<bool>{setting})) {
          actual = *value ? QStringLiteral("true") : QStringLiteral("false");
        }
        break;
      case SettingFormat::kCount:
        if (const auto value = store.Read(Setting<qint16>{setting})) {
          actual = QString::number(*value);
        }
        break;
      default:
        if (const auto value = store.Read(Setting<double>{setting})) {
          actual = QString::number(*value);
        }
        break;
    }
    QCOMPARE(actual, read);
  }

  // No key is used twice, and every fallback reads as its row's type.
  void rowsAreSound() {
    QSet<QString> seen;
    for (const SettingRow& row : kSettingRows) {
      const QString path = QStringLiteral("%1/%2").arg(
          QLatin1String(row.section), QLatin1String(row.key));
      // The test for a duplicate has to come before the insert, or each row would find itself. The
      // path is the failure message, naming the offending key.
      QVERIFY2(!seen.contains(path), qPrintable(path));
      seen.insert(path);
      if (row.fallback != nullptr && row.format == SettingFormat::kBool) {
        QVERIFY2(ParseBool(QString::fromUtf8(row.fallback)).has_value(),
                 qPrintable(path));
      }
    }
  }

  // What the program writes, byte for byte as the file lies on the disk,
  // in a locale with a decimal point and in one with a decimal comma.
  void writesTheFileAsBefore_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("fontSize");
    QTest::newRow("period") << QLocale(QLocale::English, QLocale::UnitedStates)
                            << QByteArray("FontSize=9.75\n");
    // The decimal comma brings quotes with it: in Qt's INI format an unquoted comma separates the
    // items of a list.
    QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany)
                           << QByteArray("FontSize=\"9,75\"\n");
  }
  void writesTheFileAsBefore() {
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, fontSize);
    // A default-constructed QLocale copies the current default, which is put back after the
    // writes; the default is shared by the whole process and would leak into later tests.
    const QLocale before;
    QLocale::setDefault(locale);
    {
      SettingsStore store(m_file);
      store.Write(settings::kStarts, qint16{1});
      store.Write(settings::kSpell, false);
      store.Write(settings::kAutoTranslate, true);
      store.Write(settings::kAutoStart, true);
      store.Write(settings::kInputFont.name, QStringLiteral("DejaVu Sans"));
      store.Write(settings::kInputFont.size, 9.75);
      store.Write(settings::kInputFont.italic, true);
      store.Write(settings::kInputFont.bold, false);
      store.Write(settings::kOutputFont.name, QStringLiteral("Courier New"));
      store.Write(settings::kOutputFont.size, 12.0);
      store.Write(settings::kOutputFont.italic, false);
      store.Write(settings::kOutputFont.bold, true);
      store.WriteRule(26, QStringLiteral("sch"));
      store.WriteRule(5, QString());
      store.WriteRule(9, QStringLiteral("zh"));
      // Rule 9 is written and removed before the Sync, so the expected file holds no trace of it.
      store.RemoveRule(9);
      // One value covers two cases: the comma forces quotes, and the letter Ä must appear as its
      // UTF-8 bytes C3 84, not as an escape.
      store.WriteRule(1, QStringLiteral("Ä,x"));
      store.Write(settings::kTop, 1500.0);
      store.Write(settings::kLeft, -60.0);
      // Large enough to expose digit grouping, rounding or an exponent: in the German run it must
      // not turn into "123.457".
      store.Write(settings::kWidth, 123457.0);
      store.Write(settings::kHeight, 6001.0);
      store.Write(settings::kWindowState, 0.0);
      QVERIFY(store.Sync());
    }
    QLocale::setDefault(before);
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Keys stand in character order, not in the order written: "2FontBold" precedes "AutoStart",
    // and "Bukva26" precedes "Bukva5". Only the font size line differs between the two locales.
    const QByteArray expected =
        "[Info]\n"
        "2FontBold=True\n"
        "2FontItalic=False\n"
        "2FontName=Courier New\n"
        "2FontSize=12\n"
        "AutoStart=True\n"
        "FontBold=False\n"
        "FontItalic=True\n"
        "FontName=DejaVu Sans\n" +
        fontSize +
        "Spell=False\n"
        "Srazu=True\n"
        "Starts=1\n"
        "\n"
        "[Position]\n"
        "Height=6001\n"
        "Left=-60\n"
        "Size=0\n"
        "Top=1500\n"
        "Width=123457\n"
        "\n"
        "[Rules]\n"
        "Bukva1=\"\xC3\x84,x\"\n"
        "Bukva26=sch\n"
        "Bukva5=\n";
    QCOMPARE(file.readAll(), expected);
  }

  // A write keeps what others put in the file since the store opened: the
  // user's own lines, typed values of keys the program does not know, and
  // the keys another copy of the program wrote meanwhile.
  void writesOnlyWhatItChanged() {
    // The @ values use Qt's notation for typed data. Decoding and encoding them again could alter
    // their text, so they are here to prove that untouched lines are copied as they stand. The
    // doubled backslashes put single ones in the file.
    const QByteArray mine =
        "[Info]\nStarts=3\nTyped=@Rect(1 2 3 4)\nWhen=@DateTime(\\0\\0)\n"
        "Map=@Variant(\\0\\0\\0\\b\\0\\0\\0\\0)\n";
    {
      QFile file(m_file);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(mine);
    }
    // Both stores open before the next edit, so each starts from a view without the Rules section,
    // and the second also from Starts=3.
    SettingsStore first(m_file);
    SettingsStore second(m_file);
    // Added by hand while both run.
    {
      QFile file(m_file);
      QVERIFY(file.open(QIODevice::Append));
      file.write("\n[Rules]\nBukva26=sch\n");
    }
    first.Write(settings::kStarts, qint16{4});
    QVERIFY(first.Sync());
    // The second store still opened with Starts=3. Saving its whole view would undo the first
    // store's 4 and drop the Rules section; merging only its own change keeps both.
    second.Write(settings::kSpell, false);
    // Removing a rule that is not there must leave no mark on the file.
    second.RemoveRule(1);
    QVERIFY(second.Sync());
    // The expected text is the new Starts line, then the original from "Typed" on, byte for byte.
    // The new key goes to the end of its section, ahead of the blank line and the next header.
    QCOMPARE(ReadAll(m_file), QByteArray("[Info]\nStarts=4\n") +
                                  mine.mid(mine.indexOf("Typed")) +
                                  "Spell=False\n\n[Rules]\nBukva26=sch\n");
    // Each store reads what the file holds after its write.
    QCOMPARE(second.Read(settings::kStarts), std::optional<qint16>(4));
    QCOMPARE(second.ReadRule(26),
             std::optional<QString>(QStringLiteral("sch")));
  }

  // A hand-edited file with an unquoted comma still reads as its text, and
  // as a number in a locale with a decimal comma.
  void readsHandEditedValuesAsText() {
    {
      QFile file(m_file);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // Qt's own INI reader would split the unquoted 1234,5 into a list of two items, losing it as
      // a single text.
      file.write("[Position]\nTop=1234,5\n[Info]\nStarts=7\n");
    }
    SettingsStore store(m_file);
    QCOMPARE(store.ReadText(SettingId::kTop), QStringLiteral("1234,5"));
    QCOMPARE(store.Read(settings::kStarts), std::optional<qint16>(7));
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The store was opened under the earlier locale, so 1234.5 comes out only if the locale is
    // looked up at the time of the read.
    const auto top = store.Read(settings::kTop);
    // Restored before the comparison, because a failing QCOMPARE returns from the function at
    // once.
    QLocale::setDefault(before);
    QCOMPARE(top, std::optional<double>(1234.5));
  }

  void parsesBooleans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // 1 true, 0 false, -1 fails
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("false lowercase") << "false" << 0;
    QTest::newRow("TRUE") << "TRUE" << 1;
    QTest::newRow("zero") << "0" << 0;
    // Here -1 is input text and means true; in the `expected` column -1 means that parsing gives
    // no value.
    QTest::newRow("minus one") << "-1" << 1;
    QTest::newRow("yes") << "yes" << -1;
    // ParseBool knows no fallback: empty text fails here, while the store turns an empty Spell
    // entry into its row's "true".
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
    // Font sizes keep six significant digits, so 10.123456 is rounded to 10.1235; trailing zeros
    // are dropped, as 12.0 above shows.
    QCOMPARE(FormatFontSize(10.123456, period), QStringLiteral("10.1235"));
    QCOMPARE(FormatPlacement(15240, period), QStringLiteral("15240"));
    QCOMPARE(FormatPlacement(-60, comma), QStringLiteral("-60"));
    QCOMPARE(ParseNumber(QStringLiteral("1234,5"), comma).value(), 1234.5);
    // The largest qint16 must pass and the next integer must fail, which pins the limit exactly.
    QCOMPARE(ParseInt16(QStringLiteral("32767")).value(), qint16(32767));
    QVERIFY(!ParseInt16(QStringLiteral("32768")).has_value());
    QVERIFY(!ParseInt16(QStringLiteral("seven")).has_value());
  }

  // A write that fails (here a full disk: the file may not grow past 20 KiB)
  // leaves the previous file whole, reports once per write, and keeps the
  // change for the next write.
  void failedWriteKeepsTheFile() {
    {
      SettingsStore store(m_file);
      store.Write(settings::kStarts, qint16{12});
      store.Write(settings::kSpell, false);
      store.Write(settings::kAutoTranslate, true);
      store.Write(settings::kInputFont.name, QStringLiteral("DejaVu Sans"));
      store.Write(settings::kTop, 1500.0);
      store.Write(settings::kLeft, 60.0);
      store.Write(settings::kWidth, 15240.0);
      store.Write(settings::kHeight, 10830.0);
      store.Write(settings::kWindowState, 0.0);
      for (int k = 1; k <= 5; ++k) {
        // Each rule is 8,000 copies of one Cyrillic letter, two bytes apiece in UTF-8. Five of
        // them make about 80,000 bytes; k = 5 gives the letter 'е' checked at the end.
        store.WriteRule(k, QString(8'000, QChar(u'а' + k)));
      }
      QVERIFY(store.Sync());
    }
    const QByteArray before = ReadAll(m_file);
    // Guards the setup: the file must be well over the 20,480-byte limit, or rewriting it below
    // could succeed.
    QVERIFY(before.size() > 40'000);

    SettingsStore store(m_file);
    int reported = 0;
    store.SetProblemHandler([&reported] { ++reported; });
    store.Write(settings::kAutoStart, true);
    {
      // The limit covers the Sync alone and is lifted at the end of the block, before later
      // writes, including any test output sent to a file.
      const testing::FileSizeLimit fullDisk{20'480};
      QVERIFY(!store.Sync());
    }
    QCOMPARE(ReadAll(m_file), before);
    QCOMPARE(reported, 1);
    QCOMPARE(store.LastProblem(), SettingsStore::Problem::kNotSaved);
    QVERIFY2(!store.ProblemReason().isEmpty(), "no reason given");
    // Hidden files are listed too, so a leftover temporary file with a dotted name would also be
    // caught.
    QStringList files = QDir(QFileInfo(m_file).absolutePath())
                            .entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files, QStringList{QFileInfo(m_file).fileName()});

    // AutoStart is not written again: this Sync succeeds in saving it only because the failed one
    // kept the change pending. Success clears the problem and adds no report.
    QVERIFY(store.Sync());
    QCOMPARE(store.LastProblem(), SettingsStore::Problem::kNone);
    QCOMPARE(reported, 1);
    const SettingsStore again(m_file);
    QCOMPARE(again.Read(settings::kAutoStart), std::optional<bool>(true));
    QCOMPARE(again.Read(settings::kStarts), std::optional<qint16>(12));
    QCOMPARE(again.ReadRule(5), std::optional<QString>(QString(8'000, u'е')));
  }

  // A settings path that is not a regular file is neither read (a pipe
  // would wait for a writer forever) nor written: the fallbacks hold, and
  // every write reports the problem.
  void leavesOtherKindsOfFileAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("pipe") << "pipe"
                          << "pipe";
    QTest::newRow("folder") << "folder"
                            << "folder";
    QTest::newRow("link to a device") << "device"
                                      << "device";
  }
  void leavesOtherKindsOfFileAlone() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QByteArray path = QFile::encodeName(m_file);
    if (kind == u"pipe") {
      // Mode 0600 lets the owner open the pipe, so it is the kind of file, not a lack of
      // permission, that has to stop the store.
      QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (kind == u"folder") {
      QVERIFY(QDir().mkdir(m_file));
    } else {
      QVERIFY(QFile::link(QStringLiteral("/dev/null"), m_file));
    }
    // lstat describes the link itself; stat would follow it to the device and miss a replaced
    // link.
    struct stat before {};
    QCOMPARE(::lstat(path.constData(), &before), 0);
    {
      SettingsStore store(m_file);
      // The problem is already known after construction, before anything is written.
      QCOMPARE(store.LastProblem(), SettingsStore::Problem::kNotAFile);
      QVERIFY2(store.ProblemReason().contains(reason),
               qPrintable(store.ProblemReason()));
      QCOMPARE(store.Read(settings::kSpell), std::optional<bool>(true));
      int reported = 0;
      // Installed after opening, so the count covers only what the failing save reports.
      store.SetProblemHandler([&reported] { ++reported; });
      store.Write(settings::kSpell, false);
      // The new value is served from memory even though it cannot be saved.
      QCOMPARE(store.Read(settings::kSpell), std::optional<bool>(false));
      QVERIFY(!store.Sync());
      QCOMPARE(reported, 1);
    }
    struct stat after {};
    // Taken after the store is gone, so anything it does on destruction is covered as well. An
    // equal inode shows that the entry was not swapped for a new file under the same name.
    QCOMPARE(::lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    // QDir::System is needed for the pipe to be listed at all, since Qt counts FIFOs and devices
    // as system files.
    QCOMPARE(QDir(QFileInfo(m_file).absolutePath())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                            QDir::Hidden | QDir::System),
             QStringList{QFileInfo(m_file).fileName()});
    // The checks above saw only the link. This one follows it, to make sure that the device behind
    // it has not become a regular file.
    struct stat device {};
    QCOMPARE(::stat("/dev/null", &device), 0);
    QVERIFY(S_ISCHR(device.st_mode));
  }

  void loadsRulesThroughTheStore() {
    SettingsStore store(m_file);
    store.WriteRule(26, QStringLiteral("sch"));
    store.WriteRule(5, QString());
    store.WriteRule(9, QStringLiteral("Zzzz"));
    RuleTable rules;
    // Stored rules are loaded first and defaults filled in afterwards. Rule 9's "Zzzz" survives,
    // so the defaults do not overwrite a loaded rule; the empty rule 5 and the unwritten rule 1
    // get "d" and "a".
    LoadRules(rules, store);
    rules.SetDefaultRules(0);
    QVERIFY(rules.LatinRule(26) == U"sch");
    QVERIFY(rules.LatinRule(5) == U"d");
    QVERIFY(rules.LatinRule(9) == U"Zzzz");
    QVERIFY(rules.LatinRule(1) == U"a");
  }

 private:
  // Held by pointer so that init() can replace it for each test; it stays alive while the test
  // uses its file.
  std::unique_ptr<testing::TemporaryStore> m_temporary;
  QString m_file;
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
