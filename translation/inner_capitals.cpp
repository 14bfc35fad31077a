#include "translation/inner_capitals.h"

#include <algorithm>

#include "dictionary/dictionary_stage.h"
#include "translation/pipeline.h"

namespace lirno {
namespace {

bool IsSmall(char32_t c) { return c >= U'a' && c <= U'z'; }
bool IsCapital(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool IsLatinLetter(char32_t c) { return IsSmall(c) || IsCapital(c); }

}  // namespace

bool HasInnerCapitals(std::u32string_view word) {
  if (word.size() < 3 || !std::all_of(word.begin(), word.end(), IsLatinLetter))
    return false;
  const auto capitals = std::count_if(word.begin(), word.end(), IsCapital);
  if (2 * capitals >= static_cast<std::ptrdiff_t>(word.size())) return false;
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (IsSmall(word[i - 1]) && IsCapital(word[i])) return true;
  }
  return false;
}

InnerCapitalWords::InnerCapitalWords(const RuleTable& rules,
                                     const Options& options,
                                     const WordSpans* other)
    : m_rules(rules), m_byRules(options), m_other(other) {
  m_byRules.dictionaryOn = false;
  m_byRules.fixLayout = false;
}

bool InnerCapitalWords::InWord(char32_t c) const {
  return IsLatinLetter(c) || (m_other != nullptr && m_other->InWord(c));
}

std::optional<std::u32string> InnerCapitalWords::Replace(
    std::u32string_view word) const {
  if (m_other != nullptr) {
    if (std::optional<std::u32string> text = m_other->Replace(word)) {
      return text;
    }
  }
  if (!HasInnerCapitals(word)) return std::nullopt;
  std::u32string choice(1, kSpanChoice);
  choice += word;
  choice += kSpanChoice;
  choice += TranslateText(m_rules, m_byRules, nullptr, word);
  return choice;
}

}  // namespace lirno
