// Character classes of the engine: the word-boundary test and the vowel test.
//
// Classes follow the Russian code page: the ASCII codes 0..64 and 91..96 are
// separators (control characters, space, digits, punctuation and brackets);
// Latin letters, { | } ~ and every non-ASCII character are word characters.
#pragma once

#include <string_view>

#include "core/text.h"

namespace lirno {

// True when c is kNoChar (outside the text), a separator, or, in lowercase,
// the extra letter (kNoChar for none).
constexpr bool IsSeparator(char32_t c, char32_t extra = kNoChar) {
  if (c == kNoChar) return true;
  if (c < 65 || (c >= 91 && c <= 96)) return true;
  return extra != kNoChar && ToLower(c) == extra;
}

// The same test on one-character texts: only the first character of ch is
// classified, and an empty ch or extra stands for kNoChar.
bool IsSeparator(std::u32string_view ch, std::u32string_view extra);

// False when c in lowercase is one of the ten Russian vowels, true otherwise
// (kNoChar, Latin letters and every other character included).
constexpr bool IsNotVowel(char32_t c) {
  switch (ToLower(c)) {
    case U'а':
    case U'е':
    case U'ё':
    case U'и':
    case U'о':
    case U'у':
    case U'ы':
    case U'э':
    case U'ю':
    case U'я':
      return false;
    default:
      return true;
  }
}

// The vowel test on a one-character text; the empty text is not a vowel.
bool IsNotVowel(std::u32string_view ch);

}  // namespace lirno
