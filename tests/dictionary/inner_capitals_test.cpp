// Latin words with capitals inside stay as typed with the dictionary on,
// unless their letters read as a Russian word (wordplay).
#include <gtest/gtest.h>

#include <string>

#include "corrector/spans.h"
#include "dictionary/dictionary_stage.h"
#include "dictionary/english_words.h"
#include "tests/support/rows.h"
#include "translation/pipeline.h"

namespace lirno {
namespace {

using test::U32;
using test::U8;

TEST(InnerCapitals, WhichWordsHaveThem) {
  const test::Row<std::u32string_view, bool> rows[] = {
      {U"WhatsApp", true},  {U"iPhone", true},     {U"camelCase", true},
      {U"KotTedzh", true},  {U"macOS", true},      {U"Moskva", false},
      {U"MOSKVA", false},   {U"NOVIChKOV", false}, {U"SShA", false},
      {U"mkAD", false},     {U"iOS", false},       {U"snake_Case", false},
      {U"python3X", false}, {U"aB", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(HasInnerCapitals(row.input), row.expected) << U8(row.input);
  }
}

class InnerCapitalsText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!m_stage.Load({}, error)) GTEST_SKIP() << "hunspell-ru: " << error;
    m_rules.SetDefaultRules(0);
  }
  std::string Read(const char* latin, const Options& options = {}) {
    return U8(TranslateText(m_rules, options, &m_stage, U32(latin)));
  }
  DictionaryStage m_stage;
  RuleTable m_rules;
};

TEST_F(InnerCapitalsText, StayUnlessTheyReadAsRussian) {
  EXPECT_EQ(Read("WhatsApp, iPhone i camelCase - eto ne slova"),
            "WhatsApp, iPhone и camelCase - это не слова");
  // Wordplay (the whole word or a part of it Russian), and words in
  // capitals with their digraphs in small letters.
  EXPECT_EQ(Read("KotTedzh, bOmzhej, IzVrat, mkAD, NOVIChKOV, SShA"),
            "КотТедж, бОмжей, ИзВрат, мкАД, НОВИЧКОВ, США");
  // Parts that are English words all keep a word as typed, though one of
  // them reads as Russian too (Тубе).
  if (!DefaultAff("en_US").empty()) {
    EXPECT_EQ(Read("YouTube i GitHub"), "YouTube и GitHub");
  }
  // Without the dictionary, and in the stage's pieces, as ever.
  Options off;
  off.dictionaryOn = false;
  EXPECT_EQ(Read("WhatsApp i iPhone", off), "WхатсАпп и иПхоне");
  Options layout;
  layout.fixLayout = true;
  EXPECT_EQ(Read("WhatsApp ghbdtn", layout), "WhatsApp привет");
}

}  // namespace
}  // namespace lirno
