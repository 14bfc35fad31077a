#include "corrector/corrector.h"

#include <gtest/gtest.h>

#include "corrector/conditions.h"
#include "corrector/pass.h"
#include "corrector/passes.h"
#include "tests/core/test_text.h"

namespace lirno {
namespace {

using test::U8;

struct Row {
  std::u32string_view input;
  std::u32string_view expected;
};

TEST(CorrectSpelling, RemovesTheEscapeMarkers) {
  const Row rows[] = {
      {U"", U""},
      {U"a", U"a"},
      {U"<", U""},
      {U">", U""},
      {U"Hello, world! 42", U"Hello, world! 42"},
      {U"a < b", U"a  b"},
      {U"<Windows>", U"Windows"},
      {U"maj&&ja", U"majja"},
      {U"a%%b", U"ab"},
      {U"&&&", U"&"},
      {U"%&&%", U"%%"},
      {U"&<&", U""},
      {U"&%", U"&%"},
      {U"&&&&", U""},
      {U"😀&&😀\r\n", U"😀😀\r\n"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(U8(CorrectSpelling(row.input)), U8(row.expected))
        << "input: «" << U8(row.input) << "»";
  }
}

// The shared scan: a rule fires only on a complete window, replaces it, and
// the replaced characters are not looked at again by the same pass.
namespace scan {

using corrector::ByCase;
using corrector::CompiledPass;
using corrector::LetterByLetter;
using corrector::Pass;
using corrector::Rule;
using corrector::Text;
using corrector::W;
using corrector::Window;

constexpr Rule kRules[] = {
    {U"цх", nullptr, {ByCase(U"ч", U"Ч", 1)}},
    {U"аб|ба", corrector::WordStart, {W(2), W(1)}},
    {U"аб", nullptr, {Text(U"X")}},
    {U"фл", corrector::WordEnd, {LetterByLetter(U"ой")}},
};
constexpr Pass kPass = {2, kRules};

TEST(PassScan, WindowsRulesAndCase) {
  const CompiledPass pass(kPass);
  const Row rows[] = {
      {U"", U""},
      {U"ц", U"ц"},
      {U"цх", U"ч"},
      {U"Цх", U"Ч"},
      {U"цХ", U"ч"},
      {U"цхх", U"чх"},
      {U"ццх", U"цч"},
      {U"ц&&х", U"ц&&х"},
      // Rules in table order; the first whose condition holds fires.
      {U"аб", U"ба"},
      {U"ваб", U"вX"},
      {U"Ба", U"аБ"},
      {U"фл", U"ой"},
      {U"Фл", U"Ой"},
      {U"ФЛ", U"ОЙ"},
      {U"фла", U"фла"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(U8(pass.Run(row.input)), U8(row.expected))
        << "input: «" << U8(row.input) << "»";
  }
}

TEST(PassScan, WindowContextNeverLeavesTheText) {
  const std::u32string_view text = U"абвгд";
  const Window first(text, 0, 2);
  EXPECT_EQ(first.P(), 1u);
  EXPECT_EQ(first.Before(), kNoChar);
  EXPECT_EQ(first.After(), U'в');
  EXPECT_FALSE(first.BeforeIs(1, U"а"));
  EXPECT_TRUE(first.AfterIs(U"вгд"));
  EXPECT_FALSE(first.AfterIs(U"вгде"));
  const Window last(text, 3, 2);
  EXPECT_EQ(last.After(), kNoChar);
  EXPECT_TRUE(last.BeforeIs(3, U"абв"));
  EXPECT_TRUE(last.BeforeIs(1, U"вгд"));
  EXPECT_FALSE(last.BeforeIs(4, U"абвгде"));
  EXPECT_TRUE(Window(U"Абв", 2, 1).RawBeforeIs(2, U"Аб"));
  EXPECT_FALSE(Window(U"Абв", 2, 1).RawBeforeIs(2, U"аб"));
  // A window of a piece knows its place in the whole text.
  EXPECT_EQ(Window(text, 1, 2, 10).P(), 12u);
}

}  // namespace scan
}  // namespace
}  // namespace lirno
