#include <gtest/gtest.h>

#include "corrector/passes.h"
#include "tests/support/examples.h"

namespace lirno::test {

constexpr TextRow kHushingAndSoftSignRows[] = {
    // эн at a word start, but not before о.
    {U"ен", U"эн"},
    {U"Ен", U"Эн"},
    {U"ЕН", U"ЭН"},
    {U"то ен", U"то эн"},
    {U"енот", U"енот"},
    {U"ЕНОТ", U"ЕНОТ"},
    {U"а енот", U"а енот"},
    {U"вен", U"вен"},
    // Any doubled soft sign is one capital.
    {U"ьь", U"Ь"},
    {U"ЬЬ", U"Ь"},
    {U"Ьь", U"Ь"},
    {U"ььь", U"Ьь"},
    // у after ч and щ, and after ш but in брошюра and парашют.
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
    // и after ж and ш, а after ч, щ and ш.
    {U"жызнь", U"жизнь"},
    {U"ШЫ", U"ШИ"},
    {U"шЫ", U"шИ"},
    {U"чяс", U"час"},
    {U"щЯ", U"щА"},
    {U"шя", U"ша"},
    // The soft sign after a final ш: only nine characters after it.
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
    // ия at a word end.
    {U"армыя ", U"армия "},
    {U"армыя", U"армия"},
    {U"АРМЫЯ", U"АРМИЯ"},
    {U"ыяз", U"ыяз"},
    // The lone word ты.
    {U"ти", U"ты"},
    {U"Ти,", U"Ты,"},
    {U"ТИ", U"ТЫ"},
    {U"а ти?", U"а ты?"},
    {U"тихо", U"тихо"},
    {U"эти", U"эти"},
};
const std::span<const TextRow> kHushingAndSoftSignExamples =
    kHushingAndSoftSignRows;

TEST(HushingAndSoftSignPass, EnSoftSignsAndVowelsAfterHushingConsonants) {
  ExpectRows(RunPass(corrector::kHushingAndSoftSign), kHushingAndSoftSignRows);
}

}  // namespace lirno::test
