/*
 * Runs kPass4 alone over short inputs, grouped by the rule they exercise, with rows that must
 * change next to near misses that must stay as they are. ExpectPass compiles the pass once and
 * compares each result as UTF-8. The expected texts record what this one pass returns, which is
 * not always correct spelling: наш with a space after it becomes нашь.
 */
#include <gtest/gtest.h>

#include "corrector/passes.h"
#include "tests/corrector/pass_rows.h"

namespace lirno {
namespace {

using corrector::kPass4;
using test::ExpectPass;

// Several rows depend on what lies around the pair. The exceptions for брошюра and парашют need
// all their letters before the ш, so рошют, which lacks the б, becomes рошут. A ш at the very end
// of the text gets no soft sign, because the rule needs a character after it. The word ваш is
// spared only with a character before it: at the start of the text it becomes вашь.
TEST(Pass4, EnSoftSignsAndVowelsAfterHushingConsonants) {
  // In the row of three soft signs the first two become one capital and are passed over, so the
  // third is copied in its own case. In ЩЮ and щЮ the new vowel takes the case of the vowel it
  // replaces, not that of the consonant.
  ExpectPass(kPass4, {
                         // Rule 1: эн at a word start, but not before о.
                         {U"ен", U"эн"},
                         {U"Ен", U"Эн"},
                         {U"ЕН", U"ЭН"},
                         {U"то ен", U"то эн"},
                         {U"енот", U"енот"},
                         {U"ЕНОТ", U"ЕНОТ"},
                         {U"а енот", U"а енот"},
                         {U"вен", U"вен"},
                         // Rule 2: any doubled soft sign is one capital.
                         {U"ьь", U"Ь"},
                         {U"ЬЬ", U"Ь"},
                         {U"Ьь", U"Ь"},
                         {U"ььь", U"Ьь"},
                         // Rules 3 and 4.
                         {U"чюдо", U"чудо"},
                         {U"ЩЮ", U"ЩУ"},
                         {U"щЮ", U"щУ"},
                         {U"шют", U"шут"},
                         {U"брошюра", U"брошюра"},
                         {U"БРОШЮРА", U"БРОШЮРА"},
                         {U"парашют", U"парашют"},
                         {U"Парашют", U"Парашют"},
                         // The groups must lie inside the text.
                         {U"рошют", U"рошут"},
                         {U"арашют", U"арашут"},
                         // Rules 5 and 6.
                         {U"жызнь", U"жизнь"},
                         {U"ШЫ", U"ШИ"},
                         {U"шЫ", U"шИ"},
                         {U"чяс", U"час"},
                         {U"щЯ", U"щА"},
                         {U"шя", U"ша"},
                         // Rule 7: only nine characters after ш.
                         {U"делаеш ", U"делаешь "},
                         {U"говориш.", U"говоришь."},
                         {U"ДЕЛАЕШ,", U"ДЕЛАЕШЬ,"},
                         {U"Делаеш?", U"Делаешь?"},
                         {U"делаеш-то", U"делаешь-то"},
                         {U"(делаеш)", U"(делаешь)"},
                         {U"делаеш(", U"делаешь("},
                         {U"делаеш\r\nда", U"делаешь\r\nда"},
                         {U"делаеш\nда", U"делаешь\nда"},
                         {U"делаеш", U"делаеш"},
                         {U"делаеш!", U"делаеш!"},
                         {U"делаеш;", U"делаеш;"},
                         {U"делаеш&&", U"делаеш&&"},
                         {U" ваш ", U" ваш "},
                         // Near the start of the text: p is 2, then 3.
                         {U"еш ", U"еш "},
                         {U"наш ", U"нашь "},
                         {U"ваш ", U"вашь "},
                         // Rule 8: ия at a word end.
                         {U"армыя ", U"армия "},
                         {U"армыя", U"армия"},
                         {U"АРМЫЯ", U"АРМИЯ"},
                         {U"ыяз", U"ыяз"},
                         // Rule 9: the lone word ты.
                         {U"ти", U"ты"},
                         {U"Ти,", U"Ты,"},
                         {U"ТИ", U"ТЫ"},
                         {U"а ти?", U"а ты?"},
                         {U"тихо", U"тихо"},
                         {U"эти", U"эти"},
                     });
}

}  // namespace
}  // namespace lirno
