#include <gtest/gtest.h>

#include "corrector/passes.h"
#include "tests/support/examples.h"

namespace lirno::test {

constexpr TextRow kEmuAndDaiRows[] = {
    // Word starts: the text's start, a space, a line break, a marker; not
    // inside a word.
    {U"емы", U"ему"},
    {U"скажи емы", U"скажи ему"},
    {U"да\nемы", U"да\nему"},
    {U"&&емы", U"&&ему"},
    {U"немы", U"немы"},
    {U"«емы", U"«емы"},
    // The new letter follows the case of the ы.
    {U"Емы", U"Ему"},
    {U"ЕМЫ", U"ЕМУ"},
    {U"емЫ", U"емУ"},
    {U"даи", U"дай"},
    {U"подаи", U"подай"},
    {U"Даи", U"Дай"},
    {U"ДАИ", U"ДАЙ"},
    {U"ДАи", U"ДАй"},
    // A window cut short by the end of the text.
    {U"ем", U"ем"},
    {U"да", U"да"},
    // After a rule the scan goes on behind the window.
    {U"емыемы", U"емуемы"},
};
const std::span<const TextRow> kEmuAndDaiExamples = kEmuAndDaiRows;

TEST(EmuAndDaiPass, EmyAtWordStartAndDaiAnywhere) {
  ExpectRows(RunPass(corrector::kEmuAndDai), kEmuAndDaiRows);
}

constexpr TextRow kPairsForOneLetterRows[] = {
    {U"ек", U"эк"},
    {U"Ек", U"Эк"},
    {U"ЕК", U"ЭК"},
    {U"еК", U"эК"},
    {U"1ек", U"1эк"},
    {U"век", U"век"},
    {U"«ек", U"«ек"},
    // One letter for two, in the case of the first.
    {U"цх", U"ч"},
    {U"Цх", U"Ч"},
    {U"ЦХ", U"Ч"},
    {U"цХ", U"ч"},
    {U"зх", U"ж"},
    {U"гх", U"ж"},
    {U"ЗХ", U"Ж"},
    {U"йа", U"я"},
    {U"ыа", U"я"},
    {U"Йа", U"Я"},
    {U"йу", U"ю"},
    {U"ыУ", U"ю"},
    {U"йо", U"ё"},
    {U"ЙО", U"Ё"},
    {U"красныы", U"красный"},
    {U"ыи", U"ый"},
    {U"ЫИ", U"ЫЙ"},
    {U"ыИ", U"ыЙ"},
    // Replaced letters are not paired again.
    {U"цхх", U"чх"},
    {U"ццх", U"цч"},
    {U"ыыа", U"ыйа"},
    // A marker between the letters, the end of the text.
    {U"ц&&х", U"ц&&х"},
    {U"ц%%х", U"ц%%х"},
    {U"лицх", U"лич"},
    {U"ц", U"ц"},
};
const std::span<const TextRow> kPairsForOneLetterExamples =
    kPairsForOneLetterRows;

TEST(PairsForOneLetterPass, PairsThatSpellOneLetter) {
  ExpectRows(RunPass(corrector::kPairsForOneLetter), kPairsForOneLetterRows);
}

constexpr TextRow kShortIAndShchRows[] = {
    {U"маы", U"май"},
    {U"АЫ", U"АЙ"},
    {U"Аы", U"Ай"},
    {U"аЫ", U"аЙ"},
    {U"оы еы уы яы эы юы иы", U"ой ей уй яй эй юй ий"},
    {U"ёы", U"ёы"},
    {U"ыы", U"ыы"},
    {U"а&&ы", U"а&&ы"},
    {U"шц", U"щ"},
    {U"Шц", U"Щ"},
    {U"шЦ", U"щ"},
    {U"ШЦ", U"Щ"},
    {U"шцы", U"щы"},
};
const std::span<const TextRow> kShortIAndShchExamples = kShortIAndShchRows;

TEST(ShortIAndShchPass, ShortIAfterVowelsAndShch) {
  ExpectRows(RunPass(corrector::kShortIAndShch), kShortIAndShchRows);
}

}  // namespace lirno::test
