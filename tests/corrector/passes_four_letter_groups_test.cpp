#include <gtest/gtest.h>

#include "corrector/passes.h"
#include "tests/support/examples.h"

namespace lirno::test {

constexpr TextRow kFourLetterGroupsRows[] = {
    // файл: a whole word, letter by letter.
    {U"филе", U"файл"},
    {U"Филе", U"Файл"},
    {U"ФИЛЕ", U"ФАЙЛ"},
    {U"фАил", U"фАйл"},
    {U"мой фаил.", U"мой файл."},
    {U"филей", U"филей"},
    {U"трофиле", U"трофиле"},
    // й in яист, еича, оити at a word end.
    {U"обоити", U"обойти"},
    {U"обоити сам", U"обойти сам"},
    {U"обоитиш", U"обоитиш"},
    // больш: the output one character longer.
    {U"болше", U"больше"},
    {U"БОЛШЕ", U"БОЛЬШЕ"},
    // мэйл: never at the very start of the text.
    {U"маил", U"маил"},
    {U" маил", U" мэйл"},
    {U" Маил", U" Мэйл"},
    {U"1МАИЛ", U"1МЭЙЛ"},
    {U"емаил", U"емаил"},
    // деис is дейс.
    {U"деиствие", U"действие"},
    // щ in participle endings: inside a word, not before a small и, not in the
    // lowercase word вашем.
    {U"следуюший", U"следующий"},
    {U"СЛЕДУЮШИЙ", U"СЛЕДУЮЩИЙ"},
    {U"общим", U"общим"},
    {U"обшим", U"общим"},
    {U"вашем", U"вашем"},
    {U"Вашем", U"Ващем"},
    {U"в вашем доме", U"в вашем доме"},
    {U"нарушение", U"нарушение"},
    {U"нарушенИе", U"нарущенИе"},
    {U"ушие", U"ушие"},
    {U" ушие", U" ушие"},
    // яшик and ишет: a boundary or н before.
    {U"яшик", U"ящик"},
    {U"ишет", U"ищет"},
    {U"нишета", U"нищета"},
    {U"тишет", U"тишет"},
    // плащ, прыщ, клещ, хрящ, пращ, женщ: whole words only.
    {U"плаш", U"плащ"},
    {U"ПРЫШ", U"ПРЫЩ"},
    {U"клеш хряш", U"клещ хрящ"},
    {U"плашка", U"плашка"},
    // шена and шены.
    {U"шена", U"щена"},
    {U"ШЕНЫ", U"ЩЕНЫ"},
    // й in днои and моеи: not before м.
    {U"однои", U"одной"},
    {U"моеи", U"моей"},
    {U"одноименный", U"одноименный"},
    {U"одноИМенный", U"одноИМенный"},
    // The тьса row: at a word end only.
    {U"делатьса", U"делаться"},
    {U"ДЕЛАТЬСА", U"ДЕЛАТЬСЯ"},
    {U"тьсан", U"тьсан"},
    // к for ц in цомп, цосм, ицон.
    {U"цомпутер", U"компутер"},
    {U"Цосмос", U"Космос"},
    {U"ицона", U"икона"},
    // сч for щ in щита at a word start: both letters in the case of w1.
    {U"щитать", U"считать"},
    {U"Щитать", U"СЧитать"},
    {U"щита", U"щита"},
    {U"щита.", U"щита."},
    {U"ращитать", U"ращитать"},
    // щ in мошн, мошь; й in поид, поит, наид at a word start; к in ъецт; ч in
    // хоцю.
    {U"мошный", U"мощный"},
    {U"мошь", U"мощь"},
    {U"поиду", U"пойду"},
    {U"поити", U"пойти"},
    {U"наиду", U"найду"},
    {U"споиду", U"споиду"},
    {U"объецт", U"объект"},
    {U"хоцю", U"хочю"},
    // здесь: one soft sign either way.
    {U"сдес", U"здесь"},
    {U"сдесь", U"здесь"},
    {U"СДЕСЬ", U"ЗДЕСЬ"},
    {U"Сдес, да", U"Здесь, да"},
    {U"сдеС", U"здеСЬ"},
    {U"сдесЬ", U"здесЬ"},
    {U"сдеся", U"сдеся"},
    // з in мусы, юзер at a word end, й in воис but not after пер.
    {U"мусыка", U"музыка"},
    {U"усер", U"юзер"},
    {U"УСЕР", U"ЮЗЕР"},
    {U"суперусер", U"суперюзер"},
    {U"усеры", U"усеры"},
    {U"первоисточник", U"первоисточник"},
    {U"ПЕРВОИСТОЧНИК", U"ПЕРВОИСТОЧНИК"},
    {U"воиско", U"войско"},
    {U"воис", U"войс"},
    {U"ервоис", U"ервойс"},
    // A group cut short by the end, a marker inside.
    {U"маи", U"маи"},
    {U"сд&&ес", U"сд&&ес"},
};
const std::span<const TextRow> kFourLetterGroupsExamples =
    kFourLetterGroupsRows;

TEST(FourLetterGroupsPass, FourLetterRepairs) {
  ExpectRows(RunPass(corrector::kFourLetterGroups), kFourLetterGroupsRows);
}

}  // namespace lirno::test
