// Runs the real lirno-convert binary with its input on a pipe.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "build_info.h"
#include "tests/support/encoded.h"

namespace {

// What the message about invalid UTF-8 adds.
#define HINT " (for another encoding, try --encoding auto)"

// A byte string from a literal, embedded NUL bytes included.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, so N - 1 drops just that one: Bytes("a\0\0b") is four
  // bytes. A QByteArray built from the bare pointer would stop at the first NUL and hold only "a".
  return QByteArray(text, N - 1);
}

// What one child process left behind. The default value stands for a run that gave no usable
// status, so a test that expects 0, 1 or 2 fails on it without a check of its own.
struct Result {
  int exitCode = -1;  // -1 when the process crashed or hung
  QByteArray out;
  QByteArray err;
};

}  // namespace

// Most tests come in pairs: the function ending in _data fills a table, and the one without the
// suffix runs once for each of its rows, fetching the columns by name. They start the converter
// through run() or runShell(), which both end in finish(), and compare the three fields of Result.
// The folders and the environment are members that init() rebuilds, so a row may change them
// freely.
class ConvertCliTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and, in a table-driven test, before each row. A
  // stored setting or a changed environment variable therefore does not reach the next row.
  void init() {
    // Assigning a new folder destroys the one before it, which removes its files as well.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The child's settings live in a folder of its own, empty unless the
    // test writes a store there.
    m_config = m_dir->filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(m_config));
    // Starts from the caller's environment, since the child still needs things such as PATH and
    // the locale; only the variables inserted here and by single tests differ.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config);
    // The dictionary that the default finds is the tests' tiny one, under
    // the name of the system's; "empty" is a folder without one.
    m_tiny = QStringLiteral(LIRNO_DICTIONARY_TESTS "/tiny");
    const QString found = m_dir->filePath(QStringLiteral("dictionaries"));
    m_empty = m_dir->filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(found) && QDir().mkpath(m_empty));
    // The copy gives the files the name ru_RU, which the converter looks for. QFile::copy does not
    // overwrite, so this relies on the folder being new.
    for (const char* extension : {".aff", ".dic"}) {
      QVERIFY(QFile::copy(m_tiny + QLatin1String(extension),
                          found + "/ru_RU" + QLatin1String(extension)));
    }
    m_env.insert(QStringLiteral("LIRNO_DICTIONARY_DIRS"), found);
    // "english" also holds the tests' small English dictionary.
    m_english = m_dir->filePath(QStringLiteral("english"));
    // A separate folder and not an addition to the default one, so that a test can tell what
    // happens with the English dictionary present from what happens without it.
    QVERIFY(QDir().mkpath(m_english));
    for (const char* file : {"ru_RU.aff", "ru_RU.dic"})
      QVERIFY(QFile::copy(found + "/" + file, m_english + "/" + file));
    for (const char* file : {"en_US.aff", "en_US.dic"}) {
      QVERIFY(QFile::copy(QStringLiteral(LIRNO_DICTIONARY_TESTS "/english/") +
                              QLatin1String(file),
                          m_english + "/" + file));
    }
  }

  // The stages and the whole chain with the built-in rules.
  void converts_data() {
    // The order of the columns must match the order in which the row lambda streams its values.
    // converts() fetches them by these names.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    const QStringList guard{QStringLiteral("--stage"), QStringLiteral("guard")};
    const QStringList translit{QStringLiteral("--stage"),
                               QStringLiteral("transliterate")};
    const QStringList correct{QStringLiteral("--stage"),
                              QStringLiteral("correct")};
    const QStringList noSpell{QStringLiteral("--no-spell")};
    // Keeps the rows short and fixes the order: arguments, input, expected output. The expected
    // text is the whole of standard output, byte for byte.
    const auto row = [](const char* name, const QStringList& args,
                        const QByteArray& input, const QByteArray& expected) {
      QTest::newRow(name) << args << input << expected;
    };

    // The direction, Keep Links and a standard scheme for the Cyrillic.
    row("direction cyrillic", {"--no-dictionary", "--direction", "cyrillic"},
        "mysh и мыш\n", "мышь и мыш\n");
    // An apostrophe in Latin text is left alone in this direction; the letter stage's own row
    // further down shows the same word becoming "доньт".
    row("direction latin", {"--direction=latin"}, "don't щука\n",
        "don't shcuka\n");
    row("direction both", {"--no-dictionary", "--direction", "both"},
        "mysh мыш\n", "мышь mysh\n");
    row("keep links", {"--no-dictionary", "--keep-links"},
        "sm. http://x.ru/shema, ivan@mail.ru i ~/shema.\n",
        "см. http://x.ru/shema, ivan@mail.ru и ~/shema.\n");
    row("keep links no spell", {"--no-spell", "--keep-links"},
        "<www.shema.ru> /usr/shema\n", "<www.shema.ru> /usr/shema\n");
    row("latin scheme", {"--no-dictionary", "--latin-scheme", "wikipedia"},
        "Privet, Пётр!\n", "Привет, Pyotr!\n");
    row("latin scheme lirno", {"--no-dictionary", "--latin-scheme=lirno"},
        "Privet, Пётр!\n", "Привет, Pyotr!\n");
    // The word of the "direction latin" row again: the built-in spelling gives "shcuka", this
    // scheme "shchuka". "Privet" stays, since the direction lets no Latin through to Cyrillic.
    row("latin scheme to latin", {"--latin-scheme=icao", "--direction=latin"},
        "Privet, щука!\n", "Privet, shchuka!\n");

    // The sh guard alone.
    row("guard shema", guard, "shema", "s&&hema");
    row("guard Shodit", guard, "Shodit", "S&&hodit");
    row("guard SHEM", guard, "SHEM", "S&&HEM");
    row("guard (shem", guard, "(shem", "(s&&hem");
    // The counterpart of the rows around it: an sh inside a word that the guard does not split
    // comes out untouched.
    row("guard pershod", guard, "pershod", "pershod");
    row("guard shitryj", guard, "shitryj", "s&&hitryj");
    row("guard vyshitr", guard, "vyshitr", "vys&&hitr");
    row("guard <shema>", guard, "<shema>", "<s&&hema>");

    // The letter conversion alone.
    row("translit privet", translit, "privet Privet PRIVET",
        "привет Привет ПРИВЕТ");
    // The longest spelling wins at each place. "shc" is щ and not ш with ц, "shch" is therefore щ
    // followed by х, and "sch" is с followed by ч.
    row("translit longest first", translit, "shc Shc shch sch sha",
        "щ Щ щх сч ша");
    row("translit signs", translit, "[ ' ] { }", "ъ ь э Ъ Э");
    // Both ь and Ь are written as the same apostrophe, so the case of the soft sign is lost on the
    // way to Latin, unlike that of ъ and э.
    row("translit Cyrillic", translit, "щ Щ Ж ё Ё э Э ъ Ъ ь Ь",
        "shc Shc Gh yo Yo ] } [ { ' '");
    // A capital of two Latin letters is written with only the first one large, even in a word of
    // capitals, and the same form is read back as one capital letter.
    row("translit capitals", translit, "ШИ ShI", "ShI ШИ");
    // Both directions happen in a single pass. The "sh" written for ш is not read again, otherwise
    // this would end as "шш".
    row("translit mixed", translit, "шsh", "shш");
    // Text between < and > is kept as it is. An opening bracket without its partner also keeps
    // what follows, so the b after "a<" stays Latin; the next row shows that a lone > has no such
    // effect.
    row("translit passage", translit, "<Windows> a<b", "<Windows> а<b");
    row("translit close", translit, "a>b", "а>б");
    row("translit markers", translit, "s&&h maj%%ja", "с&&х май%%йа");
    row("translit don't", translit, "don't", "доньт");

    // Spellings changed with --rule.
    row("rule 31", translit + QStringList{"--rule", "31=e'"}, "} Э", "} E'");
    // Two rules may share a spelling. Here "a" is still read as а, the letter of rule 1, while б
    // is written "a" as rule 2 now says.
    row("rule 2", translit + QStringList{"--rule", "2=a"}, "a б", "а a");
    row("rule 26", translit + QStringList{"--rule=26=sch"}, "sch Sch ш Ш sh",
        "ш Ш sch Sch сх");
    // An empty spelling removes the letter from the output and is never matched in the input: д
    // and Д vanish, leaving the two spaces, and d stays Latin.
    row("rule 5 empty", translit + QStringList{"--rule", "5="}, "д Д d", "  d");
    // Of two settings for the same rule the later one counts, so q is read as а and x is plain
    // text.
    row("rules in order",
        translit + QStringList{"--rule", "1=x", "--rule", "1=q"}, "q x а",
        "а x q");

    // The corrector's marker passes alone.
    row("correct brackets", correct, "a < b", "a  b");
    row("correct odd run", correct, "&&&", "&");
    // Removing && here brings two percent signs together, and they stay. A pair that only forms
    // this way is not removed in turn.
    row("correct pairs once", correct, "%&&%", "%%");
    // Brackets go before the && pairs: without the < the two signs meet, and the pair they form is
    // removed too. Compare the row above, where the order works the other way.
    row("correct joined pair", correct, "&<&", "");
    row("correct Latin", correct, "<Windows> x&&y%%z", "Windows xyz");

    // The whole chain, with Check Spelling on and off.
    row("chain Privet", {}, "Privet! Kak dela?", "Привет! Как дела?");
    row("chain Privet no spell", noSpell, "Privet! Kak dela?",
        "Привет! Как дела?");
    // With spelling on, the markers are dropped and the word is put right. The next row shows what
    // the letter stage alone hands over, markers included.
    row("chain maj&&ja", {}, "maj&&ja", "майя");
    row("chain maj&&ja no spell", noSpell, "maj&&ja", "май&&йа");
    row("chain empty", {}, "", "");
    // --no-spell changes only the whole chain.
    row("guard ignores no spell", guard + noSpell, "shema", "s&&hema");

    // What the conversion leaves alone comes out as it went in.
    row("control characters", {}, Bytes("mir\r\nmir\rmir\n\t\x01\x1b\x7f"),
        Bytes("мир\r\nмир\rмир\n\t\x01\x1b\x7f"));
    // Without -z a NUL is an ordinary character, so the passage opened by < runs on past it and
    // "privet" stays Latin. The row "records end a passage" has the same input with -z and gets
    // "привет".
    row("NUL in a text", noSpell, Bytes("a<b\0privet"), Bytes("а<b\0privet"));
    row("other scripts", {}, "😀 日本語 Ωμέγα « — » €",
        "😀 日本語 Ωμέγα « — » €");
    // The mark is no part of the text: "shema" still starts a word.
    row("byte-order mark", {}, "\xEF\xBB\xBFshema", "\xEF\xBB\xBFсхема");

    // NUL-separated records, each converted on its own.
    const QStringList z{QStringLiteral("-z")};
    row("records", z, Bytes("privet\0mir\0"), Bytes("привет\0мир\0"));
    // An empty record between two NULs is kept, and a last record that has no NUL gets one. Empty
    // input, two rows below, is no record at all and gives no NUL.
    row("records last without NUL", z, Bytes("a\0\0b"), Bytes("а\0\0б\0"));
    row("records end a passage", z + noSpell, Bytes("a<b\0privet"),
        Bytes("а<b\0привет\0"));
    row("records empty input", z, "", "");
    row("records long option", QStringList{"--null-data"}, Bytes("da\0net"),
        Bytes("да\0нет\0"));

    // Other encodings, both ways.
    const QByteArray sample = "Привет, мир! privet, mir! Ёж, щи.\r\n";
    const QByteArray converted = "Privet, mir! привет, мир! Yogh, shci.\r\n";
    // The same text in three single-byte encodings. It holds both directions, ё and щ, and a CR LF
    // line end, and its characters exist in all three, so any difference comes from the encoding
    // step.
    for (const char* encoding : {"windows-1251", "koi8-r", "cp866"}) {
      row(encoding, {"--encoding", encoding}, Encoded(encoding, sample),
          Encoded(encoding, converted));
    }
    // A row for this encoding alone, because KOI8-R and CP866 lack some of these signs and could
    // not hold the text.
    row("windows-1251 signs", {"--encoding", "windows-1251"},
        Encoded("windows-1251", "№ 5 «da» — €"),
        Encoded("windows-1251", "№ 5 «да» — €"));
    // The mark decides the byte order of the input and comes out again in that order. Reading on:
    // p and r become U+043F and U+0440, and the Cyrillic U+0438 becomes a Latin i, written 00 69.
    row("utf-16 big-endian mark", {"--encoding", "utf-16"},
        Bytes("\xFE\xFF\0p\0r\x04\x38"), Bytes("\xFE\xFF\x04\x3F\x04\x40\0i"));
    row("utf-16 little-endian mark", {"--encoding", "UTF-16"},
        Bytes("\xFF\xFEp\0r\0\x38\x04"), Bytes("\xFF\xFE\x3F\x04\x40\x04i\0"));
    // In UTF-16 the end of a record is a whole NUL character, two bytes. The zero high bytes of d,
    // a and n must not be taken for record ends.
    row("utf-16le records", {"--encoding", "utf-16le", "-z"},
        Bytes("d\0a\0\0\0n\0"), Bytes("\x34\x04\x30\x04\0\0\x3D\x04\0\0"));

    // Other names of UTF-16 keep the byte order and the mark as well.
    for (const char* name : {"ucs-2", "unicode", "ISO-10646-UCS-2"}) {
      // The rows of the three names need different titles, so each title starts with the
      // encoding's name. In the unmarked big-endian row, a little-endian machine reads 00 70 and
      // 00 72 as U+7000 and U+7200, which no rule covers.
      const QString label = QString::fromLatin1(name);
      row(qPrintable(label + " little-endian"), {"--encoding", name},
          Bytes("p\0r\0"), Bytes("\x3F\x04\x40\x04"));
      row(qPrintable(label + " big-endian mark"), {"--encoding", name},
          Bytes("\xFE\xFF\0p\0r"), Bytes("\xFE\xFF\x04\x3F\x04\x40"));
      // Read in this machine's order, the characters are not Latin letters
      // and come out as they went in.
      row(qPrintable(label + " big-endian unmarked"),
          {"--encoding", name, "--stage", "transliterate"}, Bytes("\0p\0r"),
          Bytes("\0p\0r"));
    }
    // Four bytes to a character: the mark and U+0434 both keep the big-endian order of the input.
    row("ucs-4 big-endian mark", {"--encoding", "ucs-4"},
        Bytes("\0\0\xFE\xFF\0\0\0d"), Bytes("\0\0\xFE\xFF\0\0\x04\x34"));

    // --rule takes UTF-8 text, whatever the encoding of the data.
    const QStringList utf16{"--encoding", "utf-16le"};
    // The new spelling of rule 1 also shows in the input: "a" is no longer read and stays, while b
    // and c are converted as usual.
    row("rule with utf-16", utf16 + QStringList{"--rule", "1=x"},
        Encoded("utf-16le", "abc\n"), Encoded("utf-16le", "aбц\n"));
    row("Cyrillic rule with utf-16",
        utf16 + translit + QStringList{"--rule", "1=Ш"},
        Encoded("utf-16le", "а b\n"), Encoded("utf-16le", "Ш б\n"));
    // The rule arrives as UTF-8 on the command line, the data as KOI8-R; ё must end up as the
    // single KOI8-R byte.
    row("rule with koi8-r",
        translit + QStringList{"--encoding", "koi8-r", "--rule", "1=ё"},
        Encoded("koi8-r", "а"), Encoded("koi8-r", "ё"));

    // The input and the output encoding apart.
    row("from koi8-r", {"--from", "koi8-r"}, Encoded("koi8-r", sample),
        converted);
    row("to windows-1251", {"--to", "windows-1251"}, sample,
        Encoded("windows-1251", converted));
    // The mark is carried over as a character, so FF FE at the start becomes EF BB BF, the same
    // U+FEFF written in UTF-8.
    row("from utf-16 to utf-8 keeps the mark", {"--from", "utf-16"},
        Bytes("\xFF\xFEp\0"), "\xEF\xBB\xBFп");
    row("a mark that the output cannot hold is dropped",
        {"--from", "utf-8", "--to", "koi8-r"}, "\xEF\xBB\xBFprivet",
        Encoded("koi8-r", "привет"));
    // Plain "utf-16" names no byte order. It takes the input's where that has one, big-endian
    // here, and adds no mark that the input did not have.
    row("utf-16 output follows the input's order",
        {"--from", "utf-16be", "--to", "utf-16"}, Bytes("\0p"),
        Bytes("\x04\x3F"));
    // UTF-8 input has no byte order to follow, so the machine's own is expected, again without a
    // mark. The expected bytes are therefore chosen when the test runs.
    row("utf-16 output of UTF-8", {"--to", "utf-16"}, "p",
        QSysInfo::ByteOrder == QSysInfo::BigEndian ? Bytes("\x04\x3F")
                                                   : Bytes("\x3F\x04"));

    // The input's encoding detected; the output is UTF-8.
    const QStringList detect{"--encoding", "auto"};
    // A sentence that uses every letter of the Russian alphabet gives the detection plenty to
    // judge by. The Latin word at its end shows that the detected text is also converted towards
    // Cyrillic.
    const char* russian =
        "Съешь же ещё этих мягких французских булок, да выпей чаю. "
        "Privet!\n";
    const char* russianConverted =
        "S[esh' ghe eshcyo ]tih myagkih francuzskih bulok, da vypej chayu. "
        "Привет!\n";
    for (const char* encoding : {"windows-1251", "koi8-r", "IBM866"}) {
      row(qPrintable(QStringLiteral("detect %1").arg(QLatin1String(encoding))),
          detect, Encoded(encoding, russian), russianConverted);
    }
    row("detect UTF-8", detect, russian, russianConverted);
    row("detect ASCII", detect, "privet", "привет");
    row("detect empty", detect, "", "");
    row("detect utf-16 by its mark", detect,
        "\xFF\xFE" + Encoded("utf-16le", "privet"), "\xEF\xBB\xBFпривет");
    // Turning the space into a NUL makes two records of one sentence, and the detection has to
    // cope with NUL bytes in the data. The last record has no NUL of its own and gets one.
    row("detect records", {"--from", "auto", "-z"},
        Encoded("windows-1251", "Привет, мир!").replace(' ', '\0'),
        Bytes("Privet,\0mir!\0"));
    row("detect, then koi8-r", {"--encoding", "auto", "--to", "koi8-r"},
        Encoded("windows-1251", russian), Encoded("koi8-r", russianConverted));
  }

  void converts() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // Put first so that the built-in spellings are the base, while a --rule in the row's own
    // arguments still takes effect.
    const QStringList all =
        QStringList{QStringLiteral("--default-rules")} + args;
    const Result result = run(all, input);
    // Compared before the output: if the converter complains, the failure then shows its message
    // and not just a missing text.
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, expected);
    QCOMPARE(result.exitCode, 0);
    // The rule chain alone gives the same bytes, with the stage dropped or
    // chosen as --stage all: these texts hold no word that the dictionary
    // puts right.
    if (!args.contains(QStringLiteral("--stage"))) {
      for (const char* alone : {"--no-dictionary", "--stage=all"}) {
        const Result chain = run(all + QStringList{alone}, input);
        QVERIFY2(chain.out == expected && chain.err.isEmpty(), alone);
      }
    }
  }

  // The dictionary stage after the rules, its options and its setting, and
  // what happens without a dictionary. "tiny" finds the tests' dictionary
  // as the system's, "empty" finds none.
  void dictionary_data() {
    QTest::addColumn<QString>("found");
    QTest::addColumn<QStringList>("args");
    // The path is written into the settings file before the run, so that it counts as saved by the
    // user.
    QTest::addColumn<QByteArray>("stored");  // DictionaryPath, when not ""
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("exitCode");
    const QString tiny = QStringLiteral("tiny");
    const QString empty = QStringLiteral("empty");
    // One text, two results: the rules alone give "ден и тсел", the dictionary then makes "день и
    // цель" of it. Which of the two comes out shows whether the stage ran.
    const QByteArray text = "den i tsel\n";
    const QByteArray rules = "ден и тсел\n";
    const QByteArray resolved = "день и цель\n";
    const QByteArray notice =
        "lirno-convert: no ru_RU Hunspell dictionary was found (the package "
        "hunspell-ru provides it): converting without the dictionary stage\n";
    const auto row = [](const char* name, const QString& found,
                        const QStringList& args, const QByteArray& stored,
                        const QByteArray& input, const QByteArray& expected,
                        const QByteArray& message, int exitCode) {
      QTest::newRow(name) << found << args << stored << input << expected
                          << message << exitCode;
    };

    // The default: the rules, then the stage.
    row("default", tiny, {}, "", text, resolved, "", 0);
    row("capitals", tiny, {}, "", "DEN, Den\n", "ДЕНЬ, День\n", "", 0);
    // Markers typed by hand protect a word: "de&&n" ends as "ден" without the dictionary's soft
    // sign, "<den>" stays Latin, and only the plain "den" is completed.
    row("markers keep a word", tiny, {}, "", "de&&n <den> den\n",
        "ден den день\n", "", 0);
    row("no dictionary", tiny, {"--no-dictionary"}, "", text, rules, "", 0);
    // "all" means the whole rule chain and leaves the dictionary stage out, even where a
    // dictionary is found.
    row("stage all", tiny, {"--stage", "all"}, "", text, rules, "", 0);
    row("no spell", tiny, {"--no-spell"}, "", "den&&\n", "ден&&\n", "", 0);
    // The stage on its own transliterates nothing: it repairs the Cyrillic words and passes the
    // Latin "nashem" through.
    row("stage dictionary", tiny, {"--stage", "dictionary"}, "",
        "ден и обявление, nashem\n", "день и объявление, nashem\n", "", 0);
    // The lengths are given because the literals hold a NUL. The input is 3 + 1 + 5 = 9 bytes; the
    // result is 8 + 1 + 6 + 1 = 16, with two bytes to each Cyrillic letter and a NUL after each
    // record.
    row("records", tiny, {"-z"}, "", QByteArray("den\0de&&n", 9),
        QByteArray("день\0ден\0", 16), "", 0);
    // Fix Wrong Layout, off by default: "ltym" and "ctk" are день and сел
    // on the Russian layout.
    row("wrong layout", tiny, {"--fix-layout"}, "", "ltym ctk, den\n",
        "день сел, день\n", "", 0);
    // Without the option the same keys are read letter by letter by the rules, which gives no
    // Russian words.
    row("wrong layout off", tiny, {}, "", "ltym ctk\n", "лтым цтк\n", "", 0);
    row("wrong layout, none found", empty, {"--fix-layout"}, "", "ltym\n",
        "лтым\n", notice, 0);
    // English words typed on the Russian layout come back only where the
    // English dictionary is found.
    const QStringList toCyrillic{"--fix-layout", "--direction", "cyrillic"};
    // "Руддщ" is what the keys of "Hello" give on the Russian layout. The direction keeps Cyrillic
    // input from being turned into Latin letters, so what comes out is either the English word or
    // the text as typed.
    row("wrong layout, English", QStringLiteral("english"), toCyrillic, "",
        "Руддщ, ltym\n", "Hello, день\n", "", 0);
    row("wrong layout, no English", tiny, toCyrillic, "", "Руддщ, ltym\n",
        "Руддщ, день\n", "", 0);
    row("wrong layout off, English", QStringLiteral("english"),
        {"--direction", "cyrillic"}, "", "Руддщ\n", "Руддщ\n", "", 0);

    // Another dictionary, named on the command line or stored.
    row("--dictionary", empty, {"--dictionary", "TINY"}, "", text, resolved, "",
        0);
    row("stored path", empty, {}, "TINY", text, resolved, "", 0);
    // A path may carry the extension of either file. The stored path leads nowhere, so success
    // proves that it was not used.
    row("--dictionary before the stored one", empty, {"--dictionary=TINY.dic"},
        "/no/such", text, resolved, "", 0);
    // A dictionary that was asked for must load. The converter does not fall back to the one it
    // could find, nor to the rules alone: it writes no output and exits with 2. The stored path
    // below is treated the same way.
    row("--dictionary missing", tiny, {"--dictionary", "/no/such.aff"}, "",
        text, "",
        "lirno-convert: the dictionary '/no/such.aff' cannot be loaded: "
        "no dictionary at /no/such.aff and /no/such.dic\nUsage:",
        2);
    row("stored path missing", tiny, {}, "/no/such", text, "",
        "the dictionary '/no/such' cannot be loaded", 2);
    row("--dictionary unreadable", tiny,
        {"--dictionary", LIRNO_DICTIONARY_TESTS "/broken"}, "", text, "",
        "the dictionary '" LIRNO_DICTIONARY_TESTS "/broken' cannot be loaded",
        2);
    row("--dictionary not one", tiny,
        {"--dictionary", LIRNO_DICTIONARY_TESTS "/binary.aff"}, "", text, "",
        "lirno-convert: the dictionary '" LIRNO_DICTIONARY_TESTS
        "/binary.aff' cannot be loaded: " LIRNO_DICTIONARY_TESTS
        "/binary.aff is not a Hunspell dictionary: it holds binary data\n",
        2);
    // The bad path does no harm here, because this stage needs no dictionary and does not try to
    // load one.
    row("stage all loads none", tiny,
        {"--stage", "all", "--dictionary", "/no/such"}, "", text, rules, "", 0);
    row("dictionary with no value", tiny, {"--dictionary="}, "", text, "",
        "option '--dictionary' needs a path", 2);

    // None found: one line says so, and the rules run alone.
    row("none found", empty, {}, "", text, rules, notice, 0);
    row("none found, none wanted", empty, {"--no-dictionary"}, "", text, rules,
        "", 0);
    // With the stage alone and nothing to run it with, the text comes out unchanged, and the
    // notice is still given with status 0.
    row("none found, stage alone", empty, {"--stage", "dictionary"}, "", rules,
        rules, notice, 0);
  }

  void dictionary() {
    QFETCH(QString, found);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, message);
    QFETCH(int, exitCode);
    // For "tiny" nothing has to change, since init() already points the variable at the folder
    // with the Russian dictionary.
    if (found == QLatin1String("empty"))
      m_env.insert(QStringLiteral("LIRNO_DICTIONARY_DIRS"), m_empty);
    if (found == QLatin1String("english"))
      m_env.insert(QStringLiteral("LIRNO_DICTIONARY_DIRS"), m_english);
    // The table is filled before init() runs for its rows, so it cannot count on m_tiny being set.
    // The placeholder is replaced here, also inside a longer argument such as
    // "--dictionary=TINY.dic".
    args.replaceInStrings(QStringLiteral("TINY"), m_tiny);
    stored.replace("TINY", m_tiny.toUtf8());
    if (!stored.isEmpty()) {
      writeFile(m_config + QStringLiteral("/VelmorLirno.conf"),
                "[Info]\nDictionaryPath=" + stored + "\n");
    }
    const Result result =
        run(QStringList{QStringLiteral("--default-rules")} + args, input);
    QCOMPARE(result.out, expected);
    if (message.isEmpty()) {
      QCOMPARE(result.err, QByteArray());
    } else {
      // A notice that goes with a finished conversion must open standard error. For status 2 it is
      // enough that the message occurs somewhere, as the table gives only part of some messages
      // and the usage text may follow.
      QVERIFY2(result.err.startsWith(message) ||
                   (exitCode == 2 && result.err.contains(message)),
               result.err.constData());
    }
    QCOMPARE(result.exitCode, exitCode);
  }

  // Bad input and bad command lines: a message on standard error, a non-zero
  // status, and nothing on standard output.
  void rejects_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    const auto row = [](const char* name, const QStringList& args,
                        const QByteArray& input, int exitCode,
                        const QByteArray& message) {
      QTest::newRow(name) << args << input << exitCode << message;
    };

    row("unknown direction", {"--direction", "up"}, "a", 2,
        "lirno-convert: unknown direction 'up' (both, cyrillic or latin)\n"
        "Usage:");
    row("unknown scheme", {"--latin-scheme", "x"}, "a", 2,
        "lirno-convert: unknown scheme 'x' (lirno, icao");
    row("direction without a value", {"--direction"}, "a", 2, "Usage:");
    // Offsets count bytes from zero, so the FF after "ab" is at 2. In the rows below, a Cyrillic
    // letter counts as two bytes.
    row("invalid byte", {}, "ab\xFF", 1,
        "lirno-convert: standard input: invalid UTF-8 at byte offset 2" HINT
        "\n");
    // C0 80 is a two-byte form of NUL, which UTF-8 forbids because a shorter form exists. The
    // offset is that of its first byte.
    row("overlong", {}, Bytes("priv\xC0\x80"), 1,
        "standard input: invalid UTF-8 at byte offset 4" HINT "\n");
    // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 must not hold. It starts at
    // 2, after the two bytes of я.
    row("surrogate", {}, "я\xED\xA0\x80", 1,
        "standard input: invalid UTF-8 at byte offset 2" HINT "\n");
    // Six letters take twelve bytes, then D0 opens a character that the input does not finish. The
    // fault is reported where that character starts.
    row("cut short", {}, "привет\xD0", 1,
        "standard input: invalid UTF-8 at byte offset 12" HINT "\n");
    // 00 D8 is U+D800, the first half of a pair, and the r after it is no second half. The advice
    // to try detection is missing, as it belongs to the message about UTF-8.
    row("invalid utf-16", {"--encoding", "utf-16le"}, Bytes("p\0\0\xD8r\0"), 1,
        "standard input: invalid utf-16le at byte offset 2\n");
    row("odd utf-16", {"--encoding", "utf-16le"}, Bytes("p\0r"), 1,
        "standard input: invalid utf-16le at byte offset 2\n");
    row("invalid us-ascii", {"--encoding", "us-ascii"}, "abc\xE9", 1,
        "standard input: invalid us-ascii at byte offset 3\n");
    // The input is valid; it is the result that fails. The first letter, п, is U+043F, and
    // ISO-8859-1 has no Cyrillic.
    row("unrepresentable", {"--encoding", "iso-8859-1"}, "privet", 1,
        "standard input: the result holds U+043F, which iso-8859-1 cannot "
        "represent\n");
    row("missing file", {"no-such-file.txt"}, "", 1,
        "lirno-convert: no-such-file.txt: No such file or directory\n");
    // What follows "--" is a file name even if it looks like an option, so this is a missing file
    // with status 1, where the next row is a usage error with status 2.
    row("end of options", {"--", "--frobnicate"}, "", 1,
        "lirno-convert: --frobnicate: No such file or directory\n");

    row("unknown option", {"--frobnicate"}, "", 2,
        "lirno-convert: unknown option '--frobnicate'\nUsage: lirno-convert");
    row("unknown short option", {"-x"}, "", 2, "unknown option '-x'");
    row("value on a flag", {"--no-spell=1"}, "", 2, "takes no value");
    row("unknown stage", {"--stage", "spell"}, "", 2, "unknown stage 'spell'");
    row("stage without value", {"--stage"}, "", 2,
        "option '--stage' needs a value");
    row("unknown encoding", {"--encoding", "no-such-encoding"}, "", 2,
        "lirno-convert: unknown encoding 'no-such-encoding'\nUsage:");
    // Rule numbers run from 1 to 33 and are plain digits, with no sign or space, followed by an
    // equals sign. An empty spelling after the sign is allowed, as "5=" among the conversions
    // shows.
    for (const char* rule : {"0=a", "34=a", "5", "x=a", "=a", "+5=a", "5 =a"}) {
      row(qPrintable(QStringLiteral("rule %1").arg(QLatin1String(rule))),
          {"--rule", rule}, "", 2,
          QByteArray("malformed rule '") + rule + "' (K=SPELLING");
    }
    row("rule without value", {"--rule"}, "", 2,
        "option '--rule' needs a value");
    row("rule too long", {"--rule", "27=shch"}, "", 2,
        "lirno-convert: the spelling of rule 27 ('shch') is longer than three "
        "characters\nUsage:");
    row("detected output", {"--to", "auto"}, "", 2,
        "the output encoding cannot be detected");
    row("unknown output encoding", {"--from", "koi8-r", "--to", "nope"}, "", 2,
        "unknown encoding 'nope'");
    // The literal is split after \x7F because the E that follows is a hex digit and would become
    // part of the escape. Data that does not look like text is refused only while the encoding is
    // to be detected.
    row("detect binary", {"--encoding", "auto"},
        Bytes("\x7F"
              "ELF\x02\0\0"),
        1,
        "lirno-convert: standard input: this does not look like text; name "
        "its encoding with --from to convert it anyway\n");
    // The start looks like UTF-8, and the fault comes afterwards at byte 6. The message then gives
    // other advice than usual, since trying detection would not help someone who has just used it.
    row("detected encoding, bad byte later", {"--encoding", "auto"},
        "privet\xD0", 1,
        "standard input: invalid UTF-8 at byte offset 6 (the encoding was "
        "detected from the start of the input; name it with --from)\n");
  }

  void rejects() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    // No --default-rules is needed: the settings folder is empty in these rows. Even with status 1
    // nothing may be written, as these inputs hold no complete line before the fault.
    const Result result = run(args, input);
    QVERIFY2(result.err.contains(message), result.err.constData());
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.exitCode, exitCode);
  }

  // The output in each encoding reads back through iconv as the UTF-8
  // output, however the input is cut: a stateful encoding keeps its state
  // from one piece to the next and returns to its initial state at the end
  // of each text, and of each record with -z.
  void outputReadsBackThroughIconv_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    const QByteArray text = "Lyudoedy\nprivet drug 1, ab\nshhi i kasha";
    const auto row = [](const char* name, const char* encoding,
                        const QStringList& args, const QByteArray& input) {
      QTest::newRow(name) << QString::fromLatin1(encoding) << args << input;
    };
    // UTF-7 and ISO-2022-JP switch between states in the middle of a text; the other three have no
    // such state and serve as a comparison.
    for (const char* encoding :
         {"UTF-7", "ISO-2022-JP", "windows-1251", "KOI8-R", "UTF-16LE"}) {
      row(encoding, encoding, {}, text);
    }
    // replace() changes the array in place, so it works on a copy. The added NUL closes the last
    // record, and the input then has the same shape as the output.
    const QByteArray records = QByteArray(text).replace('\n', '\0') + '\0';
    row("UTF-7 -z", "UTF-7", {"-z"}, records);
    row("ISO-2022-JP -z", "ISO-2022-JP", {"-z"}, records);
    // One long line, which the converter cuts between two characters.
    const QByteArray line = QByteArray(text).replace('\n', ' ').repeated(40);
    row("UTF-7 long line", "UTF-7", {}, line);
    row("ISO-2022-JP long line", "ISO-2022-JP", {}, line);
  }

  void outputReadsBackThroughIconv() {
    QFETCH(QString, encoding);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    // Everything becomes Cyrillic, which makes the stateful encodings leave their initial state
    // and come back at the spaces and digits.
    args += {QStringLiteral("--direction"), QStringLiteral("cyrillic"),
             QStringLiteral("--no-spell")};
    // The UTF-8 output of the same arguments is the reference, so this test compares encodings
    // with each other and does not repeat the expected texts.
    const Result utf8 = run(args, input);
    QCOMPARE(utf8.exitCode, 0);
    // Pieces of 1 and 3 bytes cut between letters that belong together, such as s and h; 4096 is
    // larger than any input of the table. The variable stays set in m_env until the next init().
    for (const char* chunk : {"1", "3", "4096"}) {
      m_env.insert(QStringLiteral("LIRNO_CONVERT_BLOCK"), QLatin1String(chunk));
      const Result encoded = run(args + QStringList{"--to", encoding}, input);
      QCOMPARE(encoded.exitCode, 0);
      // The system's iconv program reads the result back as an independent judge. Where it cannot
      // be started, finish() returns -1 and the row fails.
      QProcess iconv;
      iconv.start(QStringLiteral("iconv"),
                  {"-f", encoding, "-t", QStringLiteral("UTF-8")});
      const Result back = finish(iconv, encoded.out);
      QVERIFY2(back.exitCode == 0, back.err.constData());
      QVERIFY2(back.out == utf8.out, chunk);
    }
  }

  // A fault ends the input: the lines before the one that holds it are
  // converted and written, then the message, and the status is 1.
  void faultLateInTheInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("message");
    // "privet\n" is 7 bytes, "mir\n" 4 more and "da" 2, so the FF is at 13. The "da" before it is
    // not written, nor is the good line after it.
    QTest::newRow("invalid byte")
        << QStringList() << QByteArray("privet\nmir\nda\xFFnet\nok\n")
        << QByteArray("привет\nмир\n")
        << QByteArray("invalid UTF-8 at byte offset 13" HINT "\n");
    // Lines count inside a record as well. The FF at 10 is in the line "ok", so the output ends
    // after "д\n", in the middle of the second record and without a closing NUL.
    QTest::newRow("in a record")
        << QStringList{"-z"} << Bytes("a\0b\nc\0d\nok\xFF\n")
        << Bytes("а\0б\nц\0д\n") << QByteArray("at byte offset 10" HINT "\n");
    QTest::newRow("cut short at the end")
        << QStringList() << QByteArray("da\nnet\xD0") << QByteArray("да\n")
        << QByteArray("invalid UTF-8 at byte offset 6" HINT "\n");
    // No rule reads q, so the first two lines stay Latin and fit the output encoding. The third
    // would become Cyrillic and ends the run, and the fourth is not reached.
    QTest::newRow("unrepresentable")
        << QStringList{"--encoding", "iso-8859-1"}
        << QByteArray("qqq\nqqq\nprivet\nqqq\n") << QByteArray("qqq\nqqq\n")
        << QByteArray(
               "the result holds U+043F, which iso-8859-1 cannot "
               "represent\n");
  }

  void faultLateInTheInput() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, message);
    const Result result =
        run(QStringList{QStringLiteral("--default-rules")} + args, input);
    QCOMPARE(result.out, expected);
    // Only the end is compared, which leaves out the program's name and the name of the input.
    QVERIFY2(result.err.endsWith(message), result.err.constData());
    QCOMPARE(result.exitCode, 1);
  }

  // Each file is a text of its own; a file that fails is reported and the
  // others are still converted, in order.
  void filesAreSeparateTexts() {
    const QString open = writeFile("open.txt", "a<b");
    const QString sh = writeFile("sh.txt", "s");
    const QString h = writeFile("h.txt", "h");
    const QString bad = writeFile("bad.txt", "ok \x80");
    const QString records = writeFile("records.txt", Bytes("da\0net"));

    // The outputs follow one another without a separator. The passage opened in the first file
    // does not reach the standard input named by "-", and s and h from two files stay "сх" and do
    // not join to ш. Spelling is off because the corrector would remove the bracket.
    Result result = run({"--no-spell", open, "-", sh, h}, "privet");
    QCOMPARE(result.out, QByteArray("а<bприветсх"));
    QCOMPARE(result.exitCode, 0);

    // The last record gets its NUL at the end of each file; without it "нет" and the next "да"
    // would run together.
    result = run({"-z", records, records});
    QCOMPARE(result.out, Bytes("да\0нет\0да\0нет\0"));

    // Three of the five names fail, each for its own reason, with good files before and after
    // them. The status is 1 even though the last good file was converted after the first failures.
    result = run({sh, m_dir->filePath("missing.txt"), bad, h, m_dir->path()});
    QCOMPARE(result.out, QByteArray("сх"));
    QCOMPARE(result.exitCode, 1);
    // One line for each failure, in the order of the arguments. "ok " is three bytes, so the bad
    // byte is at offset 3, and its line is not written.
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0],
             "lirno-convert: " + m_dir->filePath("missing.txt").toUtf8() +
                 ": No such file or directory");
    QCOMPARE(lines[1], "lirno-convert: " + bad.toUtf8() +
                           ": invalid UTF-8 at byte offset 3" HINT);
    QCOMPARE(lines[2],
             "lirno-convert: " + m_dir->path().toUtf8() + ": Is a directory");
  }

  // The default converts as the window does at its first start; --stage and
  // --no-spell give the rules' bytes; --window-settings follows the stored
  // switches, and what the command line names wins over them.
  void followsTheWindow_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("stored");  // the Info section's lines
    QTest::addColumn<QByteArray>("expected");
    const auto row = [](const char* name, const QStringList& args,
                        const QByteArray& stored, const QByteArray& expected) {
      QTest::newRow(name) << args << stored << expected;
    };
    row("default", {}, "", "Смотри https://x.ru/privet: 5 > 3 <3 Windows\n");
    // Stored switches count only with --window-settings. Without it the store may say
    // KeepLinks=False and the link is still kept.
    row("default, stored ignored", {}, "KeepLinks=False\n",
        "Смотри https://x.ru/privet: 5 > 3 <3 Windows\n");
    row("without links", {"--no-keep-links"}, "",
        "Смотри хттпс://x.ру/привет: 5 > 3 <3 Windows\n");
    row("without brackets", {"--no-keep-lone-brackets"}, "",
        "Смотри https://x.ru/privet: 5  3 3 Windows\n");
    row("the rules", {"--stage=all"}, "",
        "Смотри хттпс://x.ру/привет: 5  3 3 Windows\n");
    // Brackets survive here without being asked for, since it is the corrector that removes them.
    // The link is converted, as the rule chain alone does not protect it.
    row("the rules, no spell", {"--no-spell"}, "",
        "Смотри хттпс://x.ру/привет: 5 > 3 <3 <Windows>\n");
    row("the rules, links named", {"--stage=all", "--keep-links"}, "",
        "Смотри https://x.ru/privet: 5  3 3 Windows\n");
    // With the direction set to Latin, the Latin link would stay in any case. The visible effects
    // are the Latin "Smotri" and the brackets around "Windows", which Spell=False keeps.
    row("stored", {"--window-settings"},
        "KeepLinks=False\nDirection=latin\nSpell=False\n",
        "Smotri https://x.ru/privet: 5 > 3 <3 <Windows>\n");
    row("stored, named", {"--window-settings", "--direction=both"},
        "KeepLinks=False\nKeepLoneBrackets=False\n",
        "Смотри хттпс://x.ру/привет: 5  3 3 Windows\n");
  }
  void followsTheWindow() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, expected);
    if (!stored.isEmpty()) {
      writeFile(m_config + QStringLiteral("/VelmorLirno.conf"),
                "[Info]\n" + stored);
    }
    // All rows share this input: a word, a link, two lone brackets and a bracketed word, so that
    // each switch changes its own part of the line.
    const Result result =
        run(QStringList{"--default-rules"} + args,
            "Smotri https://x.ru/privet: 5 > 3 <3 <Windows>\n");
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, expected);
    QCOMPARE(result.exitCode, 0);
  }

  // The user's saved spellings are used, and the store is only read.
  void followsStoredRules() {
    // Where Qt keeps the store of "VelmorLirno" under this config folder.
    const QString store = m_config + QStringLiteral("/VelmorLirno.conf");
    // One spelling that differs from the built-in one and one that is empty, since the two are
    // treated differently when read.
    const QByteArray content = "[Rules]\nBukva26=sch\nBukva5=\n";
    writeFile(store, content);
    const QDateTime modified = QFileInfo(store).lastModified();
    const QStringList translit{"--stage", "transliterate"};

    // The stored "sch" is used both ways, and sh falls apart into с and х. The empty Bukva5 does
    // not count: d is still read as д, while an empty --rule 5= would switch it off.
    Result result = run(translit, "sch sh ш d");
    QCOMPARE(result.out, QByteArray("ш сх sch д"));
    result = run(translit + QStringList{"--default-rules"}, "sch sh ш");
    QCOMPARE(result.out, QByteArray("сч ш sh"));
    // The command line replaces the stored spelling of the same rule, so "sch" is no longer ш but
    // с and ч again.
    result = run(translit + QStringList{"--rule", "26=w"}, "sch w ш");
    QCOMPARE(result.out, QByteArray("сч ш w"));
    QCOMPARE(result.exitCode, 0);

    QFile file(store);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Content, time and the list of files are all checked: a rewrite with the same bytes would
    // change the time, and a helper file left beside the store would show in the list.
    QCOMPARE(file.readAll(), content);
    QCOMPARE(QFileInfo(store).lastModified(), modified);
    QCOMPARE(QDir(m_config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                      QDir::Hidden),
             QStringList{"VelmorLirno.conf"});
  }

  // A stored spelling longer than three characters is used as stored, with
  // one warning a key, whatever the number of inputs.
  void warnsOfLongStoredSpellings() {
    writeFile(m_config + QStringLiteral("/VelmorLirno.conf"),
              "[Rules]\nBukva27=shchh\nBukva2=bbbb\n");
    const QString file = writeFile("in.txt", "щ б\n");
    const QStringList translit{"--stage", "transliterate"};
    const QByteArray warning27 =
        "lirno-convert: warning: the saved spelling 'shchh' of Bukva27 is "
        "longer than three characters: it is written for its letter, but "
        "never read as it\n";
    const QByteArray warning2 =
        "lirno-convert: warning: the saved spelling 'bbbb' of Bukva2 is longer "
        "than three characters: it is written for its letter, but never read "
        "as it\n";

    // щ and б are written with the long spellings, but the "shchh" on standard input is read as ш,
    // ч and х. Three inputs give one warning for each key, in the order of the rule numbers and
    // not in that of the store.
    Result result = run(translit + QStringList{file, "-", file}, "shchh\n");
    QCOMPARE(result.out, QByteArray("shchh bbbb\nшчх\nshchh bbbb\n"));
    QCOMPARE(result.err, warning2 + warning27);
    QCOMPARE(result.exitCode, 0);

    // Replaced by --rule, or not loaded: no warning.
    result = run(translit + QStringList{"--rule", "27=w", file});
    QCOMPARE(result.out, QByteArray("w bbbb\n"));
    QCOMPARE(result.err, warning2);
    result = run(translit + QStringList{"--default-rules", file});
    QCOMPARE(result.out, QByteArray("shc b\n"));
    QCOMPARE(result.err, QByteArray());
  }

  // Without a store nothing is created.
  void createsNoStore() {
    // No --default-rules here, so that the converter does look for a store and finds none.
    const Result result = run({}, "privet");
    QCOMPARE(result.out, QByteArray("привет"));
    QCOMPARE(QDir(m_config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                      QDir::Hidden),
             QStringList());
  }

  // A failed write is reported with status 1.
  // Memory does not follow the longest line: one line of 30 MB converts
  // under a limit of 400 MB of address space. Where memory runs out (the
  // dictionary stage takes whole lines), the converter says so and exits
  // with 1; it never aborts.
  void boundedMemoryAndCleanFailure() {
    // The sentence is 39 bytes long and ends in a space, so copies of it can be joined without a
    // word running into the next. 769230 copies make just under 30 MB without a single line end.
    const QByteArray sentence = "Shto ty delaesh, mysh? Privet, мир! ";
    const int count = 30000000 / int(sentence.size());
    const QString path = m_dir->filePath(QStringLiteral("line.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(sentence.repeated(count)) == sentence.size() * count);
    file.close();
    // One converted copy is the model: the long line must give exactly this, repeated as often as
    // the input was.
    const Result one = run({"--default-rules", "--no-dictionary"}, sentence);
    QCOMPARE(one.exitCode, 0);
    // ulimit counts in units of 1024 bytes and binds the shell itself; exec then puts the
    // converter in its place under the same limit. The first placeholder takes an extra option or
    // nothing.
    const QString limited = QStringLiteral(
        "ulimit -v 400000 && exec \"$0\" --default-rules %1 '%2'");
    const Result bounded =
        runShell(limited.arg(QStringLiteral("--no-dictionary"), path));
    QCOMPARE(bounded.exitCode, 0);
    QVERIFY(bounded.out == one.out.repeated(count));
    const Result full = runShell(limited.arg(QString(), path));
    // Both ends are allowed, because it depends on the system whether the memory suffices. An
    // abort leaves the status at -1 in finish() and fails here.
    QVERIFY2(full.exitCode == 0 ||
                 (full.exitCode == 1 && full.err.contains("out of memory")),
             full.err.constData());
  }

  // The schemes of --latin-scheme, one a line with its example, Lirno's own
  // first.
  void listsLatinSchemes() {
    const Result result = run({"--list-latin-schemes"});
    QCOMPARE(result.exitCode, 0);
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines[0].startsWith("lirno\t"));
    // The bytes are UTF-8 for ë and the curly apostrophe, which shows that the list is not reduced
    // to ASCII.
    QVERIFY(result.out.contains(
        "bgn-pcgn\tBGN/PCGN\tP\xC3\xABtr Il\xE2\x80\x99ich Chaykovskiy"));
    // Two tabs mean three fields, so a program can split the list by them.
    for (const QByteArray& line : lines) QCOMPARE(line.count('\t'), 2);
  }

  void reportsWriteErrors() {
    // On Linux each write to this device fails as if the disk were full; other systems may not
    // have it.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
      QSKIP("this system has no /dev/full to fill");
    // Started by hand, since run() collects standard output in memory and here it has to go to the
    // device. Even the short help text must lead to an error and not be lost at the exit.
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(LIRNO_CONVERT_PATH), {"--help"});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().startsWith(
        "lirno-convert: write error: No space left on device"));

    // The shell closes its own standard output first, and the converter inherits that. The pipe
    // still feeds its input, and the status of a pipeline is that of its last command, the
    // converter. The system's error text is left open.
    const Result closed = runShell("exec >&-; echo privet | \"$0\"");
    QCOMPARE(closed.exitCode, 1);
    QVERIFY2(closed.err.startsWith("lirno-convert: write error: "),
             closed.err.constData());
  }

  void helpAndVersion() {
    Result result = run({"--version"});
    QCOMPARE(result.out,
             QByteArray("lirno-convert ") + lirno::build::kVersion + "\n");
    QCOMPARE(result.exitCode, 0);

    for (const char* help : {"--help", "-h"}) {
      // Help is given although a bad option follows it, so the command line is not judged as a
      // whole first.
      result = run({"--no-spell", help, "--bogus"});
      QCOMPARE(result.exitCode, 0);
      QCOMPARE(result.err, QByteArray());
      QVERIFY(result.out.startsWith("Usage: lirno-convert "));
      for (const char* option :
           {"--no-spell", "--no-dictionary", "--dictionary PATH",
            "LIRNO_DICTIONARY_DIRS", "--stage STAGE", "--default-rules",
            "--rule K=SPELLING", "-z, --null-data", "--encoding NAME",
            "-h, --help", "--version", "Exit status"}) {
        QVERIFY2(result.out.contains(option), option);
      }
    }
  }

 private:
  // Starts the converter directly, without a shell, so the arguments need no quoting. The
  // environment is set before the start because a running child no longer takes changes.
  Result run(const QStringList& args, const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.start(QStringLiteral(LIRNO_CONVERT_PATH), args);
    return finish(process, input);
  }

  // Runs a shell command with the converter's path as $0.
  Result runShell(const QString& command) {
    QProcess process;
    process.setProcessEnvironment(m_env);
    // With -c, the argument after the command becomes $0. The path is thus not pasted into the
    // command text, and spaces in it do no harm as long as the command quotes "$0".
    process.start(QStringLiteral("/bin/sh"),
                  {"-c", command, QStringLiteral(LIRNO_CONVERT_PATH)});
    return finish(process, {});
  }

  // Takes a process that has been started, feeds it and waits for its end. The caller keeps
  // ownership, and a failed start or a timeout is told only by the default status.
  static Result finish(QProcess& process, const QByteArray& input) {
    Result result;
    if (!process.waitForStarted()) return result;
    process.write(input);
    // Closing the channel is the end of the input. Without it a converter that reads standard
    // input would wait until the timeout.
    process.closeWriteChannel();
    // While waiting, QProcess also sends the input and collects the output, so large amounts do
    // not block either side. After a kill the second wait lets the child end before the object is
    // destroyed.
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      return result;
    }
    // After a crash the status stays -1, since exitCode() means nothing then, but what the child
    // wrote is still returned for the failure message.
    if (process.exitStatus() == QProcess::NormalExit)
      result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
  }

  QString writeFile(const QString& name, const QByteArray& content) {
    // A bare name lands in the test's own folder; the settings file comes with its full path and
    // is taken as it is.
    const QString path =
        QDir::isAbsolutePath(name) ? name : m_dir->filePath(name);
    QFile file(path);
    // The check macros contain a plain return and cannot be used in a function with a result, so a
    // failed write ends the whole test program instead.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(content) != content.size())
      qFatal("cannot write %s", qPrintable(path));
    return path;
  }

  // A pointer, so that init() can replace the folder between rows; the last one is removed with
  // the test object.
  std::unique_ptr<QTemporaryDir> m_dir;
  QString m_config;
  QString m_tiny;     // the tests' tiny dictionary, without its extension
  QString m_empty;    // a folder without dictionaries
  QString m_english;  // ru_RU and en_US
  // Handed to the converter and the shell at their start. Tests may add variables before run(),
  // and init() sets it anew.
  QProcessEnvironment m_env;
};

// The program needs no display, as this main function creates only a QCoreApplication. The include
// after it brings in the meta-object code, which a Q_OBJECT class inside a .cpp file requires.
QTEST_GUILESS_MAIN(ConvertCliTest)
#include "convert_cli_test.moc"
