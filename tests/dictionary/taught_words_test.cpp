#include "dictionary/taught_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/test_text.h"

namespace lirno {
namespace {

using test::U32;
using test::U8;

// A user's list: comments, Cyrillic words of the dictionary, and taught
// Latin words in any spacing.
constexpr char kList[] =
    "# names I write often\n"
    "Цветаева\n"
    "  Gorky = горький  \r\n"
    "tsoy=Цой\n"
    "WhatsApp\n"
    "nizhny =\n"
    "= привет\n"
    "две строки\n"
    "\n";

TEST(TaughtWords, ReadTheirLinesAndTakeTheTypedCase) {
  const TaughtWords words = TaughtWords::Parse(kList);
  struct Row {
    const char* typed;
    const char* comesOut;  // nullptr: not taught
  };
  const Row rows[] = {
      // The reading takes the typed word's case, unless it has its own.
      {"Gorky", "Горький"},
      {"gorky", "горький"},
      {"GORKY", "ГОРЬКИЙ"},
      {"tsoy", "Цой"},
      {"TSOY", "Цой"},
      // A word alone, or with nothing after "=", comes out as typed.
      {"WhatsApp", "WhatsApp"},
      {"whatsapp", "whatsapp"},
      {"Nizhny", "Nizhny"},
      // Not taught: other words, the Cyrillic lines, the comment's words.
      {"gork", nullptr},
      {"names", nullptr},
      {"Цветаева", nullptr},
      {"", nullptr},
  };
  for (const Row& row : rows) {
    const std::optional<std::u32string> out = words.Find(U32(row.typed));
    if (row.comesOut == nullptr) {
      EXPECT_FALSE(out.has_value()) << row.typed << " -> " << U8(*out);
    } else {
      ASSERT_TRUE(out.has_value()) << row.typed;
      EXPECT_EQ(U8(*out), row.comesOut) << row.typed;
    }
  }
  EXPECT_TRUE(TaughtWords::Parse("# only\nЦветаева\n").Empty());
}

TEST(TaughtWords, SetOverridesTheList) {
  TaughtWords words = TaughtWords::Parse(kList);
  words.Set(U"GORKY", U32("горки"));
  words.Set(U"tsoy", std::nullopt);
  words.Set(U32("Цой"), U32("x"));  // no Latin word: nothing
  EXPECT_EQ(U8(*words.Find(U"Gorky")), "Горки");
  EXPECT_EQ(U8(*words.Find(U"Tsoy")), "Tsoy");
  EXPECT_FALSE(words.Find(U32("Цой")).has_value());
}

TEST(TaughtWords, MergeKeepsTheUsersLines) {
  struct Row {
    const char* name;
    std::string text;
    const char* latin;
    const char* reading;  // nullptr: as typed
    std::string merged;
  };
  const Row rows[] = {
      {"a new word goes at the end", kList, "Tsvetaeva", "Цветаева",
       std::string(kList) + "Tsvetaeva = Цветаева\n"},
      {"the entry is rewritten in place, whatever its case and its line break",
       kList, "GORKY", "Горки",
       "# names I write often\nЦветаева\nGORKY = Горки\r\ntsoy=Цой\n"
       "WhatsApp\nnizhny =\n= привет\nдве строки\n\n"},
      {"a word kept as typed is written alone", kList, "Tsoy", nullptr,
       "# names I write often\nЦветаева\n  Gorky = горький  \r\nTsoy\n"
       "WhatsApp\nnizhny =\n= привет\nдве строки\n\n"},
      {"a later entry of the same word goes", "den = дэн\n# x\nDEN\n", "den",
       "день", "den = день\n# x\n"},
      {"a last line without a line break", "# mine", "x", "икс",
       "# mine\nx = икс\n"},
      {"an empty file", "", "x", "икс", "x = икс\n"},
  };
  for (const Row& row : rows) {
    const std::optional<std::string> merged = WithTaughtWord(
        row.text, U32(row.latin),
        row.reading ? std::optional(U32(row.reading)) : std::nullopt);
    ASSERT_TRUE(merged.has_value()) << row.name;
    EXPECT_EQ(*merged, row.merged) << row.name;
    // What was written is read back as taught.
    const std::optional<std::u32string> back =
        TaughtWords::Parse(*merged).Find(U32(row.latin));
    ASSERT_TRUE(back.has_value()) << row.name;
    EXPECT_EQ(U8(*back), row.reading ? row.reading : row.latin) << row.name;
  }
  // Only a Latin word without spaces can be taught.
  for (const char* latin : {"", "два слова", "Цой", "a b", "a=b", "123"}) {
    EXPECT_FALSE(WithTaughtWord(kList, U32(latin), U32("x"))) << latin;
  }
}

}  // namespace
}  // namespace lirno
