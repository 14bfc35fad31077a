#include "corrector/translate.h"

#include "core/converter.h"
#include "core/guard.h"
#include "corrector/corrector.h"

namespace lirno {

std::u32string Translate(const RuleTable& rules, std::u32string_view text,
                         bool spellOn) {
  if (!spellOn) return Transliterate(rules, text);
  return CorrectSpelling(Transliterate(rules, GuardSh(text)));
}

}  // namespace lirno
