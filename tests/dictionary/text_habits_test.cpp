#include "dictionary/text_habits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/dictionary_stage.h"
#include "tests/support/rows.h"

namespace lirno {
namespace {

using test::U8;

struct HabitRow {
  std::u32string_view from;
  std::u32string_view to;
  std::uint8_t habits;
};

// What a reading rule changes of the writer's letters: a sign added (not
// one dropped: the rules add some themselves), э either way, щ for ш (not
// ш for щ, nor щ spelled сч), ц for тс and the other letters of a writer
// of "ts" that the rules read as two (kh, shch, ia, iu) and i for й; and
// what a reading makes of the endings -ий and -ый: й added or dropped.
TEST(TextHabits, HabitsOfRules) {
  const HabitRow rules[] = {
      {U"", U"ь", kHabitSigns}, {U"чу", U"чью", kHabitSigns},
      {U"ь", U"", 0},           {U"'", U"ь", 0},
      {U"е", U"э", kHabitE},    {U"э", U"е", kHabitNoE},
      {U"йе", U"э", kHabitE},   {U"ш", U"щ", kHabitShch},
      {U"щ", U"ш", 0},          {U"сч", U"щ", 0},
      {U"тс", U"ц", kHabitTs},  {U"тся", U"ца", kHabitTs},
      {U"ц", U"тс", 0},         {U"кх", U"х", kHabitTs},
      {U"щх", U"щ", kHabitTs},  {U"иа", U"я", kHabitTs},
      {U"иу", U"ю", kHabitTs},  {U"х", U"кх", 0},
      {U"и", U"й", kHabitTs},   {U"й", U"и", 0},
  };
  const HabitRow endings[] = {
      {U"зависаний", U"зависании", kHabitIj},
      {U"бесчестии", U"бесчестий", kHabitIj},
      {U"всеядны", U"всеядный", kHabitYj},
      {U"нарезаный", U"нарезании", kHabitYj},
      {U"красныи", U"красный", kHabitYj},
      {U"синий", U"синий", 0},
      {U"мой", U"мои", 0},
  };
  for (const HabitRow& row : rules) {
    EXPECT_EQ(HabitsOf(row.from, row.to), row.habits)
        << U8(row.from) << " -> " << U8(row.to);
  }
  for (const HabitRow& row : endings) {
    EXPECT_EQ(EndingHabitsOf(row.from, row.to), row.habits)
        << U8(row.from) << " -> " << U8(row.to);
  }
}

TextHabits Counted(std::size_t written, std::size_t read, std::uint8_t habit,
                   std::u32string_view word, std::u32string_view reading) {
  TextHabits habits;
  for (std::size_t i = 0; i < written; ++i) habits.Count(word, {}, 0);
  for (std::size_t i = 0; i < read; ++i) habits.Count(word, reading, habit);
  return habits;
}

// A habit needs enough words, and far more of them than of the other way;
// a text that writes a letter rules out readings that change it, one that
// spells ц as "ts" makes its readings cheaper.
TEST(TextHabits, EvidenceDecides) {
  constexpr std::size_t kMin = TextHabits::kMinEvidence;
  const TextHabits none;
  EXPECT_TRUE(none.Neutral());
  EXPECT_EQ(none.Weigh(10, kHabitSigns), 10);

  const TextHabits signs = Counted(kMin, 0, 0, U"день", {});
  EXPECT_EQ(signs.Written(), kHabitSigns);
  EXPECT_GT(signs.Weigh(10, kHabitSigns), 10);
  // With the endings -ий and -ый spelled in full too, a sign that differs
  // from the rules' word is no slip.
  TextHabits every = signs;
  for (std::size_t i = 0; i < kMin; ++i) every.Count(U"синий", {}, 0);
  EXPECT_EQ(every.Weigh(10, kHabitSigns), -1);
  EXPECT_EQ(signs.Weigh(10, kHabitE), 10);
  EXPECT_EQ(signs.Weigh(10, kHabitTs), 10);
  EXPECT_TRUE(Counted(kMin - 1, 0, 0, U"день", {}).Neutral());
  EXPECT_TRUE(
      Counted(kMin * 4 - 1, kMin, kHabitSigns, U"день", U"день").Neutral());

  // э at the start of a word is the rules' own (это), not the writer's.
  EXPECT_TRUE(Counted(kMin, 0, 0, U"это", {}).Neutral());
  EXPECT_EQ(Counted(kMin, 0, 0, U"поэт", {}).Written(), kHabitE | kHabitNoE);
  // э inside a word is rare: fewer words show it written.
  constexpr std::size_t kMinE = TextHabits::kMinEEvidence;
  EXPECT_EQ(Counted(kMinE, 0, 0, U"поэт", {}).Written(), kHabitE | kHabitNoE);
  EXPECT_TRUE(Counted(kMinE - 1, 0, 0, U"поэт", {}).Neutral());

  const TextHabits ts = Counted(0, kMin, kHabitTs, U"отетс", U"отец");
  EXPECT_EQ(ts.Misread(), kHabitTs);
  EXPECT_EQ(ts.Weigh(10, kHabitTs), 10 - TextHabits::kLeaning);
  // A sign left out is the reader's guess, never a spelling it leans on.
  EXPECT_EQ(Counted(0, kMin, kHabitSigns, U"ден", U"день").Misread(), 0);

  // ISO 9's letters show a writer of one letter for one, who takes no
  // guess the letter model is unsure of; ш or я read from plain Latin
  // (sh, ya) shows another writer, even among words with ISO 9's letters.
  TextHabits iso = Counted(kMin, 0, 0, U"šапка", U"шапка");
  EXPECT_EQ(iso.Written(), kHabitLetters);
  EXPECT_EQ(iso.Weigh(10, kHabitLetters), -1);
  for (std::size_t i = 0; i < kMin; ++i) iso.Count(U"шапка", {}, 0);
  EXPECT_EQ(iso.Written() & kHabitLetters, 0);
}

std::u32string Repeated(std::u32string_view words, std::size_t times) {
  std::u32string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += words;
    text += U'\n';
  }
  return text;
}

class TextHabitsStage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!m_stage.Load({}, error)) GTEST_SKIP() << "hunspell-ru: " << error;
  }
  DictionaryStage m_stage;
};

