// The whole translation with the default rules: guard, converter and
// corrector with spelling on, the converter alone with it off.
#include <gtest/gtest.h>

#include <string_view>

#include "core/rule_table.h"
#include "corrector/translate.h"
#include "tests/core/test_text.h"

namespace lirno {
namespace {

using test::U8;

struct ChainRow {
  std::u32string_view input;
  std::u32string_view spellOn;
  std::u32string_view spellOff;
};

TEST(Translate, WholeChainWithDefaultRules) {
  RuleTable rules;
  rules.SetDefaultRules(0);
  const ChainRow rows[] = {
      {U"Privet! Kak dela?", U"Привет! Как дела?", U"Привет! Как дела?"},
      {U"Shto ty delaesh segodnya?", U"Что ты делаешь сегодня?",
       U"Што ты делаеш сегодня?"},
      {U"Ya zhivu sdes, na <Windows> rabotayu.",
       U"Я живу здесь, на Windows работаю.",
       U"Я зхиву сдес, на <Windows> работаю."},
      {U"Eto shema, on shitrit.", U"Это схема, он схитрит.",
       U"Ето шема, он шитрит."},
      {U"maj&&ja", U"майя", U"май&&йа"},
      // Later passes see what earlier ones wrote: pass 8 makes компутер of
      // цомпутер, pass 9 компьютер of that.
      {U"computer", U"компьютер", U"цомпутер"},
      {U"", U"", U""},
  };
  for (const ChainRow& row : rows) {
    EXPECT_EQ(U8(Translate(rules, row.input, true)), U8(row.spellOn))
        << "spelling on, input: «" << U8(row.input) << "»";
    EXPECT_EQ(U8(Translate(rules, row.input, false)), U8(row.spellOff))
        << "spelling off, input: «" << U8(row.input) << "»";
  }
}

}  // namespace
}  // namespace lirno
