#include "ime/core/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/rule_table.h"
#include "corrector/translate.h"
#include "dictionary/lexicon.h"
#include "ime/core/pipeline_reader.h"
#include "tests/support/ime_field.h"
#include "tests/support/test_text.h"
#include "translation/wrong_layout.h"

namespace lirno::ime {
namespace {

using test::U32;
using test::U8;

// The rules and the corrector, a lexicon of a few words, and one reading
// that a later word changes, as a model of word pairs would.
class SmallReader : public Reader {
 public:
  explicit SmallReader(bool english = true) : m_english(english) {
    m_rules.SetDefaultRules(0);
  }

  std::u32string Read(std::u32string_view latin) override {
    std::u32string text = ReadByRules(latin);
    const std::u32string from = U32("любит жить");
    for (std::size_t at = text.find(from); at != std::u32string::npos;
         at = text.find(from, at + 1)) {
      text.replace(at, from.size(), U32("любить жить"));
    }
    return text;
  }
  std::u32string ReadByRules(std::u32string_view latin) override {
    TranslateOptions options;
    options.direction = Direction::kToCyrillic;
    options.keepLinks = true;
    return Translate(m_rules, latin, options);
  }
  std::u32string Convert(std::u32string_view text) override {
    TranslateOptions options;
    options.keepLinks = true;
    return Translate(m_rules, text, options);
  }
  bool Knows(std::u32string_view word) override {
    static const std::set<std::u32string> kWords = {
        U32("привет"),  U32("Привет"), U32("ПРИВЕТ"),
        U32("телефон"), U32("в"),      U32("мир")};
    return kWords.count(std::u32string(word)) > 0;
  }
  bool HasEnglish() override { return m_english; }
  bool KnowsEnglish(std::u32string_view word) override {
    return m_english && (word == U"hello" || word == U"Hello" ||
                         word == U"world" || word == U"you");
  }
  const RuleTable& Rules() const override { return m_rules; }

