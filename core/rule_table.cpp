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
  m_bracketE = m_latin[kLetterE - 1] == U"]";
  m_bracketHard = m_latin[kHardSign - 1] == U"[";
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
    if (!rule.empty() && rule.size() <= kMaxSpelling) {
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
  RebuildSteps();
}

void RuleTable::AppendOneChar(char32_t c, std::u32string& out) const {
  if (c == U'}' && m_bracketE) {
    out += U'Э';
    return;
  }
  if (c == U'{' && m_bracketHard) {
    out += U'Ъ';
    return;
  }
  const char32_t lc = ToLower(c);
  const bool upper = lc != c;
  // The lowest letter number whose spelling is the character or whose
  // letter is the character decides; for the same number the spelling is
  // tested first.
  const int byLatin = FindLatin1(lc);
  const int byCyr = FindCyr(lc);
  if (byLatin != 0 && (byCyr == 0 || byLatin <= byCyr)) {
    const std::u32string& letter = m_cyr[byLatin - 1];
    if (!letter.empty()) out += upper ? ToUpper(letter[0]) : letter[0];
  } else if (byCyr == 0) {
    out += c;
  } else if (!upper) {
    out += m_latin[byCyr - 1];
  } else if (c == U'Э' && m_bracketE) {
    out += U'}';
  } else if (c == U'Ъ' && m_bracketHard) {
    out += U'{';
  } else {
    out += m_capital[byCyr - 1];
  }
}

void RuleTable::RebuildSteps() {
  m_longer.clear();
  m_pairSpellings.clear();
  m_secondCode.fill(0);
  m_pairs.fill(0);
  // The spellings of two and three characters that can match a lowercased
  // window, each with the lowest letter number that has it (a spelling
  // with a capital never matches). A first character with a spelling whose
  // second character lies beyond the direct tables goes to the general
  // steps.
  struct Spelling {
    const std::u32string* text;
    int letter;
  };
  std::vector<Spelling> spellings;
  std::array<bool, kDirect> general{};
  std::uint8_t codes = 0;
  for (int k = 1; k <= kLetterCount; ++k) {
    const std::u32string& rule = m_latin[k - 1];
    if (rule.size() < 2 || rule.size() > kMaxSpelling || rule[0] >= kDirect)
      continue;
    if (ToLower(rule) != rule || FindLatin(rule) != k) continue;
    if (rule[1] >= kDirect) {
      general[rule[0]] = true;
      continue;
    }
    if (m_secondCode[rule[1]] == 0) m_secondCode[rule[1]] = ++codes;
    spellings.push_back({&rule, k});
  }
  // Characters whose lowercase form is a second character share its code.
  for (char32_t c = 0; c < kDirect; ++c) {
    m_secondCode[c] = m_secondCode[ToLower(c)];
  }

  std::array<std::uint8_t, kDirect> rows{};
  std::uint8_t rowCount = 0;
  for (const Spelling& spelling : spellings) {
    const std::u32string& rule = *spelling.text;
    if (rows[rule[0]] == 0) rows[rule[0]] = ++rowCount;
    std::uint8_t& pair =
        m_pairs[rows[rule[0]] * kPairStride + m_secondCode[rule[1]]];
    if (pair != 0) continue;
    // Every spelling of this pair: three characters first, by letter number.
    m_pairSpellings.push_back({static_cast<std::uint8_t>(m_longer.size()), 0});
    pair = static_cast<std::uint8_t>(m_pairSpellings.size());
    for (std::size_t size = 3; size >= 2; --size) {
      for (const Spelling& other : spellings) {
        const std::u32string& text = *other.text;
        if (text.size() != size || text[0] != rule[0] || text[1] != rule[1])
          continue;
        const std::u32string& letter = m_cyr[other.letter - 1];
        const char32_t lower = letter.empty() ? kNoChar : letter[0];
        m_longer.push_back({size == 3 ? text[2] : kNoChar, lower,
                            letter.empty() ? kNoChar : ToUpper(lower),
                            static_cast<std::uint8_t>(size)});
      }
    }
    m_pairSpellings.back().last = static_cast<std::uint8_t>(m_longer.size());
  }

  std::u32string output;
  for (char32_t c = 0; c < kDirect; ++c) {
    CharStep& step = m_steps[c];
    step = CharStep{};
    const char32_t lc = ToLower(c);
    output.clear();
    AppendOneChar(c, output);
    if (c == U'<' || general[lc] || output.size() > step.text.size()) {
      step.general = true;
      continue;
    }
    std::copy(output.begin(), output.end(), step.text.begin());
    step.size = static_cast<std::uint8_t>(output.size());
    step.row = rows[lc];
  }
}

int RuleTable::FindLatin(std::u32string_view lower) const {
  if (lower.empty() || lower.size() > kMaxSpelling) return 0;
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
