// Latin words with capitals inside (WhatsApp, iPhone, camelCase): before
// the dictionary stage the chain takes each out as a span that offers the
// stage the word as typed and the rules' reading of it (kSpanChoice in
// dictionary/dictionary_stage.h), so that the word stays as typed unless its
// letters read as Russian (KotTedzh, the wordplay КотТедж).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/rule_table.h"
#include "corrector/spans.h"
#include "translation/options.h"

namespace lirno {

// The chain's innerCapitals (corrector/translate.h): the choice between the
// word as typed and the rules' reading, for the stage; or the text that the
// chain's other spans (taught words, the wrong layout's; may be null, must
// outlive this) give the word.
class InnerCapitalWords : public WordSpans {
 public:
  InnerCapitalWords(const RuleTable& rules, const Options& options,
                    const WordSpans* other);

  bool InWord(char32_t c) const override;

  std::optional<std::u32string> Replace(
      std::u32string_view word) const override;

 private:
  const RuleTable& m_rules;
  Options m_byRules;  // the rules' own reading
  const WordSpans* m_other;
};

}  // namespace lirno
