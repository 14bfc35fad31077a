// The table-driven converter against the plain one, over seeded random rule
// tables and texts: empty slots, spellings of one to three characters that
// share their first characters, spellings with capitals, Cyrillic letters,
// markers and line feeds, longer spellings, and characters far beyond the
// converter's direct tables.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "core/converter.h"
#include "core/rule_table.h"
#include "tests/core/reference_converter.h"
#include "tests/support/test_text.h"

namespace lirno {
namespace {

using test::ReferenceTransliterate;
using test::U8;

// Few characters, so that spellings and texts keep meeting each other.
constexpr std::u32string_view kSpellingChars = U"abshcy'[]{}<>&%\nSHш";
// The texts add both cases of the Cyrillic letters, separators, and
// characters from the end of the direct tables on.
constexpr std::u32string_view kTextChars =
    U"abshcy'[]{}<>&%\nSHABC шщэъжШЩЭЪЖаяАЯёЁ.?"
    U"\u04FF\u0500\u0501😀";

class RandomTables {
 public:
  explicit RandomTables(unsigned seed) : m_random(seed) {}

  int Below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(m_random);
  }

  char32_t OneOf(std::u32string_view chars) {
    const int at = Below(static_cast<int>(chars.size()));
    return chars[static_cast<std::size_t>(at)];
  }

  // A spelling: mostly one to three characters, sometimes empty or longer,
  // now and then with a value beyond the Unicode range.
  std::u32string Spelling() {
    static constexpr int kLengths[] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 4};
    const int length = kLengths[Below(10)];
    std::u32string spelling;
    for (int k = 0; k < length; ++k) {
      spelling += Below(40) == 0 ? char32_t{0x110000} : OneOf(kSpellingChars);
    }
    return spelling;
  }

  // The default table with some slots changed; one table in eight has no
  // letters, as before the default fill.
  RuleTable Table(std::u32string& described) {
    RuleTable rules;
    const bool filled = Below(8) != 0;
    if (filled) rules.SetDefaultRules(0);
    const int changes = 1 + Below(12);
    for (int c = 0; c < changes; ++c) {
      const int k = 1 + Below(kLetterCount);
      const std::u32string spelling = Spelling();
      rules.SetLatinRule(k, spelling);
      described +=
          U" " + std::u32string(1, kAlphabet[k - 1]) + U"=«" + spelling + U"»";
    }
    if (!filled) described += U" (no letters)";
    return rules;
  }

  std::u32string Text(std::size_t length) {
    std::u32string text;
    for (std::size_t k = 0; k < length; ++k) {
      text += Below(60) == 0 ? char32_t{0x110000} : OneOf(kTextChars);
    }
    return text;
  }

 private:
  std::mt19937 m_random;
};

TEST(Transliterate, AgreesWithThePlainConverterOnRandomTables) {
  RandomTables random(1);
  for (int table = 0; table < 800; ++table) {
    // The first table is the default one.
    std::u32string described = U" (the defaults)";
    RuleTable rules;
    rules.SetDefaultRules(0);
    if (table > 0) {
      described.clear();
      rules = random.Table(described);
    }
    for (int t = 0; t < 12; ++t) {
      // Now and then a text longer than the converter's output buffer.
      const std::size_t length =
          t == 0 && table % 40 == 0
              ? 3000
              : static_cast<std::size_t>(random.Below(24));
      const std::u32string text = random.Text(length);
      const std::u32string expected = ReferenceTransliterate(rules, text);
      const std::u32string actual = Transliterate(rules, text);
      if (actual != expected) {
        ADD_FAILURE() << "table" << U8(described) << "\ntext «" << U8(text)
                      << "»\nexpected «" << U8(expected) << "»\nactual   «"
                      << U8(actual) << "»";
        return;
      }
      // The same text in two pieces, the "<" passage carried across the cut.
      const std::size_t cut =
          static_cast<std::size_t>(random.Below(static_cast<int>(length) + 1));
      bool fast = false;
      bool plain = false;
      std::u32string pieces;
      TransliterateInto(rules, std::u32string_view(text).substr(0, cut), pieces,
                        fast);
      TransliterateInto(rules, std::u32string_view(text).substr(cut), pieces,
                        fast);
      std::u32string plainPieces = ReferenceTransliterate(
          rules, std::u32string_view(text).substr(0, cut), plain);
      plainPieces += ReferenceTransliterate(
          rules, std::u32string_view(text).substr(cut), plain);
      if (pieces != plainPieces || fast != plain) {
        ADD_FAILURE() << "table" << U8(described) << "\ntext «" << U8(text)
                      << "» cut after " << cut << "\nexpected «"
                      << U8(plainPieces) << "»\nactual   «" << U8(pieces)
                      << "»";
        return;
      }
    }
  }
}

}  // namespace
}  // namespace lirno
