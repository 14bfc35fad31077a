#include "dictionary/sign_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/dictionary_stage.h"
#include "tests/support/rows.h"

namespace lirno {
namespace {

using test::U8;

// Empty when the texts are equal; otherwise where they first differ, with
// a few characters of each from there.
std::string Difference(std::u32string_view got, std::u32string_view want) {
  if (got == want) return {};
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first -
      got.begin());
  const std::size_t from = at < 10 ? 0 : at - 10;
  return "at " + std::to_string(at) + ": \"" + U8(got.substr(from, 30)) +
         "\" instead of \"" + U8(want.substr(from, 30)) + "\"";
}

// The pairs are looked up by binary search and their signs put in by
// walking both words: each row must be sorted after the one before, and
// its word must be the signed word without its soft signs.
TEST(SignPairs, TableIsSortedAndWellFormed) {
  const auto pairs = SignPairs();
  ASSERT_GT(pairs.size(), 100u);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const SignPair& pair = pairs[i];
    SCOPED_TRACE(U8(pair.plain));
    if (i > 0) {
      EXPECT_LT(pairs[i - 1].plain, pair.plain);
    }
    std::u32string stripped;
    for (const char32_t c : pair.withSigns) {
      if (c != U'ь') stripped += c;
    }
    EXPECT_EQ(stripped, pair.plain);
    EXPECT_NE(pair.withSigns, pair.plain);
    EXPECT_EQ(pair.plain.find(U'ё'), std::u32string_view::npos);
    EXPECT_GT(pair.count, pair.others);
  }
}

TEST(SignPairs, WithLeftOutSigns) {
  // A word and its reading with signs; empty: none.
  const test::TextRow rows[] = {
      // Far more often meant with a sign, at the end or inside.
      {U"быт", U"быть"},
      {U"ест", U"есть"},
      {U"пут", U"путь"},
      {U"плате", U"платье"},
      // The case of the word.
      {U"Быт", U"Быть"},
      {U"БЫТ", U"БЫТЬ"},
      {U"бЫт", U""},
      {U"БыТ", U""},
      // Both readings common: the word stays.
      {U"любит", U""},
      {U"говорит", U""},
      {U"вес", U""},
      // Already with a sign, unknown to the table, empty.
      {U"быть", U""},
      {U"стол", U""},
      {U"", U""},
  };
  test::ExpectRows(WithLeftOutSigns, rows);
}

// Words that the dictionary stage repairs by adding a soft sign, and the
// words it makes of them.
struct Repair {
  std::u32string_view plain;
  std::u32string_view fixed;
};
const Repair kRepairs[] = {
    {U"жизн", U"жизнь"},       {U"писмо", U"письмо"},
    {U"денги", U"деньги"},     {U"учител", U"учитель"},
    {U"малчик", U"мальчик"},   {U"писат", U"писать"},
    {U"читат", U"читать"},     {U"делат", U"делать"},
    {U"думат", U"думать"},     {U"знат", U"знать"},
    {U"любов", U"любовь"},     {U"осен", U"осень"},
    {U"крепост", U"крепость"}, {U"площад", U"площадь"},
    {U"словар", U"словарь"},   {U"семдесят", U"семьдесят"},
    {U"ден", U"день"},         {U"ноч", U"ночь"},
};
constexpr std::size_t kRepairCount = std::size(kRepairs);

// A text and what the stage makes of it: `copies` times the repaired words,
// as typed without signs (or, with signs, as written with them), six to a
// line.
struct Sample {
  std::u32string text;
  std::u32string expected;
};

Sample Words(std::size_t copies, bool withSigns) {
  Sample sample;
  std::size_t n = 0;
  for (std::size_t copy = 0; copy < copies; ++copy) {
    for (const Repair& repair : kRepairs) {
      const char32_t gap = ++n % 6 == 0 ? U'\n' : U' ';
      sample.text.append(withSigns ? repair.fixed : repair.plain) += gap;
      sample.expected.append(repair.fixed) += gap;
    }
  }
  return sample;
}

Sample operator+(Sample a, const Sample& b) {
  a.text += b.text;
  a.expected += b.expected;
  return a;
}

Sample Same(std::u32string_view text) {
  return {std::u32string(text), std::u32string(text)};
}

class SignHabitText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!m_stage.Load({}, error)) GTEST_SKIP() << "hunspell-ru: " << error;
  }
  DictionaryStage m_stage;
};

struct TextRow {
  const char* name;
  Sample sample;
};

