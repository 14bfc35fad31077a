// The INI text the program writes is the one QSettings writes for the same
// file and the same change: QSettings is the reference.
#include "textio/ini_text.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// The file is closed on return, so the bytes are on the disk before QSettings opens the same path.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

}  // namespace

class IniTextTest : public QObject {
  Q_OBJECT

 private slots:
  void writesAsQSettings_data() {
    QTest::addColumn<QByteArray>("file");  // the file before the change
    QTest::addColumn<QString>("key");      // the changed key
    QTest::addColumn<QString>("value");    // its new text
    const auto row = [](const char* name, const char* file, const char* key,
                        const QString& value) {
      QTest::newRow(name) << QByteArray(file) << QString::fromUtf8(key)
                          << value;
    };
    // What the program writes.
    row("new file", "", "Info/Starts", QStringLiteral("1"));
    row("program's file",
        "[Info]\nAutoStart=False\nStarts=3\n\n[Position]\nTop=1500\n"
        "\n[Rules]\nBukva26=sch\n",
        "Rules/Bukva1", QStringLiteral("a"));
    // QSettings reads an unquoted comma as a list separator, so this value has to be written in
    // quotes to stay one string.
    row("comma and Cyrillic", "", "Rules/Bukva1", QStringLiteral("Ä,x ё"));
    row("decimal comma", "", "Info/FontSize", QStringLiteral("9,75"));
    // A null string is an empty value in this table; in the merge table below it stands for
    // removal.
    row("empty value", "[Info]\nStarts=1\n", "Rules/Bukva5", QString());
    // Text that needs escapes or quotes.
    row("leading space", "", "Info/FontName", QStringLiteral(" Mono"));
    row("trailing space", "", "Info/FontName", QStringLiteral("Mono "));
    row("quote and backslash", "", "Info/FontName", QStringLiteral("a\"b\\c"));
    // The literal is split because "\x01e" would be the single character U+001E. The INI text has
    // the same trouble: a hex digit right after a \x escape would be read as part of it.
    row("controls", "", "Info/FontName",
        QStringLiteral("a\tb\nc\rd\x01"
                       "e"));
    // The split keeps the 1 out of the octal escape, and the length of 4 carries the text past its
    // NUL: a, NUL, 1, b.
    row("NUL then digit", "", "Info/FontName",
        QString::fromUtf16(u"a\0"
                           "1b",
                           4));
    row("semicolon and equals", "", "Info/FontName", QStringLiteral("a;b=c"));
    // A leading @ marks a typed value in QSettings' files, so a plain string that starts with one
    // gets a second @ in front.
    row("at sign", "", "Info/FontName", QStringLiteral("@Variant(x)"));
    row("emoji", "", "Info/FontName", QStringLiteral("Emoji 😀 Font"));
    // Hand-edited files: their other keys come back as QSettings wrote
    // them.
    row("sections out of order",
        "[Rules]\nBukva1=a\n[Position]\nTop=1\n[Info]\nStarts=2\n",
        "Info/Spell", QStringLiteral("True"));
    row("changed section first in the file",
        "[Rules]\nBukva1=a\n[Position]\nTop=1\n", "Rules/Bukva2",
        QStringLiteral("b"));
    row("new section after old ones", "[Position]\nTop=1\n", "Info/Spell",
        QStringLiteral("True"));
    // QSettings reads this value as a list of three strings, so the writer has to handle more than
    // single strings.
    row("list", "[Info]\nFontName=a, b ,c\n", "Info/Starts",
        QStringLiteral("1"));
    // QSettings does not keep comments, so the expected text has neither the note nor "four".
    row("comments and spaces", "; note\n[Info]\n  Starts = 4 ; four\n",
        "Info/Spell", QStringLiteral("False"));
    // Keys of [General] come from QSettings without a section, here as "loose", and have to go
    // back under that heading.
    row("general section", "[General]\nloose=1\n[Info]\nStarts=1\n",
        "Info/Spell", QStringLiteral("True"));
    // The names are decoded on reading: %20 is a space, %U0416 is "Ж" and the backslash parts a
    // subgroup. Writing has to escape them again.
    row("escaped keys", "[Info]\nmy%20key=1\n%U0416=2\nsub\\key=3\n",
        "Info/Spell", QStringLiteral("True"));
    row("typed values",
        "[Info]\nbytes=@ByteArray(abc)\nnone=@Invalid()\nempty=\n",
        "Info/Spell", QStringLiteral("True"));
  }

  void writesAsQSettings() {
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString reference = dir.filePath(QStringLiteral("reference.conf"));
    const QString ours = dir.filePath(QStringLiteral("ours.conf"));
    // For an empty sample neither file is created, so both sides start without a file.
    if (!file.isEmpty()) {
      WriteAll(reference, file);
      WriteAll(ours, file);
    }
    {
      QSettings settings(reference, QSettings::IniFormat);
      settings.setValue(key, value);
      // The change reaches the disk here, and the status below tells whether reading or writing
      // failed.
      settings.sync();
      QCOMPARE(settings.status(), QSettings::NoError);
    }
    QMap<QString, QVariant> values;
    {
      // QSettings itself reads our copy, so that a difference in the result comes from the writing
      // and not from the parsing. Nothing is written to this copy.
      const QSettings reader(ours, QSettings::IniFormat);
      for (const QString& path : reader.allKeys()) {
        values.insert(path, reader.value(path));
      }
    }
    // A file as Qt's settings write it comes out of the merge as QSettings
    // writes it too.
    const bool canonical = lirno::IniText(values) == file;
    // The new value goes in only after the comparison above, which needs the values exactly as the
    // file held them.
    values.insert(key, value);
    const QByteArray text = lirno::IniText(values);
    QCOMPARE(text, ReadAll(reference));
    if (canonical) {
      // The merge starts from the file's raw bytes, not from the values read. It is held to
      // QSettings' result only for canonical files, as it keeps the layout of others.
      QCOMPARE(lirno::MergeIniText(file, {{key, QVariant(value)}}),
               ReadAll(reference));
    }
  }

