// Character helpers shared by the converter, the guard and the corrector.
//
// A character is one Unicode code point. Case mapping covers Latin A-Z and the
// Cyrillic letters of the Russian code page (U+0400..U+045F, and
// U+0490/U+0491); every other character has no case and maps to itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lirno {

// Stands for "the empty string": the character at a position outside the text.
inline constexpr char32_t kNoChar = 0xFFFFFFFFu;

// Returns c in lowercase, or c itself when it has no case.
constexpr char32_t ToLower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0x0410 && c <= 0x042F) return c + 32;  // А..Я
  if (c >= 0x0400 && c <= 0x040F) return c + 80;  // Ѐ..Џ, Ё among them
  if (c == 0x0490) return 0x0491;                 // Ґ
  return c;
}

// Returns c in uppercase, or c itself when it has no case.
constexpr char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0x0430 && c <= 0x044F) return c - 32;  // а..я
  if (c >= 0x0450 && c <= 0x045F) return c - 80;  // ѐ..џ, ё among them
  if (c == 0x0491) return 0x0490;                 // ґ
  return c;
}

// True when c differs from its own lowercase form.
constexpr bool IsUpper(char32_t c) { return ToLower(c) != c; }

// Returns the text with every letter in lowercase.
std::u32string ToLower(std::u32string_view text);

// Returns the text with every letter in uppercase.
std::u32string ToUpper(std::u32string_view text);

// Returns the character at 0-based index i, or kNoChar past the end.
constexpr char32_t CharAt(std::u32string_view text, std::size_t i) {
  return i < text.size() ? text[i] : kNoChar;
}

}  // namespace lirno
