// Code points and UTF-16, character for character: a leading U+FEFF is a
// character like any other, and what is no character (a lone surrogate, a
// value above U+10FFFF) becomes U+FFFD either way. Standard C++ only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lirno::utf16 {

inline constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
constexpr bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The UTF-16 units that the code points take.
inline std::size_t Length(std::u32string_view text) {
  std::size_t length = text.size();
  for (const char32_t c : text) length += c > 0xFFFF && c <= 0x10FFFF;
  return length;
}

// Writes the code points as UTF-16 from `to` on (Length(text) units) and
// returns the end of what it wrote.
inline char16_t* Write(std::u32string_view text, char16_t* to) {
  for (const char32_t c : text) {
    if (c > 0x10FFFF || IsSurrogate(c)) {
      *to++ = static_cast<char16_t>(kReplacement);
    } else if (c <= 0xFFFF) {
      *to++ = static_cast<char16_t>(c);
    } else {
      *to++ = static_cast<char16_t>(0xD7C0 + (c >> 10));
      *to++ = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
  }
  return to;
}

// Appends the UTF-16 text to out as code points.
inline void AppendCodePoints(std::u16string_view text, std::u32string& out) {
  const std::size_t old = out.size();
  out.resize(old + text.size());
  char32_t* to = out.data() + old;
  const char16_t* from = text.data();
  const char16_t* const end = from + text.size();
  while (from < end) {
    const char16_t c = *from++;
    if (!IsSurrogate(c)) {
      *to++ = c;
    } else if (IsHigh(c) && from < end && IsLow(*from)) {
      *to++ = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (*from++ - 0xDC00);
    } else {
      *to++ = kReplacement;
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace lirno::utf16
