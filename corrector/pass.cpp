#include "corrector/pass.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <utility>

namespace lirno::corrector {

bool Window::Compare(std::size_t start, std::u32string_view group,
                     bool lower) const {
  if (start > m_source.size() || m_source.size() - start < group.size()) {
    return false;
  }
  for (std::size_t i = 0; i < group.size(); ++i) {
    const char32_t c = m_source[start + i];
    if ((lower ? ToLower(c) : c) != group[i]) return false;
  }
  return true;
}

bool Window::BeforeIs(std::size_t k, std::u32string_view group) const {
  return k <= m_index && Compare(m_index - k, group, true);
}

bool Window::RawBeforeIs(std::size_t k, std::u32string_view group) const {
  return k <= m_index && Compare(m_index - k, group, false);
}

bool Window::AfterIs(std::u32string_view group) const {
  return Compare(m_index + m_width, group, true);
}

void AppendOutput(const Rule& rule, const Window& window, std::u32string& out) {
  if (rule.writer != nullptr) {
    rule.writer(window, out);
    return;
  }
  for (const Piece& piece : rule.output) {
    switch (piece.kind) {
      case Piece::Kind::kEnd:
        return;
      case Piece::Kind::kCopy:
        out += window.W(piece.k);
        break;
      case Piece::Kind::kText:
        out += piece.text;
        break;
      case Piece::Kind::kByCase:
        if (window.Upper(piece.k)) {
          for (char32_t c : piece.text) out += ToUpper(c);
        } else {
          out += piece.text;
        }
        break;
      case Piece::Kind::kLetterByLetter:
        for (std::size_t i = 0; i < piece.text.size(); ++i) {
          const char32_t c = piece.text[i];
          const bool upper =
              i < window.Width() && window.Upper(static_cast<int>(i) + 1);
          out += upper ? ToUpper(c) : c;
        }
        break;
    }
  }
}

namespace {

// Runs of unchanged characters longer than this are copied in parts.
constexpr std::size_t kRun = 2048;

// The windows whose first characters the scan tests at once.
constexpr std::size_t kBlock = 64;

// Calls scan with the width 1..5 as a type, so that each width has a scan
// of its own.
template <typename Scan>
std::size_t ByWidth(std::size_t width, Scan scan) {
  switch (width) {
    case 1:
      return scan(std::integral_constant<std::size_t, 1>());
    case 2:
      return scan(std::integral_constant<std::size_t, 2>());
    case 3:
      return scan(std::integral_constant<std::size_t, 3>());
    case 4:
      return scan(std::integral_constant<std::size_t, 4>());
    default:
      return scan(std::integral_constant<std::size_t, 5>());
  }
}

}  // namespace

StartIndex::StartIndex(std::span<const Pass* const> passes) {
  if (passes.size() > 32) return;
  std::uint8_t next = 1;
  // The codes of every pattern's characters first, so that the table of
  // pairs is filled only once they all fit.
  for (const Pass* pass : passes) {
    for (const Rule& rule : pass->rules) {
      for (const char32_t c : rule.patterns) {
        if (c == U'|' || m_code[c] != 0) continue;
        if (next == 64) return;
        m_code[c] = next++;
      }
    }
  }
  for (char32_t c = 0; c < kPatternLimit; ++c) m_code[c] = m_code[ToLower(c)];
  m_starts.assign(64 * 64, 0);
  for (std::size_t k = 0; k < passes.size(); ++k) {
    const std::uint32_t bit = std::uint32_t{1} << k;
    for (const Rule& rule : passes[k]->rules) {
      Patterns patterns(rule.patterns);
      for (std::u32string_view pattern; patterns.Next(pattern);) {
        const std::size_t first = std::size_t{m_code[pattern[0]]} * 64;
        if (pattern.size() == 1) {
          for (std::size_t c = 0; c < 64; ++c) m_starts[first + c] |= bit;
        } else {
          m_starts[first + m_code[pattern[1]]] |= bit;
        }
      }
    }
  }
  m_usable = true;
}

void StartIndex::Append(std::u32string_view source, std::size_t from,
                        std::size_t to, std::vector<Candidate>& list) const {
  if (from >= to) return;
  const char32_t* const s = source.data();
  const std::uint32_t* const starts = m_starts.data();
  // Room for every window; each one is written, and kept when it has a
  // pass, without a branch.
  const std::size_t old = list.size();
  list.resize(old + (to - from));
  Candidate* w = list.data() + old;
  // Every pair whose second character lies in the source, then the last
  // character.
  const std::size_t pairs = std::min(to, source.size() - 1);
  std::uint32_t first = Code(s[from]);
  for (std::size_t at = from; at < pairs; ++at) {
    const std::uint32_t second = Code(s[at + 1]);
    const std::uint32_t passes = starts[first * 64 + second];
    first = second;
    *w = {static_cast<std::uint32_t>(at), passes};
    w += passes != 0;
  }
  for (std::size_t at = std::max(from, pairs); at < to; ++at) {
    const std::uint32_t passes = At(source, at);
    *w = {static_cast<std::uint32_t>(at), passes};
    w += passes != 0;
  }
  list.resize(static_cast<std::size_t>(w - list.data()));
}

CompiledPass::CompiledPass(const Pass& pass) : m_pass(pass) {
  // Every pattern with its key, in table order.
  struct Entry {
    std::uint32_t key;
    std::uint16_t rule;
  };
  std::vector<Entry> entries;
  std::uint8_t next = 1;
  for (std::size_t r = 0; r < pass.rules.size(); ++r) {
    Patterns patterns(pass.rules[r].patterns);
    for (std::u32string_view pattern; patterns.Next(pattern);) {
      std::uint32_t key = 0;
      for (char32_t c : pattern) {
        if (m_code[c] == 0) m_code[c] = next++;
        key = (key << 6) | m_code[c];
      }
      entries.push_back({key, static_cast<std::uint16_t>(r)});
      const std::size_t first = std::size_t{m_code[pattern[0]]} * 64;
      if (pattern.size() == 1) {
        std::fill_n(m_starts.begin() + first, 64, 1);
      } else {
        m_starts[first + m_code[pattern[1]]] = 1;
      }
    }
  }
  // Capitals share the code of their lowercase letter.
  for (char32_t c = 0; c < kCoded; ++c) m_code[c] = m_code[ToLower(c)];

  // The distinct keys, each with its rules in table order (a rule with two
  // patterns of the same key is listed once).
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const Entry& a, const Entry& b) { return a.key < b.key; });
  std::vector<Slot> keys;
  for (const Entry& entry : entries) {
    if (keys.empty() || keys.back().key != entry.key) {
      keys.push_back(
          {entry.key, static_cast<std::uint16_t>(m_rules.size()), 0});
    }
    if (m_rules.size() == keys.back().first || m_rules.back() != entry.rule) {
      m_rules.push_back(entry.rule);
    }
    keys.back().last = static_cast<std::uint16_t>(m_rules.size());
  }

  // A multiplier that gives every key a slot of its own: tried from a fixed
  // sequence, in tables of twice the keys and larger.
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  for (std::uint32_t bits = 1;; ++bits) {
    if ((std::size_t{1} << bits) < 2 * keys.size()) continue;
    m_shift = 32 - bits;
    bool placed = false;
    for (int attempt = 0; attempt < 1000 && !placed; ++attempt) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      m_multiplier = static_cast<std::uint32_t>(state >> 32) | 1;
      m_slots.assign(std::size_t{1} << bits, Slot{});
      placed = true;
      for (const Slot& key : keys) {
        Slot& slot = m_slots[(key.key * m_multiplier) >> m_shift];
        if (slot.key != kNoKey) {
          placed = false;
          break;
        }
        slot = key;
      }
    }
    if (placed) break;
  }
}

