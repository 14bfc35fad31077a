#include "dictionary/dictionary_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/rule_table.h"
#include "corrector/translate.h"
#include "dictionary/lexicon.h"
#include "romanize/romanize.h"
#include "tests/support/rows.h"
#include "translation/pipeline.h"

namespace lirno {
namespace {

const std::string kFixtures = LIRNO_DICTIONARY_TESTS;

using test::TextRow;
using test::U8;

// The stage with the tiny dictionary of this folder.
class TinyDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_stage.Load(kFixtures + "/tiny", error)) << error;
  }
  DictionaryStage m_stage;
};

TEST_F(TinyDictionary, ResolvesConfusions) {
  const TextRow rows[] = {
      // щ, ш, х, ц as two letters, and the rules' own slips.
      {U"женсчина", U"женщина"},
      {U"женшхина", U"женщина"},
      {U"нащем", U"нашем"},
      {U"проишодит", U"происходит"},
      {U"кхорошо", U"хорошо"},
      {U"тсель", U"цель"},
      // Signs: a mark left in the word, one sign for the other, a dropped
      // one; the cheaper confusion wins (ъ for ь before dropping it).
      {U"об#явление", U"объявление"},
      {U"об'явление", U"объявление"},
      {U"об\"явление", U"объявление"},
      {U"обьявление", U"объявление"},
      {U"ден", U"день"},
      {U"сьел", U"съел"},
      {U"лиш", U"лишь"},
      // э, "je", й.
      {U"еволюции", U"эволюции"},
      {U"йето", U"это"},
      {U"выйграть", U"выиграть"},
      // The passport scheme, two confusions in one word.
      {U"иаблоко", U"яблоко"},
      {U"обиеиавление", U"объявление"},
      // Case is kept; a sign the rules wrote small in capitals grows.
      {U"Ден", U"День"},
      {U"ДЕН", U"ДЕНЬ"},
      {U"ДЕНь", U"ДЕНЬ"},
      {U"Об#явление", U"Объявление"},
      // ё and е alike.
      {U"ешё", U"ещё"},
      // Words in a text.
      {U"ден и нащем.", U"день и нашем."},
      {U"(ден)\n«нащем»", U"(день)\n«нашем»"},
      // A double quote is a sign only between letters.
      {U"\"ден\" и \"об\"явление\"", U"\"день\" и \"объявление\""},
  };
  test::ExpectRows([this](auto text) { return m_stage.Correct(text); }, rows);
}

TEST_F(TinyDictionary, LeavesAlone) {
  const TextRow rows[] = {
      // Known words, also where a confusion would give another known word.
      {U"день это сел", U"день это сел"},
      {U"Москва", U"Москва"},
      // No known word near: it stays as the rules made it.
      {U"зюзя", U"зюзя"},
      // A lowercase proper noun is not the capitalised one.
      {U"москва", U"москва"},
      // A tie: "пьет" and "петь" are one confusion away each.
      {U"пет", U"пет"},
      // Mixed case, Latin, numbers, words touching Latin letters or digits.
      {U"дЕн", U"дЕн"},
      {U"den 12 ден2 denден", U"den 12 ден2 denден"},
      // Sign marks around a word are no part of it.
      {U"'это'", U"'это'"},
      {U"#", U"#"},
      {U"", U""},
  };
  test::ExpectRows([this](auto text) { return m_stage.Correct(text); }, rows);
}

// The whole translation, the rule chain and then the stage, on Latin text.
struct Translated {
  std::u32string_view latin;
  std::u32string_view expected;
  Options options = {};
};

const LatinScheme* Scheme(std::string_view id) {
  for (const LatinScheme* scheme : LatinSchemes()) {
    if (std::string_view(scheme->id) == id) return scheme;
  }
  return nullptr;
}

