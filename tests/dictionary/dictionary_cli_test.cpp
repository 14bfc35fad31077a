// lirno-convert with the dictionary stage on text without line feeds: the
// real binary's output equals the whole text translated at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/rule_table.h"
#include "core/utf8.h"
#include "corrector/translate.h"
#include "dictionary/dictionary_stage.h"
#include "dictionary/lexicon.h"
#include "tests/support/files.h"
#include "translation/pipeline.h"

namespace lirno {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = LIRNO_DICTIONARY_TESTS;

using test::ReadFile;

// A folder of this run's own under the temporary folder, which other runs
// of the test on the machine share.
fs::path PrivateDir(const std::string& name) {
  return fs::path(::testing::TempDir()) /
         (name + "-" + std::to_string(::getpid()));
}

// About 3 MB of translit words with markers, links and Cyrillic words, the
// lines ended by `end` (nothing: one endless line).
std::u32string LongText(std::u32string_view end) {
  const std::u32string_view words =
      U"den i nashhem, d&&en <den den> http://den.ru/den ден tsel' "
      U"ob#javlenie zyuzya ";
  std::u32string text;
  while (text.size() < 3'000'000) {
    text += words;
    text += end;
  }
  return text;
}

TEST(DictionaryCli, LongLinesGiveTheWholeResult) {
  struct Case {
    const char* name;
    std::u32string_view end;
    std::vector<std::string> options;
    const char* block;  // LIRNO_CONVERT_BLOCK, or nullptr
  };
  const Case cases[] = {
      {"one line", U"", {}, nullptr},
      {"one line, small blocks", U"", {}, "777"},
      {"CR only", U"\r", {}, nullptr},
      {"one line, To Cyrillic", U"", {"--direction", "cyrillic"}, nullptr},
      {"CR only, Keep Links", U"\r", {"--keep-links"}, "4099"},
  };
  DictionaryStage stage;
  std::string error;
  ASSERT_TRUE(stage.Load(kFixtures + "/tiny", error)) << error;
  RuleTable rules;
  rules.SetDefaultRules(0);
  const fs::path dir = PrivateDir("lirno-dictionary-cli");
  fs::create_directories(dir);
  const fs::path in = dir / "in.txt";
  const fs::path out = dir / "out.txt";
  for (const Case& c : cases) {
    const std::u32string text = LongText(c.end);
    std::string bytes;
    EncodeUtf8(text, bytes);
    std::ofstream(in, std::ios::binary) << bytes;
    // The default translation keeps links, lone brackets and English words.
    Options options;
    options.keepLinks = true;
    options.keepLoneBrackets = true;
    options.keepEnglish = true;
    std::string command = std::string("'") + LIRNO_CONVERT_PATH +
                          "' --default-rules --dictionary '" + kFixtures +
                          "/tiny'";
    for (const std::string& option : c.options) {
      command += " " + option;
      if (option == "cyrillic") options.direction = Direction::kToCyrillic;
    }
    if (c.block != nullptr) {
      command = std::string("LIRNO_CONVERT_BLOCK=") + c.block + " " + command;
    }
    command += " <'" + in.string() + "' >'" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
    std::string expected;
    EncodeUtf8(TranslateText(rules, options, &stage, text), expected);
    const std::string got = ReadFile(out);
    EXPECT_EQ(got.size(), expected.size()) << c.name;
    EXPECT_TRUE(got == expected) << c.name;
  }
  fs::remove_all(dir);
}

// --explain writes each change as the whole text read at once reports it,
// also when the text arrives in blocks smaller than its lines.
TEST(DictionaryCli, ExplainsEachChange) {
  DictionaryStage stage;
  std::string error;
  ASSERT_TRUE(stage.Load(kFixtures + "/tiny", error)) << error;
  RuleTable rules;
  rules.SetDefaultRules(0);
  std::u32string text;
  for (int i = 0; i < 40; ++i)
    text += U"den i nashhem, <den> tsel'\nlish den\n";
  // The default translation keeps links and lone brackets.
  Options options;
  options.keepLinks = true;
  options.keepLoneBrackets = true;
  std::vector<DictionaryChange> changes;
  const std::u32string whole =
      TranslateText(rules, options, &stage, text, &changes);
  ASSERT_FALSE(changes.empty());
  std::string expected;
  for (const DictionaryChange& change : changes) {
    EncodeUtf8(change.rules, expected);
    expected += '\t';
    EncodeUtf8(std::u32string_view(whole).substr(change.start, change.length),
               expected);
    expected += '\t';
    EncodeUtf8(change.runnerUp, expected);
    expected += '\n';
  }
  const fs::path dir = PrivateDir("lirno-explain");
  fs::create_directories(dir);
  std::string bytes;
  EncodeUtf8(text, bytes);
  std::ofstream(dir / "in.txt", std::ios::binary) << bytes;
  for (const char* chunk : {"", "LIRNO_CONVERT_CHUNK=13 "}) {
    const std::string command = std::string(chunk) + "'" + LIRNO_CONVERT_PATH +
                                "' --default-rules --explain --dictionary '" +
                                kFixtures + "/tiny' <'" +
                                (dir / "in.txt").string() + "' >/dev/null 2>'" +
                                (dir / "err.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << chunk;
    EXPECT_EQ(ReadFile(dir / "err.txt"), expected) << chunk;
  }
  fs::remove_all(dir);
}

}  // namespace
// The words of the personal list come out as taught, and only where the
// dictionary stage runs.
TEST(DictionaryCli, ReadsTheTaughtWords) {
  const fs::path list = PersonalWordsFile();
  fs::create_directories(list.parent_path());
  std::ofstream(list) << "# mine\nGorky = горький\nden\n";
  const fs::path dir = fs::path(::testing::TempDir()) / "lirno-taught";
  fs::create_directories(dir);
  std::ofstream(dir / "in.txt") << "Gorky, den i tsel\n";
  struct Row {
    const char* switches;
    const char* out;
  } rows[] = {
      {"", "Горький, den и цель\n"},
      {"--no-dictionary", "Горкы, ден и тсел\n"},
  };
  for (const Row& row : rows) {
    const std::string command = std::string("'") + LIRNO_CONVERT_PATH +
                                "' --default-rules --dictionary '" + kFixtures +
                                "/tiny' " + row.switches + " <'" +
                                (dir / "in.txt").string() + "' >'" +
                                (dir / "out.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << row.switches;
    EXPECT_EQ(ReadFile(dir / "out.txt"), row.out) << row.switches;
  }
  fs::remove(list);
  fs::remove_all(dir);
}

}  // namespace lirno
