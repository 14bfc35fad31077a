#include "core/rule_table.h"

#include <algorithm>

#include "core/text.h"

namespace lirno {
namespace {

// Packs a text of 1..3 characters into one number (21 bits a character).
// Returns 0 for a text that holds a value beyond the Unicode range, which
// cannot be packed.
std::uint64_t Pack(std::u32string_view s) {
  std::uint64_t key = 0;
  for (char32_t c : s) {
    if (c > 0x10FFFF) return 0;
    key = (key << 21) | (static_cast<std::uint64_t>(c) + 1);
  }
  return key;
}

// Keeps the lowest letter number for a key in a small unsorted list.
void AddFirst(std::vector<std::pair<char32_t, int>>& list, char32_t c, int k) {
  for (const auto& entry : list) {
    if (entry.first == c) return;
  }
  list.emplace_back(c, k);
}

int FindIn(const std::vector<std::pair<char32_t, int>>& list, char32_t c) {
  for (const auto& entry : list) {
    if (entry.first == c) return entry.second;
  }
  return 0;
}

}  // namespace

RuleTable::RuleTable() { Rebuild(); }

void RuleTable::SetLatinRule(int k, std::u32string_view spelling) {
  m_latin[k - 1] = spelling;
  Rebuild();
}

void RuleTable::SetDefaultRules(unsigned k) {
  if (k == 0) {
    for (int r = 1; r <= kLetterCount; ++r) {
      if (m_latin[r - 1].empty()) m_latin[r - 1] = kDefaultRules[r - 1];
    }
    for (int r = 1; r <= kLetterCount; ++r) {
      m_cyr[r - 1] = std::u32string(1, kAlphabet[r - 1]);
    }
  } else if (k <= kLetterCount) {
    if (m_latin[k - 1].empty()) m_latin[k - 1] = kDefaultRules[k - 1];
  }
  Rebuild();
}

void RuleTable::Rebuild() {
  m_byKey.clear();
  m_unpacked.clear();
  m_latin1.fill(0);
  m_cyrIndex.fill(0);
  m_starts.fill(false);
  m_latin1Far.clear();
  m_cyrFar.clear();
  m_startsFar.clear();
  for (int k = kLetterCount; k >= 1; --k) {
    const std::u32string& rule = m_latin[k - 1];
    m_capital[k - 1] = rule;
    if (!rule.empty()) m_capital[k - 1][0] = ToUpper(rule[0]);
  }
  for (int k = 1; k <= kLetterCount; ++k) {
    const std::u32string& rule = m_latin[k - 1];
    if (!rule.empty() && rule.size() <= 3) {
      const std::uint64_t key = Pack(rule);
      const bool known =
          std::any_of(m_byKey.begin(), m_byKey.end(),
                      [key](const auto& entry) { return entry.first == key; });
      if (key == 0) {
        m_unpacked.emplace_back(rule, k);
      } else if (!known) {
        m_byKey.emplace_back(key, k);
      }
      const char32_t first = rule[0];
      if (first < kDirect) {
        m_starts[first] = true;
      } else {
        m_startsFar.push_back(first);
      }
      if (rule.size() == 1) {
        if (first < kDirect) {
          if (m_latin1[first] == 0)
            m_latin1[first] = static_cast<std::uint8_t>(k);
        } else {
          AddFirst(m_latin1Far, first, k);
        }
      }
    }
    const std::u32string& letter = m_cyr[k - 1];
    if (letter.size() == 1) {
      const char32_t c = letter[0];
      if (c < kDirect) {
        if (m_cyrIndex[c] == 0) m_cyrIndex[c] = static_cast<std::uint8_t>(k);
      } else {
        AddFirst(m_cyrFar, c, k);
      }
    }
  }
  std::sort(m_byKey.begin(), m_byKey.end());
}

int RuleTable::FindLatin(std::u32string_view lower) const {
  if (lower.empty() || lower.size() > 3) return 0;
  const std::uint64_t key = Pack(lower);
  if (key == 0) {
    for (const auto& [rule, k] : m_unpacked) {
      if (rule == lower) return k;
    }
    return 0;
  }
  const auto it = std::lower_bound(
      m_byKey.begin(), m_byKey.end(), key,
      [](const auto& entry, std::uint64_t k) { return entry.first < k; });
  return (it != m_byKey.end() && it->first == key) ? it->second : 0;
}

int RuleTable::FindLatin1(char32_t c) const {
  return c < kDirect ? m_latin1[c] : FindIn(m_latin1Far, c);
}

int RuleTable::FindCyr(char32_t c) const {
  return c < kDirect ? m_cyrIndex[c] : FindIn(m_cyrFar, c);
}

bool RuleTable::StartsSomeRule(char32_t c) const {
  if (c < kDirect) return m_starts[c];
  return std::find(m_startsFar.begin(), m_startsFar.end(), c) !=
         m_startsFar.end();
}

}  // namespace lirno