TEST_F(TinyDictionary, LeavesWhatTheChainKeptAsGiven) {
  Options toCyrillic;
  toCyrillic.direction = Direction::kToCyrillic;
  Options links;
  links.keepLinks = true;
  Options scheme;
  scheme.latinScheme = Scheme("icao");
  ASSERT_NE(scheme.latinScheme, nullptr);
  const Translated rows[] = {
      // "&&" and "%%" keep the word they touch; the markers go.
      {U"d&&en den", U"дэн день"},
      {U"den d%%en", U"день дэн"},
      {U"a&&&den den", U"а&ден день"},
      // A "<...>" passage keeps its words, across lines.
      {U"<den den> den", U"den den день"},
      {U"<ден\nден>\nden", U"ден\nден\nдень"},
      // To Cyrillic: the writer's Cyrillic word stays misspelled.
      {U"ден den", U"ден день", toCyrillic},
      {U"ден, den", U"ден, день", toCyrillic},
      // Keep Links: a link stays as given, Cyrillic-looking text included.
      {U"http://ден.рф/ден den", U"http://ден.рф/ден день", links},
      {U"www.den.ru den", U"www.den.ru день", links},
      // A Latin scheme writes the Cyrillic word; the translit is resolved.
      {U"ден den", U"den день", scheme},
  };
  RuleTable rules;
  rules.SetDefaultRules(0);
  for (const Translated& row : rows) {
    EXPECT_EQ(U8(TranslateText(rules, row.options, &m_stage, row.latin)),
              U8(row.expected))
        << test::Shown(row.latin);
  }
}

TEST_F(TinyDictionary, ReportsChangedWords) {
  std::vector<DictionaryChange> changes;
  const std::u32string out = m_stage.Correct(U"ден и нащем, пет", &changes);
  EXPECT_EQ(U8(out), U8(U"день и нашем, пет"));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].start, 0u);
  EXPECT_EQ(changes[0].length, 4u);
  EXPECT_EQ(U8(changes[0].rules), U8(U"ден"));
  EXPECT_EQ(changes[1].start, 7u);
  EXPECT_EQ(changes[1].length, 5u);
  EXPECT_EQ(U8(changes[1].rules), U8(U"нащем"));
}

// Latin lines with markers, links, Cyrillic words, runs of letters longer
// than any word, sign marks and CR line ends.
std::u32string MixedText(std::size_t repeats) {
  const std::u32string_view lines[] = {
      U"den i nashhem. d&&en den %%den&&\n",
      U"<ob#javlenie den\nden> den, tsel', zyuzya\n",
      U"http://den.ru/den www.ден.рф ден нащем den\n",
      U"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaden den\n",
      U"a''a''a''den''''den&%&&den den\r",
      U"ДЕН Den dEn den2 ден\tден\n",
  };
  std::u32string text;
  for (std::size_t k = 0; k < repeats; ++k) {
    for (const std::u32string_view line : lines) text += line;
  }
  return text;
}

void ExpectSameChanges(const std::vector<DictionaryChange>& got,
                       const std::vector<DictionaryChange>& expected,
                       const std::string& where) {
  ASSERT_EQ(got.size(), expected.size()) << where;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].start, expected[i].start) << where << ' ' << i;
    EXPECT_EQ(got[i].length, expected[i].length) << where << ' ' << i;
    EXPECT_TRUE(got[i].rules == expected[i].rules) << where << ' ' << i;
  }
}

