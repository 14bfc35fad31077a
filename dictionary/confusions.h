// The translit confusions: what the rule chain writes in a word where the
// writer of the translit may have meant other letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lirno {

// Where in a word a confusion may apply.
enum class ConfusionPlace : std::uint8_t {
  kAnywhere,
  kStart,       // at the first character of the word
  kInside,      // not at the first character
  kAfterVowel,  // right after a vowel
  kEeSlot,      // at the first character or right after a vowel
  kSoftSlot,    // after a consonant, before a consonant, е, ё, и, ю, я
                // or the end of the word
  kHardSlot,    // after a consonant, before е, ё, ю or я
};

// One confusion: the lowercase text `from` in the rules' word may stand for
// `to`; an empty `from` inserts `to`, an empty `to` drops `from`. The cost
// (1 or 2) ranks the likely confusions before the rare ones.
struct Confusion {
  std::u32string_view from;
  std::u32string_view to;
  ConfusionPlace place;
  int cost = 1;
};

// True when a confusion of the place may apply at index `at` of the
// lowercase word (at == word.size(): at its end, for an insertion).
bool FitsConfusionPlace(ConfusionPlace place, std::u32string_view word,
                        std::size_t at);

// Every confusion the dictionary stage tries, in table order.
const std::vector<Confusion>& Confusions();

// Appends to out each word that one confusion of the given cost turns the
// lowercase word into, in table order and then left to right (duplicates
// included): one occurrence of `from` rewritten, and, where `from` occurs
// more than once, all of them at once, as a writer keeps to one spelling
// within a word.
void AddConfusions(std::u32string_view word, int cost,
                   std::vector<std::u32string>& out);

// True when c is a character that translit writes inside words for a hard
// or soft sign: '#', the apostrophe, the backquote or the double quote
// (ob"yasnenie).
constexpr bool IsSignMark(char32_t c) {
  return c == U'#' || c == U'\'' || c == U'`' || c == U'"';
}

}  // namespace lirno
