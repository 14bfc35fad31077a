/*
 * Checks the corrector from the outside in: first the removal of markers through the whole of
 * CorrectSpelling, then the scan of one pass, the check of rule tables, and the context a rule can
 * ask of its Window. The scan and table tests use small tables made up here, so they don't depend
 * on the rules of the real passes. Input and expected text stand side by side in rows, and a table
 * that should be refused is paired with the name of its fault.
 */
#include "corrector/corrector.h"

#include <gtest/gtest.h>

#include "corrector/conditions.h"
#include "corrector/pass.h"
#include "corrector/passes.h"
#include "tests/support/examples.h"

namespace lirno::test {

// Single angle brackets vanish, but & and % go only in pairs: &&& loses one pair and keeps the
// third. The order shows in two rows: &<& ends up empty because the bracket goes first and leaves
// a pair, while %&&% keeps %%, which is not looked at again once the && between them is gone.
constexpr TextRow kEscapeMarkerRows[] = {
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
const std::span<const TextRow> kEscapeMarkerExamples = kEscapeMarkerRows;

TEST(CorrectSpelling, RemovesTheEscapeMarkers) {
  ExpectRows(CorrectSpelling, kEscapeMarkerRows);
}

// The shared scan: a rule fires only on a complete window, replaces it, and
// the replaced characters are not looked at again by the same pass.
namespace scan {

using corrector::ByCase;
using corrector::IsWellFormed;
using corrector::LetterByLetter;
using corrector::Pass;
using corrector::Rule;
using corrector::Text;
using corrector::W;
using corrector::Window;

// Pieces count window characters from 1, so W(2), W(1) swaps the two and each keeps its own case:
// Ба gives аБ. The pattern аб stands in two rules on purpose. At a word start the swap fires; in
// ваб its condition fails and the next rule writes X.
constexpr Rule kRules[] = {
    {U"цх", nullptr, {ByCase(U"ч", 1)}},
    {U"аб|ба", corrector::WordStart, {W(2), W(1)}},
    {U"аб", nullptr, {Text(U"X")}},
    {U"фл", corrector::WordEnd, {LetterByLetter(U"ой")}},
};
constexpr Pass kPass = {2, kRules};
static_assert(IsWellFormed(kPass));

// The rows цхх and ццх pin how far the scan moves: a hit skips both characters, giving чх, while a
// miss copies one character and tries again from the next, giving цч.
TEST(PassScan, WindowsRulesAndCase) {
  ExpectRows(RunPass(kPass), {
                                 {U"", U""},
                                 {U"ц", U"ц"},
                                 {U"цх", U"ч"},
                                 {U"Цх", U"Ч"},
                                 {U"цХ", U"ч"},
                                 {U"цхх", U"чх"},
                                 {U"ццх", U"цч"},
                                 {U"ц&&х", U"ц&&х"},
                                 // Rules in table order; the first whose
                                 // condition holds fires.
                                 {U"аб", U"ба"},
                                 {U"ваб", U"вX"},
                                 {U"Ба", U"аБ"},
                                 {U"фл", U"ой"},
                                 {U"Фл", U"Ой"},
                                 {U"ФЛ", U"ОЙ"},
                                 {U"фла", U"фла"},
                             });
}

// Every fault that the tables' static_assert turns into a compile error.
void WriteNothing(const Window&, std::u32string&) {}
constexpr Rule kGood[] = {{U"аб", nullptr, {W(1), ByCase(U"шь", 2)}}};
constexpr Rule kShortPattern[] = {{U"аб|в", nullptr, {}}};
constexpr Rule kCapital[] = {{U"аБ", nullptr, {}}};
constexpr Rule kFar[] = {{U"a\u0500", nullptr, {}}};
constexpr Rule kEarlyLineFeed[] = {{U"\nа", nullptr, {}}};
// The first rule has no condition and takes every аб, so the same pattern in the second could
// never fire. With WordStart on the first rule, as in kAfterCondition, the second is still
// reachable and the table is accepted.
constexpr Rule kShadowed[] = {{U"аб", nullptr, {}}, {U"вг|аб", nullptr, {}}};
constexpr Rule kAfterCondition[] = {{U"аб", corrector::WordStart, {}},
                                    {U"вг|аб", nullptr, {}}};
constexpr Rule kTwiceInOneRule[] = {{U"аб|аб", nullptr, {}}};
constexpr Rule kNoPatterns[] = {{U"", nullptr, {}}};
constexpr Rule kOutside[] = {{U"аб", nullptr, {W(3)}}};
constexpr Rule kNoCapital[] = {{U"аб", nullptr, {ByCase(U"1", 1)}}};
constexpr Rule kCapitalGiven[] = {{U"аб", nullptr, {ByCase(U"Ш", 1)}}};
constexpr Rule kEmptyText[] = {{U"аб", nullptr, {Text(U"")}}};
// The empty piece in the middle marks the end of the output, so W(2) stands behind it.
constexpr Rule kGap[] = {{U"аб", nullptr, {W(1), {}, W(2)}}};
constexpr Rule kWriterAndPieces[] = {{U"аб", nullptr, {W(1)}, WriteNothing}};
constexpr Rule kWordInCapitals[] = {{U"аб", nullptr, {LetterByLetter(U"Ой")}}};
// The pattern is six characters long to match the window of six, which leaves the width as the
// only fault.
constexpr Rule kWide[] = {{U"абвгде", nullptr, {}}};

TEST(PassTable, IsWellFormedFindsEachFault) {
  struct Case {
    const char* fault;
    Pass pass;
    bool wellFormed;
  };
  const Case cases[] = {
      {"none", {2, kGood}, true},
      {"a pattern shorter than the window", {2, kShortPattern}, false},
      {"a capital in a pattern", {2, kCapital}, false},
      {"a pattern character from U+0500 on", {2, kFar}, false},
      {"a line feed before the end of a pattern", {2, kEarlyLineFeed}, false},
      {"a pattern after a rule without a condition", {2, kShadowed}, false},
      {"a pattern after a rule with a condition", {2, kAfterCondition}, true},
      {"a pattern twice in one rule", {2, kTwiceInOneRule}, false},
      {"a rule without patterns", {2, kNoPatterns}, false},
      {"a piece beyond the window", {2, kOutside}, false},
      {"ByCase of a character without a capital", {2, kNoCapital}, false},
      {"ByCase of a capital", {2, kCapitalGiven}, false},
      {"an empty text", {2, kEmptyText}, false},
      {"a piece after the end", {2, kGap}, false},
      {"a writer beside pieces", {2, kWriterAndPieces}, false},
      {"a word with a capital", {2, kWordInCapitals}, false},
      {"a window of six", {6, kWide}, false},
      {"a window of none", {0, kGood}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWellFormed(c.pass), c.wellFormed) << "fault: " << c.fault;
  }
  // 63 pattern characters fit; a 64th does not.
  std::u32string many;
  // Each character after the first adds two to the length, so the loop stops at 65 characters and
  // length 129, enough for both cuts below. The characters are all different and stay below
  // U+0500, so neither of those faults can decide the result.
  for (char32_t c = U'а'; many.size() < 2 * 64; ++c) {
    if (!many.empty()) many += U'|';
    many += c;
  }
  const std::u32string_view all(many);
  // n characters with bars between them take 2n - 1 places: 125 for 63 and 127 for 64. The rules
  // only view the text of many, which must stay unchanged while they are in use.
  const Rule fit[] = {{all.substr(0, 2 * 63 - 1), nullptr, {}}};
  const Rule over[] = {{all.substr(0, 2 * 64 - 1), nullptr, {}}};
  EXPECT_TRUE(IsWellFormed({1, fit}));
  EXPECT_FALSE(IsWellFormed({1, over}));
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
  // The number says how far before the window the comparison starts, not how long it is: from one
  // character back, вгд runs on into the window itself. Four back would start before the text, so
  // the next check is false.
  EXPECT_TRUE(last.BeforeIs(1, U"вгд"));
  EXPECT_FALSE(last.BeforeIs(4, U"абвгде"));
  EXPECT_TRUE(Window(U"Абв", 2, 1).RawBeforeIs(2, U"Аб"));
  EXPECT_FALSE(Window(U"Абв", 2, 1).RawBeforeIs(2, U"аб"));
  // A window of a piece knows its place in the whole text.
  EXPECT_EQ(Window(text, 1, 2, 10).P(), 12u);
}

}  // namespace scan
}  // namespace lirno::test