// Pieces cut at random places, from single characters to pieces that the
// stage splits between threads, give the whole text's result and changes,
// under each switch; without a dictionary the result is the rule chain's,
// byte for byte.
void ExpectPiecesGiveTheWholeResult(DictionaryStage& stage,
                                    std::size_t repeats) {
  const std::u32string text = MixedText(repeats);
  RuleTable rules;
  rules.SetDefaultRules(0);
  Options toCyrillic;
  toCyrillic.direction = Direction::kToCyrillic;
  Options links;
  links.keepLinks = true;
  Options scheme;
  scheme.latinScheme = Scheme("iso9");
  const Options optionSets[] = {{}, toCyrillic, links, scheme};
  std::mt19937 random(16);
  for (const Options& options : optionSets) {
    std::vector<DictionaryChange> whole;
    const std::u32string expected =
        TranslateText(rules, options, &stage, text, &whole);
    DictionaryStage none;
    EXPECT_TRUE(TranslateText(rules, options, &none, text) ==
                Translate(rules, text, ChainOptions(options)));
    for (const std::size_t largest : {std::size_t{9}, std::size_t{80000}}) {
      const std::string where =
          "direction " + std::to_string(static_cast<int>(options.direction)) +
          (options.keepLinks ? ", links" : "") +
          (options.latinScheme != nullptr ? ", scheme" : "") +
          ", pieces up to " + std::to_string(largest);
      Pipeline pipeline(rules, options, &stage);
      std::u32string out;
      std::vector<DictionaryChange> changes;
      TextSink sink(out, &changes);
      for (std::size_t start = 0; start < text.size();) {
        const std::size_t size =
            std::uniform_int_distribution<std::size_t>(1, largest)(random);
        const std::size_t end = std::min(text.size(), start + size);
        pipeline.Feed(std::u32string_view(text).substr(start, end - start),
                      sink);
        start = end;
      }
      pipeline.Finish(sink);
      EXPECT_TRUE(out == expected) << where;
      ExpectSameChanges(changes, whole, where);
    }
  }
  // The stage alone on Cyrillic text.
  const std::u32string cyrillic = Translate(rules, text, true);
  std::vector<DictionaryChange> whole;
  const std::u32string expected = stage.Correct(cyrillic, &whole);
  DictionaryPieces pieces(stage);
  std::u32string out;
  std::vector<DictionaryChange> changes;
  for (std::size_t start = 0; start < cyrillic.size();) {
    const std::size_t end = std::min(
        cyrillic.size(),
        start + std::uniform_int_distribution<std::size_t>(1, 9)(random));
    pieces.Feed(std::u32string_view(cyrillic).substr(start, end - start), out,
                &changes);
    start = end;
  }
  pieces.Finish(out, &changes);
  EXPECT_TRUE(out == expected);
  ExpectSameChanges(changes, whole, "the stage alone");
}

TEST_F(TinyDictionary, PiecesGiveTheWholeResult) {
  ExpectPiecesGiveTheWholeResult(m_stage, 400);
}

// On one thread a piece is one part, looked up in one go: the result and
// the changes are those of the parts shared out among the cores.
TEST_F(TinyDictionary, OneThreadGivesTheResultOfMany) {
  std::string error;
  DictionaryStage one;
  ASSERT_TRUE(one.Load(kFixtures + "/tiny", error)) << error;
  one.SetWordThreads(1);
  RuleTable rules;
  rules.SetDefaultRules(0);
  const std::u32string text = Translate(rules, MixedText(400), true);
  std::vector<DictionaryChange> many;
  std::vector<DictionaryChange> single;
  EXPECT_TRUE(one.Correct(text, &single) == m_stage.Correct(text, &many));
  ExpectSameChanges(single, many, "one thread");
  ExpectPiecesGiveTheWholeResult(one, 400);
}

