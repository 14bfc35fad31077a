#include "dictionary/sign_pairs.h"

#include <algorithm>

#include "core/text.h"
#include "dictionary/confusions.h"

namespace lirno {
namespace {

constexpr SignPair kPairs[] = {
#include "dictionary/sign_pairs_data.inc"
};

bool IsSoftSign(char32_t c) { return c == U'ь' || c == U'Ь'; }

// Soft signs, and the marks that translit writes for a sign.
bool IsSignOrMark(char32_t c) { return IsSoftSign(c) || IsSignMark(c); }

// A letter as the pairs spell it: lowercase, е for ё.
char32_t Fold(char32_t c) {
  const char32_t lower = ToLower(c);
  return lower == U'ё' ? U'е' : lower;
}

std::size_t SoftSigns(std::u32string_view word) {
  return static_cast<std::size_t>(
      std::count_if(word.begin(), word.end(), IsSoftSign));
}

}  // namespace

std::span<const SignPair> SignPairs() { return kPairs; }

std::u32string WithLeftOutSigns(std::u32string_view word) {
  // The word's case must be one of lowercase, a capital first or all
  // capitals.
  const std::size_t upper = static_cast<std::size_t>(std::count_if(
      word.begin(), word.end(), [](char32_t c) { return IsUpper(c); }));
  const bool capitals = upper > 1 && upper == word.size();
  if (upper > 1 && !capitals) return {};
  if (upper == 1 && !IsUpper(word[0])) return {};

  // The pairs are sorted by their lowercase words, е for ё.
  const auto less = [](std::u32string_view a, std::u32string_view b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char32_t x, char32_t y) { return Fold(x) < Fold(y); });
  };
  const auto found =
      std::lower_bound(std::begin(kPairs), std::end(kPairs), word,
                       [&](const SignPair& pair, std::u32string_view w) {
                         return less(pair.plain, w);
                       });
  if (found == std::end(kPairs) || less(word, found->plain)) return {};
  if (found->count < kSignsCommoner * (found->others + 1)) return {};

  // The signs go where the pair has them, the letters stay as written.
  std::u32string out;
  out.reserve(found->withSigns.size());
  std::size_t at = 0;
  for (const char32_t c : found->withSigns) {
    if (c == U'ь' && (at == word.size() || Fold(word[at]) != U'ь')) {
      out += capitals ? U'Ь' : U'ь';
    } else {
      out += word[at++];
    }
  }
  return out;
}

std::uint8_t SignHabit::Evidence(std::u32string_view word,
                                 std::u32string_view answer) {
  std::uint8_t evidence = 0;
  if (std::any_of(word.begin(), word.end(), IsSignOrMark)) evidence |= kWritten;
  if (!answer.empty() && SoftSigns(answer) > SoftSigns(word)) {
    evidence |= kRepaired;
  }
  return evidence;
}

}  // namespace lirno