 private:
  RuleTable m_rules;
  bool m_english;
};

struct TypingRow {
  const char* typed;
  const char* shown;  // the field's text afterwards
};

void ExpectTyped(const std::vector<TypingRow>& rows, EngineSwitches switches,
                 bool surrounding, bool english = true) {
  for (const TypingRow& row : rows) {
    SmallReader reader(english);
    Engine engine(reader, switches);
    test::Field field(surrounding);
    field.Type(engine, U32(row.typed));
    field.Apply(engine.Flush());  // the field loses the focus
    EXPECT_EQ(U8(field.Text()), row.shown) << "typed: " << row.typed;
  }
}

TEST(ImeEngine, TypingCommitsWordsByTheirKeys) {
  ExpectTyped(
      {
          // Space, punctuation and Enter commit the word and the key.
          {"privet, kak dela? ja tebja ljublju ",
           "привет, как дела? я тебя люблю "},
          {"privet\nmir", "привет\nмир"},
          {"(kak)", "(как)"},
          // Backspace edits the Latin; with no word it reaches the field.
          {"privey\bt ", "привет "},
          {"da \b\b\bnet ", "нет "},
          // Escape commits the Latin as typed.
          {"privet\x1b ", "privet "},
          // Capitals and markers as in the window.
          {"Privet PRIVET ", "Привет ПРИВЕТ "},
          {"<Windows 10> maj&&ja ", "Windows 10 майя "},
          // Emoticons and links stay as typed.
          {":) :-D xD privet:) ", ":) :-D xD привет:) "},
          {"https://example.com/privet, drug ",
           "https://example.com/privet, друг "},
          {"pishi ivan@mail.ru ", "пиши ivan@mail.ru "},
          // Cyrillic passes through; Shift+Space turns Lirno off and on.
          {"привет mir ", "привет мир "},
          {"da \x01net \x01"
           "da ",
           "да net да "},
      },
      {}, true);
}

TEST(ImeEngine, CandidatesOpenWithTabAndArePicked) {
  ExpectTyped(
      {
          {"den\t ", "ден "},            // the reading is first
          {"den\t\t ", "den "},          // then the Latin as typed
          {"den\x02\x02\x02 ", "ден "},  // the list wraps around
          {"den\t2", "den"},             // a digit picks
          {"den\t\x1b ", "ден "},        // Escape closes the list
          {"den\tu ", "дену "},          // typing goes on
          {"ghbdtn\t3", "привет"},       // the wrong layout's word is offered
      },
      {}, true);
}

TEST(ImeEngine, WrongLayoutIsRepairedOnSpace) {
  ExpectTyped(
      {
          {"ghbdtn ", "привет "},
          {"Ghbdtn, ntktajy ", "Жбдтн, телефон "},  // on Space only
          {"ntktajy ", "телефон "},
          {"mir ", "мир "},        // the translit reading is a word
          {"v ", "в "},            // and so is this one
          {"gfhjkm ", "гфхйкм "},  // the layout's reading is no word
          // Too short to tell, or an abbreviation in capitals.
          {"d ", "д "},
          {"GHBDTN ", "ЖБДТН "},
      },
      {}, true);
  ExpectTyped({{"ghbdtn ", "жбдтн "}}, {.fixLayout = false}, true);
}

// The other way round: Cyrillic letters wait in the preedit, and Space
// brings back the English word that their keys type on the English layout;
// without the English dictionary or the switch they go in as typed.
TEST(ImeEngine, EnglishTypedOnTheRussianLayoutIsRepairedOnSpace) {
  const struct {
    const char* typed;
    const char* repaired;
    const char* asTyped;
  } rows[] = {
      {"руддщ ", "hello ", "руддщ "},
      {"Руддщ цщкдв\n", "Hello цщкдв\n", "Руддщ цщкдв\n"},  // Space only
      {"руддщб нщг ", "hello, you ", "руддщб нщг "},  // б is on the comma
      {"привет нщг ", "привет you ", "привет нщг "},  // привет is a word
      {"тщ РУДДЩ ", "тщ РУДДЩ ", "тщ РУДДЩ "},        // short, capitals
      {"руддщщ\b ", "hello ", "руддщ "},        // Backspace edits the word
      {"руддщ\x1b ", "руддщ ", "руддщ "},       // Escape keeps it as typed
      {"руддщmir ", "руддщмир ", "руддщмир "},  // Latin ends the word
      {"mirруддщ ", "мирhello ", "мирруддщ "},
      {"руддщ\t2", "hello", nullptr},  // the list offers it
  };
  for (const auto& row : rows) {
    ExpectTyped({{row.typed, row.repaired}}, {}, true);
    if (row.asTyped == nullptr) continue;
    ExpectTyped({{row.typed, row.asTyped}}, {}, true, false);
    ExpectTyped({{row.typed, row.asTyped}}, {.fixLayout = false}, true);
  }
}

TEST(ImeEngine, LayoutKeysGoBothWays) {
  EXPECT_EQ(U8(*RussianLayoutReading(U"Ghbdtn")), "Привет");
  EXPECT_EQ(U8(*EnglishLayoutKeys(U32("Привет"))), "Ghbdtn");
  EXPECT_EQ(U8(*EnglishLayoutKeys(U32("съешь"))), "c]tim");
  EXPECT_FALSE(RussianLayoutReading(U"kak-to"));  // "-" is no letter key
  EXPECT_FALSE(EnglishLayoutKeys(U32("как-то")));
  EXPECT_FALSE(RussianLayoutReading(U",."));  // keys, but no letter
}

TEST(ImeEngine, NextWordRereadsTheOneBeforeAndBackspaceUndoes) {
  ExpectTyped(
      {
          {"on ljubit zhit' ", "он любить жить "},
          {"on ljubit zhit' \b", "он любит жить "},
          {"on ljubit zhit' \b\b", "он любит жить"},  // undone only once
          {"on ljubit zhit' x\b\b", "он любить жить"},
          {"ljubit\x1b zhit' ", "ljubit жить "},  // typed as is, it stays
      },
      {}, true);
  // Without the client's text nothing already committed is replaced.
  ExpectTyped({{"on ljubit zhit' ", "он любит жить "}}, {}, false);
}

TEST(ImeEngine, ConvertsTheSelectionOrTheLastWordInPlace) {
  struct Row {
    const char* text;
    std::size_t anchor, cursor;
    const char* shown;
  } rows[] = {
      {"ja skazal privet mir", 10, 20, "ja skazal привет мир"},
      {"ja skazal privet", 16, 16, "ja skazal привет"},
      {"ja skazal privet  ", 18, 18, "ja skazal привет  "},
      {"скажи привет", 12, 12, "скажи privet"},
      {"skazhi ghbdtn", 13, 13, "skazhi привет"},
      {"skazhi руддщ", 12, 12, "skazhi hello"},
      {"", 0, 0, ""},
  };
  for (const Row& row : rows) {
    SmallReader reader;
    Engine engine(reader);
    test::Field field;
    field.Set(U32(row.text), row.anchor, row.cursor);
    field.Type(engine, U"\x14");
    EXPECT_EQ(U8(field.Text()), row.shown) << "text: " << row.text;
  }
}

TEST(ImeEngine, ConvertKeyIsConfigurable) {
  EXPECT_EQ(ParseKeyChord("Ctrl+Shift+T")->modifiers, kControl | kShift);
  EXPECT_EQ(ParseKeyChord("alt+f5")->symbol, 0xffc2u);
  EXPECT_FALSE(ParseKeyChord("Ctrl+Hyper+T"));
  EXPECT_FALSE(ParseKeyChord("Ctrl+"));
  SmallReader reader;
  Engine engine(reader, {.convertKey = *ParseKeyChord("Alt+R")});
  test::Field field;
  field.Set(U"privet", 6, 6);
  field.Type(engine, U"\x14");  // Ctrl+Shift+T is now nobody's
  EXPECT_EQ(U8(field.Text()), "privet");
  field.Type(engine, U"\x1b");
  const Surrounding state{U"privet", 6, 6};
  field.Apply(engine.ProcessKey({'r', 'r', kAlt}, &state));
  EXPECT_EQ(U8(field.Text()), "привет");
}

TEST(ImeEngine, PreeditShowsTheReadingAsTyped) {
  SmallReader reader;
  Engine engine(reader);
  test::Field field;
  field.Type(engine, U"shh");
  EXPECT_EQ(U8(engine.Preedit()), "шх");
  field.Type(engine, U"\t");
  EXPECT_TRUE(engine.CandidatesShown());
  EXPECT_EQ(engine.Candidates().size(), 2u);
  EXPECT_EQ(U8(engine.Flush().commit), "шх");
  EXPECT_TRUE(engine.Preedit().empty());
  EXPECT_FALSE(engine.CandidatesShown());
}

// The whole translation with ru_RU, typed key by key, as lirno-convert
// reads the same text.
TEST(ImeEngine, TypedTextReadsAsTheWholeTranslation) {
  RuleTable rules;
  rules.SetDefaultRules(0);
  PipelineReader reader(rules, {});
  if (!reader.AwaitDictionary()) GTEST_SKIP() << "ru_RU is not installed";
  const char* texts[] = {
      "obyavlenie v podezde, den ",
      "on s'el vse jabloki i ushel domoj. ",
      "privet, kak dela? ja tebja ljublju ",
  };
  TranslateOptions options;
  options.direction = Direction::kToCyrillic;
  options.keepLinks = true;
  for (const char* text : texts) {
    Engine engine(reader);
    test::Field field;
    field.Type(engine, U32(text));
    EXPECT_EQ(U8(field.Text()), U8(reader.Read(U32(text)))) << text;
  }
  Engine engine(reader);
  test::Field field;
  field.Type(engine, U"ghbdtn ntktajy ");
  EXPECT_EQ(U8(field.Text()), "привет телефон ");
  if (!reader.HasEnglish()) return;  // hunspell-en-us is not installed
  field.Type(engine, U32("руддщ цщкдв привет "));
  EXPECT_EQ(U8(field.Text()), "привет телефон hello world привет ");
}

// The writer's habits are the session's, also after line breaks, as the
// whole text reads at once: once the words typed so far show a writer who
// leaves soft signs out (50 of them the dictionary had to give a soft
// sign), a known word takes the signs of a far more common reading; once
// they show one who spells ц as ts, тс is read as ц less readily.
TEST(ImeEngine, TheSessionsHabitsCarryOver) {
  RuleTable rules;
  rules.SetDefaultRules(0);
  PipelineReader reader(rules, {});
  if (!reader.AwaitDictionary()) GTEST_SKIP() << "ru_RU is not installed";
  const struct {
    const char32_t* word;  // typed five times a line, on ten lines
    const char* typed;
    const char* after;  // what it gives after those lines
    const char* alone;  // and on its own
  } rows[] = {
      {U"den ", "byt est ", "быть есть ", "быт ест "},
      {U"tsvet ", "litsa ", "лица ", "лится "},
  };
  for (const auto& row : rows) {
    std::u32string line;
    for (int i = 0; i < 5; ++i) line += row.word;
    std::u32string lines;
    for (int i = 0; i < 10; ++i) lines += line + U"\n";
    for (const std::u32string& before : {lines, std::u32string()}) {
      const std::u32string text = before + U32(row.typed);
      Engine engine(reader);
      test::Field field;
      field.Type(engine, text);
      const std::u32string typed =
          field.Text().substr(field.Text().rfind('\n') + 1);
      EXPECT_EQ(U8(typed), before.empty() ? row.alone : row.after);
      EXPECT_EQ(U8(field.Text()), U8(reader.Read(text)));
    }
  }
}

// The re-read with the whole translation, typed into a field that offers
// its text and into one that does not: the next word puts in the reading
// that the whole text has, as lirno-convert reads it, and one Backspace
// right after puts back what was there.
// - The word typed right after a Cyrillic letter with no space between
//   ("nі" then "st'") is read on its own when it is committed, as "ст";
//   the next word reads the run whole, "ість".
// - Once the session shows a writer who leaves soft signs out, the word
//   pairs decide twins by their neighbours: вес → весь before мир; пуст,
//   read at the end of the text, → пусть before будет. A session that has
//   not shown the habit reads the words as written.
TEST(ImeEngine, NextWordRereadsWithTheWholeTranslation) {
  RuleTable rules;
  rules.SetDefaultRules(0);
  PipelineReader reader(rules, {});
  if (!reader.AwaitDictionary()) GTEST_SKIP() << "ru_RU is not installed";
  std::u32string signLess;
  for (int i = 0; i < 50; ++i) signLess += U"den ";
  signLess += U"\n";
  const struct {
    bool habit;  // typed after the sign-less line
    const char* typed;
    const char* offered;  // in a field that offers its text
    const char* plain;    // in one that does not
  } rows[] = {
      {false, "nіst' v ", "ність в ", "ніст в "},
      {false, "nіst' v \b", "ніст в ", "ніст в"},
      {false, "nіst' v \b\b", "ніст в", "ніст "},  // undone only once
      {true, "ves mir ", "весь мир ", "вес мир "},
      {true, "ves mir \b", "вес мир ", "вес мир"},
      {true, "ves mir i\b\b", "весь мир", "вес мир"},
      {true, "on pust budet ", "он пусть будет ", "он пуст будет "},
      {true, "on pust budet \b", "он пуст будет ", "он пуст будет"},
      {true, "hochu lyubit devushku ", "хочу любить девушку ",
       "хочу любить девушку "},
      {false, "ves mir ", "вес мир ", "вес мир "},
  };
  for (const auto& row : rows) {
    const std::u32string text = (row.habit ? signLess : U"") + U32(row.typed);
    for (const bool offered : {true, false}) {
      Engine engine(reader);
      test::Field field(offered);
      field.Type(engine, text);
      const std::u32string typed =
          field.Text().substr(row.habit ? field.Text().find(U'\n') + 1 : 0);
      EXPECT_EQ(U8(typed), offered ? row.offered : row.plain)
          << row.typed << (offered ? " (offered)" : "");
      if (offered && text.find(U'\b') == std::u32string::npos) {
        EXPECT_EQ(U8(field.Text()), U8(reader.Read(text))) << row.typed;
      }
    }
  }
}

// Tab lists the reading, the Latin, then the word's other readings as the
// window's menu does (the dictionary's, the rules' own); a taught word is
// typed as taught.
TEST(ImeEngine, ListsTheOtherReadings) {
  const std::filesystem::path list = PersonalWordsFile();
  std::filesystem::create_directories(list.parent_path());
  std::ofstream(list) << "sel = сельдь\n";
  RuleTable rules;
  rules.SetDefaultRules(0);
  ReaderOptions options;
  options.dictionaryPath = LIRNO_DICTIONARY_TESTS "/choices";
  PipelineReader reader(rules, options);
  std::filesystem::remove(list);
  ASSERT_TRUE(reader.AwaitDictionary());
  Engine engine(reader);
  test::Field field;
  field.Type(engine, U"gorky\t");
  ASSERT_TRUE(engine.CandidatesShown());
  std::string listed;
  for (const std::u32string& candidate : engine.Candidates())
    listed += U8(candidate) + " ";
  EXPECT_EQ(listed, "горький gorky горки горкы ");
  field.Type(engine, U"\t\t ");
  EXPECT_EQ(U8(field.Text()), "горки ");
  field.Type(engine, U"sel ");
  EXPECT_EQ(U8(field.Text()), "горки сельдь ");
}

// Keep English Words, on as the window's stored default: English words
// beside English ones stay as typed, key by key as in the whole text; off,
// they are read as translit.
TEST(ImeEngine, EnglishWordsStayAsTyped) {
  setenv(kDictionaryDirsVariable, LIRNO_ENGLISH_TESTS, 1);
  RuleTable rules;
  rules.SetDefaultRules(0);
  const TypingRow rows[] = {
      {"ja skazal: open the file ", "я сказал: open the file "},
      {"I love you, no on net ", "I love you, no on net "},
      {"no on net da ", "но он нет да "},
  };
  for (const bool keep : {true, false}) {
    ReaderOptions options;
    options.translation.keepEnglish = keep;
    options.dictionaryPath = LIRNO_ENGLISH_TESTS "/russian";
    PipelineReader reader(rules, options);
    ASSERT_TRUE(reader.AwaitDictionary());
    for (const TypingRow& row : rows) {
      Engine engine(reader);
      test::Field field;
      field.Type(engine, U32(row.typed));
      const std::string expected =
          keep ? row.shown : U8(reader.Read(U32(row.typed)));
      EXPECT_EQ(U8(field.Text()), expected) << row.typed;
    }
  }
}

}  // namespace
}  // namespace lirno::ime