  // The merge changes the lines of the changed keys and nothing else.
  void mergesIntoTheFileAsItIs_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");  // a null string: the key goes
    QTest::addColumn<QByteArray>("expected");
    const auto row = [](const char* name, const char* file, const char* key,
                        const QString& value, const char* expected) {
      QTest::newRow(name) << QByteArray(file) << QString::fromUtf8(key) << value
                          << QByteArray(expected);
    };
    // It is never assigned, so it is null, which isNull tells from an empty string.
    const QString removed;
    // Lines the store does not own, typed values of unknown keys among them.
    const char* handEdited =
        "; mine\n[Info]\n  Spell = False ; off\nR=@Rect(1 2 3 4)\n"
        "S=@Size(5 6)\r\nP=@Point(7 8)\nV=@Variant(\\0\\0\\0\\x7f)\n"
        "D=@DateTime(\\0\\0\\0\\x10)\nlong=a\\\nSpell=b\n";
    // Only the first Spell line changes, losing its indent and comment. The last line looks like
    // the same key but continues the value of "long" after the backslash, so it stays.
    row("in place", handEdited, "Info/Spell", QStringLiteral("True"),
        "; mine\n[Info]\nSpell=True\nR=@Rect(1 2 3 4)\n"
        "S=@Size(5 6)\r\nP=@Point(7 8)\nV=@Variant(\\0\\0\\0\\x7f)\n"
        "D=@DateTime(\\0\\0\\0\\x10)\nlong=a\\\nSpell=b\n");
    // The old value covers two lines, "a\" and "Spell=b", and both give way to the one new line.
    row("continued value", handEdited, "Info/long", QStringLiteral("x"),
        "; mine\n[Info]\n  Spell = False ; off\nR=@Rect(1 2 3 4)\n"
        "S=@Size(5 6)\r\nP=@Point(7 8)\nV=@Variant(\\0\\0\\0\\x7f)\n"
        "D=@DateTime(\\0\\0\\0\\x10)\nlong=x\n");
    // With b before a there is no order to fit into, so c goes after the section's last key and
    // before the blank line.
    row("new key after unordered ones", "[Info]\nb=1\na=2\n\n[Rules]\nx=1\n",
        "Info/c", QStringLiteral("3"),
        "[Info]\nb=1\na=2\nc=3\n\n[Rules]\nx=1\n");
    row("new key among ordered ones", "[Info]\na=1\nc=3\n", "Info/b",
        QStringLiteral("2"), "[Info]\na=1\nb=2\nc=3\n");
    row("new section among ordered ones", "[Info]\na=1\n\n[Rules]\nx=1\n",
        "Position/Top", QStringLiteral("1"),
        "[Info]\na=1\n\n[Position]\nTop=1\n\n[Rules]\nx=1\n");
    // The sections are out of order, so the new one goes last. The file's last line has no line
    // feed and gets one first, or the heading would run into "a=1".
    row("new section at the end", "[Rules]\nx=1\n[Info]\na=1", "Position/Top",
        QStringLiteral("1"),
        "[Rules]\nx=1\n[Info]\na=1\n\n[Position]\nTop=1\n");
    // The first line takes the value and the second goes, with the heading it leaves empty.
    // [Rules], empty from the start, is not touched.
    row("duplicate keys", "[Info]\na=1\n[Rules]\n[Info]\na=2\n", "Info/a",
        QStringLiteral("3"), "[Info]\na=3\n[Rules]\n");
    // The change names the key decoded, D0 96 being "Ж" in UTF-8. The merge has to match it to the
    // escaped spelling and keep that spelling.
    row("escaped names", "[My%20Section]\n%U0416=1\n", "My Section/\xD0\x96",
        QStringLiteral("2"), "[My%20Section]\n%U0416=2\n");
    row("key removed", "[Info]\na=1\nb=2\n\n[Rules]\nx=1\n", "Info/a", removed,
        "[Info]\nb=2\n\n[Rules]\nx=1\n");
    // The emptied section goes with its heading and the blank line before it.
    row("last key of the last section", "[Info]\na=1\n\n[Rules]\nx=1\n",
        "Rules/x", removed, "[Info]\na=1\n");
    row("section with a comment stays", "[Rules]\n; kept\nx=1\n", "Rules/x",
        removed, "[Rules]\n; kept\n");
    row("absent key removed", "; only\n", "Info/a", removed, "; only\n");
  }

  void mergesIntoTheFileAsItIs() {
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    lirno::IniChanges changes;
    // A null string becomes an empty optional, which asks for removal; a string that is merely
    // empty would be stored as a value.
    changes.insert(
        key, value.isNull() ? std::nullopt : std::optional<QVariant>(value));
    QCOMPARE(lirno::MergeIniText(file, changes), expected);
  }
};

QTEST_GUILESS_MAIN(IniTextTest)
#include "ini_text_test.moc"
