#include "core/rule_table.h"

#include <gtest/gtest.h>

#include "core/rule_loading.h"

namespace lirno {
namespace {

TEST(RuleTable, DefaultFillWithZeroFillsEveryEmptySlotAndTheAlphabet) {
  RuleTable rules;
  for (int k = 1; k <= kLetterCount; ++k) {
    EXPECT_TRUE(rules.LatinRule(k).empty());
    EXPECT_TRUE(rules.CyrLetter(k).empty());
  }
  rules.SetDefaultRules(0);
  EXPECT_EQ(rules.LatinRule(7), U"yo");
  EXPECT_EQ(rules.LatinRule(8), U"gh");
  EXPECT_EQ(rules.LatinRule(27), U"shc");
  EXPECT_EQ(rules.LatinRule(28), U"[");
  EXPECT_EQ(rules.LatinRule(30), U"'");
  EXPECT_EQ(rules.LatinRule(31), U"]");
  EXPECT_EQ(rules.CyrLetter(7), U"ё");
  EXPECT_EQ(rules.CyrLetter(33), U"я");
  std::u32string alphabet;
  for (int k = 1; k <= kLetterCount; ++k) alphabet += rules.CyrLetter(k);
  EXPECT_EQ(alphabet, kAlphabet);

  // A second fill changes nothing; a filled slot is never replaced.
  rules.SetLatinRule(5, U" ");
  rules.SetDefaultRules(0);
  EXPECT_EQ(rules.LatinRule(5), U" ");
  EXPECT_EQ(rules.LatinRule(1), U"a");
}

TEST(RuleTable, DefaultFillOfOneSlotTouchesOnlyThatSlot) {
  RuleTable rules;
  rules.SetDefaultRules(7);
  EXPECT_EQ(rules.LatinRule(7), U"yo");
  EXPECT_TRUE(rules.LatinRule(6).empty());
  EXPECT_TRUE(rules.CyrLetter(7).empty());
  rules.SetLatinRule(7, U"jo");
  rules.SetDefaultRules(7);
  EXPECT_EQ(rules.LatinRule(7), U"jo");
}

TEST(RuleTable, LookupFindsTheLowestLetterNumber) {
  RuleTable rules;
  rules.SetDefaultRules(0);
  EXPECT_EQ(rules.FindLatin(U"shc"), 27);
  EXPECT_EQ(rules.FindLatin(U"sh"), 26);
  EXPECT_EQ(rules.FindLatin(U"q"), 0);
  rules.SetLatinRule(2, U"a");
  EXPECT_EQ(rules.FindLatin(U"a"), 1);
  rules.SetLatinRule(1, U"x");
  EXPECT_EQ(rules.FindLatin(U"a"), 2);
  // Spellings longer than three characters never match a window.
  rules.SetLatinRule(3, U"abcd");
  EXPECT_EQ(rules.FindLatin(U"abcd"), 0);
}

// The loader takes stored spellings exactly as stored and gives empty ones
// their defaults.
TEST(LoadRules, StoredSpellingsReplaceDefaults) {
  RuleTable rules;
  LoadRules(rules, [](int k) -> std::u32string {
    switch (k) {
      case 26:
        return U"sch";
      case 5:
        return U"";  // an empty box saved in the editor
      case 9:
        return U"ZZzz";  // longer than three, capitals: taken as stored
      default:
        return {};
    }
  });
  rules.SetDefaultRules(0);
  EXPECT_EQ(rules.LatinRule(26), U"sch");
  EXPECT_EQ(rules.LatinRule(5), U"d");
  EXPECT_EQ(rules.LatinRule(9), U"ZZzz");
  EXPECT_EQ(rules.LatinRule(1), U"a");
  EXPECT_EQ(rules.CyrLetter(26), U"ш");
}

}  // namespace
}  // namespace lirno
