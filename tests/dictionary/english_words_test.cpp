#include "dictionary/english_words.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/dictionary_stage.h"
#include "dictionary/lexicon.h"
#include "tests/support/files.h"

namespace lirno {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = LIRNO_DICTIONARY_TESTS;
const fs::path kEnglish = kFixtures / "english";

std::u32string Wide(std::string_view text) {
  return std::u32string(text.begin(), text.end());
}

// The same dictionary answered by its compiled forms and by the spell
// checker.
struct Twins {
  EnglishWords compiled;
  EnglishWords checker;

  explicit Twins(const fs::path& aff) {
    std::string error;
    EXPECT_TRUE(compiled.Load(aff, error)) << error;
    EXPECT_TRUE(compiled.Compiled()) << aff;
    EXPECT_TRUE(checker.Load(aff, error, EnglishWords::Checker::kSpellChecker))
        << error;
    EXPECT_FALSE(checker.Compiled());
  }

  // Compares the two on the word; false, with a failure, where they differ
  // or the filter turns a known word away.
  bool Agree(std::string_view word, bool counted = false) {
    const bool known = checker.KnowsOnce(Wide(word));
    const bool may = compiled.MayKnow(Wide(word));
    passed += counted && !known && may ? 1 : 0;
    unknown += counted && !known ? 1 : 0;
    if (compiled.KnowsOnce(Wide(word)) == known &&
        compiled.Knows(Wide(word)) == known && (may || !known))
      return true;
    ADD_FAILURE() << word << ": the spell checker says " << known
                  << ", the filter " << may;
    return false;
  }

  // Of the words counted that are unknown, those the filter let pass.
  std::size_t passed = 0;
  std::size_t unknown = 0;
};

// Words as typed: the dictionary's own, their suffixed forms and a capital
// first letter are known; Russian translit, other letters and signs are not.
TEST(EnglishWords, KnowsTheDictionarysWordsAsTyped) {
  for (const auto checker : {EnglishWords::Checker::kCompiled,
                             EnglishWords::Checker::kSpellChecker}) {
    EnglishWords english;
    std::string error;
    ASSERT_TRUE(english.Load(kEnglish / "en_US.aff", error, checker)) << error;
    const struct {
      std::u32string word;
      bool known;
    } rows[] = {
        {U"love", true},  {U"loves", true}, {U"Love", true},    {U"I", true},
        {U"you", true},   {U"nets", true},  {U"privet", false}, {U"kak", false},
        {U"dela", false}, {U"lovе", false},  // a Cyrillic е
        {U"you,", false}, {U"", false},     {U"'you", false},
    };
    for (const auto& row : rows) {
      EXPECT_EQ(english.Knows(row.word), row.known)
          << std::string(row.word.begin(), row.word.end());
      EXPECT_EQ(english.KnowsOnce(row.word), row.known)
          << std::string(row.word.begin(), row.word.end());
    }
  }
}

// Prefixes, suffixes and both where both classes allow it; the case rules
// of names, of stems in capitals and of stems with capitals inside; stems
// that only make compounds. The compiled forms answer as the spell checker.
TEST(EnglishWords, CompiledFormsAnswerAsTheSpellChecker) {
  Twins twins(kFixtures / "affixed.aff");
  const struct {
    std::string_view word;
    bool known;
  } rows[] = {
      // Prefixes and suffixes, and classes that do not combine.
      {"reopens", true},
      {"reopened", false},
      {"retries", true},
      {"trys", false},
      {"unhappy", true},
      {"happys", false},
      {"REOPENS", true},
      {"Reopens", true},
      // A name: as written or in capitals, not in lower case.
      {"Paris's", true},
      {"PARIS'S", true},
      {"paris", false},
      // Stems in capitals: the suffixed forms in capitals too, but a
      // capital first alone is no word.
      {"NASA's", true},
      {"NASA'S", true},
      {"Nasa's", false},
      {"CIA", true},
      {"Cia", false},
      // Capitals inside.
      {"McDonald's", true},
      {"MCDONALD", true},
      {"Mcdonald", false},
      {"IPODS", true},
      {"Ipods", false},
      {"iPods", true},
      // An apostrophe in capitals.
      {"O'NEIL", true},
      {"O'NEIL'S", true},
      {"o'neil", false},
      {"O'neil", false},
      // Not suggested, still a word; letters the pass never asks about.
      {"damn", true},
      {"cafe", false},
      {"th", false},
  };
  for (const auto& row : rows) {
    if (twins.Agree(row.word)) {
      EXPECT_EQ(twins.compiled.KnowsOnce(Wide(row.word)), row.known)
          << row.word;
    }
  }
}

// The mutations of a form that make likely non-words of it: a letter
// changed, one left out, two exchanged, an apostrophe and a letter added.
std::vector<std::string> Mutations(const std::string& form, std::size_t seed) {
  std::vector<std::string> out;
  const std::size_t at = seed % form.size();
  std::string changed = form;
  changed[at] = changed[at] == 'z' ? 'a' : static_cast<char>(changed[at] + 1);
  out.push_back(changed);
  if (form.size() > 1) {
    out.push_back(std::string(form).erase(at, 1));
    std::string swapped = form;
    std::swap(swapped[at], swapped[(at + 1) % form.size()]);
    out.push_back(swapped);
    out.push_back(std::string(form).insert(form.size() - 1, "'"));
  }
  out.push_back(form + "s");
  return out;
}

std::string Cased(std::string word, int casing) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    char& c = word[i];
    const bool capital = casing == 2 || (casing == 1 && i == 0);
    if (capital && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!capital && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return word;
}

// On the installed en_US: every form of the expansion in lower case, with
// a capital first and in capitals, and mutations of each.
TEST(EnglishWords, CompiledEnUsAnswersAsTheSpellChecker) {
  const fs::path aff = "/usr/share/hunspell/en_US.aff";
  if (!fs::exists(aff)) GTEST_SKIP() << "hunspell-en-us is not installed";
  Twins twins(aff);
  std::vector<AffixedForm> forms;
  std::string error;
  ASSERT_TRUE(ExpandAffixedForms(
      test::ReadFile(aff),
      test::ReadFile(fs::path(aff).replace_extension(".dic")), forms, error))
      << error;
  ASSERT_GT(forms.size(), 100000u);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < forms.size() && wrong < 20; ++i) {
    const std::string& form = forms[i].text;
    for (int casing = 0; casing < 3; ++casing) {
      wrong += twins.Agree(Cased(form, casing)) ? 0 : 1;
    }
    wrong += twins.Agree(form) ? 0 : 1;
    for (const std::string& mutated : Mutations(form, i)) {
      wrong +=
          twins.Agree(Cased(mutated, static_cast<int>(i % 3)), true) ? 0 : 1;
    }
  }
  // The filter lets few of the non-words pass.
  EXPECT_LT(twins.passed, twins.unknown / 40)
      << twins.passed << " of " << twins.unknown;
}