// The rules' words after a text that shows a habit, and alone: the same
// word reads as the habit says, and as ever without evidence.
TEST_F(TextHabitsStage, WordsReadAsTheTextWrites) {
  const std::size_t times = TextHabits::kMinEvidence;
  const struct {
    const char* name;
    std::u32string before;
    std::u32string_view word;
    std::u32string_view alone;
    std::u32string_view after;
  } rows[] = {
      {"signs written: the reading without an added sign",
       Repeated(U"день тень", times), U"лится", U"лится", U"лица"},
      {"signs written: one added where nothing else reads",
       Repeated(U"день тень", times), U"Делми", U"Дельми", U"Дельми"},
      {"signs and endings written: none added", Repeated(U"день синий", times),
       U"Делми", U"Дельми", U"Делми"},
      {"э written in a few words", Repeated(U"поэт", TextHabits::kMinEEvidence),
       U"пэнис", U"пенис", U"пэнис"},
      {"-ий written: the ending stays", Repeated(U"синий", times), U"зависаний",
       U"зависании", U"зависаний"},
      {"ISO 9 written: its letters read at a word's edge",
       Repeated(U"šапка", times), U"Šостаковиč", U"Šостаковиč", U"Шостакович"},
      {"э written: none taken away", Repeated(U"поэт дуэль", times), U"Моэм",
       U"Моем", U"Моэм"},
      {"щ written: ш stays", Repeated(U"щука", times), U"Лешины", U"Лещины",
       U"Лешины"},
      {"ts for ц: тс read as ц", Repeated(U"отетс", times), U"лится", U"лится",
       U"лица"},
      {"ts for ц: a letter alone spelled with two", Repeated(U"отетс", times),
       U"в 4-кх", U"в 4-кх", U"в 4-х"},
      {"ts for ц: the letter model's reading of a word the lexicon lacks",
       Repeated(U"отетс", times), U"кхавчик", U"кхавчик", U"хавчик"},
      // Long enough for parts and for the habits to settle within one: the
      // words after that count no more.
      {"settled habits stay",
       Repeated(U"отетс", TextHabits::kSettled) +
           Repeated(U"отец", TextHabits::kSettled / 2),
       U"лится", U"лится", U"лица"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(U8(m_stage.Correct(row.word)), U8(row.alone)) << row.name;
    const std::u32string text = row.before + std::u32string(row.word);
    const std::u32string got = m_stage.Correct(text);
    EXPECT_EQ(
        U8(std::u32string_view(got).substr(got.size() - row.after.size())),
        U8(row.after))
        << row.name;
    // Fed line by line, the text reads as a whole.
    DictionaryPieces pieces(m_stage);
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find(U'\n', at), text.size() - 1);
      pieces.Feed(std::u32string_view(text).substr(at, end + 1 - at), out);
      at = end + 1;
    }
    pieces.Finish(out);
    EXPECT_EQ(U8(out), U8(got)) << row.name;
  }
}

}  // namespace
}  // namespace lirno
