// A letter model of Russian: how likely each letter is after the two
// before it in a word form, made from the word forms of the lexicon, which
// scores the readings of a word that the lexicon does not know (a name).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lirno {

// The model's symbols: the 33 lowercase Russian letters (as
// RussianLetterIndex numbers them) and the word's edge.
inline constexpr std::size_t kLetterSymbols = 34;
inline constexpr std::size_t kLetterEdge = 33;
inline constexpr std::size_t kLetterModelSize =
    kLetterSymbols * kLetterSymbols * kLetterSymbols;

// Returns the symbol of a lowercase Russian letter, or kLetterSymbols for
// any other character.
std::size_t LetterSymbol(char32_t lower);

// Returns the model made from the lowercase word forms: for each two
// symbols and the next, the cost (the negative natural logarithm of its
// probability) of the next after the two, smoothed by the probability after
// the last one alone. Forms that hold other characters are left out.
std::vector<float> MakeLetterModel(std::span<const std::u32string> forms);

// Returns the cost of the lowercase word under the model, from the edge
// before it to the edge after it, or a negative number when the word holds
// a character that is not a lowercase Russian letter.
float LetterCost(std::span<const float> model, std::u32string_view lower);

// The cost of symbol c after symbols a and b.
inline float LetterCostOf(std::span<const float> model, std::size_t a,
                          std::size_t b, std::size_t c) {
  return model[(a * kLetterSymbols + b) * kLetterSymbols + c];
}

}  // namespace lirno
