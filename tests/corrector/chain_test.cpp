// The whole translation with the default rules: guard, converter and
// corrector with spelling on, the converter alone with it off.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "core/rule_table.h"
#include "corrector/translate.h"
#include "tests/support/examples.h"

namespace lirno::test {

constexpr ChainRow kChainRows[] = {
    {U"Privet! Kak dela?", {U"Привет! Как дела?", U"Привет! Как дела?"}},
    {U"Shto ty delaesh segodnya?",
     {U"Что ты делаешь сегодня?", U"Што ты делаеш сегодня?"}},
    {U"Ya zhivu sdes, na <Windows> rabotayu.",
     {U"Я живу здесь, на Windows работаю.",
      U"Я зхиву сдес, на <Windows> работаю."}},
    {U"Eto shema, on shitrit.",
     {U"Это схема, он схитрит.", U"Ето шема, он шитрит."}},
    {U"maj&&ja", {U"майя", U"май&&йа"}},
    // Later passes see what earlier ones wrote: the four-letter repairs make
    // компутер of цомпутер, the five-letter ones компьютер of that.
    {U"computer", {U"компьютер", U"цомпутер"}},
    {U"", {U"", U""}},
};
const std::span<const ChainRow> kChainExamples = kChainRows;

TEST(Translate, WholeChainWithDefaultRules) {
  RuleTable rules;
  rules.SetDefaultRules(0);
  ExpectRows(
      [&rules](std::u32string_view text) {
        return std::make_pair(Translate(rules, text, true),
                              Translate(rules, text, false));
      },
      kChainRows);
}

}  // namespace lirno::test
