#include "core/text.h"

namespace lirno {

std::u32string ToLower(std::u32string_view text) {
  std::u32string out(text);
  for (char32_t& c : out) c = ToLower(c);
  return out;
}

std::u32string ToUpper(std::u32string_view text) {
  std::u32string out(text);
  for (char32_t& c : out) c = ToUpper(c);
  return out;
}

}  // namespace lirno
