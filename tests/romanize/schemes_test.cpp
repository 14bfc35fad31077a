// The built-in schemes: every letter, every context row, ъ ь ё, the word
// endings, the example line of each, and the lookup by id.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "romanize/romanize.h"
#include "tests/romanize/scheme_rows.h"

namespace lirno {
namespace {

using test::SchemeRow;

// The alphabet, one word per letter so that no context applies but the
// word start (б stands before the vowels that have one).
constexpr std::u32string_view kAlphabet =
    U"а б в г д бе бё ж з и й к л м н о п р с т у ф х ц ч ш щ бъ бы бь бэ ю я";

constexpr SchemeRow kRows[] = {
    // Passport (ICAO Doc 9303): one spelling per letter, no contexts.
    {{"icao", kAlphabet},
     U"a b v g d be be zh z i i k l m n o p r s t u f kh ts ch sh shch bie by "
     U"b be iu ia"},
    {{"icao", U"Объезд Ельцин Ёжиков Юрьевич Ильин"},
     U"Obieezd Eltsin Ezhikov Iurevich Ilin"},
    {{"icao", U"Красный Дмитрий Майя"}, U"Krasnyi Dmitrii Maiia"},

    // GOST 7.79-2000, system B: ц is c before е ё и й ы э ю я.
    {{"gost-7.79-b", kAlphabet},
     U"a b v g d be byo zh z i j k l m n o p r s t u f x cz ch sh shh b`` by` "
     U"b` be` yu ya"},
    {{"gost-7.79-b", U"цена цирк цыган Цюрих царь ЦЕХ цвет"},
     U"cena cirk cy`gan Cyurix czar` CEX czvet"},
    {{"gost-7.79-b", U"съешь ещё объём"}, U"s``esh` eshhyo ob``yom"},

    // BGN/PCGN: е and ё as ye and yë at a word start and after vowels, й,
    // ъ, ь; the middle dot between letters that would read as one.
    {{"bgn-pcgn", kAlphabet},
     U"a b v g d be bë zh z i y k l m n o p r s t u f kh ts ch sh shch b” by "
     U"b’ b·e yu ya"},
    {{"bgn-pcgn", U"Елизово Чапаевск Мейеровка Юрьев объезд Белкино"},
     U"Yelizovo Chapayevsk Meyyerovka Yur’yev ob”yezd Belkino"},
    {{"bgn-pcgn", U"Ёдва Змииёвка Айёган Воробьёво Кебанъёль Озёрный"},
     U"Yëdva Zmiiyëvka Ayyëgan Vorob’yëvo Keban”yël’ Ozërnyy"},
    {{"bgn-pcgn", U"Тыайа Сайылык Ойусардах Тыэкан Суык-Су Улан-Удэ Руэм"},
     U"Ty·ay·a Say·ylyk Oy·usardakh Ty·ekan Su·yk-Su Ulan-Ud·e Ruem"},
    {{"bgn-pcgn", U"Вяртсиля Ташчишма Бийск Электрогорск"},
     U"Vyart·silya Tash·chishma Biysk Elektrogorsk"},

    // Wikipedia style: yo for ё, ъ and ь dropped, ь as y before а и о у ы э,
    // -ий and -ый as -y.
    {{"wikipedia", kAlphabet},
     U"a b v g d be byo zh z i y k l m n o p r s t u f kh ts ch sh shch b by "
     U"b be yu ya"},
    {{"wikipedia", U"Ельцин Раздольное Юрьев Ильинский Красный Великий"},
     U"Yeltsin Razdolnoye Yuryev Ilyinsky Krasny Veliky"},
    {{"wikipedia", U"Андреевич съезд Усолье Выхухоль Подъярский Дмитрий"},
     U"Andreyevich syezd Usolye Vykhukhol Podyarsky Dmitry"},
    {{"wikipedia", U"Новые Мейер ёж Шарьинский"},
     U"Novye Meyyer yozh Sharyinsky"},

    // ISO 9 (GOST 7.79-2000, system A): one Latin letter per letter.
    {{"iso9", kAlphabet},
     U"a b v g d be bë ž z i j k l m n o p r s t u f h c č š ŝ bʺ by bʹ bè û "
     U"â"},
    {{"iso9", U"Щёкино Объезд Юрьев"}, U"Ŝëkino Obʺezd Ûrʹev"},

    // Chat style: what people type.
    {{"chat", kAlphabet},
     U"a b v g d be byo zh z i y k l m n o p r s t u f h ts ch sh shch b' by "
     U"b' be yu ya"},
    {{"chat", U"Съешь ещё, хорошо!"}, U"S'esh' eshchyo, horosho!"},
};

TEST(LatinSchemes, WriteTheirLettersContextsAndEndings) {
  test::ExpectRows(test::RomanizedBy, kRows);
}

TEST(LatinSchemes, ListsEachOnceWithItsExample) {
  const char* const ids[] = {"icao",      "gost-7.79-b", "bgn-pcgn",
                             "wikipedia", "iso9",        "chat"};
  ASSERT_EQ(LatinSchemes().size(), std::size(ids));
  std::set<std::string> names;
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    const LatinScheme* scheme = LatinSchemes()[i];
    EXPECT_EQ(scheme->id, ids[i]);
    EXPECT_EQ(FindLatinScheme(ids[i]), scheme);
    EXPECT_TRUE(names.insert(std::string(scheme->name)).second) << ids[i];
    EXPECT_EQ(test::U8(Romanize(*scheme, scheme->sample)),
              test::U8(scheme->example))
        << ids[i];
  }
  EXPECT_EQ(FindLatinScheme("ICAO"), nullptr);
  EXPECT_EQ(FindLatinScheme(""), nullptr);
  EXPECT_EQ(FindLatinScheme("gost"), nullptr);
}

}  // namespace
}  // namespace lirno
