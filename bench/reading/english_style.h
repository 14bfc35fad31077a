// Russian names as English-language texts, maps and other projects spell
// them: not one table but a mix of habits (Yevgeny and Evgeny, Gorky and
// Gorkiy, Tsvetaeva and Tzvetaeva, Maxim, Tchaikovsky, Vorob'yëvo, Iurlov,
// Ëškar), chosen word by word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lirno::bench {

// Returns one word (Russian letters only, capitalised or in lowercase) as
// an English text may spell it; `seed` picks the habits, so the same word
// and seed always give the same spelling.
std::u32string EnglishStyle(std::u32string_view word, std::uint32_t seed);

}  // namespace lirno::bench
