#include <gtest/gtest.h>

#include "corrector/passes.h"
#include "tests/support/examples.h"

namespace lirno::test {

constexpr TextRow kEAndHardSignRows[] = {
    // э in елем, ефек, елек, елли: at a word start only.
    {U"елемент", U"элемент"},
    {U"Електро", U"Электро"},
    {U"ЕЛЛИПС", U"ЭЛЛИПС"},
    {U"ефект", U"эфект"},
    {U"мой елемент", U"мой элемент"},
    {U"телемост", U"телемост"},
    {U"«елемент", U"«елемент"},
    // щ in обше and вешь, also inside words.
    {U"обше", U"обще"},
    {U"ОБШЕ", U"ОБЩЕ"},
    {U"обШе", U"обЩе"},
    {U"вообше", U"вообще"},
    {U"Вешь", U"Вещь"},
    // The hard sign after об, in the case of w3.
    {U"обяснить", U"объяснить"},
    {U"Обявление", U"Объявление"},
    {U"ОБЯСНИТЬ", U"ОБЪЯСНИТЬ"},
    {U"обЯснить", U"обЪЯснить"},
    {U"обём", U"объём"},
    {U"обем", U"объем"},
    {U"обйект", U"объект"},
    {U"ОБЙЕКТ", U"ОБЪЕКТ"},
    // A complete window at the end of the text; a short one; a marker inside.
    {U"ето обем", U"ето объем"},
    {U"обе", U"обе"},
    {U"об&&ем", U"об&&ем"},
};
const std::span<const TextRow> kEAndHardSignExamples = kEAndHardSignRows;

TEST(EAndHardSignPass, ElementShchAndTheHardSign) {
  ExpectRows(RunPass(corrector::kEAndHardSign), kEAndHardSignRows);
}

constexpr TextRow kEtoRows[] = {
    {U"ето", U"это"},
    {U"Ето", U"Это"},
    {U"ЕТИ", U"ЭТИ"},
    {U"етаж", U"этаж"},
    {U"ету", U"эту"},
    {U"и ето, и ети", U"и это, и эти"},
    // еты: every letter of эту in the case of its place.
    {U"еты", U"эту"},
    {U"Еты", U"Эту"},
    {U"ЕТЫ", U"ЭТУ"},
    {U"еТы", U"эТу"},
    {U"лето", U"лето"},
    {U"пети", U"пети"},
    {U"ет", U"ет"},
};
const std::span<const TextRow> kEtoExamples = kEtoRows;

TEST(EtoPass, EtoAtWordStart) {
  ExpectRows(RunPass(corrector::kEto), kEtoRows);
}

}  // namespace lirno::test
