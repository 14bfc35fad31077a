#include "dictionary/letter_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/test_text.h"

namespace lirno {
namespace {

std::size_t HistoryOf(std::u32string_view letters) {
  std::size_t history = kLetterStart;
  for (const char32_t c : letters) {
    history = NextLetterHistory(history, LetterSymbol(c));
  }
  return history;
}

// The probabilities after any history, seen or not, add up to one (within
// what the eighths of a nat round off), in both tables.
TEST(LetterModel, EachHistoryIsADistribution) {
  const std::vector<std::u32string> forms = {
      U"мост", U"мосты", U"цвет", U"цветок", U"вата", U"хата", U"ахать"};
  const std::vector<std::u32string> names = {U"цветков", U"цветкова"};
  const std::vector<std::uint8_t> bytes = MakeLetterModel(forms, names);
  const LetterModel model(bytes);
  ASSERT_TRUE(model.IsOpen());
  for (const std::u32string_view history :
       {U"", U"мо", U"цвет", U"ата", U"щщщ", U"ъыь"}) {
    for (const bool name : {false, true}) {
      double sum = 0;
      for (std::size_t s = 0; s < kLetterSymbols; ++s) {
        sum += std::exp(-model.Cost(HistoryOf(history), s, name));
      }
      EXPECT_NEAR(sum, 1.0, 0.07)
          << "after «" << test::U8(history) << "», name " << name;
    }
  }
  // What the forms hold is likelier than what they never do.
  EXPECT_LT(model.WordCost(U"мосты", false), model.WordCost(U"мысты", false));
  EXPECT_LT(model.WordCost(U"цвет", false), model.WordCost(U"тсвет", false));
  EXPECT_LT(model.WordCost(U"mост", false), 0);  // a Latin letter
}

// The table of names leans to what the names' forms hold, once there are
// enough of them; without names both tables are one.
TEST(LetterModel, NamesLeanToTheirOwnEndings) {
  std::vector<std::u32string> forms;
  std::vector<std::u32string> names;
  for (const std::u32string_view stem : {U"мост", U"вал", U"дом", U"сад"}) {
    for (const std::u32string_view ending :
         {U"ами", U"ом", U"у", U"ы", U"ов", U"овы"}) {
      forms.push_back(std::u32string(stem) + std::u32string(ending));
    }
  }
  const std::vector<std::uint8_t> plain = MakeLetterModel(forms, {});
  const LetterModel withoutNames(plain);
  EXPECT_EQ(withoutNames.WordCost(U"мостова", true),
            withoutNames.WordCost(U"мостова", false));
  forms.push_back(U"петрова");
  forms.push_back(U"сидорова");
  for (int i = 0; i < 3000; ++i) {
    names.push_back(std::u32string(i % 2 ? U"петрова" : U"сидорова"));
  }
  const std::vector<std::uint8_t> bytes = MakeLetterModel(forms, names);
  const LetterModel model(bytes);
  // -ова ends a name more likely than it ends any word; -ами less.
  const auto ending = [&](std::u32string_view word, bool name) {
    const std::size_t history = HistoryOf(word.substr(0, word.size() - 1));
    return model.Cost(history, LetterSymbol(word.back()), name) +
           model.Cost(HistoryOf(word), kLetterEdge, name);
  };
  EXPECT_LT(ending(U"мостова", true), ending(U"мостова", false));
  EXPECT_GT(ending(U"мостами", true), ending(U"мостами", false));
}

}  // namespace
}  // namespace lirno
