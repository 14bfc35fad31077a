#include "core/guard.h"

#include "core/char_class.h"
#include "core/text.h"

namespace lirno {
namespace {

// True when the text at i, in lowercase, starts with the pattern.
bool LowerMatchAt(std::u32string_view text, std::size_t i,
                  std::u32string_view pattern) {
  if (text.size() - i < pattern.size()) return false;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (ToLower(text[i + k]) != pattern[k]) return false;
  }
  return true;
}

// Copies the text, putting the marker after the first letter of each match.
template <typename Matches>
std::u32string Guard(std::u32string_view text, std::size_t length,
                     Matches matches) {
  std::u32string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t i = 0;
  while (i < text.size()) {
    if (matches(i)) {
      out += text[i];
      out += kGuardMarker;
      out.append(text.substr(i + 1, length - 1));
      i += length;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

}  // namespace

std::u32string GuardSh(std::u32string_view text) {
  // Scan 1: "shod" and "shem" at a word start (the start of the text counts).
  const std::u32string first = Guard(text, 4, [text](std::size_t i) {
    return (LowerMatchAt(text, i, U"shod") || LowerMatchAt(text, i, U"shem")) &&
           (i == 0 || IsSeparator(text[i - 1]));
  });
  // Scan 2: "shitr" anywhere, inside words too.
  const std::u32string_view u = first;
  return Guard(u, 5,
               [u](std::size_t i) { return LowerMatchAt(u, i, U"shitr"); });
}

}  // namespace lirno
