// The parts of lirno-convert in process: the invalid-input searches, the
// codec's fault offsets, the line cutter and the option table.
#include <unistd.h>

#include <QFile>
#include <QStringEncoder>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/line_cutter.h"
#include "cli/options.h"
#include "cli/run.h"
#include "cli/stream_converter.h"
#include "cli/text_codec.h"
#include "core/utf8.h"
#include "tests/support/encoded.h"

using namespace lirno::cli;

namespace {

// A byte string from a literal, embedded NUL bytes included.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
  return QByteArray(text, N - 1);
}

std::string_view View(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// kNoFault as a row value.
constexpr qsizetype kClean = -1;

qsizetype Offset(std::size_t at) {
  return at == kNoFault ? kClean : qsizetype(at);
}

// The characters as UTF-8, a leading U+FEFF included.
QByteArray Utf8(const std::u32string& text) {
  std::string bytes;
  lirno::EncodeUtf8(text, bytes);
  return QByteArray::fromStdString(bytes);
}

// What RunCommandLine wrote to standard error, and its exit status. Standard
// input is empty and standard output is thrown away, so that no row can
// wait for the terminal or write into the test's log.
struct Run {
  int status = -1;
  QByteArray err;
};

Run RunCaptured(const QStringList& args) {
  std::vector<std::string> owned;
  for (const QString& arg : args) owned.push_back(arg.toStdString());
  const std::vector<std::string_view> views(owned.begin(), owned.end());

  QTemporaryFile errFile;
  if (!errFile.open()) qFatal("no temporary file");
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedIn = dup(STDIN_FILENO);
  const int savedOut = dup(STDOUT_FILENO);
  const int savedErr = dup(STDERR_FILENO);
  std::FILE* null = std::fopen("/dev/null", "r+");
  dup2(fileno(null), STDIN_FILENO);
  dup2(fileno(null), STDOUT_FILENO);
  dup2(errFile.handle(), STDERR_FILENO);
  Run run;
  run.status = RunCommandLine(views);
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(savedIn, STDIN_FILENO);
  dup2(savedOut, STDOUT_FILENO);
  dup2(savedErr, STDERR_FILENO);
  close(savedIn);
  close(savedOut);
  close(savedErr);
  std::fclose(null);
  std::clearerr(stdin);
  QFile written(errFile.fileName());
  if (!written.open(QIODevice::ReadOnly)) qFatal("cannot read back");
  run.err = written.readAll();
  return run;
}

QByteArray ReadBack(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  QByteArray bytes;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, qsizetype(got));
  return bytes;
}

// What a conversion in process gives: its output, messages and status.
struct Converted {
  QByteArray out;
  QByteArray err;
  int status = -1;
  bool operator==(const Converted&) const = default;
};

Converted ConvertInProcess(const QStringList& args, const QByteArray& input,
                           lirno::DictionaryStage& dictionary,
                           std::size_t block, unsigned threads) {
  std::vector<std::string> owned;
  for (const QString& arg : args) owned.push_back(arg.toStdString());
  const std::vector<std::string_view> views(owned.begin(), owned.end());
  Options options;
  std::string error;
  if (!ParseCommandLine(views, options, error)) qFatal("%s", error.c_str());
  options.threads = threads;
  lirno::RuleTable rules;
  rules.SetDefaultRules(0);
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (in == nullptr || out == nullptr || err == nullptr)
    qFatal("no temporary file");
  std::fwrite(input.constData(), 1, std::size_t(input.size()), in);
  std::rewind(in);
  Converted converted;
  converted.status =
      ConvertStreams(options, rules, &dictionary, block, {in, out, err});
  converted.out = ReadBack(out);
  converted.err = ReadBack(err);
  for (std::FILE* file : {in, out, err}) std::fclose(file);
  return converted;
}

// Parses the arguments into options; false when the command line is wrong.
bool ParseArgs(const QStringList& args, Options& options) {
  std::vector<std::string> owned;
  for (const QString& arg : args) owned.push_back(arg.toStdString());
  std::string error;
  return ParseCommandLine({owned.begin(), owned.end()}, options, error);
}

}  // namespace

class CliLibraryTest : public QObject {
  Q_OBJECT

