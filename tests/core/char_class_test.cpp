#include "core/char_class.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/rows.h"

namespace lirno {
namespace {

using test::U8;

TEST(IsSeparator, ClassesFollowTheRussianCodePage) {
  // The character and the extra letter, and whether that is a separator.
  using Row = test::Row<std::pair<char32_t, char32_t>, bool>;
  const Row rows[] = {
      // Outside the text: a separator whatever the extra letter.
      {{kNoChar, kNoChar}, true},
      {{kNoChar, U'н'}, true},
      // Codes below 65 and 91..96.
      {{U'\0', kNoChar}, true},
      {{U'\n', kNoChar}, true},
      {{U' ', kNoChar}, true},
      {{U'7', kNoChar}, true},
      {{U'@', kNoChar}, true},
      {{U'&', kNoChar}, true},
      {{U'%', kNoChar}, true},
      {{U'<', kNoChar}, true},
      {{U'>', kNoChar}, true},
      {{U'[', kNoChar}, true},
      {{U'_', kNoChar}, true},
      {{U'`', kNoChar}, true},
      // Letters, { | } ~ and everything beyond ASCII are word characters.
      {{U'A', kNoChar}, false},
      {{U'q', kNoChar}, false},
      {{U'z', kNoChar}, false},
      {{U'{', kNoChar}, false},
      {{U'~', kNoChar}, false},
      {{U'ё', kNoChar}, false},
      {{U'Ё', kNoChar}, false},
      {{U'Я', kNoChar}, false},
      {{U'«', kNoChar}, false},
      {{U'—', kNoChar}, false},
      {{U'\u00A0', kNoChar}, false},
      {{U'😀', kNoChar}, false},
      // The extra letter counts as a boundary in either case.
      {{U'Н', U'н'}, true},
      {{U'н', U'н'}, true},
      {{U'п', U'б'}, false},
  };
  test::ExpectRows(
      [](std::pair<char32_t, char32_t> c) {
        return IsSeparator(c.first, c.second);
      },
      rows);
  // The text form classifies the first character; "" is outside the text.
  EXPECT_TRUE(IsSeparator(U"", U"н"));
  EXPECT_TRUE(IsSeparator(U"Н", U"н"));
  EXPECT_FALSE(IsSeparator(U"н", U""));
  EXPECT_FALSE(IsSeparator(U"ab", U""));
}

TEST(IsNotVowel, TenRussianVowelsInEitherCase) {
  for (char32_t c : std::u32string_view(U"аеёиоуыэюяАЕЁИОУЫЭЮЯ")) {
    EXPECT_FALSE(IsNotVowel(c)) << U8(std::u32string(1, c));
  }
  for (char32_t c : std::u32string_view(U"йьъбЙaAeo1 ")) {
    EXPECT_TRUE(IsNotVowel(c)) << U8(std::u32string(1, c));
  }
  EXPECT_TRUE(IsNotVowel(kNoChar));
  EXPECT_TRUE(IsNotVowel(U""));
  EXPECT_FALSE(IsNotVowel(U"Ё"));
}

TEST(CaseMapping, CoversLatinAndTheRussianCodePageCyrillic) {
  EXPECT_EQ(ToLower(U"ABCXYZ АБВЭЮЯ ЁЂЏЎ Ґ"), U"abcxyz абвэюя ёђџў ґ");
  EXPECT_EQ(ToUpper(U"abcxyz абвэюя ёђџў ґ"), U"ABCXYZ АБВЭЮЯ ЁЂЏЎ Ґ");
  // Other characters have no case here.
  EXPECT_EQ(ToLower(U"ÄÖ ΣΩ"), U"ÄÖ ΣΩ");
  EXPECT_FALSE(IsUpper(U'7'));
  EXPECT_TRUE(IsUpper(U'Ё'));
}

}  // namespace
}  // namespace lirno
