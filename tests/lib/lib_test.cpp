// The C interface: options, errors, the caller's buffer, pieces cut
// anywhere, the words the dictionary changed, and one translator shared by
// many threads.
#include <gtest/gtest.h>
#include <lirno.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using OptionsPtr =
    std::unique_ptr<lirno_options, decltype(&lirno_options_free)>;
using TranslatorPtr =
    std::unique_ptr<lirno_translator, decltype(&lirno_translator_free)>;

// EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used in a
// function that returns a value. If creation fails the pointer stays null, and unique_ptr does not
// call its deleter on null.
OptionsPtr NewOptions() {
  lirno_options* options = nullptr;
  EXPECT_EQ(lirno_options_new(&options), LIRNO_OK);
  return OptionsPtr(options, lirno_options_free);
}

// Callers may pass options held by a temporary, as in NewTranslator(NewOptions().get()). Those
// options are freed at the end of that statement, so the tests count on a translator working after
// its options are gone.
TranslatorPtr NewTranslator(const lirno_options* options) {
  lirno_translator* translator = nullptr;
  EXPECT_EQ(lirno_translator_new(options, &translator), LIRNO_OK)
      << lirno_error_message();
  return TranslatorPtr(translator, lirno_translator_free);
}

// Copies the library's buffer into a string by its reported length, then gives the buffer back
// with lirno_free. A failed call is recorded as a test failure and yields an empty string, so the
// caller goes on.
std::string Translate(const lirno_translator* translator,
                      const std::string& text) {
  char* result = nullptr;
  std::size_t length = 0;
  EXPECT_EQ(
      lirno_translate(translator, text.data(), text.size(), &result, &length),
      LIRNO_OK)
      << lirno_error_message();
  if (result == nullptr) return {};
  std::string out(result, length);
  // The terminator lies one past the reported length, and must be read before the buffer is freed.
  EXPECT_EQ(result[length], '\0');
  lirno_free(result);
  return out;
}

// What a stream handed to its callbacks.
struct Collected {
  std::string text;
  struct Change {
    std::string word;  // the result's bytes the change names
    // Counted in characters of the whole result, while the start and length used to cut out the
    // word are bytes. In "Pyotr: в подъезде" the second word starts at character 9 but byte 10,
    // since в takes two bytes.
    std::size_t charStart;
    std::size_t charLength;
    std::string rules;
    std::string runnerUp;
  };
  std::vector<Change> changes;
  // Compared with the number of writes already made, so -1 never matches and the stream runs to
  // its end.
  int stopAfter = -1;  // stop at this write (0: the first)
  int writes = 0;
};

int CollectText(void* context, const char* text, std::size_t length) {
  auto& c = *static_cast<Collected*>(context);
  // The check comes before the append, so the refused write leaves no trace in the text. A
  // non-zero return asks the stream to stop.
  if (c.writes++ == c.stopAfter) return 1;
  c.text.append(text, length);
  return 0;
}

// Looks the word up in the text collected so far, so it relies on the stream writing a changed
// word before reporting it, and on offsets that count from the start of the whole output, not of
// the current piece.
int CollectChange(void* context, const lirno_change* change) {
  auto& c = *static_cast<Collected*>(context);
  c.changes.push_back(
      {c.text.substr(change->start, change->length), change->char_start,
       change->char_length, std::string(change->rules, change->rules_length),
       std::string(change->runner_up, change->runner_up_length)});
  return 0;
}

// Feeds the text in pieces that end at the given byte offsets.
lirno_status Stream(const lirno_translator* translator, const std::string& text,
                    const std::vector<std::size_t>& cuts, Collected& out) {
  // The cuts are offsets from the start of the text, not piece lengths. They must ascend and stay
  // within the text, because cut - from is unsigned and would wrap.
  lirno_stream* stream = nullptr;
  lirno_status status =
      lirno_stream_new(translator, CollectText, CollectChange, &out, &stream);
  if (status != LIRNO_OK) return status;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    // After a failure the remaining pieces are skipped and the first error is kept. The stream is
    // still freed below.
    if (status == LIRNO_OK)
      status = lirno_stream_feed(stream, text.data() + from, cut - from);
    from = cut;
  }
  // The rest after the last cut. With no cuts this is the whole text, and with a cut at the very
  // end it is an empty piece.
  if (status == LIRNO_OK)
    status = lirno_stream_feed(stream, text.data() + from, text.size() - from);
  if (status == LIRNO_OK) status = lirno_stream_finish(stream);
  lirno_stream_free(stream);
  return status;
}

