#include "translation/english_runs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "tests/support/rows.h"
#include "tests/support/test_text.h"
#include "translation/parallel.h"
#include "translation/pipeline.h"

namespace lirno {
namespace {

using test::TextRow;
using test::U32;
using test::U8;

// en_US and a few Russian words of our own, so that the rows do not
// depend on the system's dictionaries.
const std::string kFixtures = LIRNO_ENGLISH_TESTS;

class KeepEnglish : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv(kDictionaryDirsVariable, kFixtures.c_str(), 1);
    m_rules.SetDefaultRules(0);
    std::string error;
    ASSERT_TRUE(m_stage.Load(kFixtures + "/russian", error)) << error;
    m_keep.keepEnglish = true;
  }

  std::u32string Kept(std::u32string_view text) {
    return TranslateText(m_rules, m_keep, &m_stage, text);
  }
  std::u32string Plain(std::u32string_view text) {
    return TranslateText(m_rules, Options(), &m_stage, text);
  }

  RuleTable m_rules;
  DictionaryStage m_stage;
  Options m_keep;
};

TEST_F(KeepEnglish, KeepsEnglishWordsBesideEnglishOnes) {
  test::ExpectRows(
      [this](std::u32string_view text) { return Kept(text); },
      {
          // English lines, words that are Russian too included
          {U"I love New York", U"I love New York"},
          {U"open the file", U"open the file"},
          {U"Open the files, no?", U"Open the files, no?"},
          {U"hello\n", U"hello\n"},
          {U"  Hello!  ", U"  Hello!  "},
          // Russian lines: words that English knows too
          {U"ja skazal no on net", U"я сказал но он нет"},
          {U"no on net da tak", U"но он нет да так"},
          {U"nu i dom", U"ну и дом"},
          // a lone English word among Russian ones
          {U"ja skazal hello", U"я сказал хелло"},
          // mixed lines: the English run stays
          {U"ja skazal: open the file, no net",
           U"я сказал: open the file, no net"},
          {U"privet\nI love you\nkak dela", U"привет\nI love you\nкак дела"},
          {U"on skazal I love you i ushel", U"он сказал I love you и ушел"},
          // beside a Russian word, a short word of both kinds stays
          // Russian unless it starts with a capital; a longer one goes
          // with the English words
          {U"ja skazal no open the file i no da",
           U"я сказал но open the file и но да"},
          {U"open the file i vse", U"open the file и все"},
          {U"ja skazal No, open the file", U"я сказал No, open the file"},
          {U"ja skazal: I do love you, da", U"я сказал: I do love you, да"},
          // a word of signs or digits neither joins nor parts
          {U"open 42 the file", U"open 42 the file"},
          {U"open file_name now", U"open file_name now"},
          // a line end parts the runs
          {U"open\nno on", U"open\nно он"},
          // a word with a marker is read by the rules
          {U"open the fi&&le", U"open the филе"},
          // a double quote around a word is a quote
          {U"I love \"you\"", U"I love \"you\""},
      });
}

// A name that English lists only with its capital tells no English text:
// alone it reads as the Russian it is typed for; among English words it
// stays.
TEST_F(KeepEnglish, ReadsNamesOfAnyLanguageAlone) {
  for (const std::u32string_view text :
       {U"Tsvetaeva", U"Tsvetaeva\n", U"ja znaju: Tsvetaeva"}) {
    EXPECT_EQ(U8(Kept(text)), U8(Plain(text))) << U8(text);
  }
  EXPECT_EQ(U8(Kept(U"good morning Tsvetaeva")), "good morning Tsvetaeva");
  EXPECT_EQ(U8(Kept(U"Hello Tsvetaeva")), "Hello Tsvetaeva");
}

// Between letters a double quote is translit's sign, also when the words
// on either side of it are English ones (pis"mo).
TEST_F(KeepEnglish, ReadsADoubleQuoteBetweenLettersAsASign) {
  EXPECT_EQ(U8(Kept(U"open the \"file\" open\"file")),
            U8(U"open the \"file\" " + Plain(U"open\"file")));
}

// With the switch off, without the English dictionary or without the
// dictionary stage, every result is that of the translation without it.
TEST_F(KeepEnglish, ChangesNothingWhereItDoesNotRun) {
  const std::u32string text =
      U"I love New York\nja skazal no on net\nopen the file";
  Options off = m_keep;
  off.keepEnglish = false;
  EXPECT_EQ(U8(TranslateText(m_rules, off, &m_stage, text)), U8(Plain(text)));
  Options noDictionary = m_keep;
  noDictionary.dictionaryOn = false;
  Options rulesAlone = Options();
  rulesAlone.dictionaryOn = false;
  EXPECT_EQ(U8(TranslateText(m_rules, noDictionary, &m_stage, text)),
            U8(TranslateText(m_rules, rulesAlone, &m_stage, text)));
  Options stageAll = m_keep;
  stageAll.stage = Stage::kAll;
  Options plainAll = Options();
  plainAll.stage = Stage::kAll;
  EXPECT_EQ(U8(TranslateText(m_rules, stageAll, &m_stage, text)),
            U8(TranslateText(m_rules, plainAll, &m_stage, text)));
  // hunspell-en-us missing: a folder without en_US.
  const std::string empty = testing::TempDir() + "/no-english";
  std::filesystem::create_directories(empty);
  setenv(kDictionaryDirsVariable, empty.c_str(), 1);
  EXPECT_EQ(KeptEnglishWords(m_keep, &m_stage), nullptr);
  EXPECT_EQ(U8(Kept(text)), U8(Plain(text)));
  setenv(kDictionaryDirsVariable, kFixtures.c_str(), 1);
  EXPECT_NE(KeptEnglishWords(m_keep, &m_stage), nullptr);
}

