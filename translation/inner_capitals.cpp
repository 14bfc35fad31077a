/*
 * Answers for one word taken out of the chain: the other spans' text when they have one, otherwise
 * a choice laid out as kSpanChoice, the word as typed, kSpanChoice, the rules' reading.
 */
#include "translation/inner_capitals.h"

#include "dictionary/dictionary_stage.h"
#include "translation/pipeline.h"

namespace lirno {

InnerCapitalWords::InnerCapitalWords(const RuleTable& rules,
                                     const Options& options,
                                     const WordSpans* other)
    : m_rules(rules), m_byRules(options), m_other(other) {
  // Replace translates with a null stage, so the dictionary and the layout repair that depends on
  // it are switched off here.
  m_byRules.dictionaryOn = false;
  m_byRules.fixLayout = false;
}

bool InnerCapitalWords::InWord(char32_t c) const {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

std::optional<std::u32string> InnerCapitalWords::Replace(
    std::u32string_view word) const {
  if (m_other != nullptr) {
    if (std::optional<std::u32string> text = m_other->Replace(word)) {
      return text;
    }
  }
  std::u32string choice(1, kSpanChoice);
  choice += word;
  choice += kSpanChoice;
  choice += TranslateText(m_rules, m_byRules, nullptr, word);
  return choice;
}

}  // namespace lirno