const Rule* CompiledPass::Decide(const Slot& slot, const Window& window) const {
  for (std::size_t r = slot.first; r < slot.last; ++r) {
    const Rule& rule = m_pass.rules[m_rules[r]];
    if (rule.condition == nullptr || rule.condition(window)) return &rule;
  }
  return nullptr;
}

template <std::size_t Width>
const Rule* CompiledPass::FireAt(const char32_t* s, std::size_t at,
                                 const Window& window) const {
  constexpr std::uint32_t kKeyMask = (std::uint32_t{1} << (6 * Width)) - 1;
  constexpr char32_t kLowBits = (char32_t{1} << kCodeBits) - 1;
  std::uint32_t key = 0;
  char32_t high = 0;
  for (std::size_t k = 0; k < Width; ++k) {
    key = key << 6 | m_code[s[at + k] & kLowBits];
    high |= s[at + k] & ~kLowBits;
  }
  key &= kKeyMask;
  const Slot& slot = m_slots[(key * m_multiplier) >> m_shift];
  // A character from 2^kCodeBits on takes another one's code.
  if (slot.key != key || high != 0) return nullptr;
  return Decide(slot, window);
}

template <std::size_t Width>
std::size_t CompiledPass::Scan(std::u32string_view source, std::u32string& out,
                               std::size_t from, std::size_t base,
                               std::size_t limit) const {
  const std::size_t n = source.size();
  const char32_t* const s = source.data();
  // Characters from `copied` on are not in out yet.
  std::size_t copied = from;
  std::size_t i = from;
  // Windows start before `end`; later ones are cut short and match no rule,
  // and those from `limit` on are left for the caller.
  const std::size_t end = std::min(n >= Width ? n - Width + 1 : 0, limit);
  // The tables in locals, so that they stay in registers.
  const std::uint8_t* const codes = m_code.data();
  const std::uint8_t* const starts = m_starts.data();
  constexpr char32_t kLowBits = (char32_t{1} << kCodeBits) - 1;
  const auto code = [codes](char32_t c) -> std::uint32_t {
    return codes[c & kLowBits];
  };
  // 1 when the first two codes of the window at `at` (its first one for a
  // width of 1) begin a pattern, else 0. A window of two or more characters
  // holds the second one.
  const auto mayStart = [&](std::size_t at) -> std::uint64_t {
    if constexpr (Width == 1) {
      return starts[code(s[at]) * 64];
    } else {
      return starts[code(s[at]) * 64 + code(s[at + 1])];
    }
  };
  while (i < end) {
    // Bit k tells whether the window at i + k may start a pattern, for the
    // next kBlock windows: a loop without branches. The windows between
    // the bits set are copied unchanged.
    const std::size_t count = std::min(kBlock, end - i);
    std::uint64_t candidates = 0;
    if (count == kBlock) {
#pragma GCC unroll 64
      for (std::size_t k = 0; k < kBlock; ++k) {
        candidates |= mayStart(i + k) << k;
      }
    } else {
      for (std::size_t k = 0; k < count; ++k) {
        candidates |= mayStart(i + k) << k;
      }
    }
    std::size_t next = i + count;
    while (candidates != 0) {
      const std::size_t at =
          i + static_cast<std::size_t>(std::countr_zero(candidates));
      candidates &= candidates - 1;
      const Window window(source, at, Width, base);
      const Rule* fired = FireAt<Width>(s, at, window);
      if (fired == nullptr) continue;
      out.append(s + copied, at - copied);
      AppendOutput(*fired, window, out);
      copied = at + Width;
      // The scan goes on after the window: the candidates within it go.
      const std::size_t skip = copied - i;
      if (skip >= count) {
        next = std::max(next, copied);
        break;
      }
      candidates &= ~std::uint64_t{0} << skip;
    }
    i = next;
    // A long run is copied while it is still in the cache.
    if (i - copied >= kRun) {
      out.append(s + copied, i - copied);
      copied = i;
    }
  }
  const std::size_t stop = std::max(i, from);
  out.append(s + copied, stop - copied);
  return stop;
}