// Each row sets one option on top of the defaults.
struct OptionRow {
  const char* name;
  // A plain function pointer is enough, since the lambdas in the table capture nothing.
  void (*set)(lirno_options*);
  std::string input;
  std::string expected;
};

TEST(LibraryTest, OptionsGiveLirnoConvertsTranslations) {
  const OptionRow rows[] = {
      {"defaults", [](lirno_options*) {}, "privet, kak dela?",
       "привет, как дела?"},
      {"defaults, the dictionary", [](lirno_options*) {},
       "obyavlenie v podezde, den", "объявление в подъезде, день"},
      {"no dictionary",
       [](lirno_options* o) { lirno_options_set_dictionary(o, 0, nullptr); },
       "obyavlenie v podezde, den", "объявление в подезде, ден"},
      {"spelling off, markers kept",
       [](lirno_options* o) { lirno_options_set_spelling(o, 0); }, "maj&&ja",
       "май&&йа"},
      {"to Cyrillic",
       [](lirno_options* o) {
         // By default both scripts are converted, each into the other. With a direction set, only
         // one side changes: here "Privet" is converted and "мир" stays.
         lirno_options_set_direction(o, LIRNO_DIRECTION_CYRILLIC);
       },
       "Privet, мир!", "Привет, мир!"},
      {"to Latin",
       [](lirno_options* o) {
         lirno_options_set_direction(o, LIRNO_DIRECTION_LATIN);
       },
       "Privet, мир!", "Privet, mir!"},
      {"keep links",
       [](lirno_options* o) { lirno_options_set_keep_links(o, 1); },
       "vot http://x.ru/shema", "вот http://x.ru/shema"},
      {"defaults, English words", [](lirno_options*) {},
       "ja skazal: open the file", "я сказал: open the file"},
      {"no English words",
       [](lirno_options* o) { lirno_options_set_keep_english(o, 0); },
       "ja skazal: open the file", "я сказал: опен тхе файл"},
      {"fix wrong layout, both ways",
       [](lirno_options* o) { lirno_options_set_fix_layout(o, 1); },
       "ghbdtn, руддщ", "привет, hello"},
      {"wrong layout not fixed by default", [](lirno_options*) {}, "ghbdtn",
       "жбдтн"},
      {"a Latin scheme",
       [](lirno_options* o) { lirno_options_set_latin_scheme(o, "wikipedia"); },
       "Privet, Пётр!", "Привет, Pyotr!"},
      {"a letter's spelling",
       [](lirno_options* o) { lirno_options_set_letter(o, 26, "w"); }, "wuba",
       "шуба"},
      {"one stage",
       [](lirno_options* o) {
         // With this stage alone the letters are mapped one for one after sh: j becomes й and a
         // becomes а, so "nja" comes out as "нйа" rather than "ня".
         lirno_options_set_stage(o, LIRNO_STAGE_TRANSLITERATE);
       },
       "Shodnja", "Шоднйа"},
      {"a named dictionary",
       [](lirno_options* o) {
         // LIRNO_TESTS has to be a string literal, because it is joined to "/tiny" at compile
         // time.
         lirno_options_set_dictionary(o, 1, LIRNO_TESTS "/tiny");
       },
       "obyavlenie, den", "объявление, день"},
  };
  for (const OptionRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Fresh options for each row keep one row's setting from reaching the next.
    const OptionsPtr options = NewOptions();
    row.set(options.get());
    const TranslatorPtr translator = NewTranslator(options.get());
    EXPECT_EQ(Translate(translator.get(), row.input), row.expected);
  }
}