std::vector<TextRow> TextRows() {
  // Three copies of the repairs are enough evidence, one is too little.
  static_assert(3 * kRepairCount >= SignHabit::kMinRepaired);
  static_assert(kRepairCount < SignHabit::kMinRepaired);
  const Sample leftOut = Words(3, false);
  return {
      {"sign-less text: common words take the sign",
       leftOut + Sample{U"быт ест пут хот вед пят плате",
                        U"быть есть путь хоть ведь пять платье"}},
      {"sign-less text: the case is kept",
       leftOut + Sample{U"Быт\nБЫТ Ест", U"Быть\nБЫТЬ Есть"}},
      // Apart, so that no neighbour tells which reading is meant.
      {"sign-less text: words common both ways stay",
       leftOut + Same(U"любит; вес; стол")},
      {"words before the evidence stay",
       Same(U"быт ест\n") + leftOut + Sample{U"быт ест", U"быть есть"}},
      {"text that writes soft signs", Words(3, true) + Same(U"быт ест пут")},
      {"signs written as often as left out",
       Words(3, true) + leftOut + Same(U"быт ест пут")},
      {"too little evidence", Words(1, false) + Same(U"быт ест пут")},
      // Long enough for the stage to cut it into parts: the signs written
      // in the first part count until the repairs after them are twice
      // as many.
      {"long text, evidence across parts",
       Words(700, true) + Words(700, false) + Same(U"быт\n") +
           Words(700, false) + Sample{U"быт", U"быть"}},
  };
}

TEST_F(SignHabitText, KnownWordsTakeLeftOutSigns) {
  for (const TextRow& row : TextRows()) {
    const std::string difference =
        Difference(m_stage.Correct(row.sample.text), row.sample.expected);
    EXPECT_TRUE(difference.empty()) << row.name << ", " << difference;
  }
}

// On one thread a piece is one part, whose one pass both counts the habit
// and follows it, and hands it on to the next piece (the text cut in two
// at the line feed nearest its middle).
TEST_F(SignHabitText, OneThreadTakesTheSameSigns) {
  m_stage.SetWordThreads(1);
  for (const TextRow& row : TextRows()) {
    const std::u32string_view text = row.sample.text;
    std::size_t half = text.find(U'\n', text.size() / 2);
    half = half == std::u32string_view::npos ? text.size() : half + 1;
    DictionaryPieces pieces(m_stage);
    std::u32string out;
    pieces.Feed(text.substr(0, half), out);
    pieces.Feed(text.substr(half), out);
    pieces.Finish(out);
    for (const std::u32string& got : {m_stage.Correct(text), out}) {
      const std::string difference = Difference(got, row.sample.expected);
      EXPECT_TRUE(difference.empty()) << row.name << ", " << difference;
    }
  }
}

// A stream cut into lines, or into two halves at a line feed, reads as
// the whole text: the same words change in the same places.
TEST_F(SignHabitText, PiecesReadAsTheWholeText) {
  for (const TextRow& row : TextRows()) {
    const std::u32string& text = row.sample.text;
    std::vector<DictionaryChange> wholeChanges;
    const std::u32string whole = m_stage.Correct(text, &wholeChanges);
    for (const bool byLine : {true, false}) {
      // Where the pieces end: after each line feed, or after the one
      // nearest the middle.
      std::vector<std::size_t> ends;
      for (std::size_t at = text.find(U'\n', byLine ? 0 : text.size() / 2);
           at != std::u32string::npos; at = text.find(U'\n', at + 1)) {
        ends.push_back(at + 1);
        if (!byLine) break;
      }
      if (ends.empty() || ends.back() != text.size())
        ends.push_back(text.size());
      DictionaryPieces pieces(m_stage);
      std::u32string out;
      std::vector<DictionaryChange> changes;
      std::size_t start = 0;
      for (const std::size_t end : ends) {
        pieces.Feed(std::u32string_view(text).substr(start, end - start), out,
                    &changes);
        start = end;
      }
      pieces.Finish(out, &changes);
      const std::string difference = Difference(out, whole);
      EXPECT_TRUE(difference.empty())
          << row.name << (byLine ? ", lines, " : ", halves, ") << difference;
      ASSERT_EQ(changes.size(), wholeChanges.size()) << row.name;
      for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].start, wholeChanges[i].start) << row.name;
        EXPECT_EQ(changes[i].length, wholeChanges[i].length) << row.name;
        EXPECT_EQ(U8(changes[i].rules), U8(wholeChanges[i].rules)) << row.name;
      }
    }
  }
}

}  // namespace
}  // namespace lirno
