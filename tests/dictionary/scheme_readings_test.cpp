#include "dictionary/scheme_readings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/rule_table.h"
#include "corrector/translate.h"
#include "dictionary/dictionary_stage.h"
#include "romanize/romanize.h"
#include "tests/support/rows.h"

namespace lirno {
namespace {

using test::TextRow;
using test::U8;

// What the rules leave of each scheme's spellings, read as Russian letters.
TEST(SchemeReadings, ReadsTheMarks) {
  const TextRow rows[] = {
      // ISO 9's letters with diacritics and primes.
      {U"čто", U"что"},
      {U"ŜИ", U"ЩИ"},
      {U"ëžиком", U"ёжиком"},
      {U"обʺëм", U"объём"},
      {U"бытʹ", U"быть"},
      {U"поèт", U"поэт"},
      {U"â", U"я"},
      // GOST's backquotes: ``, y`, e` and ` alone; x for х.
      {U"бы`т`", U"быть"},
      {U"об``ём", U"объём"},
      {U"Е`xо", U"Эхо"},
      {U"Xорошо", U"Хорошо"},
      // BGN/PCGN: ye and yë where a word starts or after a vowel, ’ ” and
      // the middle dot.
      {U"Ыëлка", U"Ёлка"},
      {U"ыейë", U"еë"},
      {U"под”ыезд", U"подъезд"},
      {U"Тол’ко", U"Только"},
      {U"т·сс", U"тсс"},
      // Nothing to read: no Russian letter and no letter but x.
      {U"x", U""},
      {U"’", U""},
  };
  for (const TextRow& row : rows) {
    std::u32string expected(row.expected);
    for (char32_t& c : expected) {
      if (c == U'ë') c = U'ё';
    }
    EXPECT_EQ(U8(ReadSchemeMarks(row.input)), U8(expected))
        << test::Shown(row.input);
  }
}

// ISO 9's letters inside a word the rules read in part, or è at its start,
// and BGN/PCGN's yë and ’y are a Russian word's; the diacritics of other
// languages are not.
TEST(SchemeReadings, RomanizedMarksInside) {
  for (const std::u32string_view word :
       {U"Ëšкар", U"Èл", U"боžий", U"сûр", U"Вороб’ыëво", U"Мыëво"}) {
    EXPECT_TRUE(HasRomanizedMarksInside(word)) << U8(word);
  }
  for (const std::u32string_view word : {U"Šкодž", U"црèме", U"брûлéе", U"Ноëл",
                                         U"роцк’н’ролл", U"čто", U"Ил’ич"}) {
    EXPECT_FALSE(HasRomanizedMarksInside(word)) << U8(word);
  }
}

// Where a word with marks ends: a closing quote stays out of it.
TEST(SchemeReadings, WordEnds) {
  const TextRow rows[] = {
      {U"бытʹ, да", U"бытʹ"},    {U"бы`т` да", U"бы`т`"},
      {U"тол’ко.", U"тол’ко"},   {U"‘быт’ да", U"быт"},
      {U"`быт` да", U"быт"},     {U"об``ём!", U"об``ём"},
      {U"čто-то", U"čто"},       {U"под'езд", U"под'езд"},
      {U"слово, ещё", U"слово"},
  };
  test::ExpectRows(
      [](std::u32string_view text) {
        const std::size_t start = text.find_first_not_of(U"‘`");
        return text.substr(start,
                           SchemeWordEnd(text, start, text.size()) - start);
      },
      rows);
}

class SchemeReadBack : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!m_stage.Load({}, error)) GTEST_SKIP() << "hunspell-ru: " << error;
    m_rules.SetDefaultRules(0);
  }
  std::u32string Read(std::u32string_view latin) {
    return m_stage.Correct(Translate(m_rules, latin, true));
  }
  RuleTable m_rules;
  DictionaryStage m_stage;
};

constexpr std::u32string_view kLine =
    U"Хорошо, что щука ещё ждёт ёжика у дома, если только чуть позже.";

// Each standard romanization, read back with the rules and the stage, gives
// the Russian line again (the passport writes ё as e).
TEST_F(SchemeReadBack, EverySchemeComesBack) {
  for (const LatinScheme* scheme : LatinSchemes()) {
    const std::u32string latin = Romanize(*scheme, kLine);
    std::u32string expected(kLine);
    if (scheme->id == "icao") {
      expected =
          U"Хорошо, что щука еще ждет ежика у дома, если только чуть позже.";
    }
    EXPECT_EQ(U8(Read(latin)), U8(expected)) << scheme->id << ": " << U8(latin);
  }
}

// Latin words stay as the rules wrote them: no reading of theirs is a word.
TEST_F(SchemeReadBack, LatinWordsStay) {
  const std::u32string_view rows[] = {
      U"café", U"Škodž",    U"crème brûlée", U"Dvořák",      U"naïve", U"3 x 4",
      U"x",    U"Ångström", U"Noël",         U"rock’n’roll", U"Übung", U"señor",
  };
  for (const std::u32string_view latin : rows) {
    const std::u32string chain = Translate(m_rules, latin, true);
    EXPECT_EQ(U8(m_stage.Correct(chain)), U8(chain)) << U8(latin);
  }
  // ISO 9's letters inside a Russian word are read, a word or not, and
  // so is a Latin x: кс where that looks more Russian than х.
  EXPECT_EQ(
      U8(Read(U"Marij Èl, Ëškar-Ola, Ûšnuž, Vorob’yëvo, Alexander, Vlaxov")),
      "Марий Эл, Йошкар-Ола, Юшнуж, Воробьёво, Александер, Влахов");
}

// A romanized text read in pieces cut anywhere gives the whole text's
// result.
TEST_F(SchemeReadBack, PiecesEqualTheWhole) {
  std::u32string russian;
  for (int i = 0; i < 3; ++i) {
    russian += kLine;
    russian += U"\nЁлка, быть, объём и тсс.\n";
  }
  for (const LatinScheme* scheme : LatinSchemes()) {
    const std::u32string latin = Romanize(*scheme, russian);
    const std::u32string chain = Translate(m_rules, latin, true);
    DictionaryStage stage;
    std::string error;
    ASSERT_TRUE(stage.Load({}, error)) << error;
    DictionaryPieces pieces(stage);
    std::u32string streamed;
    for (std::size_t at = 0; at < chain.size(); at += 7) {
      pieces.Feed(std::u32string_view(chain).substr(at, 7), streamed);
    }
    pieces.Finish(streamed);
    EXPECT_EQ(U8(streamed), U8(m_stage.Correct(chain))) << scheme->id;
  }
}

}  // namespace
}  // namespace lirno
