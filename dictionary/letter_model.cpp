#include "dictionary/letter_model.h"

#include <cmath>

#include "romanize/latin_scheme.h"

namespace lirno {
namespace {

// How much the two-letter history weighs against the one-letter one.
constexpr double kBackOff = 2.0;

}  // namespace

std::size_t LetterSymbol(char32_t lower) {
  const int index = RussianLetterIndex(lower);
  return index < 0 ? kLetterSymbols : static_cast<std::size_t>(index);
}

std::vector<float> MakeLetterModel(std::span<const std::u32string> forms) {
  constexpr std::size_t n = kLetterSymbols;
  std::vector<double> three(n * n * n, 0.0);
  std::vector<double> two(n * n, 0.0);
  std::vector<double> one(n, 0.0);
  std::vector<std::size_t> symbols;
  for (const std::u32string& form : forms) {
    symbols.assign(2, kLetterEdge);
    bool letters = true;
    for (const char32_t c : form) {
      const std::size_t s = LetterSymbol(c);
      if (s == n) {
        letters = false;
        break;
      }
      symbols.push_back(s);
    }
    if (!letters) continue;
    symbols.push_back(kLetterEdge);
    for (std::size_t i = 2; i < symbols.size(); ++i) {
      three[(symbols[i - 2] * n + symbols[i - 1]) * n + symbols[i]] += 1;
      two[symbols[i - 1] * n + symbols[i]] += 1;
      one[symbols[i - 1]] += 1;
    }
  }
  std::vector<float> model(kLetterModelSize);
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      double history = 0;
      for (std::size_t c = 0; c < n; ++c) history += three[(a * n + b) * n + c];
      for (std::size_t c = 0; c < n; ++c) {
        const double after = (two[b * n + c] + 1) / (one[b] + n);
        const double p = (three[(a * n + b) * n + c] + kBackOff * after) /
                         (history + kBackOff);
        model[(a * n + b) * n + c] = static_cast<float>(-std::log(p));
      }
    }
  }
  return model;
}

float LetterCost(std::span<const float> model, std::u32string_view lower) {
  std::size_t a = kLetterEdge;
  std::size_t b = kLetterEdge;
  float cost = 0;
  for (const char32_t c : lower) {
    const std::size_t s = LetterSymbol(c);
    if (s == kLetterSymbols) return -1;
    cost += LetterCostOf(model, a, b, s);
    a = b;
    b = s;
  }
  return cost + LetterCostOf(model, a, b, kLetterEdge);
}

}  // namespace lirno
