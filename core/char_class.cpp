/*
 * Forwards string views to the single-character tests, by their first character alone.
 */
#include "core/char_class.h"

namespace lirno {

bool IsSeparator(std::u32string_view ch, std::u32string_view extra) {
  // Calling front() on an empty view is undefined, hence kNoChar.
  return IsSeparator(ch.empty() ? kNoChar : ch.front(),
                     extra.empty() ? kNoChar : extra.front());
}

bool IsNotVowel(std::u32string_view ch) {
  return IsNotVowel(ch.empty() ? kNoChar : ch.front());
}

}  // namespace lirno
