#include <gtest/gtest.h>

#include "corrector/passes.h"
#include "tests/support/examples.h"

namespace lirno::test {

constexpr TextRow kFiveLetterGroupsRows[] = {
    {U"наити", U"найти"},
    {U"поетому", U"поэтому"},
    {U"даваи", U"давай"},
    {U"ДАВАИ", U"ДАВАЙ"},
    {U"дава", U"дава"},
    {U"весде", U"везде"},
    // омпут: ью in the case of the у.
    {U"компутер", U"компьютер"},
    {U"Компутер", U"Компьютер"},
    {U"КОМПУТЕР", U"КОМПЬЮТЕР"},
    {U"комПУтер", U"комПЬЮтер"},
    // сил before но, на, не, ну: the soft sign in the case of the л.
    {U"силно", U"сильно"},
    {U"СИЛНА", U"СИЛЬНА"},
    {U"сиЛне", U"сиЛЬне"},
    {U"силну.", U"сильну."},
    {U"всесилно", U"всесильно"},
    {U"ушество", U"ущество"},
    {U"посешать", U"посещать"},
    {U"ПОСЕШАТЬ", U"ПОСЕЩАТЬ"},
    {U"непосешаемый", U"непосещаемый"},
    {U"обрашение", U"обращение"},
    {U"будушее", U"будущее"},
    {U"плошадь", U"площадь"},
    {U"нишета", U"нищета"},
    {U"обший", U"общий"},
    // The window is consumed: the letters after it are copied once, and a
    // marker splits a group.
    {U"силносилно", U"сильносильно"},
    {U"сил&&но", U"сил&&но"},
};
const std::span<const TextRow> kFiveLetterGroupsExamples =
    kFiveLetterGroupsRows;

TEST(FiveLetterGroupsPass, FiveLetterRepairs) {
  ExpectRows(RunPass(corrector::kFiveLetterGroups), kFiveLetterGroupsRows);
}

}  // namespace lirno::test
