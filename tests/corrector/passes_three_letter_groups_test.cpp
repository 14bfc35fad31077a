#include <gtest/gtest.h>

#include "corrector/passes.h"
#include "tests/support/examples.h"

namespace lirno::test {

constexpr TextRow kThreeLetterGroupsRows[] = {
    // ешё at a word start.
    {U"ешё", U"ещё"},
    {U"Ешё", U"Ещё"},
    {U"ЕШЁ", U"ЕЩЁ"},
    {U"да ешё", U"да ещё"},
    {U"пешёк", U"пешёк"},
    // иол is ёл; the very start of the text counts as no б.
    {U" иолка", U" ёлка"},
    {U" Иолка", U" Ёлка"},
    {U"иолка", U"ёлка"},
    {U"ИОЛКА", U"ЁЛКА"},
    {U"биология", U"биология"},
    {U"БИОЛОГИЯ", U"БИОЛОГИЯ"},
    {U"физиолог", U"физиолог"},
    {U"ФИЗИОЛОГ", U"ФИЗИОЛОГ"},
    {U"физиоло", U"физёло"},
    // лишь, ночь, прочь, ложь, рожь, вешь: a boundary or п before, a boundary
    // after.
    {U"лиш ", U"лишь "},
    {U"ноч.", U"ночь."},
    {U"рож,", U"рожь,"},
    {U"веш", U"вешь"},
    {U" проч", U" прочь"},
    {U"проч", U"прочь"},
    {U"ЛОЖ", U"ЛОЖЬ"},
    {U"лоЖ", U"лоЖЬ"},
    {U"полноч", U"полноч"},
    {U"ночной", U"ночной"},
    // тса at a word end.
    {U"делаетса", U"делается"},
    {U"ТСА", U"ТСЯ"},
    {U"тсан", U"тсан"},
    // што: a boundary or б after.
    {U"што ", U"что "},
    {U"Што?", U"Что?"},
    {U"штобы", U"чтобы"},
    {U"ШТОБЫ", U"ЧТОБЫ"},
    {U"нешто", U"нечто"},
    {U"штора", U"штора"},
    // щет, щёт as whole words and щас anywhere: с in the case of щ, ч in that
    // of w2.
    {U"щет", U"счет"},
    {U"Щёт", U"Счёт"},
    {U"ЩЕТ", U"СЧЕТ"},
    {U"щЕт", U"сЧЕт"},
    {U"щётка", U"щётка"},
    {U"ещет", U"ещет"},
    {U"щастье", U"счастье"},
    {U"Щас", U"Счас"},
    {U"тощас", U"тосчас"},
    // тша at a word start.
    {U"тшательно", U"тщательно"},
    {U"ТША", U"ТЩА"},
    {U"тшА", U"тЩА"},
    {U"отша", U"отша"},
    // шиц and шён: not at a word start; щ in the case of w3.
    {U"уборшица", U"уборщица"},
    {U"защишённый", U"защищённый"},
    {U"УБОРШИЦА", U"УБОРЩИЦА"},
    {U"уборшиЦа", U"уборЩиЦа"},
    {U"шиц", U"шиц"},
    {U" шиц", U" шиц"},
    // есд is езд.
    {U"поесд", U"поезд"},
    {U"ЕСД", U"ЕЗД"},
    // егз: a boundary or е before.
    {U"егз", U"эгз"},
    {U"ЕГЗ", U"ЭГЗ"},
    {U"еегз", U"еэгз"},
    {U"ЕЕГЗ", U"ЕЭГЗ"},
    {U"бегз", U"бегз"},
    // A marker splits a group; a group cut short.
    {U"ш&&то", U"ш&&то"},
    {U"шт", U"шт"},
};
const std::span<const TextRow> kThreeLetterGroupsExamples =
    kThreeLetterGroupsRows;

TEST(ThreeLetterGroupsPass, ThreeLetterRepairs) {
  ExpectRows(RunPass(corrector::kThreeLetterGroups), kThreeLetterGroupsRows);
}

}  // namespace lirno::test
