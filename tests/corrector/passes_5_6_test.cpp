#include <gtest/gtest.h>

#include "corrector/passes.h"
#include "tests/corrector/pass_rows.h"

namespace lirno {
namespace {

using corrector::kPass5;
using corrector::kPass6;
using test::ExpectPass;

TEST(Pass5, ElementShchAndTheHardSign) {
  ExpectPass(kPass5, {
                         // Rule 1: at a word start only.
                         {U"елемент", U"элемент"},
                         {U"Електро", U"Электро"},
                         {U"ЕЛЛИПС", U"ЭЛЛИПС"},
                         {U"ефект", U"эфект"},
                         {U"мой елемент", U"мой элемент"},
                         {U"телемост", U"телемост"},
                         {U"«елемент", U"«елемент"},
                         // Rule 2, also inside words.
                         {U"обше", U"обще"},
                         {U"ОБШЕ", U"ОБЩЕ"},
                         {U"обШе", U"обЩе"},
                         {U"вообше", U"вообще"},
                         {U"Вешь", U"Вещь"},
                         // Rules 3 and 4: the hard sign in the case of w3.
                         {U"обяснить", U"объяснить"},
                         {U"Обявление", U"Объявление"},
                         {U"ОБЯСНИТЬ", U"ОБЪЯСНИТЬ"},
                         {U"обЯснить", U"обЪЯснить"},
                         {U"обём", U"объём"},
                         {U"обем", U"объем"},
                         {U"обйект", U"объект"},
                         {U"ОБЙЕКТ", U"ОБЪЕКТ"},
                         // A complete window at the end of the text; a short
                         // one; a marker inside.
                         {U"ето обем", U"ето объем"},
                         {U"обе", U"обе"},
                         {U"об&&ем", U"об&&ем"},
                     });
}

TEST(Pass6, EtoAtWordStart) {
  ExpectPass(kPass6, {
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
                     });
}

}  // namespace
}  // namespace lirno
