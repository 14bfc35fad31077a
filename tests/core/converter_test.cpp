#include "core/converter.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/rows.h"

namespace lirno {
namespace {

using test::TextRow;
using test::U8;

// Runs every row through Transliterate with the given table.
void ExpectConverted(const RuleTable& rules, const std::vector<TextRow>& rows) {
  test::ExpectRows(
      [&rules](std::u32string_view text) { return Transliterate(rules, text); },
      std::span<const TextRow>(rows));
}

RuleTable DefaultRules() {
  RuleTable rules;
  rules.SetDefaultRules(0);
  return rules;
}

TEST(Transliterate, DefaultRules) {
  ExpectConverted(
      DefaultRules(),
      {
          {U"", U""},
          // Case follows the first character of the matched spelling.
          {U"privet", U"привет"},
          {U"Privet", U"Привет"},
          {U"PRIVET", U"ПРИВЕТ"},
          {U"Sh", U"Ш"},
          {U"SH", U"Ш"},
          {U"sH", U"ш"},
          // Longest spelling first: three, then two, then one.
          {U"shc", U"щ"},
          {U"Shc", U"Щ"},
          {U"shch", U"щх"},
          {U"sch", U"сч"},
          {U"sha", U"ша"},
          {U"yo", U"ё"},
          {U"yu", U"ю"},
          {U"ya", U"я"},
          {U"y", U"ы"},
          {U"gh", U"ж"},
          {U"zh", U"зх"},
          {U"ts", U"тс"},
          // Characters without a rule are copied.
          {U"x q w", U"x q w"},
          {U"0123456789 !?.,;:-\"()\t\r\n", U"0123456789 !?.,;:-\"()\t\r\n"},
          {U"😀 ü 中", U"😀 ü 中"},
          // The signs and their capital brackets.
          {U"[", U"ъ"},
          {U"'", U"ь"},
          {U"]", U"э"},
          {U"{", U"Ъ"},
          {U"}", U"Э"},
          // Cyrillic becomes its spelling; a capital capitalises the first
          // character of the spelling.
          {U"щ", U"shc"},
          {U"Щ", U"Shc"},
          {U"Ж", U"Gh"},
          {U"ё", U"yo"},
          {U"Ё", U"Yo"},
          {U"э", U"]"},
          {U"Э", U"}"},
          {U"ъ", U"["},
          {U"Ъ", U"{"},
          {U"ь", U"'"},
          {U"Ь", U"'"},
          {U"ШИ", U"ShI"},
          {U"ShI", U"ШИ"},
          {U"шsh", U"shш"},
          // Latin passages and markers.
          {U"<Windows>", U"<Windows>"},
          {U"a<b", U"а<b"},
          {U"a>b", U"а>б"},
          {U"<a>b<c", U"<a>б<c"},
          {U"s&&h", U"с&&х"},
          {U"maj%%ja", U"май%%йа"},
          {U"don't", U"доньт"},
          // Near the end the window is shorter.
          {U"s", U"с"},
          {U"ash", U"аш"},
      });
}

TEST(Transliterate, CustomRules) {
  struct Custom {
    int slot;
    std::u32string_view spelling;
    std::vector<TextRow> rows;
  };
  const Custom cases[] = {
      {31, U"e'", {{U"}", U"}"}, {U"Э", U"E'"}, {U"э", U"e'"}, {U"e'", U"э"}}},
      {28, U"x", {{U"{", U"{"}, {U"Ъ", U"X"}, {U"x", U"ъ"}}},
      {2, U"a", {{U"a", U"а"}, {U"б", U"a"}}},
      {26,
       U"sch",
       {{U"sch", U"ш"},
        {U"Sch", U"Ш"},
        {U"ш", U"sch"},
        {U"Ш", U"Sch"},
        {U"sh", U"сх"}}},
      {5,
       U"",
       {{U"д", U""}, {U"Д", U""}, {U"d", U"d"}, {U"adb", U"\u0430d\u0431"}}},
      // A spelling with a capital never matches Latin input but still
      // serves as the output of its letter.
      {12, U"K", {{U"k", U"k"}, {U"к", U"K"}}},
      // A rule that contains ">" after its first character consumes it.
      {9, U"a>b", {{U"a>b", U"з"}}},
  };
  for (const Custom& c : cases) {
    RuleTable rules = DefaultRules();
    rules.SetLatinRule(c.slot, c.spelling);
    SCOPED_TRACE("rule " + std::to_string(c.slot) + " = " + U8(c.spelling));
    ExpectConverted(rules, c.rows);
  }
}

// Near the end of the text the three-character step compares the rules with
// the shorter window that remains, before the one-character step looks at
// Cyrillic letters.
TEST(Transliterate, ShortWindowAtTheEndTakesTheFirstMatchingSpelling) {
  RuleTable rules = DefaultRules();
  rules.SetLatinRule(5, U"а");  // д is spelled with a Cyrillic а
  ExpectConverted(rules, {{U"а", U"д"}, {U"аб", U"ab"}});
}

// Pieces cut at line breaks convert to the same text as the whole.
TEST(Transliterate, PiecesCutAtLineBreaksGiveTheWholeResult) {
  const RuleTable rules = DefaultRules();
  const std::u32string text = U"Privet <Win\ndows> shc\nЩука\nsh";
  std::u32string pieces;
  bool passthrough = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(U'\n', start);
    const std::size_t stop =
        end == std::u32string::npos ? text.size() : end + 1;
    TransliterateInto(rules,
                      std::u32string_view(text).substr(start, stop - start),
                      pieces, passthrough);
    start = stop;
  }
  EXPECT_EQ(U8(pieces), U8(Transliterate(rules, text)));
}

}  // namespace
}  // namespace lirno