// The compiled forms follow the dictionary's files when they change, and
// are compiled in memory where the cache cannot be written.
TEST(EnglishWords, CompilesAgainWhenTheDictionaryChanges) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  ASSERT_NE(cache, nullptr);
  const std::string saved = cache;
  const fs::path folder = fs::path(saved) / "english-changes";
  fs::remove_all(folder);
  fs::create_directories(folder);
  ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
  fs::copy_file(kFixtures / "affixed.aff", folder / "en_US.aff");
  fs::copy_file(kFixtures / "affixed.dic", folder / "en_US.dic");
  const auto knows = [&](std::u32string_view word) {
    EnglishWords english;
    std::string error;
    EXPECT_TRUE(english.Load(folder / "en_US.aff", error)) << error;
    EXPECT_TRUE(english.Compiled());
    return english.Knows(word);
  };
  EXPECT_FALSE(knows(U"retypes"));
  std::ofstream(folder / "en_US.dic", std::ios::app) << "type/AS\n";
  EXPECT_TRUE(knows(U"retypes"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "lirno"),
                          fs::directory_iterator()),
            1);
  ::setenv("XDG_CACHE_HOME", "/proc/lirno-no-cache", 1);
  EXPECT_TRUE(knows(U"Retypes"));
  ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}

// A dictionary whose .aff uses what the expansion does not read is asked
// through the spell checker: here a stem kept in its own case.
TEST(EnglishWords, AsksTheSpellCheckerWhatTheExpansionCannotRead) {
  const fs::path folder = fs::path(::testing::TempDir()) / "keepcase";
  fs::create_directories(folder);
  std::ofstream(folder / "en_US.aff") << "SET UTF-8\nKEEPCASE K\n";
  std::ofstream(folder / "en_US.dic") << "2\nHello/K\nworld\n";
  EnglishWords english;
  std::string error;
  ASSERT_TRUE(english.Load(folder / "en_US.aff", error)) << error;
  EXPECT_FALSE(english.Compiled());
  for (const auto& [word, known] :
       {std::pair{U"Hello", true}, {U"HELLO", false}, {U"world", true}}) {
    EXPECT_EQ(english.Knows(word), known)
        << std::string(word, word + std::char_traits<char32_t>::length(word));
  }
}

// The default dictionary is en_US from the folders that the environment
// names, and none where they hold no en_US: nothing is known then.
TEST(EnglishWords, LoadsEnUsFromTheDictionaryFolders) {
  const struct {
    std::string dirs;
    bool loaded;
  } rows[] = {
      {kEnglish.string(), true},
      {(kFixtures / "no-such-folder").string(), false},
  };
  for (const auto& row : rows) {
    ::setenv(kDictionaryDirsVariable, row.dirs.c_str(), 1);
    EnglishWords english;
    std::string error;
    EXPECT_EQ(english.Load({}, error), row.loaded) << row.dirs;
    EXPECT_EQ(english.Loaded(), row.loaded);
    EXPECT_EQ(english.Knows(U"hello"), row.loaded);
    EXPECT_EQ(error.empty(), row.loaded) << error;
  }
  ::unsetenv(kDictionaryDirsVariable);
}

}  // namespace
}  // namespace lirno
