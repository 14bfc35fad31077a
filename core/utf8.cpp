#include "core/utf8.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace lirno {
namespace {

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The number of UTF-8 bytes of a Unicode scalar value, or 0 for a surrogate
// or a value above U+10FFFF.
constexpr std::size_t EncodedLength(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return IsSurrogate(c) ? 0 : 3;
  return c <= 0x10FFFF ? 4 : 0;
}

}  // namespace

std::size_t DecodeUtf8(std::string_view bytes, std::u32string& out) {
  const std::size_t start = out.size();
  const std::size_t n = bytes.size();
  // Each byte gives at most one character; the tail is cut off at the end.
  out.resize(start + n);
  char32_t* const first = out.data() + start;
  char32_t* dst = first;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t result = kUtf8Ok;
  std::size_t i = 0;
  while (i < n) {
    // Runs of ASCII, the bulk of translit, eight bytes at a time.
    while (n - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, s + i, 8);
      if (word & 0x8080808080808080ull) break;
      for (int k = 0; k < 8; ++k) dst[k] = s[i + k];
      dst += 8;
      i += 8;
    }
    // Runs of one- and two-byte characters, the whole of Russian text,
    // without a branch that depends on which of the two comes next.
    while (n - i >= 2) {
      const unsigned char b0 = s[i];
      const unsigned char b1 = s[i + 1];
      const bool one = b0 < 0x80;
      const bool two =
          static_cast<unsigned char>(b0 - 0xC2) < 0x1E && IsContinuation(b1);
      if (!one && !two) break;
      *dst++ = one ? char32_t{b0} : (char32_t{b0} & 0x1F) << 6 | (b1 & 0x3F);
      i += two ? 2 : 1;
      // A long run of ASCII goes back to the loop above.
      if (one && b1 < 0x80 && n - i >= 16) {
        std::uint64_t word;
        std::memcpy(&word, s + i, 8);
        if ((word & 0x8080808080808080ull) == 0) break;
      }
    }
    if (i == n) break;
    const unsigned char b = s[i];
    if (b < 0x80) {
      *dst++ = b;
      i += 1;
    } else if (b < 0xC2) {
      // A continuation byte without a lead, or an overlong two-byte form.
      result = i;
      break;
    } else if (b < 0xE0) {
      if (n - i < 2 || !IsContinuation(s[i + 1])) {
        result = i;
        break;
      }
      *dst++ = (char32_t{b} & 0x1F) << 6 | (s[i + 1] & 0x3F);
      i += 2;
    } else if (b < 0xF0) {
      // E0 needs A0..BF next (no overlongs), ED needs 80..9F (no surrogates).
      const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;
      const unsigned char high = b == 0xED ? 0x9F : 0xBF;
      if (n - i < 3 || s[i + 1] < low || s[i + 1] > high ||
          !IsContinuation(s[i + 2])) {
        result = i;
        break;
      }
      *dst++ = (char32_t{b} & 0x0F) << 12 | (char32_t{s[i + 1]} & 0x3F) << 6 |
               (s[i + 2] & 0x3F);
      i += 3;
    } else if (b < 0xF5) {
      // F0 needs 90..BF next (no overlongs), F4 needs 80..8F (U+10FFFF at
      // most).
      const unsigned char low = b == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;
      if (n - i < 4 || s[i + 1] < low || s[i + 1] > high ||
          !IsContinuation(s[i + 2]) || !IsContinuation(s[i + 3])) {
        result = i;
        break;
      }
      *dst++ = (char32_t{b} & 0x07) << 18 | (char32_t{s[i + 1]} & 0x3F) << 12 |
               (char32_t{s[i + 2]} & 0x3F) << 6 | (s[i + 3] & 0x3F);
      i += 4;
    } else {
      // F5..FF would lead values above U+10FFFF.
      result = i;
      break;
    }
  }
  out.resize(start + static_cast<std::size_t>(dst - first));
  return result;
}

namespace {

// The UTF-8 of each character below U+0800: its first byte, its second one
// (a spare one after ASCII) and its length, 8 bits each from the lowest.
constexpr auto kBelow800 = [] {
  std::array<std::uint32_t, 0x800> table{};
  for (std::uint32_t c = 0; c < 0x800; ++c) {
    const bool two = c >= 0x80;
    table[c] = (two ? 0xC0 | c >> 6 : c) | (0x80 | (c & 0x3F)) << 8 |
               (two ? 2u : 1u) << 16;
  }
  return table;
}();

}  // namespace

std::size_t EncodeUtf8(std::u32string_view text, std::string& out) {
  // The size, and whether every character is a scalar value, in a loop
  // without branches that the compiler vectorizes.
  std::size_t size = 0;
  unsigned invalid = 0;
  for (const char32_t c : text) {
    size += 1 + (c >= 0x80) + (c >= 0x800) + (c >= 0x10000);
    invalid |= (c - 0xD800u < 0x800u) | (c > 0x10FFFF);
  }
  if (invalid) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (EncodedLength(text[i]) == 0) return i;
    }
  }
  // One byte to spare: a character below U+0800 writes two bytes and
  // keeps one or both, without a branch between ASCII and the letters of
  // two bytes that a text mixes at every word.
  const std::size_t start = out.size();
  out.resize(start + size + 1);
  auto* dst = reinterpret_cast<unsigned char*>(out.data() + start);
  for (const char32_t c : text) {
    if (c < 0x800) {
      // Both bytes in one store where the byte order allows it.
      const std::uint32_t entry = kBelow800[c];
      if constexpr (std::endian::native == std::endian::little) {
        const auto both = static_cast<std::uint16_t>(entry);
        std::memcpy(dst, &both, 2);
      } else {
        dst[0] = static_cast<unsigned char>(entry);
        dst[1] = static_cast<unsigned char>(entry >> 8);
      }
      dst += entry >> 16;
    } else if (c < 0x10000) {
      dst[0] = static_cast<unsigned char>(0xE0 | c >> 12);
      dst[1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
      dst[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      dst += 3;
    } else {
      dst[0] = static_cast<unsigned char>(0xF0 | c >> 18);
      dst[1] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
      dst[2] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
      dst[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      dst += 4;
    }
  }
  out.resize(start + size);
  return kUtf8Ok;
}

std::string Utf8(std::u32string_view text) {
  std::string out;
  EncodeUtf8(text, out);
  return out;
}

std::u32string FromUtf8(std::string_view bytes) {
  std::u32string out;
  DecodeUtf8(bytes, out);
  return out;
}

}  // namespace lirno
