// Every pass of the chain: the indexed scan gives what the plain scan of its
// rule table gives, on random texts of the characters the patterns look at,
// their capitals, and characters that share their codes in the index.
#include "tests/corrector/reference_pass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/text.h"
#include "corrector/pass.h"
#include "corrector/passes.h"
#include "tests/support/rows.h"

namespace lirno::test {
namespace {

using corrector::Chain;
using corrector::kChainPasses;
using corrector::kPassCount;

// The characters of every pattern in both cases, markers and separators,
// and look-alikes for the index: a pattern character plus 0x800 and plus
// 0x110000 have its low bits, and U+0500 is the first beyond the patterns.
std::u32string Alphabet() {
  std::u32string alphabet = U" \n\r.,-'<>&%ashкK";
  for (const corrector::Pass* pass : kChainPasses) {
    for (const corrector::Rule& rule : pass->rules) {
      for (const char32_t c : rule.patterns) {
        if (c == U'|' || alphabet.find(c) != std::u32string::npos) continue;
        alphabet += c;
        if (ToUpper(c) != c) alphabet += ToUpper(c);
      }
    }
  }
  alphabet += {char32_t{0x0C30}, char32_t{0x110430}, char32_t{0x0500}};
  return alphabet;
}

// Random texts with a fixed seed; each pass reads what the one before wrote,
// as in the chain, and also a random tail of it with other context.
TEST(ReferencePass, IndexedScanAgreesWithThePlainOne) {
  const std::u32string alphabet = Alphabet();
  std::vector<ReferencePass> references;
  for (const corrector::Pass* pass : kChainPasses) {
    references.emplace_back(*pass);
  }
  std::mt19937 random(18);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 48);
  for (int round = 0; round < 3000; ++round) {
    std::u32string source;
    for (std::size_t n = length(random); n > 0; --n) {
      source += alphabet[pick(random)];
    }
    for (std::size_t k = 0; k < kPassCount; ++k) {
      std::u32string fast = Chain()[k].Run(source);
      ASSERT_EQ(Comparable(fast), Comparable(references[k].Run(source)))
          << "pass " << k << ", input: " << Shown(source);

      const std::size_t from = random() % (source.size() + 1);
      const std::size_t base = random() % 4;
      std::u32string tail;
      Chain()[k].Run(source, tail, from, base);
      ASSERT_EQ(Comparable(tail),
                Comparable(references[k].Run(source, from, base)))
          << "pass " << k << " from " << from << ", base " << base
          << ", input: " << Shown(source);
      source = std::move(fast);
    }
  }
}

}  // namespace
}  // namespace lirno::test