TEST(LibraryTest, ErrorsAreCodesWithAMessage) {
  const OptionsPtr options = NewOptions();
  struct Row {
    lirno_status got;
    lirno_status expected;
    const char* inMessage;
  };
  // The calls run in order while the table is built. Letters are numbered from 1 with ё counted,
  // which makes ш number 26 and 34 the first number past the 33 letters. The byte 0xFF never
  // occurs in UTF-8.
  const Row rows[] = {
      {lirno_options_set_latin_scheme(options.get(), "klingon"),
       LIRNO_ERROR_SCHEME, "klingon"},
      {lirno_options_set_letter(options.get(), 34, "x"), LIRNO_ERROR_ARGUMENT,
       "34"},
      {lirno_options_set_letter(options.get(), 1, "abcd"), LIRNO_ERROR_SPELLING,
       "abcd"},
      {lirno_options_set_letter(options.get(), 1, "\xff"), LIRNO_ERROR_UTF8,
       "UTF-8"},
      {lirno_options_set_stage(options.get(), static_cast<lirno_stage>(7)),
       LIRNO_ERROR_ARGUMENT, "stage"},
      {lirno_options_set_keep_links(nullptr, 1), LIRNO_ERROR_ARGUMENT,
       "options"},
      {lirno_options_set_fix_layout(nullptr, 1), LIRNO_ERROR_ARGUMENT,
       "options"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.got, row.expected) << row.inMessage;
  }
  // The message is the calling thread's own.
  EXPECT_EQ(lirno_options_set_latin_scheme(options.get(), "klingon"),
            LIRNO_ERROR_SCHEME);
  EXPECT_NE(std::string(lirno_error_message()).find("klingon"),
            std::string::npos);
  // The main thread has just failed, yet a new thread that has made no failing call must see an
  // empty message.
  std::thread([] { EXPECT_STREQ(lirno_error_message(), ""); }).join();

  lirno_options_set_dictionary(options.get(), 1, "/nonexistent/ru_XX");
  lirno_translator* translator = nullptr;
  // The missing dictionary is expected to be reported when the translator is built, with the
  // output pointer left null so there is nothing to free.
  EXPECT_EQ(lirno_translator_new(options.get(), &translator),
            LIRNO_ERROR_DICTIONARY);
  EXPECT_EQ(translator, nullptr);
  EXPECT_NE(std::string(lirno_error_message()).find("/nonexistent/ru_XX"),
            std::string::npos);

  const TranslatorPtr plain = NewTranslator(NewOptions().get());
  // A non-null start value, so that null afterwards proves the failing call itself cleared the
  // pointer.
  char* result = reinterpret_cast<char*>(1);
  // 0xD0 opens a two-byte character that never ends. Three bytes stand before it, hence the offset
  // 3 in the message.
  const std::string bad = "abc\xd0";
  EXPECT_EQ(
      lirno_translate(plain.get(), bad.data(), bad.size(), &result, nullptr),
      LIRNO_ERROR_UTF8);
  EXPECT_EQ(result, nullptr);
  EXPECT_NE(std::string(lirno_error_message()).find("byte offset 3"),
            std::string::npos);
}

TEST(LibraryTest, CallersBufferTellsTheSizeItNeeds) {
  const TranslatorPtr translator = NewTranslator(NewOptions().get());
  const std::string text = "privet";  // привет: 12 bytes
  std::size_t length = 0;
  // Room for the six two-byte letters but not for the terminator, so the call must refuse it.
  char small[12];
  EXPECT_EQ(lirno_translate_into(translator.get(), text.data(), text.size(),
                                 small, sizeof small, &length),
            LIRNO_ERROR_BUFFER);
  // The length leaves out the terminator: a caller allocates length + 1, here 13. It is filled in
  // even though the call failed.
  EXPECT_EQ(length, 12u);
  char exact[13];
  EXPECT_EQ(lirno_translate_into(translator.get(), text.data(), text.size(),
                                 exact, sizeof exact, &length),
            LIRNO_OK);
  EXPECT_STREQ(exact, "привет");
  // Even an empty result needs one byte, for its terminator.
  EXPECT_EQ(lirno_translate_into(translator.get(), "", 0, exact, 1, &length),
            LIRNO_OK);
  EXPECT_EQ(length, 0u);
}

