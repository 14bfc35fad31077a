// The sh guard: keeps a few Latin letter groups from being read as ш.
#pragma once

#include <string>
#include <string_view>

namespace lirno {

// The marker that the guard inserts; the corrector's last pass removes it.
inline constexpr std::u32string_view kGuardMarker = U"&&";

// Returns the text with "&&" inserted after the first letter of every "shod"
// and "shem" that starts a word and of every "shitr" anywhere (any case).
std::u32string GuardSh(std::u32string_view text);

}  // namespace lirno
