#include "corrector/soft_sign.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/examples.h"

namespace lirno::test {
namespace {

using corrector::SoftSignAfterSh;
using corrector::Window;

// The decision for the window of the last ш of the text and what follows it.
bool Decide(std::u32string_view text, std::size_t base = 0) {
  const std::size_t sh = text.find_last_of(U"шШ");
  return SoftSignAfterSh(Window(text, sh, 2, base));
}

}  // namespace

constexpr SoftSignRow kSoftSignRows[] = {
    // 1: p is 1 or 2.
    {U"ш ", false},
    {U"еш ", false},
    // 2 and 3: у, я, ю or a consonant before the ш.
    {U" душ ", false},
    {U" пляш ", false},
    {U" брюш ", false},
    {U" марш ", false},
    // 4: p is 3 and a vowel before.
    {U"наш ", true},
    {U"рош ", true},
    // 5: а, unless after гу.
    {U" ваш ", false},
    {U" гуаш,", true},
    {U" ГУАШ,", true},
    // 6: ы only in a word мыш.
    {U" мыш ", true},
    {U"мыш ", true},
    {U" малыш ", false},
    {U" камыш ", false},
    // 7: бро, ето, сто, ско.
    {U" брош.", true},
    {U"Брош.", true},
    {U" этош ", false},
    {U" етош ", true},
    {U" стош ", true},
    {U" скош ", true},
    // 8: кл.
    {U" клеш ", false},
    // 9: a word во.
    {U" вош ", true},
    {U"(вош)", true},
    {U" овош ", false},
    // 10: о, unless after м.
    {U" хорош ", false},
    {U" мош ", true},
    // 11: p is 4.
    {U" тиш ", true},
    {U"атиш ", true},
    // 12: фин, ишм, гаш, мяк, фит.
    {U" финиш.", false},
    {U" гашиш ", false},
    {U" мякиш ", false},
    {U" фитиш ", false},
    {U" шишмиш ", false},
    {U" ФИНИШ ", false},
    // 13: the rest.
    {U"делаеш ", true},
    {U" говориш.", true},
};
const std::span<const SoftSignRow> kSoftSignExamples = kSoftSignRows;

namespace {

TEST(SoftSignAfterSh, TheThirteenStepsInOrder) {
  ExpectRows([](std::u32string_view text) { return Decide(text); },
             kSoftSignRows);
}

TEST(SoftSignAfterSh, PositionTestsCountInTheWholeText) {
  // A window of a piece that stands further into the text: the position steps
  // use its place in the whole text, not in the piece.
  EXPECT_FALSE(Decide(U"еш ", 0));
  EXPECT_TRUE(Decide(U"еш ", 1));  // p is 3: row group 4 above
  EXPECT_TRUE(Decide(U"еш ", 2));  // p is 4: row group 11 above
}

}  // namespace
}  // namespace lirno::test
