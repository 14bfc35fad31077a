#include "dictionary/letter_model.h"

#include <algorithm>
#include <cmath>

#include "romanize/latin_scheme.h"

namespace lirno {
namespace {

constexpr std::size_t kV = kLetterSymbols;
// What Kneser-Ney takes off each count seen.
constexpr double kDiscount = 0.75;
// How much the names' own counts weigh in the table of names, once there
// are enough of them (kFullNames forms); fewer weigh less.
constexpr double kNameShare = 0.3;
constexpr double kFullNames = 2000;

// Counts of the symbols after each history of one length: counts[h * V + s].
struct Order {
  std::vector<double> counts;
  std::vector<double> totals;    // by history
  std::vector<double> distinct;  // by history: symbols seen after it
};

Order MakeOrder(std::vector<double> counts) {
  Order order;
  const std::size_t histories = counts.size() / kV;
  order.totals.assign(histories, 0);
  order.distinct.assign(histories, 0);
  for (std::size_t h = 0; h < histories; ++h) {
    for (std::size_t s = 0; s < kV; ++s) {
      const double c = counts[h * kV + s];
      order.totals[h] += c;
      order.distinct[h] += c > 0 ? 1 : 0;
    }
  }
  order.counts = std::move(counts);
  return order;
}

// The probabilities of every symbol after every history of three symbols,
// by interpolated Kneser-Ney over the histories of three, two, one and no
// symbols: the longest history counts the forms, the shorter ones count in
// how many longer histories a symbol follows them.
std::vector<double> KneserNey(std::span<const std::u32string> forms) {
  std::vector<double> four(kLetterTableSize, 0);
  std::vector<std::size_t> symbols;
  for (const std::u32string& form : forms) {
    symbols.assign(3, kLetterEdge);
    bool letters = true;
    for (const char32_t c : form) {
      const std::size_t s = LetterSymbol(c);
      if (s == kV) {
        letters = false;
        break;
      }
      symbols.push_back(s);
    }
    if (!letters) continue;
    symbols.push_back(kLetterEdge);
    for (std::size_t i = 3; i < symbols.size(); ++i) {
      const std::size_t h =
          (symbols[i - 3] * kV + symbols[i - 2]) * kV + symbols[i - 1];
      four[h * kV + symbols[i]] += 1;
    }
  }
  // Continuation counts: in how many histories one symbol longer a symbol
  // follows the shorter history.
  const auto shorter = [](const std::vector<double>& longer,
                          std::size_t histories) {
    std::vector<double> counts(histories * kV, 0);
    for (std::size_t h = 0; h < longer.size() / kV; ++h) {
      for (std::size_t s = 0; s < kV; ++s) {
        if (longer[h * kV + s] > 0) counts[(h % histories) * kV + s] += 1;
      }
    }
    return counts;
  };
  std::vector<double> threeCounts = shorter(four, kV * kV);
  std::vector<double> twoCounts = shorter(threeCounts, kV);
  std::vector<double> oneCounts = shorter(twoCounts, 1);
  const Order o4 = MakeOrder(std::move(four));
  const Order o3 = MakeOrder(std::move(threeCounts));
  const Order o2 = MakeOrder(std::move(twoCounts));
  const Order o1 = MakeOrder(std::move(oneCounts));
  // Each order's probability: its discounted counts and the shorter
  // order's probability in the share the discount left.
  const auto step = [](const Order& order, std::size_t h, std::size_t s,
                       double lower) {
    const double total = order.totals[h];
    if (total <= 0) return lower;
    const double c = order.counts[h * kV + s];
    return (std::max(c - kDiscount, 0.0) +
            kDiscount * order.distinct[h] * lower) /
           total;
  };
  std::vector<double> p(kLetterTableSize);
  std::vector<double> p1(kV);
  std::vector<double> p2(kV * kV);
  std::vector<double> p3(kV * kV * kV);
  for (std::size_t s = 0; s < kV; ++s) {
    p1[s] = (o1.counts[s] + 1) / (o1.totals[0] + kV);
  }
  for (std::size_t h = 0; h < kV; ++h) {
    for (std::size_t s = 0; s < kV; ++s) {
      p2[h * kV + s] = step(o2, h, s, p1[s]);
    }
  }
  for (std::size_t h = 0; h < kV * kV; ++h) {
    for (std::size_t s = 0; s < kV; ++s) {
      p3[h * kV + s] = step(o3, h, s, p2[(h % kV) * kV + s]);
    }
  }
  for (std::size_t h = 0; h < kLetterHistories; ++h) {
    for (std::size_t s = 0; s < kV; ++s) {
      p[h * kV + s] = step(o4, h, s, p3[(h % (kV * kV)) * kV + s]);
    }
  }
  return p;
}

std::uint8_t Quantize(double p) {
  const double cost = -std::log(p) / kLetterCostStep;
  return static_cast<std::uint8_t>(std::clamp(std::lround(cost), 0L, 255L));
}

}  // namespace

std::size_t LetterSymbol(char32_t lower) {
  const int index = RussianLetterIndex(lower);
  return index < 0 ? kLetterSymbols : static_cast<std::size_t>(index);
}

std::vector<std::uint8_t> MakeLetterModel(
    std::span<const std::u32string> forms,
    std::span<const std::u32string> names) {
  const std::vector<double> all = KneserNey(forms);
  std::vector<std::uint8_t> model(kLetterModelSize);
  for (std::size_t i = 0; i < kLetterTableSize; ++i)
    model[i] = Quantize(all[i]);
  const double share =
      kNameShare *
      std::min(1.0, static_cast<double>(names.size()) / kFullNames);
  const std::vector<double> named =
      share > 0 ? KneserNey(names) : std::vector<double>(kLetterTableSize, 0);
  for (std::size_t i = 0; i < kLetterTableSize; ++i) {
    model[kLetterTableSize + i] =
        Quantize(share * named[i] + (1 - share) * all[i]);
  }
  return model;
}

float LetterModel::WordCost(std::u32string_view lower, bool name) const {
  std::size_t history = kLetterStart;
  float cost = 0;
  for (const char32_t c : lower) {
    const std::size_t s = LetterSymbol(c);
    if (s == kLetterSymbols) return -1;
    cost += Cost(history, s, name);
    history = NextLetterHistory(history, s);
  }
  return cost + Cost(history, kLetterEdge, name);
}

}  // namespace lirno
