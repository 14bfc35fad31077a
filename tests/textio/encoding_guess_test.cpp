// The encoding guess of text files: marks, UTF-8, uchardet's names, and
// what is not text.
#include "textio/encoding_guess.h"

#include <QStringEncoder>
#include <QtTest>

namespace {

// A byte string from a literal, embedded NUL bytes included.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, which is dropped: "\xFF\xFEp\0r\0" has N = 7 and gives 6
  // bytes. Built from a plain pointer, the array would end at the first NUL, after "p".
  return QByteArray(text, N - 1);
}

// The UTF-8 text in another encoding.
QByteArray Encoded(const char* encoding, const char* utf8) {
  QStringEncoder encoder(encoding);
  // The encoding runs when the result is converted to QByteArray, so hasError means something only
  // after this line.
  const QByteArray bytes = encoder.encode(QString::fromUtf8(utf8));
  if (!encoder.isValid() || encoder.hasError())
    qFatal("%s cannot hold the sample", encoding);
  return bytes;
}

constexpr char kRussian[] =
    "Съешь же ещё этих мягких французских булок, да выпей чаю.\n";

}  // namespace

class EncodingGuessTest : public QObject {
  Q_OBJECT

 private slots:
  void guesses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");  // "!UTF-8": anything else
    QTest::addColumn<bool>("isText");
    // A plain literal passed as bytes is converted up to its first NUL; samples with NUL bytes
    // inside have to come through Bytes.
    const auto row = [](const char* name, const QByteArray& bytes,
                        const char* encoding, bool isText) {
      QTest::newRow(name) << bytes << QByteArray(encoding) << isText;
    };
    // A byte-order mark decides, NUL bytes or not.
    row("utf-8 mark", "\xEF\xBB\xBFprivet", "UTF-8", true);
    row("utf-16le mark", Bytes("\xFF\xFEp\0r\0"), "UTF-16LE", true);
    row("utf-16be mark", Bytes("\xFE\xFF\0p\0r"), "UTF-16BE", true);
    // These bytes also start with FF FE, the UTF-16LE mark, so the longer mark has to be tried
    // first.
    row("utf-32le mark", Bytes("\xFF\xFE\0\0p\0\0\0"), "UTF-32LE", true);
    row("utf-32be mark", Bytes("\0\0\xFE\xFF\0\0\0p"), "UTF-32BE", true);
    row("utf-8 mark, then not UTF-8", "\xEF\xBB\xBF\xFF", "UTF-8", true);
    // Valid UTF-8 next.
    row("empty", "", "UTF-8", true);
    row("ASCII", "privet, mir\n", "UTF-8", true);
    row("Russian", kRussian, "UTF-8", true);
    row("four-byte character", "\xF0\x9F\x98\x80", "UTF-8", true);
    // D0 BF is a whole "п" and D1 begins a character whose second byte is absent. A sample cut
    // from a longer text may end so, and still counts as UTF-8.
    row("cut short by the end", "\xD0\xBF\xD1", "UTF-8", true);
    row("cut short by the end, 4 bytes", "a\xF0\x9F\x98", "UTF-8", true);
    // C0 AF would be "/" in two bytes where one is enough, which UTF-8 forbids.
    row("overlong", "ab\xC0\xAF", "!UTF-8", true);
    // ED A0 80 would decode to U+D800, half of a surrogate pair and no character.
    row("surrogate", "ab\xED\xA0\x80", "!UTF-8", true);
    row("stray continuation", "ab\x80", "!UTF-8", true);
    // Else what uchardet names.
    row("windows-1251", Encoded("windows-1251", kRussian), "WINDOWS-1251",
        true);
    row("koi8-r", Encoded("koi8-r", kRussian), "KOI8-R", true);
    row("cp866", Encoded("IBM866", kRussian), "IBM866", true);
    // What is not text.
    row("NUL byte", Bytes("privet\0mir"), "UTF-8", false);
    // Four of the six bytes are controls, 7F among them. Without 7F it would be three of six, and
    // the next row shows that half is still text.
    row("mostly control bytes",
        "\x01\x02\x03\x7F"
        "ab",
        "UTF-8", false);
    row("half control bytes",
        "\x01\x02"
        "ab",
        "UTF-8", true);
    row("layout controls are text", "\t\n\v\f\r\x1B", "UTF-8", true);
    // Each letter is followed by a NUL byte. That is valid UTF-8, so the name stays UTF-8, and the
    // NUL bytes make it no text.
    row("BOM-less UTF-16", Encoded("utf-16le", "privet"), "UTF-8", false);
  }

  void guesses() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, isText);
    const lirno::EncodingGuess guess = lirno::GuessEncoding(bytes);
    if (encoding == "!UTF-8") {
      QVERIFY2(guess.encoding != "UTF-8", guess.encoding.constData());
    } else {
      QCOMPARE(guess.encoding, encoding);
    }
    QCOMPARE(guess.isText, isText);
  }

  // UTF-8 with a few bad bytes, more of them allowed in a short text; a
  // legacy code page is never taken for it.
  void mostlyUtf8_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("mostly");
    const QByteArray russian = QByteArray(kRussian);
    QTest::newRow("short, two bad bytes")
        << QByteArray("Bad \xFF\xFE bytes here: Привет\n") << true;
    // Seven bad bytes stand against six Cyrillic letters, too many even for a short text.
    QTest::newRow("short, as many bad as good")
        << QByteArray("\xFF\xFE\xFD\xFC\xFB\xFA\xF9 Привет") << false;
    QTest::newRow("long, one bad byte in ten") << russian + "\xFF" << true;
    QTest::newRow("long, three bad in ten")
        << russian + QByteArray(30, '\xFF') << false;
    QTest::newRow("short windows-1251")
        << Encoded("windows-1251", "Привет, мир") << false;
    // "её" is C5 A3 in KOI8-R, which happens to be a valid two-byte UTF-8 character. One such pair
    // must not outweigh the bad bytes around it.
    QTest::newRow("short koi8-r with a valid pair")
        << Encoded("koi8-r", "Он любит её") << false;
    // Without a single multi-byte character nothing speaks for UTF-8 here, though GuessEncoding
    // names plain ASCII so.
    QTest::newRow("ASCII only") << QByteArray("privet") << false;
  }
  void mostlyUtf8() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mostly);
    QCOMPARE(lirno::MostlyUtf8(bytes), mostly);
  }
};

QTEST_GUILESS_MAIN(EncodingGuessTest)
#include "encoding_guess_test.moc"