 private slots:
  // The input is read in blocks and converted in pieces cut after line
  // breaks, the blocks on one thread or several; cut as small as it gets
  // (one byte read at a time, so one line a piece) or at odd sizes, it
  // gives what the default blocks on one thread give.
  void blocksOfAnySizeGiveTheWholeResult_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    const auto row = [](const char* name, const QStringList& args,
                        const QByteArray& input) {
      QTest::newRow(name) << args << input;
    };
    const QByteArray text =
        "Shto ty delaesh segodnya?\nYa zhivu sdes, na <Windows\nLinux> "
        "rabotayu.\r\nEto shema, on shitrit.\n\ndelaesh\nmaj&&ja <\n&&\n"
        "Привет, мир! Ёж, щи.\nemy\neto\nash\n";
    row("text", {}, text);
    row("text no spell", {"--no-spell"}, text);
    row("text all", {"--stage", "all"}, text);
    row("guard", {"--stage", "guard"}, text);
    row("transliterate", {"--stage", "transliterate"}, text);
    row("correct", {"--stage", "correct"}, "делаеш\nето\nемы\r\nшя <\n>\n");
    row("dictionary", {}, "den i tsel\nde&&n <den\nden> den\nDEN\n" + text);
    row("stage dictionary", {"--stage", "dictionary"},
        "ден\nобявление <\nден\n>ден\n");
    row("links and schemes",
        {"--stage", "all", "--keep-links", "--latin-scheme", "iso9"},
        "http://ден.рф/den <ден\nden> ден\n" + text);
    row("no final line feed", {}, "privet\nmir");
    row("byte-order mark", {}, "\xEF\xBB\xBFshema\nshema\n");
    row("byte-order mark, all", {"--stage", "all"},
        "\xEF\xBB\xBFshema\nshema\n");
    row("records with lines", {"-z"}, Bytes("a<b\nc\0privet\nmir\0\0da\nnet"));
    row("records with lines, all", {"-z", "--stage", "all"},
        Bytes("a<b\nc\0privet\nmir\0\0da\n<net\n>\0\0"));
    row("utf-16", {"--encoding", "utf-16"},
        Encoded("utf-16", QByteArray("\xEF\xBB\xBF") + text));
    row("utf-16le records", {"--encoding", "utf-16le", "-z"},
        Encoded("utf-16le", Bytes("da\nnet\0mir\0")));
    row("windows-1251", {"--encoding", "windows-1251"},
        Encoded("windows-1251", text));
    row("detected", {"--encoding", "auto"}, Encoded("windows-1251", text));
    // Longer than the block of the whole run, so that its cuts fall inside
    // lines.
    QByteArray longText;
    for (int i = 0; longText.size() < 70000; ++i) {
      longText += text;
      longText += QByteArray::number(i) + " ";
    }
    row("long", {}, longText);
    row("long all", {"--stage", "all"}, longText);
    row("long records", {"-z"}, QByteArray(longText).replace('!', '\0'));
    row("long records all", {"-z", "--stage", "all"},
        QByteArray(longText).replace('!', '\0'));
    // Detected from the first 64 KiB, whatever the block size.
    row("long detected", {"--encoding", "auto"},
        Encoded("windows-1251", longText));
    row("long detected, UTF-8 at first", {"--encoding", "auto"},
        QByteArray(70000, 'a') + Encoded("windows-1251", "\nПривет\n"));
    // A fault late in the input: the lines before it are written.
    row("bad byte late", {}, "privet\nmir\nda\xFFnet\nok\n");
    row("bad byte late, all", {"--stage", "all"},
        "privet\nmir\nda\xFFnet\nok\n");
    row("bad byte late in a record", {"-z"}, Bytes("a\0b\nc\0d\nok\xFF\n"));
    row("unrepresentable late", {"--encoding", "iso-8859-1"},
        "qqq\nqqq\nprivet\nqqq\n");
    row("unrepresentable late, all",
        {"--encoding", "iso-8859-1", "--stage", "all"},
        "qqq\nqqq\nprivet\nqqq\n");
    // Without line feeds: the rule chain takes the input cut between any
    // two characters once a line is long enough, in every encoding.
    QByteArray endless = QByteArray(longText).replace('\n', ' ').left(120000);
    endless += "\U0001F600 shitr";
    const QByteArray crOnly = QByteArray(longText).replace('\n', '\r');
    row("endless line", {"--no-dictionary"}, endless);
    row("endless line no spell", {"--no-spell"}, endless);
    row("endless guard", {"--stage", "guard"}, endless);
    row("endless transliterate", {"--stage", "transliterate"}, endless);
    row("endless correct", {"--stage", "correct"},
        QByteArray(endless).replace("sh", "шя ш"));
    row("cr only", {"--no-dictionary"}, crOnly);
    row("lines and endless lines", {"--no-dictionary"},
        longText + endless + "\n" + longText);
    row("endless records", {"--no-dictionary", "-z"},
        QByteArray(endless).replace('!', '\0'));
    row("endless utf-16", {"--no-dictionary", "--encoding", "utf-16le"},
        Encoded("utf-16le", endless));
    row("endless utf-32", {"--no-dictionary", "--encoding", "utf-32be"},
        Encoded("utf-32be", endless));
    const QByteArray noEmoji = endless.left(endless.size() - 10);
    row("endless windows-1251", {"--no-dictionary", "--encoding", "cp1251"},
        Encoded("windows-1251", noEmoji));
    row("endless shift_jis", {"--no-dictionary", "--encoding", "shift_jis"},
        Encoded("shift_jis", noEmoji));
  }

  void blocksOfAnySizeGiveTheWholeResult() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    lirno::DictionaryStage dictionary;
    std::string error;
    QVERIFY2(dictionary.Load(LIRNO_DICTIONARY_TESTS "/tiny", error),
             error.c_str());
    const Converted whole =
        ConvertInProcess(args, input, dictionary, std::size_t{1} << 16, 1);
    QVERIFY(whole.status == 0 || !whole.err.isEmpty());
    // On several threads, with blocks that the line cutter cuts within
    // lines and with whole lines.
    const std::pair<std::size_t, unsigned> runs[] = {
        {1, 1}, {2, 1}, {3, 1}, {7, 1}, {4096, 1}, {1, 3}, {4096, 3}};
    for (const auto& [block, threads] : runs) {
      const QByteArray where = "block " +
                               QByteArray::number(qulonglong(block)) +
                               ", threads " + QByteArray::number(threads);
      const Converted pieces =
          ConvertInProcess(args, input, dictionary, block, threads);
      QVERIFY2(pieces.out == whole.out, where.constData());
      QCOMPARE(pieces.err, whole.err);
      QCOMPARE(pieces.status, whole.status);
    }
  }

  // The searches that find what Qt's UTF-16 and UTF-32 decoders pass
  // through unreported.
  void invalidUnits_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("big");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("expected");
    const auto row = [](const char* name, int unit, bool big,
                        const QByteArray& bytes, qsizetype expected) {
      QTest::newRow(name) << unit << big << bytes << expected;
    };
    // UTF-16, little-endian unless said.
    row("16 empty", 2, false, "", kClean);
    row("16 letters", 2, false, Bytes("p\0\x3F\x04"), kClean);
    row("16 pair", 2, false, Bytes("a\0\x3D\xD8\x00\xDE"), kClean);
    row("16 lone low", 2, false,
        Bytes("a\0\x00\xDE"
              "a\0"),
        2);
    row("16 high then letter", 2, false, Bytes("p\0\0\xD8r\0"), 2);
    row("16 high at the end", 2, false, Bytes("p\0\0\xD8"), 2);
    row("16 two highs", 2, false, Bytes("\0\xD8\0\xD8\0\xDC"), 0);
    row("16 odd tail", 2, false, Bytes("p\0r"), 2);
    row("16 odd tail after a pair", 2, false, Bytes("\x3D\xD8\x00\xDEx"), 4);
    row("16 big-endian pair", 2, true, Bytes("\xD8\x3D\xDE\x00"), kClean);
    row("16 big-endian lone high", 2, true, Bytes("\0a\xD8\0\0b"), 2);
    row("16 order matters", 2, true, Bytes("\xD8\0a\0"), 0);
    row("16 the same little-endian", 2, false, Bytes("\xD8\0a\0"), kClean);
    // UTF-32.
    row("32 letters", 4, false, Bytes("a\0\0\0\x3F\x04\0\0"), kClean);
    row("32 top", 4, false, Bytes("\xFF\xFF\x10\0"), kClean);
    row("32 above the top", 4, false, Bytes("a\0\0\0\0\0\x11\0"), 4);
    row("32 surrogate", 4, false, Bytes("\0\xD8\0\0"), 0);
    row("32 tail", 4, false, Bytes("a\0\0\0b\0"), 4);
    row("32 big-endian", 4, true, Bytes("\0\0\0a\0\0\xDF\xFF"), 4);
  }

  void invalidUnits() {
    QFETCH(int, unit);
    QFETCH(bool, big);
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, expected);
    const std::size_t found = unit == 2 ? FindInvalidUtf16(View(bytes), big)
                                        : FindInvalidUtf32(View(bytes), big);
    QCOMPARE(Offset(found), expected);
  }

  // The codec reports the offset of the first faulty sequence and keeps
  // the characters before it, whichever decoder finds the fault.
  void decodeFaultOffset_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<QByteArray>("before");  // the characters, as UTF-8
    const auto row = [](const char* name, const char* encoding,
                        const QByteArray& bytes, qsizetype offset,
                        const QByteArray& before) {
      QTest::newRow(name) << QString::fromLatin1(encoding) << bytes << offset
                          << before;
    };
    // The engine's own UTF-8 codec.
    row("utf-8 clean", "UTF-8", "privet", kClean, "privet");
    row("utf-8 stray byte", "UTF-8", "ab\xFF", 2, "ab");
    row("utf-8 overlong", "utf-8", Bytes("priv\xC0\x80"), 4, "priv");
    row("utf-8 cut short", "UTF-8", "\xD0\xBF\xD0", 2, "п");
    row("utf-8 mark is a character", "UTF-8", "\xEF\xBB\xBFp", kClean,
        "\xEF\xBB\xBFp");
    // UTF-16 and UTF-32: the searches.
    row("utf-16le surrogate", "utf-16le", Bytes("p\0\0\xD8r\0"), 2, "p");
    row("utf-16be odd tail", "utf-16be", Bytes("\x04\x3F\0"), 2, "п");
    row("utf-16 mark kept", "utf-16", Bytes("\xFF\xFEp\0"), kClean,
        "\xEF\xBB\xBFp");
    row("utf-16 big-endian mark", "utf-16", Bytes("\xFE\xFF\0p\xDC\0"), 4,
        "\xEF\xBB\xBFp");
    row("utf-32le above the top", "utf-32le", Bytes("a\0\0\0\0\0\x11\0"), 4,
        "a");
    // Qt's decoders: a stray byte, a sequence cut short.
    row("us-ascii high byte", "us-ascii", "abc\xE9", 3, "abc");
    row("us-ascii early", "us-ascii", "a\x98z", 1, "a");
    row("shift_jis cut short", "Shift_JIS", "ab\x82", 2, "ab");
    row("gb18030 broken pair", "GB18030", "a\x81 z", 1, "a");
    row("windows-1251 clean", "windows-1251", "\xEF\xF0\xE8", kClean, "при");
  }

  void decodeFaultOffset() {
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, offset);
    QFETCH(QByteArray, before);
    TextCodec codec;
    QVERIFY(codec.open(encoding.toStdString()));
    std::u32string chars;
    const std::size_t bad =
        codec.forInput(View(bytes)).decode(View(bytes), chars);
    QCOMPARE(Offset(bad), offset);
    QCOMPARE(Utf8(chars), before);
  }

  // Other names of UTF-16 and UTF-32 keep the input's byte order and mark
  // as "UTF-16" and "UTF-32" do, or read and write the order they name.
  void unicodeNames_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("unit");       // 2 or 4
    QTest::addColumn<QString>("order");  // "le", "be" or "" for the mark's
    const auto row = [](const char* encoding, int unit, const char* order) {
      QTest::newRow(encoding) << QString::fromLatin1(encoding) << unit
                              << QString::fromLatin1(order);
    };
    // Qt's own names.
    row("utf-16", 2, "");
    row("UTF16LE", 2, "le");
    row("utf-16be", 2, "be");
    row("utf-32", 4, "");
    row("utf-32le", 4, "le");
    row("UTF-32BE", 4, "be");
    // Names that Qt passes to ICU. The order follows the mark.
    row("ucs-2", 2, "");
    row("UCS-2", 2, "");
    row("unicode", 2, "");
    row("ISO-10646-UCS-2", 2, "");
    row("csUnicode", 2, "");
    row("UTF-16,version=1", 2, "");
    row("ucs-4", 4, "");
    row("ISO-10646-UCS-4", 4, "");
    row("csUCS4", 4, "");
    row("ibm-1236", 4, "");
    // A stated order, with or without a mark of their own.
    row("UnicodeLittle", 2, "le");
    row("x-UTF_16LE_BOM", 2, "le");
    row("UnicodeLittleUnmarked", 2, "le");
    row("x-utf-16le", 2, "le");
    row("ibm-1202", 2, "le");
    row("UTF-16/PlatformEndian", 2, "le");
    row("UnicodeBig", 2, "be");
    row("UTF-16BE,version=1", 2, "be");
    row("UnicodeBigUnmarked", 2, "be");
    row("x-utf-16be", 2, "be");
    row("cp1200", 2, "be");
    row("ibm-1232", 4, "be");
    row("ibm-1234", 4, "le");
    row("UTF-32/PlatformEndian", 4, "le");
  }

  void unicodeNames() {
    QFETCH(QString, encoding);
    QFETCH(int, unit);
    QFETCH(QString, order);
    TextCodec codec;
    QVERIFY(codec.open(encoding.toStdString()));
    QCOMPARE(codec.name(), encoding.toStdString());
    QCOMPARE(int(codec.unit()), unit);
    // "pр" (Latin, then Cyrillic) in both orders, without and with a mark.
    const std::u32string text = U"p\u0440";
    for (const bool big : {false, true}) {
      for (const bool marked : {false, true}) {
        QByteArray bytes;
        for (const char32_t c : (marked ? U"\uFEFF" : U"") + text) {
          for (int k = 0; k < unit; ++k) {
            const int shift = 8 * (big ? unit - 1 - k : k);
            bytes += char((c >> shift) & 0xFF);
          }
        }
        const QByteArray what = encoding.toLatin1() + (big ? " be" : " le") +
                                (marked ? " marked" : "");
        // The order the bytes are read in: the stated one, else the mark's,
        // else this machine's.
        const bool machineBig = QSysInfo::ByteOrder == QSysInfo::BigEndian;
        const bool readBig =
            order.isEmpty() ? (marked ? big : machineBig) : order == "be";
        const TextCodec input = codec.forInput(View(bytes));
        std::u32string chars;
        if (input.decode(View(bytes), chars) != kNoFault) {
          // Only bytes read in the other order may be invalid.
          QVERIFY2(readBig != big, what.constData());
          continue;
        }
        // The bytes come out as they went in.
        std::string out;
        QCOMPARE(codec.forOutput(input).encode(chars, out), kNoFault);
        QVERIFY2(out == View(bytes), what.constData());
        if (readBig == big) {
          QVERIFY2(chars == (marked ? U"\uFEFF" : U"") + text,
                   what.constData());
        }
      }
    }
  }

  // The cutter cuts right after the last line feed (or NUL with records)
  // that starts at a character boundary, and only there.
  void cutPoints_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("nullData");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("searched");
    QTest::addColumn<int>("cut");
    const auto row = [](const char* name, const char* encoding, bool nullData,
                        bool enabled, const QByteArray& bytes, int searched,
                        int cut) {
      QTest::newRow(name) << QString::fromLatin1(encoding) << nullData
                          << enabled << bytes << searched << cut;
    };
    // One byte a unit.
    row("no line feed", "UTF-8", false, true, "privet", 0, 0);
    row("last of two", "UTF-8", false, true, "a\nb\nc", 0, 4);
    row("at the end", "UTF-8", false, true, "a\nb\n", 0, 4);
    row("carriage return alone", "UTF-8", false, true, "a\rb", 0, 0);
    row("after CR LF", "UTF-8", false, true, "a\r\nb", 0, 3);
    row("searched part skipped", "UTF-8", false, true, "a\nbcd", 2, 0);
    row("found past the searched", "UTF-8", false, true, "a\nbc\nd", 2, 5);
    row("NUL without records", "UTF-8", false, true, Bytes("a\0b"), 0, 0);
    row("NUL ends a record", "UTF-8", true, true, Bytes("a\nb\0c"), 0, 4);
    row("line feed after a NUL", "UTF-8", true, true, Bytes("a\0b\nc"), 0, 4);
    row("disabled", "UTF-8", false, false, "a\nb\n", 0, 0);
    row("windows-1251", "windows-1251", false, true, "\xEF\n\xF0", 0, 2);
    // UTF-16 and UTF-32: whole units at character boundaries.
    row("utf-16le line feed", "utf-16le", false, true, Bytes("a\0\n\0b\0"), 0,
        4);
    row("utf-16le misplaced byte", "utf-16le", false, true,
        Bytes("\0\x0A\0\x01"), 0, 0);
    row("utf-16le U+0A0A", "utf-16le", false, true, Bytes("\n\n"), 0, 0);
    row("utf-16le NUL record", "utf-16le", true, true, Bytes("a\0\0\0b\0"), 0,
        4);
    row("utf-16le odd searched", "utf-16le", false, true, Bytes("\n\0a\0\n\0"),
        3, 6);
    row("utf-16be line feed", "utf-16be", false, true, Bytes("\0a\0\n\0b"), 0,
        4);
    row("utf-16be reads no little-endian", "utf-16be", false, true,
        Bytes("a\0\n\0"), 0, 0);
    row("utf-32le line feed", "utf-32le", false, true, Bytes("\n\0\0\0a\0\0\0"),
        0, 4);
    row("utf-32le misplaced", "utf-32le", false, true,
        Bytes("\0\n\0\0\0\0\0\0"), 0, 0);
  }

  void cutPoints() {
    QFETCH(QString, encoding);
    QFETCH(bool, nullData);
    QFETCH(bool, enabled);
    QFETCH(QByteArray, bytes);
    QFETCH(int, searched);
    QFETCH(int, cut);
    TextCodec codec;
    QVERIFY(codec.open(encoding.toStdString()));
    const LineCutter cutter(codec.forInput(View(bytes)), nullData, enabled);
    QCOMPARE(int(cutter.lastCut(View(bytes), std::size_t(searched))), cut);
  }

  // The option table reads what each option sets.
  void parses_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const QStringList& args,
                        const char* expected) {
      QTest::newRow(name) << args << QString::fromUtf8(expected);
    };
    row("nothing", {}, "full spell rules=0 files=");
    row("flags", {"--no-spell", "--default-rules", "-z"},
        "full nospell default null rules=0 files=");
    row("stage apart", {"--stage", "guard"}, "guard spell rules=0 files=");
    row("stage joined", {"--stage=correct"}, "correct spell rules=0 files=");
    row("stage value like an option", {"--stage", "transliterate", "-"},
        "transliterate spell rules=0 files=-");
    row("stage all", {"--stage", "all"}, "all spell rules=0 files=");
    row("stage dictionary", {"--stage=dictionary"},
        "dictionary spell rules=0 files=");
    row("no dictionary", {"--no-dictionary"},
        "full spell nodictionary rules=0 files=");
    row("dictionary path", {"--dictionary", "/x/ru.aff", "--dictionary=y"},
        "full spell dictionary=y rules=0 files=");
    row("rules in order", {"--rule", "26=sch", "--rule=5="},
        "full spell rules=2 26=sch 5= files=");
    row("rule with =", {"--rule", "1=a=b"}, "full spell rules=1 1=a=b files=");
    row("rule of three letters", {"--rule", "1=абв"},
        "full spell rules=1 1=абв files=");
    row("encoding", {"--encoding", "koi8-r"},
        "full spell rules=0 from=koi8-r to=koi8-r files=");
    row("encodings apart", {"--from", "cp866", "--to=koi8-r"},
        "full spell rules=0 from=cp866 to=koi8-r files=");
    row("detected, written as UTF-8", {"--to", "koi8-r", "--encoding", "auto"},
        "full spell rules=0 from=auto files=");
    row("detected, then an output", {"--encoding=AUTO", "--to", "koi8-r"},
        "full spell rules=0 from=AUTO to=koi8-r files=");
    row("detected input alone", {"--from", "auto"},
        "full spell rules=0 from=auto files=");
    row("files and dash", {"a.txt", "-", "b"},
        "full spell rules=0 files=a.txt,-,b");
    row("end of options", {"--", "--no-spell", "-"},
        "full spell rules=0 files=--no-spell,-");
    row("empty argument is a file", {""}, "full spell rules=0 files=");
    row("help stops", {"-h", "--bogus"}, "full spell rules=0 files= help");
    row("version stops", {"--version", "--stage", "x"},
        "full spell rules=0 files= version");
  }

  void parses() {
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    Options options;
    QVERIFY(ParseArgs(args, options));
    static const char* const kStages[] = {
        "full", "all", "guard", "transliterate", "correct", "dictionary"};
    QString got = QString::fromLatin1(kStages[int(options.translation.stage)]);
    got += options.translation.checkSpelling ? " spell" : " nospell";
    if (!options.translation.dictionaryOn) got += " nodictionary";
    if (!options.dictionaryPath.empty())
      got += " dictionary=" + QString::fromStdString(options.dictionaryPath);
    if (options.defaultRules) got += " default";
    if (options.nullData) got += " null";
    got += QStringLiteral(" rules=%1").arg(options.rules.size());
    for (const RuleOption& rule : options.rules) {
      got += QStringLiteral(" %1=%2")
                 .arg(rule.letter)
                 .arg(QString::fromStdU32String(rule.spelling));
    }
    if (options.from != "UTF-8")
      got += " from=" + QString::fromStdString(options.from);
    if (options.to != "UTF-8")
      got += " to=" + QString::fromStdString(options.to);
    QStringList files;
    for (const std::string& file : options.files)
      files += QString::fromStdString(file);
    got += " files=" + files.join(',');
    if (options.showHelp) got += " help";
    if (options.showVersion) got += " version";
    QCOMPARE(got, expected);
  }

  // The switches of ours: the window's defaults, each with its --no- form;
  // off after --stage or --no-spell unless named; with --window-settings
  // the stored ones, where the command line names none.
  void resolvesSwitches_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const QStringList& args, bool stored,
                        const char* expected) {
      QTest::newRow(name) << args << stored << QString::fromUtf8(expected);
    };
    row("defaults", {}, false,
        "spell dictionary links brackets english both lirno");
    row("no links", {"--no-keep-links"}, false,
        "spell dictionary brackets english both lirno");
    row("no English words", {"--no-keep-english"}, false,
        "spell dictionary links brackets both lirno");
    row("no brackets, then on",
        {"--no-keep-lone-brackets", "--keep-lone-brackets"}, false,
        "spell dictionary links brackets english both lirno");
    row("no dictionary", {"--no-dictionary"}, false,
        "spell links brackets english both lirno");
    row("a stage", {"--stage", "all"}, false, "spell dictionary both lirno");
    row("a single stage", {"--stage=transliterate"}, false,
        "spell dictionary both lirno");
    row("no spell", {"--no-spell"}, false, "dictionary both lirno");
    row("a stage, links named", {"--stage=all", "--keep-links"}, false,
        "spell dictionary links both lirno");
    row("a stage, English words named", {"--stage=all", "--keep-english"},
        false, "spell dictionary english both lirno");
    row("fix layout", {"--fix-layout"}, false,
        "spell dictionary links brackets english layout both lirno");
    row("fix layout, then off", {"--fix-layout", "--no-fix-layout"}, false,
        "spell dictionary links brackets english both lirno");
    // Stored: spelling off, links off, To Latin with the icao scheme, Fix
    // Wrong Layout on, English words off; brackets and dictionary not
    // stored.
    row("stored", {"--window-settings"}, true,
        "dictionary brackets layout latin icao");
    row("stored, some named",
        {"--window-settings", "--keep-links", "--direction=both",
         "--latin-scheme", "lirno", "--no-dictionary", "--stage=all",
         "--no-fix-layout", "--keep-english"},
        true, "links brackets english both lirno");
  }
  void resolvesSwitches() {
    QFETCH(QStringList, args);
    QFETCH(bool, stored);
    QFETCH(QString, expected);
    Options options;
    QVERIFY(ParseArgs(args, options));
    if (stored) {
      lirno::StoredSwitches saved;
      saved.spell = false;
      saved.keepLinks = false;
      saved.direction = "latin";
      saved.latinScheme = "icao";
      saved.fixLayout = true;
      saved.keepEnglish = false;
      ResolveSwitches(options, &saved);
    }
    QStringList got;
    if (options.translation.checkSpelling) got << "spell";
    if (options.translation.dictionaryOn) got << "dictionary";
    if (options.translation.keepLinks) got << "links";
    if (options.translation.keepLoneBrackets) got << "brackets";
    if (options.translation.keepEnglish) got << "english";
    if (options.translation.fixLayout) got << "layout";
    static const char* const kDirections[] = {"both", "cyrillic", "latin"};
    got << kDirections[int(options.translation.direction)];
    got << (options.translation.latinScheme != nullptr
                ? QString::fromUtf8(
                      options.translation.latinScheme->id.data(),
                      qsizetype(options.translation.latinScheme->id.size()))
                : QStringLiteral("lirno"));
    QCOMPARE(got.join(' '), expected);
    const lirno::TranslateOptions chain = ChainOptions(options.translation);
    QCOMPARE(chain.keepLinks, options.translation.keepLinks);
    QCOMPARE(chain.keepLoneBrackets, options.translation.keepLoneBrackets);
  }

  // A wrong command line: status 2, the message, then the synopsis.
  void usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    const auto row = [](const char* name, const QStringList& args,
                        const char* message) {
      QTest::newRow(name) << args << QByteArray(message);
    };
    row("unknown option", {"--frobnicate"}, "unknown option '--frobnicate'");
    row("unknown with a value", {"--frobnicate=1"},
        "unknown option '--frobnicate=1'");
    row("unknown short", {"-x"}, "unknown option '-x'");
    row("no short with =", {"-z=1"}, "unknown option '-z=1'");
    row("no prefix matching", {"--no-sp"}, "unknown option '--no-sp'");
    row("flag with a value", {"--no-spell=1"},
        "option '--no-spell' takes no value");
    row("help with a value", {"--help=1"}, "option '--help' takes no value");
    row("stage without value", {"--stage"}, "option '--stage' needs a value");
    row("unknown stage", {"--stage", "spell"},
        "unknown stage 'spell' (guard, transliterate, correct, dictionary or "
        "all)");
    row("empty stage", {"--stage="}, "unknown stage ''");
    row("rule without value", {"--rule"}, "option '--rule' needs a value");
    row("rule 0", {"--rule", "0=a"}, "malformed rule '0=a' (K=SPELLING");
    row("rule 34", {"--rule", "34=a"}, "malformed rule '34=a'");
    row("rule 100", {"--rule", "100=a"}, "malformed rule '100=a'");
    row("rule without =", {"--rule", "5"}, "malformed rule '5'");
    row("rule sign", {"--rule", "+5=a"}, "malformed rule '+5=a'");
    row("rule space", {"--rule", "5 =a"}, "malformed rule '5 =a'");
    row("empty encoding", {"--encoding="},
        "option '--encoding' needs an encoding name");
    row("empty input encoding", {"--from="},
        "option '--from' needs an encoding name");
    row("output encoding without value", {"--to"},
        "option '--to' needs a value");
    row("detected output", {"--to", "Auto"},
        "the output encoding cannot be detected: '--to' needs a name");
    row("unknown input encoding", {"--from", "nope"},
        "unknown encoding 'nope'");
    row("unknown output encoding", {"--encoding", "auto", "--to", "nope"},
        "unknown encoding 'nope'");
    row("rule of four letters", {"--rule", "27=shch"},
        "the spelling of rule 27 ('shch') is longer than three characters");
    row("rule of four Cyrillic letters", {"--rule", "1=абвг"},
        "the spelling of rule 1 ('абвг') is longer than three characters");
    row("unknown encoding", {"--encoding", "no-such-encoding"},
        "unknown encoding 'no-such-encoding'");
    row("after good options", {"--no-spell", "-z", "--bogus", "--help"},
        "unknown option '--bogus'");
  }

  void usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const Run run = RunCaptured(args);
    QCOMPARE(run.status, kExitUsage);
    const QByteArray expected = "lirno-convert: " + message;
    QVERIFY2(run.err.startsWith(expected), run.err.constData());
    QVERIFY2(run.err.endsWith(QByteArray::fromStdString(UsageText()) +
                              "Try 'lirno-convert --help' for more "
                              "information.\n"),
             run.err.constData());
  }

  // --rule spellings are UTF-8, whatever the encoding of the data.
  void ruleSpellingIsUtf8() {
    struct Row {
      std::vector<std::string_view> args;
      const char* error;  // nullptr: parsed
      std::u32string spelling;
    };
    const Row rows[] = {
        {{"--rule", "1=\xFF"}, "the spelling of rule 1 is not valid UTF-8", {}},
        {{"--rule", "2=a\xD0"},
         "the spelling of rule 2 is not valid UTF-8",
         {}},
        {{"--encoding", "utf-16le", "--rule", "1=x"}, nullptr, U"x"},
        {{"--encoding", "utf-16le", "--rule", "1=\xD0\xA8"}, nullptr, U"Ш"},
        {{"--from", "koi8-r", "--rule", "1=\xD0\xA8"}, nullptr, U"Ш"},
    };
    for (const Row& row : rows) {
      Options options;
      std::string error;
      const bool parsed = ParseCommandLine(row.args, options, error);
      if (row.error != nullptr) {
        QVERIFY2(!parsed, row.error);
        QCOMPARE(QByteArray::fromStdString(error), QByteArray(row.error));
      } else {
        QVERIFY2(parsed, error.c_str());
        QCOMPARE(options.rules.size(), std::size_t(1));
        QVERIFY(options.rules[0].spelling == row.spelling);
      }
    }
  }

  // The synopsis and the help are made from the table: every option
  // appears in both, and no synopsis line is wider than 79 columns.
  void usageFromTheTable() {
    const QByteArray usage = QByteArray::fromStdString(UsageText());
    QCOMPARE(usage,
             QByteArray("Usage: lirno-convert [--no-spell] [--no-dictionary] "
                        "[--dictionary PATH]\n"
                        "                     [--stage "
                        "guard|transliterate|correct|dictionary|all]\n"
                        "                     [--direction "
                        "both|cyrillic|latin] [--keep-links]\n"
                        "                     [--no-keep-links] "
                        "[--keep-lone-brackets]\n"
                        "                     [--no-keep-lone-brackets] "
                        "[--keep-english]\n"
                        "                     [--no-keep-english] "
                        "[--fix-layout] [--no-fix-layout]\n"
                        "                     [--window-settings] [--explain] "
                        "[--latin-scheme NAME]\n"
                        "                     [--default-rules] "
                        "[--rule K=SPELLING]... [--threads N]\n"
                        "                     [-z|--null-data] [--encoding "
                        "NAME] [--from NAME]\n"
                        "                     [--to NAME] [FILE]...\n"));
    const QByteArray help = QByteArray::fromStdString(HelpText());
    QVERIFY(help.startsWith(usage + "\nConverts Russian text"));
    for (const OptionSpec& option : OptionTable()) {
      QByteArray label = "\n  ";
      if (option.shortName != nullptr)
        label += option.shortName + QByteArray(", ");
      label += option.name;
      QVERIFY2(help.contains(label), option.name);
      QCOMPARE(usage.contains(option.name), option.inSynopsis);
    }
    for (const QByteArray& line : usage.split('\n'))
      QVERIFY2(line.size() <= 79, line.constData());
    for (const QByteArray& line : help.split('\n'))
      QVERIFY2(QString::fromUtf8(line).size() <= 80, line.constData());
  }
};

QTEST_GUILESS_MAIN(CliLibraryTest)
#include "cli_library_test.moc"
