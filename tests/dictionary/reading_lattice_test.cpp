#include "dictionary/reading_lattice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/rule_table.h"
#include "core/text.h"
#include "corrector/translate.h"
#include "dictionary/scheme_readings.h"
#include "dictionary/text_habits.h"
#include "romanize/romanize.h"
#include "tests/support/test_text.h"

namespace lirno {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = LIRNO_DICTIONARY_TESTS;

using test::U8;

constexpr std::uint8_t kAnyCase =
    kLexiconLower | kLexiconCapital | kLexiconUpper;

// The lattice over a small lexicon of names and words that English texts
// and the schemes write in many ways.
class NamesLattice : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(
        m_lexicon.Open(kFixtures / "names.aff", kFixtures / "names.dic", error))
        << error;
  }

  // The cheapest reading of the rules' word, or "" when there is none.
  std::string Read(std::u32string_view word, std::uint8_t cases = kAnyCase) {
    const std::vector<Reading> readings =
        ReadLattice(m_lexicon, ToLower(word), cases, 30);
    return readings.empty() ? std::string() : U8(readings[0].word);
  }

  Lexicon m_lexicon;
};

TEST_F(NamesLattice, ReadsEnglishStyleSpellings) {
  struct Row {
    std::u32string_view ruled;  // what the rule chain wrote
    std::u32string_view expected;
  };
  const Row rows[] = {
      // Yevgeny, Tchaikovsky, Maxim (x is read as х), Gorky, Nizhny.
      {U"ыевгены", U"евгений"},
      {U"тчаиковскы", U"чайковский"},
      {U"махим", U"максим"},
      {U"горкы", U"горький"},
      {U"нижны", U"нижний"},
      // ъ and ь written as y before a vowel; yo for йо; -i for -ий; ia
      // for ия.
      {U"подыезд", U"подъезд"},
      {U"подйезд", U"подъезд"},  // j for ъ
      {U"василыев", U"васильев"},
      {U"усолые", U"усолье"},
      {U"счастые", U"счастье"},
      {U"ёгурт", U"йогурт"},
      {U"юри", U"юрий"},
      {U"якутиа", U"якутия"},
      // kh, shch and ts; е for ё.
      {U"щхукин", U"щукин"},
      {U"тсветаева", U"цветаева"},
      {U"елка", U"ёлка"},
      // One scheme's spellings throughout (ICAO's ia, iu, shch and i for
      // й): a writer keeps to one scheme, so its rules weigh less together.
      {U"выделиаиущхии", U"выделяющий"},
      // No reading: a word the lexicon holds, or one it holds no path to.
      {U"эти", U""},
      {U"тсщхкхтсщхкхтсщхкх", U""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Read(row.ruled), U8(row.expected)) << U8(row.ruled);
  }
  // A name's form fits a capitalised word, not one in lowercase.
  EXPECT_EQ(Read(U"ыевгены", kLexiconLower), "");
}

// Every scheme's writing of every word of the lexicon, read by the rule
// chain (and its scheme marks read), comes back through the lattice: the reader
// inverts the writers' tables.
TEST_F(NamesLattice, ReadsBackEverySchemesWriting) {
  RuleTable table;
  table.SetDefaultRules(0);
  const std::u32string words[] = {
      U"Евгений", U"Чайковский", U"Максим",   U"горький", U"Нижний",
      U"подъезд", U"Васильев",   U"Усолье",   U"счастье", U"Юрий",
      U"красный", U"Щукин",      U"Цветаева",
  };
  for (const LatinScheme* scheme : LatinSchemes()) {
    for (const std::u32string& word : words) {
      const std::u32string latin = Romanize(*scheme, word);
      // The stage reads a scheme's own letters and signs first.
      std::u32string ruled = ToLower(Translate(table, latin, true));
      if (HasSchemeMarks(ruled)) ruled = ToLower(ReadSchemeMarks(ruled));
      if (ruled == ToLower(word)) continue;
      EXPECT_EQ(Read(ruled), U8(ToLower(word)))
          << scheme->id << ": " << U8(latin) << " read as " << U8(ruled);
    }
  }
}

// A word the lexicon does not know takes the reading that looks most like
// its words, and only by a clear margin.
TEST(LetterModelReading, PicksTheMostRussianLookingReading) {
  Lexicon lexicon;
  std::string error;
  ASSERT_TRUE(
      lexicon.Open(kFixtures / "letters.aff", kFixtures / "letters.dic", error))
      << error;
  struct Row {
    std::u32string_view ruled;
    std::u32string_view expected;  // "": the word stays
  };
  const Row rows[] = {
      {U"тсветаева", U"цветаева"},      // ts for ц
      {U"кхатамост", U"хатамост"},      // kh for х
      {U"мостопол", U"мостополь"},      // a soft sign left out
      {U"цветковскы", U"цветковский"},  // -y for -ий
      {U"етамост", U"этамост"},         // e for э at the start
      {U"мостева", U""},                // Russian-looking as it is
      {U"тс", U""},                     // too short to judge
      {U"тс#ва", U""},                  // holds a sign mark
  };
  for (const Row& row : rows) {
    EXPECT_EQ(U8(ReadUnknown(lexicon.LetterModel(), row.ruled, 30)),
              U8(row.expected))
        << U8(row.ruled);
  }
  // What the reading went through, for the text's habits to weigh.
  const struct {
    std::u32string_view ruled;
    std::uint8_t habits;
  } habitRows[] = {
      {U"тсветаева", kHabitTs},
      {U"кхатамост", kHabitTs},
      {U"мостопол", kHabitSigns},
      {U"цветковскы", kHabitIj},
  };
  for (const auto& row : habitRows) {
    std::uint8_t habits = 0xff;
    EXPECT_FALSE(
        ReadUnknown(lexicon.LetterModel(), row.ruled, 30, false, &habits)
            .empty())
        << U8(row.ruled);
    EXPECT_EQ(habits, row.habits) << U8(row.ruled);
  }
}

// What a text of a writer of ts may take for a word the lexicon lacks:
// the letter model's reading through such a spelling, or the letter that
// a word of two letters spells; nothing for a word without one.
TEST(LetterModelReading, GuessesForAWriterOfTs) {
  Lexicon lexicon;
  std::string error;
  ASSERT_TRUE(
      lexicon.Open(kFixtures / "letters.aff", kFixtures / "letters.dic", error))
      << error;
  const struct {
    std::u32string_view ruled;
    std::u32string_view expected;  // "": nothing
  } rows[] = {
      {U"тсветаева", U"цветаева"},
      {U"кх", U"х"},
      {U"цветковскы", U""},  // -y for -ий: no spelling of a writer of ts
      {U"мостева", U""},
  };
  for (const auto& row : rows) {
    const std::optional<Reading> guess =
        GuessForHabits(lexicon.LetterModel(), row.ruled, false, 30);
    EXPECT_EQ(guess ? U8(guess->word) : "", U8(row.expected)) << U8(row.ruled);
    if (guess) {
      EXPECT_TRUE(guess->guess);
      EXPECT_NE(guess->habits & kHabitTs, 0);
    }
  }
}

}  // namespace
}  // namespace lirno
