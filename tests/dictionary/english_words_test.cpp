#include "dictionary/english_words.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dictionary/dictionary_stage.h"

namespace lirno {
namespace {

namespace fs = std::filesystem;

const fs::path kEnglish = fs::path(LIRNO_DICTIONARY_TESTS) / "english";

// Words as typed: the dictionary's own, their suffixed forms and a capital
// first letter are known; Russian translit, other letters and signs are not.
TEST(EnglishWords, KnowsTheDictionarysWordsAsTyped) {
  EnglishWords english;
  std::string error;
  ASSERT_TRUE(english.Load(kEnglish / "en_US.aff", error)) << error;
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

// The default dictionary is en_US from the folders that the environment
// names, and none where they hold no en_US: nothing is known then.
TEST(EnglishWords, LoadsEnUsFromTheDictionaryFolders) {
  const struct {
    std::string dirs;
    bool loaded;
  } rows[] = {
      {kEnglish.string(), true},
      {(fs::path(LIRNO_DICTIONARY_TESTS) / "no-such-folder").string(), false},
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
