// Chat's digits and letters read as the Russian letters they stand for,
// where the dictionary knows the word they make.
#include <gtest/gtest.h>

#include <string>

#include "core/rule_table.h"
#include "dictionary/dictionary_stage.h"
#include "tests/support/rows.h"
#include "translation/pipeline.h"

namespace lirno {
namespace {

using test::U32;
using test::U8;

class ChatLetters : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!m_stage.Load({}, error)) GTEST_SKIP() << "hunspell-ru: " << error;
    m_rules.SetDefaultRules(0);
  }
  std::string Read(const char* latin) {
    return U8(TranslateText(m_rules, {}, &m_stage, U32(latin)));
  }
  DictionaryStage m_stage;
  RuleTable m_rules;
};

TEST_F(ChatLetters, DigitsInWordsTheDictionaryKnows) {
  const test::Row<const char*> rows[] = {
      {"4to ty delaesh?", "что ты делаешь?"},
      {"Ho4u 4TO-to", "Хочу ЧТО-то"},
      {"wkola i 6apka", "школа и шапка"},
      {"ska3ka", "сказка"},
      {"xorosho, xena", "хорошо, жена"},
      // Numbers, units, identifiers and words the digits make no word of
      // stay as the rules read them.
      {"mp3, x86, 4G, 3D, 5kg, 3 dnya, 2013g, 3a, 4ab",
       "mp3, x86, 4G, 3D, 5кг, 3 дня, 2013г, 3а, 4аб"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Read(row.input), row.expected) << row.input;
  }
}

// A word cut between pieces next to its digit reads as the whole word.
TEST_F(ChatLetters, PiecesCutAtTheDigit) {
  for (const std::u32string_view text : {U"хо4у да", U"4то ты", U"ска3ка"}) {
    const std::u32string whole = m_stage.Correct(text);
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
      DictionaryPieces pieces(m_stage);
      std::u32string out;
      pieces.Feed(text.substr(0, cut), out);
      pieces.Feed(text.substr(cut), out);
      pieces.Finish(out);
      EXPECT_EQ(U8(out), U8(whole)) << U8(text) << " cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace lirno