// A text with what the stages hold back across a cut: a word the dictionary
// changes, a marker pair, a "<" passage, links, two-byte and four-byte
// characters.
const std::string kMixed =
    "obyavlenie v podezde, den.\nmaj&&ja <Windows> i shodnja, Пётр 😀 "
    "http://x.ru/shema\nden";

TEST(LibraryTest, PiecesCutAnywhereGiveTheWholeResult) {
  const OptionsPtr options = NewOptions();
  // A kept link must stay Latin on both sides of a cut, so the stream has to remember across
  // pieces that it is inside one.
  lirno_options_set_keep_links(options.get(), 1);
  const TranslatorPtr translator = NewTranslator(options.get());
  const std::string whole = Translate(translator.get(), kMixed);
  // Cuts 0 and size() give an empty first or last piece. Others fall inside a multi-byte
  // character, whose first bytes the stream must hold until the rest arrives.
  for (std::size_t cut = 0; cut <= kMixed.size(); ++cut) {
    Collected out;
    ASSERT_EQ(Stream(translator.get(), kMixed, {cut}, out), LIRNO_OK)
        << "cut at " << cut << ": " << lirno_error_message();
    ASSERT_EQ(out.text, whole) << "cut at " << cut;
  }
  // The size() - 1 cuts make size() pieces of one byte each, as Stream adds the last one.
  std::vector<std::size_t> everyByte;
  for (std::size_t cut = 1; cut < kMixed.size(); ++cut)
    everyByte.push_back(cut);
  Collected out;
  ASSERT_EQ(Stream(translator.get(), kMixed, everyByte, out), LIRNO_OK);
  EXPECT_EQ(out.text, whole);
}

TEST(LibraryTest, StreamReportsTheWordsTheDictionaryChanged) {
  const TranslatorPtr translator = NewTranslator(NewOptions().get());
  Collected out;
  // Byte 9 is just after the colon, as Пётр takes eight bytes. Byte 15 splits "podezde" after
  // "pod", so a change is reported for a word that came in two pieces.
  ASSERT_EQ(Stream(translator.get(), "Пётр: v podezde, den", {9, 15}, out),
            LIRNO_OK);
  EXPECT_EQ(out.text, "Pyotr: в подъезде, день");
  // "Pyotr" and "в" are written by the rules alone and are not reported.
  ASSERT_EQ(out.changes.size(), 2u);
  EXPECT_EQ(out.changes[0].word, "подъезде");
  EXPECT_EQ(out.changes[0].rules, "подезде");
  EXPECT_EQ(out.changes[0].charStart, 9u);
  EXPECT_EQ(out.changes[0].charLength, 8u);
  EXPECT_EQ(out.changes[1].word, "день");
  EXPECT_EQ(out.changes[1].rules, "ден");
  // The first change covers characters 9 to 16, then come the comma at 17 and the space at 18.
  EXPECT_EQ(out.changes[1].charStart, 19u);
}