// The stored default keeps English words; the options' own default does
// not, so that a face that sets nothing gets the translation as it was.
TEST_F(KeepEnglish, StoredDefaultIsOn) {
  EXPECT_FALSE(Options().keepEnglish);
  EXPECT_TRUE(OptionsFromStored({}).keepEnglish);
  StoredSwitches stored;
  stored.keepEnglish = false;
  EXPECT_FALSE(OptionsFromStored(stored).keepEnglish);
}

// The pass remembers the kinds of a number of words, then starts again:
// the words after that read as they did before it, whatever their length.
TEST_F(KeepEnglish, ReadsAlikeAfterManyDistinctWords) {
  const std::u32string probe =
      U"ja skazal: open the file\nja skazal no on net\nopen the "
      U"bkdfgklmnprstvbkdfgklmnprstv\n";
  const std::u32string expected = Kept(probe);
  ASSERT_TRUE(
      expected.starts_with(U"я сказал: open the file\nя сказал но он нет\n"));
  std::u32string text = probe;
  constexpr std::u32string_view kLetters = U"bkdfgklmnprstvz";
  for (std::size_t n = 0; n < 70000; ++n) {
    for (std::size_t rest = n, k = 0; k < 5; ++k, rest /= kLetters.size())
      text += kLetters[rest % kLetters.size()];
    text += n % 10 == 9 ? U'\n' : U' ';
  }
  text += probe + probe;
  const std::u32string out = Kept(text);
  ASSERT_TRUE(out.starts_with(expected));
  EXPECT_TRUE(out.ends_with(expected + expected))
      << U8(out.substr(out.size() - 200));
}

// Pieces cut anywhere and blocks on many threads give the whole text's
// result, however long the runs and the gaps between words, and a mark of
// the spans' own (a character beyond Unicode) among them.
TEST_F(KeepEnglish, PiecesAndBlocksGiveTheWholeResult) {
  const std::u32string_view parts[] = {U"open ",      U"the ",
                                       U"file",       U"no ",
                                       U"on ",        U"net",
                                       U"I ",         U"love ",
                                       U"you",        U"ja ",
                                       U"skazal ",    U"privet",
                                       U", ",         U"\n",
                                       U"\n",         U"42 ",
                                       U"don't ",     U"s'el ",
                                       U"<",          U">",
                                       U"&&",         U"www.the.com/open ",
                                       U"'",          U"Привет ",
                                       U"\U0001F600", U"     ",
                                       U"hello",      U"hello\n",
                                       U"file_name ", U"\""};
  std::mt19937 random(22);
  std::u32string text;
  while (text.size() < 60000) {
    text += parts[random() % std::size(parts)];
    // Now and then a gap wider than the one that parts a line, and a word
    // longer than any that is read.
    if (random() % 500 == 0) text += std::u32string(300, U' ');
    if (random() % 700 == 0) text += std::u32string(300, U'a');
  }
  text += char32_t{0x110000};
  text += U" open the";
  const std::u32string whole = Kept(text);
  ASSERT_NE(whole, Plain(text));
  for (const std::size_t largest :
       {std::size_t{1}, std::size_t{9}, std::size_t{5000}}) {
    Pipeline pipeline(m_rules, m_keep, &m_stage);
    std::u32string out;
    TextSink sink(out);
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t size =
          std::uniform_int_distribution<std::size_t>(1, largest)(random);
      const std::size_t end = std::min(text.size(), start + size);
      ASSERT_TRUE(pipeline.Feed(
          std::u32string_view(text).substr(start, end - start), sink));
      start = end;
    }
    ASSERT_TRUE(pipeline.Finish(sink));
    EXPECT_TRUE(out == whole) << "pieces up to " << largest;
  }
  // Blocks after line feeds, and now and then within a line.
  WorkPool pool(4);
  ParallelPipeline parallel(m_rules, m_keep, &m_stage, pool);
  std::u32string out;
  TextSink sink(out);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.size(), start + 1 + random() % 3000);
    if (random() % 4 != 0) {
      const std::size_t feed = text.find(U'\n', end);
      end = feed == std::u32string::npos ? text.size() : feed + 1;
    }
    ASSERT_TRUE(parallel.Feed(text.substr(start, end - start), sink));
    start = end;
  }
  ASSERT_TRUE(parallel.Finish(sink));
  EXPECT_TRUE(out == whole);
}

}  // namespace
}  // namespace lirno
