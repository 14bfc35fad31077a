// A letter model of Russian: how likely each letter is after the three
// before it in a word form, made from the word forms of the lexicon, which
// scores the readings of a word that the lexicon does not know (a name).
// It holds two tables: one of all the forms, and one for names, where the
// forms of the capitalised entries (Цветаева, Ахматова, Высоцкий) weigh as
// much as all the others, so that a name leans to the endings names have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lirno {

// The model's symbols: the 33 lowercase Russian letters (as
// RussianLetterIndex numbers them) and the word's edge.
inline constexpr std::size_t kLetterSymbols = 34;
inline constexpr std::size_t kLetterEdge = 33;
// A history: the three symbols before, as one number (the edge before the
// start of a word).
inline constexpr std::size_t kLetterHistories =
    kLetterSymbols * kLetterSymbols * kLetterSymbols;
inline constexpr std::size_t kLetterStart = kLetterHistories - 1;
inline constexpr std::size_t kLetterTableSize =
    kLetterHistories * kLetterSymbols;
// The bytes of a model: the table of all forms, then the one of names; a
// cost in eighths of a nat, at most 255.
inline constexpr std::size_t kLetterModelSize = 2 * kLetterTableSize;
inline constexpr float kLetterCostStep = 0.125f;

// Returns the symbol of a lowercase Russian letter, or kLetterSymbols for
// any other character.
std::size_t LetterSymbol(char32_t lower);

// The history after one more symbol.
constexpr std::size_t NextLetterHistory(std::size_t history,
                                        std::size_t symbol) {
  return history % (kLetterSymbols * kLetterSymbols) * kLetterSymbols + symbol;
}

// Returns the model made from the lowercase word forms and, among them, the
// lowercase forms of the capitalised entries: for each history and next
// symbol, the cost (the negative natural logarithm of its probability),
// smoothed by the shorter histories (interpolated Kneser-Ney). Forms that
// hold other characters are left out.
std::vector<std::uint8_t> MakeLetterModel(
    std::span<const std::u32string> forms,
    std::span<const std::u32string> names);

// A view of a model's bytes.
class LetterModel {
 public:
  LetterModel() = default;
  // Empty unless bytes holds kLetterModelSize of them.
  explicit LetterModel(std::span<const std::uint8_t> bytes)
      : m_bytes(bytes.size() == kLetterModelSize
                    ? bytes
                    : std::span<const std::uint8_t>()) {}

  bool IsOpen() const { return !m_bytes.empty(); }

  // The cost of symbol s after the history, by the table of names or that
  // of all forms.
  float Cost(std::size_t history, std::size_t s, bool name) const {
    return kLetterCostStep * m_bytes[(name ? kLetterTableSize : 0) +
                                     history * kLetterSymbols + s];
  }

  // Returns the cost of the lowercase word, from the edge before it to the
  // edge after it, or a negative number when the word holds a character
  // that is not a lowercase Russian letter.
  float WordCost(std::u32string_view lower, bool name) const;

 private:
  std::span<const std::uint8_t> m_bytes;
};

}  // namespace lirno
