#include "dictionary/lexicon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nuspell/dictionary.hxx>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace lirno {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = LIRNO_DICTIONARY_TESTS;

using test::ReadFile;

std::vector<std::string> Expand(const fs::path& base) {
  std::vector<std::string> forms;
  std::string error;
  EXPECT_TRUE(ExpandWordForms(ReadFile(fs::path(base) += ".aff"),
                              ReadFile(fs::path(base) += ".dic"), forms, error))
      << error;
  return forms;
}

// A cache folder of the test's own, made empty for each test.
class LexiconCache : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    ASSERT_NE(cache, nullptr);
    m_folder = fs::path(cache) /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    setenv("XDG_CACHE_HOME", m_folder.c_str(), 1);
    m_saved = cache;
  }
  void TearDown() override { setenv("XDG_CACHE_HOME", m_saved.c_str(), 1); }

  // Opens the lexicon of base.aff and base.dic; counts the progress lines.
  bool Open(Lexicon& lexicon, const fs::path& base) {
    std::string error;
    const bool opened =
        lexicon.Open(fs::path(base) += ".aff", fs::path(base) += ".dic", error,
                     [this](std::string_view) { ++m_progress; });
    EXPECT_TRUE(opened) << error;
    return opened;
  }

  fs::path m_folder;
  std::string m_saved;
  int m_progress = 0;
};

TEST(WordForms, ExpandsSuffixesByTheirConditions) {
  const std::vector<std::string> expected = {
      // Stems and their classes, sorted; "рукы" fails the condition.
      "Москва", "Москве", "Москву", "Москвы", "ЧПУ",  "мама", "маме", "маму",
      "мамы",   "новая",  "новые",  "новый",  "рука", "руке", "руки", "руку",
  };
  EXPECT_EQ(Expand(kFixtures / "affixes"), expected);
}

TEST(WordForms, RefusesWhatTheExpansionCannotRead) {
  std::vector<std::string> forms;
  std::string error;
  EXPECT_FALSE(ExpandWordForms(ReadFile(kFixtures / "prefixes.aff"),
                               ReadFile(kFixtures / "prefixes.dic"), forms,
                               error));
  EXPECT_NE(error.find("PFX"), std::string::npos) << error;
  EXPECT_FALSE(ExpandWordForms("SET KOI8-R\n", "1\nслово\n", forms, error));
}

// Every form the expansion makes is a word to the spell checker, on the
// fixture and on a sample of the system's Russian dictionary.
TEST(WordForms, AgreeWithTheSpellChecker) {
  std::vector<fs::path> bases = {kFixtures / "affixes"};
  if (fs::exists("/usr/share/hunspell/ru_RU.dic")) {
    bases.emplace_back("/usr/share/hunspell/ru_RU");
  }
  for (const fs::path& base : bases) {
    nuspell::Dictionary dict;
    dict.load_aff_dic(fs::path(base) += ".aff");
    const std::vector<std::string> forms = Expand(base);
    ASSERT_FALSE(forms.empty());
    const std::size_t step = std::max<std::size_t>(1, forms.size() / 20000);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < forms.size(); i += step) {
      if (!dict.spell(forms[i]) && ++wrong < 10) {
        ADD_FAILURE() << base << ": " << forms[i];
      }
    }
    EXPECT_EQ(wrong, 0u) << base;
  }
}

TEST_F(LexiconCache, LooksUpFormsByCaseAndPrefix) {
  Lexicon lexicon;
  ASSERT_TRUE(Open(lexicon, kFixtures / "affixes"));
  EXPECT_EQ(lexicon.Size(), 16u);
  struct Row {
    std::string_view lower;
    std::uint8_t cases;
  };
  const Row rows[] = {
      {"руки", kLexiconLower},
      // A capitalised entry as the dictionary lists it is a name as cited.
      {"москва", kLexiconCapital | kLexiconName},
      {"москве", kLexiconCapital},
      {"чпу", kLexiconUpper},
      {"рукы", 0},
      {"рук", 0},
      {"", 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(lexicon.Cases(row.lower), row.cases) << row.lower;
  }
  for (std::string_view prefix : {"", "р", "рук", "москв", "новая"}) {
    EXPECT_TRUE(lexicon.HasPrefix(prefix)) << prefix;
  }
  for (std::string_view prefix : {"руко", "нова я", "x"}) {
    EXPECT_FALSE(lexicon.HasPrefix(prefix)) << prefix;
  }
  // So is a capitalised word of the user's own.
  EXPECT_EQ(lexicon.AddWords("Цветаева\nслово\n"), 2u);
  EXPECT_EQ(lexicon.Cases("цветаева"), kLexiconCapital | kLexiconName);
  EXPECT_EQ(lexicon.Cases("слово"), kLexiconLower);
}

// The first open compiles into the cache and says so; later ones map the
// file; a changed dictionary is compiled again, in place of its old file.
TEST_F(LexiconCache, CompilesOnceAndAgainWhenTheDictionaryChanges) {
  const fs::path base = m_folder / "copy";
  fs::copy_file(kFixtures / "affixes.aff", fs::path(base) += ".aff");
  fs::copy_file(kFixtures / "affixes.dic", fs::path(base) += ".dic");
  {
    Lexicon lexicon;
    ASSERT_TRUE(Open(lexicon, base));
    EXPECT_EQ(m_progress, 1);
    EXPECT_EQ(lexicon.File().parent_path(), m_folder / "lirno");
  }
  Lexicon again;
  ASSERT_TRUE(Open(again, base));
  EXPECT_EQ(m_progress, 1);
  EXPECT_EQ(again.Cases("мамы"), kLexiconLower);

  std::ofstream(fs::path(base) += ".dic", std::ios::app) << "папа/A\n";
  Lexicon changed;
  ASSERT_TRUE(Open(changed, base));
  EXPECT_EQ(m_progress, 2);
  EXPECT_EQ(changed.Cases("папу"), kLexiconLower);
  EXPECT_EQ(changed.File(), again.File());
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "lirno"),
                          fs::directory_iterator()),
            1);
}

// A cache that cannot be written: the lexicon is compiled in memory.
TEST_F(LexiconCache, CompilesInMemoryWithoutACache) {
  setenv("XDG_CACHE_HOME", "/proc/lirno-no-cache", 1);
  Lexicon lexicon;
  ASSERT_TRUE(Open(lexicon, kFixtures / "affixes"));
  EXPECT_TRUE(lexicon.File().empty());
  EXPECT_EQ(lexicon.Cases("руку"), kLexiconLower);
}

}  // namespace
}  // namespace lirno