// Many texts corrected at the same time by one stage, short ones and ones
// it splits between threads of its own, give what each gives alone, also
// while the dictionary is loaded again and while the cache fills with more
// made-up words than it keeps, so that it is emptied meanwhile.
TEST_F(TinyDictionary, ManyTextsAtOnceGiveTheirOwnResults) {
  RuleTable rules;
  rules.SetDefaultRules(0);
  std::vector<std::u32string> texts;
  for (const std::size_t repeats : {1, 2, 5, 150}) {
    for (const std::u32string_view first : {U"ден ", U"пет, ", U"нащем\n"}) {
      texts.push_back(std::u32string(first) +
                      Translate(rules, MixedText(repeats), true));
    }
  }
  const std::u32string_view syllables[] = {U"ба", U"ве", U"гри", U"до",
                                           U"же", U"кы", U"ло",  U"му"};
  // Sixteen texts of 4096 words each, none like another: more than the
  // 50,000 the cache keeps.
  constexpr std::size_t kMadeUp = 4096;
  for (std::size_t t = 0; t < 16; ++t) {
    std::u32string text = U"ден ";
    for (std::size_t w = t * kMadeUp; w < (t + 1) * kMadeUp; ++w) {
      for (std::size_t rest = w, d = 0; d < 6; ++d, rest /= 8) {
        text += syllables[rest % 8];
      }
      text += U' ';
    }
    texts.push_back(text + U"нащем");
  }
  std::vector<std::u32string> expected;
  std::vector<std::vector<DictionaryChange>> expectedChanges(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    expected.push_back(m_stage.Correct(texts[i], &expectedChanges[i]));
  }

  constexpr std::size_t kThreads = 8;
  std::vector<std::vector<std::u32string>> got(kThreads);
  std::vector<std::vector<std::vector<DictionaryChange>>> changes(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t k = 0; k < texts.size(); ++k) {
        changes[t].emplace_back();
        got[t].push_back(
            m_stage.Correct(texts[(k + t) % texts.size()], &changes[t].back()));
      }
    });
  }
  std::atomic<bool> done{false};
  std::thread loader([&] {
    do {
      std::string error;
      EXPECT_TRUE(m_stage.Load(kFixtures + "/tiny", error)) << error;
    } while (!done);
  });
  for (std::thread& thread : threads) thread.join();
  done = true;
  loader.join();
  for (std::size_t t = 0; t < kThreads; ++t) {
    for (std::size_t k = 0; k < got[t].size(); ++k) {
      const std::size_t i = (k + t) % texts.size();
      const std::string where =
          "thread " + std::to_string(t) + ", text " + std::to_string(i);
      EXPECT_TRUE(got[t][k] == expected[i]) << where;
      ExpectSameChanges(changes[t][k], expectedChanges[i], where);
      const std::size_t same =
          std::min(changes[t][k].size(), expectedChanges[i].size());
      for (std::size_t c = 0; c < same; ++c) {
        EXPECT_TRUE(changes[t][k][c].runnerUp == expectedChanges[i][c].runnerUp)
            << where << ' ' << c;
      }
    }
  }
}

TEST(DictionaryLoad, ReportsFailure) {
  const std::string paths[] = {
      kFixtures + "/missing",      // no such pair
      kFixtures + "/missing.aff",  // no such file
      kFixtures,                   // a folder
      kFixtures + "/broken",       // a .dic without its count
      kFixtures + "/binary",       // other data that Nuspell would take
  };
  for (const std::string& path : paths) {
    DictionaryStage stage;
    std::string error;
    EXPECT_FALSE(stage.Load(path, error)) << path;
    EXPECT_FALSE(error.empty()) << path;
    EXPECT_FALSE(stage.Loaded()) << path;
    // Without a dictionary every word stays.
    EXPECT_EQ(U8(stage.Correct(U"ден нащем")), U8(U"ден нащем")) << path;
  }
  // Data that is not text is refused by the name of its file.
  {
    DictionaryStage stage;
    std::string error;
    EXPECT_FALSE(stage.Load(kFixtures + "/binary.dic", error));
    EXPECT_NE(error.find("binary.aff is not a Hunspell dictionary"),
              std::string::npos)
        << error;
  }
  // A failed load leaves no dictionary behind.
  DictionaryStage stage;
  std::string error;
  ASSERT_TRUE(stage.Load(kFixtures + "/tiny.aff", error)) << error;
  EXPECT_FALSE(stage.Load(kFixtures + "/broken.dic", error));
  EXPECT_FALSE(stage.Loaded());
}

// The user's own word list: its words are known, in the case they are
// written in, and the stage reads other words as them.
TEST(DictionaryLoad, KnowsThePersonalWords) {
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  const std::filesystem::path file = PersonalWordsFile();
  ASSERT_EQ(file, std::filesystem::path(data) / "lirno" / "words");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "# names\n  Цветаева  \n\nхрень\nдва слова\n";
  DictionaryStage stage;
  std::string error;
  ASSERT_TRUE(stage.Load(kFixtures + "/tiny", error)) << error;
  std::filesystem::remove(file);
  const TextRow rows[] = {
      {U"Тсветаева и хрен", U"Цветаева и хрень"},
      {U"Цветаева хрень", U"Цветаева хрень"},
      // A name is known capitalised, not in lowercase.
      {U"тсветаева", U"тсветаева"},
      // A line of two words is none.
      {U"два", U"два"},
  };
  test::ExpectRows([&stage](auto text) { return stage.Correct(text); }, rows);
  EXPECT_TRUE(stage.Knows(U"ЦВЕТАЕВА"));
  EXPECT_FALSE(stage.Knows(U"слова"));
}