#ifdef LIRNO_CONVERT_PATH
// The changes of a text fed a byte at a time, as lirno-convert --explain
// prints them: the rules' word, the reading chosen, the runner-up.
TEST(LibraryTest, StreamGivesTheRunnersUpOfLirnoConvertsExplain) {
  const OptionsPtr options = NewOptions();
  lirno_options_set_keep_links(options.get(), 1);
  const TranslatorPtr translator = NewTranslator(options.get());
  // вещь has a runner-up, подъезде none.
  const std::string text = kMixed + " vesch";
  std::vector<std::size_t> everyByte;
  for (std::size_t cut = 1; cut < text.size(); ++cut) everyByte.push_back(cut);
  Collected out;
  ASSERT_EQ(Stream(translator.get(), text, everyByte, out), LIRNO_OK);
  std::string got;
  for (const Collected::Change& change : out.changes)
    got += change.rules + '\t' + change.word + '\t' + change.runnerUp + '\n';

  const fs::path dir = fs::path(::testing::TempDir()) / "lirno-lib-explain";
  fs::create_directories(dir);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it.
  std::ofstream(dir / "in.txt", std::ios::binary) << text;
  // The explanations are taken from standard error, and the converted text is thrown away. The
  // single quotes keep spaces in the paths from splitting the shell's arguments.
  const std::string command = std::string("'") + LIRNO_CONVERT_PATH +
                              "' --default-rules --explain <'" +
                              (dir / "in.txt").string() + "' >/dev/null 2>'" +
                              (dir / "err.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream err(dir / "err.txt", std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(err), {}};
  fs::remove_all(dir);
  EXPECT_NE(expected.find("\tподъезде\t\n"), std::string::npos) << expected;
  // Searching from the last two bytes can match only at the very end, so this checks that the last
  // line, the one for вещь, has a runner-up. Together with the check above, both kinds of line are
  // known to be compared.
  EXPECT_EQ(expected.find("\t\n", expected.size() - 2), std::string::npos)
      << expected;
  EXPECT_EQ(got, expected);
}
#endif

TEST(LibraryTest, StreamStopsAndEnds) {
  const TranslatorPtr translator = NewTranslator(NewOptions().get());
  Collected stopped;
  stopped.stopAfter = 0;
  // The cut at 7 falls just after the first line break.
  EXPECT_EQ(Stream(translator.get(), "privet\nmir\n", {7}, stopped),
            LIRNO_ERROR_STOPPED);
  EXPECT_EQ(stopped.text, "");

  // A text that ends inside a character is not valid UTF-8.
  Collected cut;
  // The feed cannot reject the lone 0xD0, since the next piece might complete the character. Only
  // finishing shows that it is broken.
  EXPECT_EQ(Stream(translator.get(), "mir \xd0", {}, cut), LIRNO_ERROR_UTF8);

  lirno_stream* stream = nullptr;
  Collected out;
  // The change callback may be null when only the text is wanted.
  ASSERT_EQ(
      lirno_stream_new(translator.get(), CollectText, nullptr, &out, &stream),
      LIRNO_OK);
  EXPECT_EQ(lirno_stream_finish(stream), LIRNO_OK);
  // Finishing an empty stream succeeds but closes it to further input. It still has to be freed.
  EXPECT_EQ(lirno_stream_feed(stream, "a", 1), LIRNO_ERROR_STATE);
  lirno_stream_free(stream);
}

TEST(LibraryTest, OneTranslatorServesManyThreads) {
  const TranslatorPtr translator = NewTranslator(NewOptions().get());
  std::vector<std::string> texts;
  // The number and the run of i letters "o" make each text different, so a result that leaked from
  // another thread's call would show.
  for (int i = 0; i < 16; ++i) {
    texts.push_back(kMixed + " " + std::to_string(i) + " shhuka, chelovek " +
                    std::string(static_cast<std::size_t>(i), 'o') + "bezyana");
  }
  std::vector<std::string> expected;
  for (const std::string& text : texts)
    expected.push_back(Translate(translator.get(), text));

  // Sized before the threads start, so the outer vector never moves and each thread appends only
  // to its own inner one, without a lock.
  std::vector<std::vector<std::string>> got(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < got.size(); ++t) {
    // t is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
          // Each thread starts at a different text, so different inputs are in work at the same
          // time. Thread 3 at i = 15 takes text 18 % 16 = 2.
          got[t].push_back(
              Translate(translator.get(), texts[(i + t) % texts.size()]));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < got.size(); ++t) {
    for (std::size_t k = 0; k < got[t].size(); ++k) {
      // k runs on over the rounds, but a round is exactly texts.size() long, so the remainder
      // still finds the text. For thread 3, k = 35 is round 2, i = 3, and both (35 + 3) % 16 and
      // (3 + 3) % 16 give 6.
      ASSERT_EQ(got[t][k], expected[(k + t) % texts.size()])
          << "thread " << t << ", translation " << k;
    }
  }
}

}  // namespace