template <std::size_t Width>
std::size_t CompiledPass::ScanListed(const ListedRun& run) const {
  const std::u32string_view source = run.source;
  std::u32string& out = *run.out;
  const std::size_t from = run.from;
  const std::size_t nextFrom = run.nextFrom;
  std::vector<Candidate>* const next = run.next;
  const bool last = run.last;
  const std::size_t n = source.size();
  const char32_t* const s = source.data();
  const std::size_t end = std::min(n >= Width ? n - Width + 1 : 0, run.limit);
  const std::uint32_t bit = std::uint32_t{1} << run.pass;
  // The passes after this one; none when no list is made.
  const std::uint32_t later = next != nullptr ? ~((bit << 1) - 1) : 0;
  const std::size_t outStart = out.size();
  // Characters from `copied` on are not in out yet; source[j] for j at or
  // after it lands at j + offset (modulo 2^64). Windows before `skip` lie
  // within one that fired.
  std::size_t copied = from;
  std::size_t offset = outStart - from;
  std::size_t skip = 0;
  // Where the next pass needs look-ups of its own: the characters of out
  // that are not copies of two characters in a row of the source (there
  // the listed pair is not the one that stands in out), merged.
  std::vector<std::pair<std::size_t, std::size_t>> dirty;
  const auto markDirty = [&](std::size_t a, std::size_t b) {
    a = std::max(a, nextFrom);
    if (a >= b) return;
    if (!dirty.empty() && a <= dirty.back().second) {
      dirty.back().second = std::max(dirty.back().second, b);
    } else {
      dirty.emplace_back(a, b);
    }
  };
  // Room for every candidate carried to out; each one is written, and kept
  // when a later pass may start it, without a branch.
  std::vector<Candidate> none;
  std::vector<Candidate>& list = next != nullptr ? *next : none;
  const std::size_t listStart = list.size();
  if (next != nullptr) {
    markDirty(nextFrom, outStart);
    list.resize(listStart + run.candidates.size());
  }
  Candidate* const carriedStart = list.data() + listStart;
  Candidate* w = carriedStart;
  for (const Candidate& candidate : run.candidates) {
    const std::size_t at = candidate.at;
    if (at < skip) continue;
    if ((candidate.passes & bit) != 0 && at < end) {
      const Window window(source, at, Width, run.base);
      if (const Rule* fired = FireAt<Width>(s, at, window)) {
        // The character before the window now stands before its output.
        if (w != carriedStart && w[-1].at == at - 1 + offset) --w;
        out.append(s + copied, at - copied);
        const std::size_t written = out.size();
        AppendOutput(*fired, window, out);
        copied = skip = at + Width;
        offset = out.size() - copied;
        markDirty(written - (written > 0), out.size());
        continue;
      }
    }
    if (later == 0) continue;
    const std::uint32_t passes = candidate.passes & later;
    *w = {static_cast<std::uint32_t>(at + offset), passes};
    w += passes != 0;
  }
  const std::size_t stop = std::max({from, end, skip});
  out.append(s + copied, stop - copied);
  if (last) out.append(s + stop, n - stop);
  if (next == nullptr) return stop;
  // A window keeps its candidate when its first two characters go out as
  // copies: not the last one that goes out, nor any after it.
  const std::size_t copyTo = last ? n : stop;
  while (w != carriedStart && w[-1].at + 1 >= copyTo + offset) --w;
  list.resize(static_cast<std::size_t>(w - list.data()));
  // The last character of out has no character after it yet.
  if (!out.empty()) markDirty(out.size() - 1, out.size());
  const std::size_t carried = list.size();
  const std::u32string_view result(out);
  for (const auto& [a, b] : dirty) {
    for (std::size_t q = a; q < b; ++q) {
      const std::uint32_t passes = run.index->At(result, q) & later;
      if (passes != 0) list.push_back({static_cast<std::uint32_t>(q), passes});
    }
  }
  std::inplace_merge(
      list.begin() + static_cast<std::ptrdiff_t>(listStart),
      list.begin() + static_cast<std::ptrdiff_t>(carried), list.end(),
      [](const Candidate& x, const Candidate& y) { return x.at < y.at; });
  return stop;
}

std::size_t CompiledPass::RunListed(const ListedRun& run) const {
  return ByWidth(m_pass.width, [&](auto width) {
    return ScanListed<decltype(width)::value>(run);
  });
}

std::size_t CompiledPass::RunUpTo(std::u32string_view source,
                                  std::u32string& out, std::size_t from,
                                  std::size_t base, std::size_t limit) const {
  return ByWidth(m_pass.width, [&](auto width) {
    return Scan<decltype(width)::value>(source, out, from, base, limit);
  });
}

void CompiledPass::Run(std::u32string_view source, std::u32string& out,
                       std::size_t from, std::size_t base) const {
  const std::size_t stop = RunUpTo(source, out, from, base, source.size());
  out.append(source.substr(stop));
}

std::u32string CompiledPass::Run(std::u32string_view source) const {
  std::u32string out;
  out.reserve(source.size() + source.size() / 16);
  Run(source, out);
  return out;
}

}  // namespace lirno::corrector