// With LIRNO_DICTIONARY_DIRS set, the default dictionary is ru_RU from the
// folders it lists and from nowhere else.
TEST(DictionaryLoad, SearchesTheNamedFolders) {
  namespace fs = std::filesystem;
  const fs::path found = fs::path(::testing::TempDir()) / "lirno-ru";
  fs::create_directories(found);
  for (const char* extension : {".aff", ".dic"}) {
    fs::copy_file(kFixtures + "/tiny" + extension,
                  found / (std::string("ru_RU") + extension),
                  fs::copy_options::overwrite_existing);
  }
  struct Search {
    std::string dirs;
    bool loads;
  };
  const Search rows[] = {
      {found.string(), true},
      {"/no/such:" + found.string(), true},
      {":" + found.string() + ":", true},
      {"", false},         // set, but no folder
      {kFixtures, false},  // dictionaries, but no ru_RU
      {"/no/such:/no/more", false},
  };
  for (const Search& row : rows) {
    ::setenv(kDictionaryDirsVariable, row.dirs.c_str(), 1);
    DictionaryStage stage;
    std::string error;
    EXPECT_EQ(stage.Load({}, error), row.loads) << row.dirs;
    if (row.loads) {
      EXPECT_EQ(U8(stage.Correct(U"ден")), U8(U"день")) << row.dirs;
    } else {
      EXPECT_EQ(error, "no ru_RU Hunspell dictionary was found") << row.dirs;
    }
  }
  ::unsetenv(kDictionaryDirsVariable);
  fs::remove_all(found);
}

// The Russian dictionary that the program loads by default.
TEST(RussianDictionary, ResolvesCommonSlips) {
  DictionaryStage stage;
  std::string error;
  if (!stage.Load({}, error)) GTEST_SKIP() << "hunspell-ru: " << error;
  const TextRow rows[] = {
      {U"женсчина", U"женщина"},
      {U"кхорошо", U"хорошо"},
      {U"тсель", U"цель"},
      {U"обьявление", U"объявление"},
      {U"подьезд", U"подъезд"},
      {U"еволюции", U"эволюции"},
      {U"нащем", U"нашем"},
      {U"укращает", U"украшает"},
      {U"лищена", U"лишена"},
      {U"выйграть", U"выиграть"},
      {U"проишодит", U"происходит"},
      {U"об#явление", U"объявление"},
      {U"женшхина", U"женщина"},
      {U"йето", U"это"},
      {U"ден", U"день"},
      {U"контся", U"конца"},
      // Known words stay, even where a sign may have been left out.
      {U"вес", U"вес"},
      {U"быт", U"быт"},
      {U"Привет, как дела?", U"Привет, как дела?"},
      // English-style names: -y, ye at the start, tch, kh, y for ь.
      {U"Ыевгены Тчаиковскы", U"Евгений Чайковский"},
      {U"подыезд Василыев", U"подъезд Васильев"},
      // Initials stay; a name the lexicon lacks keeps the letters the rules
      // read one for one (щ is not ш), and one the letters cannot have
      // written as they stand is read again (тс for ц).
      {U"Л. Ш. Кащеев", U"Л. Ш. Кащеев"},
      {U"Тсветаева", U"Цветаева"},
      // A name in capitals the lexicon lacks: its sign in capitals too.
      {U"ГРЕЛьБА", U"ГРЕЛЬБА"},
      // A name as English texts cite it, which the rules read as another
      // of its forms (Andrei, Sergei); a word known in lowercase stays.
      {U"Андреи и Сергеи", U"Андрей и Сергей"},
      {U"Об этом", U"Об этом"},
  };
  test::ExpectRows([&stage](auto text) { return stage.Correct(text); }, rows);
}

TEST(RussianDictionary, PiecesGiveTheWholeResult) {
  DictionaryStage stage;
  std::string error;
  if (!stage.Load({}, error)) GTEST_SKIP() << "hunspell-ru: " << error;
  ExpectPiecesGiveTheWholeResult(stage, 100);
}

}  // namespace
}  // namespace lirno
