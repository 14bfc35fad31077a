#include "translation/pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/rule_table.h"
#include "corrector/corrector.h"
#include "corrector/translate.h"
#include "dictionary/english_words.h"
#include "dictionary/taught_words.h"
#include "romanize/romanize.h"
#include "tests/support/test_text.h"
#include "translation/parallel.h"
#include "translation/wrong_layout.h"

namespace lirno {
namespace {

using test::U32;
using test::U8;

const std::string kFixtures = LIRNO_DICTIONARY_TESTS;

RuleTable DefaultRules() {
  RuleTable rules;
  rules.SetDefaultRules(0);
  return rules;
}

// Lines that reach every stage: the guard's groups, a "<" passage across
// lines, markers, CR LF, Cyrillic, a link, an emoji, a word the tiny
// dictionary resolves, English words, and no line feed at the end.
std::u32string SampleText() {
  return U32(
      "Shto ty delaesh segodnya?\nYa zhivu sdes, na <Windows\nLinux> "
      "rabotayu.\r\nEto shema, on shitrit.\nI love you, open the file\n"
      "\ndelaesh\nmaj&&ja <\n&&\n"
      "Привет, мир! Ёж, щи. den i tsel\nde&&n <den\nden> den\nDEN\n"
      "http://ден.рф/den www.den.ru \U0001F600 shitr\nemy\n"
      "wtkm, ctk z,kjrj [jhjij\neto\nash");
}

// Words of the sample text taught: one read as another word, one kept as
// typed, and one inside a passage.
std::shared_ptr<const TaughtWords> SampleTaughtWords() {
  return std::make_shared<TaughtWords>(
      TaughtWords::Parse("delaesh = делаешь\nshitr\nLinux = линукс\n"));
}

// One option set of each kind, under every stage.
std::vector<std::pair<std::string, Options>> OptionSets() {
  std::vector<std::pair<std::string, Options>> sets;
  const Stage stages[] = {Stage::kFull,    Stage::kAll,
                          Stage::kGuard,   Stage::kTransliterate,
                          Stage::kCorrect, Stage::kDictionary};
  for (const Stage stage : stages) {
    Options options;
    options.stage = stage;
    const std::string name = "stage " + std::to_string(int(stage));
    sets.emplace_back(name, options);
    if (stage != Stage::kFull && stage != Stage::kAll) continue;
    Options noSpell = options;
    noSpell.checkSpelling = false;
    sets.emplace_back(name + ", no spelling", noSpell);
    Options toCyrillic = options;
    toCyrillic.direction = Direction::kToCyrillic;
    sets.emplace_back(name + ", to Cyrillic", toCyrillic);
    Options toLatin = options;
    toLatin.direction = Direction::kToLatin;
    sets.emplace_back(name + ", to Latin", toLatin);
    Options links = options;
    links.keepLinks = true;
    sets.emplace_back(name + ", links", links);
    Options scheme = options;
    scheme.latinScheme = FindLatinScheme("iso9");
    sets.emplace_back(name + ", scheme", scheme);
    Options layout = options;
    layout.fixLayout = true;
    sets.emplace_back(name + ", wrong layout", layout);
    layout.keepLinks = true;
    layout.direction = Direction::kToCyrillic;
    sets.emplace_back(name + ", wrong layout, links, to Cyrillic", layout);
    Options taught = options;
    taught.taught = SampleTaughtWords();
    sets.emplace_back(name + ", taught words", taught);
    taught.fixLayout = true;
    sets.emplace_back(name + ", taught words, wrong layout", taught);
    Options english = options;
    english.keepEnglish = true;
    sets.emplace_back(name + ", keep English", english);
    english.keepLinks = true;
    english.direction = Direction::kToCyrillic;
    sets.emplace_back(name + ", keep English, links, to Cyrillic", english);
  }
  return sets;
}

class Translation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_stage.Load(kFixtures + "/tiny", error)) << error;
  }
  const RuleTable m_rules = DefaultRules();
  DictionaryStage m_stage;
};

// The whole text at once is the rule chain's result where no dictionary
// runs, and the dictionary's own where it runs alone.
TEST_F(Translation, WholeTextIsEachStagesResult) {
  const std::u32string text = SampleText();
  for (const auto& [name, options] : OptionSets()) {
    std::u32string expected;
    const TranslateOptions chain = ChainOptions(options);
    switch (options.stage) {
      case Stage::kFull:
        continue;  // the dictionary's rows are below
      case Stage::kAll:
        expected = Translate(m_rules, text, chain);
        break;
      case Stage::kGuard:
        expected = GuardSh(text);
        break;
      case Stage::kTransliterate:
        expected = Transliterate(m_rules, text);
        break;
      case Stage::kCorrect:
        expected = CorrectSpelling(text);
        break;
      case Stage::kDictionary:
        expected = m_stage.Correct(text);
        break;
    }
    EXPECT_EQ(U8(TranslateText(m_rules, options, &m_stage, text)), U8(expected))
        << name;
  }
  // The whole translation: the dictionary after the chain, which it
  // leaves out without a loaded stage, with spelling off, in To Latin.
  Options full;
  EXPECT_EQ(U8(TranslateText(m_rules, full, &m_stage, U"den i tsel")),
            U8(U"день и цель"));
  const std::u32string chained = Translate(m_rules, U"den i tsel", true);
  DictionaryStage none;
  EXPECT_EQ(TranslateText(m_rules, full, &none, U"den i tsel"), chained);
  EXPECT_EQ(TranslateText(m_rules, full, nullptr, U"den i tsel"), chained);
  Options off = full;
  off.dictionaryOn = false;
  EXPECT_EQ(TranslateText(m_rules, off, &m_stage, U"den i tsel"), chained);
  // Before the dictionary the chain keeps what is not Russian; the rules
  // alone read it.
  const std::u32string foreign = U"den :-D snake_case i tsel";
  EXPECT_EQ(U8(TranslateText(m_rules, full, &m_stage, foreign)),
            U8(U"день :-D snake_case и цель"));
  EXPECT_EQ(TranslateText(m_rules, off, &m_stage, foreign),
            Translate(m_rules, foreign, true));
  EXPECT_EQ(Translate(m_rules, foreign, true).find(U"snake_case"),
            std::u32string::npos);
}

// A taught word comes out as taught, in its case, with the signs around it
// as typed, wherever the dictionary would run; elsewhere nothing changes.
TEST_F(Translation, TaughtWordsComeOutAsTaught) {
  Options options;
  options.taught = std::make_shared<TaughtWords>(
      TaughtWords::Parse("Gorky = горький\nden\ns'el = съел\n"));
  struct Row {
    const char* text;
    const char* taught;
  } rows[] = {
      {"Gorky, gorky GORKY!", "Горький, горький ГОРЬКИЙ!"},
      {"den i tsel, Den", "den и цель, Den"},
      {"\"Gorky\" (gorky) gorky.", "\"Горький\" (горький) горький."},
      // A sign of the taught word stays its own: the longest part counts.
      {"s'el, 's'el'", "съел, 'съел'"},
      // Not the word: in a passage, next to a digit or a letter of
      // another kind, a part of a word.
      {"<Gorky> Gorky5 Gorkyй gorkyden", nullptr},
  };
  Options untaught;
  for (const Row& row : rows) {
    const std::u32string text = U32(row.text);
    const std::u32string without =
        TranslateText(m_rules, untaught, &m_stage, text);
    EXPECT_EQ(U8(TranslateText(m_rules, options, &m_stage, text)),
              row.taught ? row.taught : U8(without))
        << row.text;
    // Without the dictionary stage, in To Latin or with the rules alone,
    // nothing is taught.
    Options noDictionary = options;
    noDictionary.dictionaryOn = false;
    Options toLatin = options;
    toLatin.direction = Direction::kToLatin;
    Options rulesAlone = options;
    rulesAlone.stage = Stage::kAll;
    for (const Options& off : {noDictionary, toLatin, rulesAlone}) {
      Options plain = off;
      plain.taught = nullptr;
      EXPECT_EQ(U8(TranslateText(m_rules, off, &m_stage, text)),
                U8(TranslateText(m_rules, plain, &m_stage, text)))
          << row.text;
    }
  }
}

// Pieces cut anywhere, from single characters to long ones, give the
// whole text's result and changes, under every stage and switch.
TEST_F(Translation, PiecesCutAnywhereGiveTheWholeResult) {
  // Short pieces on a short text, long ones on a text that the stages
  // split between pieces of their own.
  std::u32string shortText;
  while (shortText.size() < 1500) shortText += SampleText() + U" ";
  std::u32string longText;
  while (longText.size() < 40000) longText += SampleText() + U" ";
  const std::pair<const std::u32string*, std::size_t> cuts[] = {
      {&shortText, 1}, {&shortText, 7}, {&longText, 4096}, {&longText, 70000}};
  std::mt19937 random(18);
  for (const auto& [name, options] : OptionSets()) {
    for (const auto& [text, largest] : cuts) {
      std::vector<DictionaryChange> wholeChanges;
      const std::u32string whole =
          TranslateText(m_rules, options, &m_stage, *text, &wholeChanges);
      Pipeline pipeline(m_rules, options, &m_stage);
      std::u32string out;
      std::vector<DictionaryChange> changes;
      TextSink sink(out, &changes);
      for (std::size_t start = 0; start < text->size();) {
        const std::size_t size =
            std::uniform_int_distribution<std::size_t>(1, largest)(random);
        const std::size_t end = std::min(text->size(), start + size);
        ASSERT_TRUE(pipeline.Feed(
            std::u32string_view(*text).substr(start, end - start), sink));
        start = end;
      }
      ASSERT_TRUE(pipeline.Finish(sink));
      const std::string where =
          name + ", pieces up to " + std::to_string(largest);
      EXPECT_TRUE(out == whole) << where;
      ASSERT_EQ(changes.size(), wholeChanges.size()) << where;
      for (std::size_t k = 0; k < changes.size(); ++k) {
        EXPECT_EQ(changes[k].start, wholeChanges[k].start) << where;
        EXPECT_EQ(changes[k].length, wholeChanges[k].length) << where;
        EXPECT_TRUE(changes[k].rules == wholeChanges[k].rules) << where;
      }
    }
  }
}

// Random texts full of what crosses a line feed (passages, markers, the
// guard's groups, links, Cyrillic) cut at random line feeds: each block's
// rule half, started from what the scanner tells, gives the whole text's
// bytes, also with the dictionary half after them in order.
TEST_F(Translation, BlocksTranslatedApartGiveTheWholeResult) {
  const std::u32string_view parts[] = {
      U"<", U">", U"\n", U"\n", U"\n", U"sh", U"shitr ", U"shod", U"s", U"h",
      U"&&", U"%%", U"&", U" ", U"den", U"tsel", U"ya", U"e", U"http://x.ru/a ",
      U"www.den.ru", U"мир", U"Ё", U"ш", U"\r\n", U".", U"\U0001F600", U"Shch",
      U"eto ", U"emy", U"'", U"#", U"kh", U"I love you ", U"open the ", U"file",
      U"no ", U"on ",
      // Longer than the context that a block takes up.
      U"ya ne znayu, shto eto takoe, no eto ochen dlinnaya stroka bez konca "
      U"i kraya, kotoraya vsyo idyot i idyot, i nikak ne konchaetsya, hotya "
      U"uzhe pora by ej i zakonchitsya, no net, ona vsyo eshcho idyot dalshe"};
  std::mt19937 random(23);
  std::vector<std::pair<std::string, Options>> sets;
  // (Fix Wrong Layout in blocks: below, with its own lexicon.)
  for (const auto& set : OptionSets()) {
    if (TranslatesInBlocks(m_rules, set.second) && !set.second.fixLayout)
      sets.push_back(set);
  }
  ASSERT_GE(sets.size(), 12u);
  WorkPool pool(3);
  for (int round = 0; round < 60; ++round) {
    std::u32string text;
    const std::size_t length =
        std::uniform_int_distribution<std::size_t>(0, 1200)(random);
    while (text.size() < length) {
      text += parts[std::uniform_int_distribution<std::size_t>(
          0, std::size(parts) - 1)(random)];
    }
    // The cuts: right after some of the line feeds.
    std::vector<std::size_t> cuts{0};
    for (std::size_t at = text.find(U'\n'); at != std::u32string::npos;
         at = text.find(U'\n', at + 1)) {
      if (random() % 3 == 0) cuts.push_back(at + 1);
    }
    cuts.push_back(text.size());
    for (const auto& [name, options] : sets) {
      const bool dictionary = RunsDictionary(options, &m_stage);
      std::u32string out;
      BlockScanner scanner;
      SpanQueue spans;
      std::optional<DictionaryHalf> half;
      if (dictionary)
        half.emplace(m_stage, DictionaryInputFor(m_rules, options));
      for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const std::u32string_view block =
            std::u32string_view(text).substr(cuts[k], cuts[k + 1] - cuts[k]);
        RuleHalf rules(m_rules, options, dictionary, scanner.Next(block),
                       &m_stage);
        std::u32string ruled;
        // Everything is decided at a cut right after a line feed.
        rules.Feed(block, ruled);
        rules.Finish(ruled);
        for (std::u32string& span : rules.Spans())
          spans.push_back(std::move(span));
        if (half) {
          half->Feed(ruled, out, nullptr, &spans);
        } else {
          out += ruled;
        }
      }
      if (half) half->Finish(out, nullptr, &spans);
      std::vector<DictionaryChange> wholeChanges;
      const std::u32string whole =
          TranslateText(m_rules, options, &m_stage, text, &wholeChanges);
      EXPECT_EQ(U8(out), U8(whole)) << name << ", text " << U8(text);

      // The same blocks through the pool, and some cut within lines.
      ParallelPipeline parallel(m_rules, options, &m_stage, pool);
      std::u32string pooled;
      std::vector<DictionaryChange> changes;
      TextSink sink(pooled, &changes);
      for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        std::size_t from = cuts[k];
        if (random() % 4 == 0 && cuts[k + 1] - from > 2) {
          const std::size_t within = from + (cuts[k + 1] - from) / 2;
          ASSERT_TRUE(parallel.Feed(text.substr(from, within - from), sink));
          from = within;
        }
        ASSERT_TRUE(parallel.Feed(text.substr(from, cuts[k + 1] - from), sink));
      }
      ASSERT_TRUE(parallel.Finish(sink));
      EXPECT_EQ(U8(pooled), U8(whole)) << name << " on the pool";
      EXPECT_EQ(changes.size(), wholeChanges.size()) << name << " on the pool";
    }
  }
}

// A cancelled translation stops before its end and writes nothing more;
// in the dictionary stage no word is looked up once the flag is set.
TEST_F(Translation, CancelStopsTheWork) {
  std::u32string text;
  while (text.size() < 200000) text += SampleText() + U"\n";
  std::atomic<bool> cancel{true};
  Pipeline pipeline(m_rules, Options{}, &m_stage);
  pipeline.SetCancel(&cancel);
  std::u32string out;
  TextSink sink(out);
  EXPECT_FALSE(pipeline.Feed(text, sink));
  EXPECT_FALSE(pipeline.Finish(sink));
  EXPECT_TRUE(pipeline.Cancelled());
  EXPECT_TRUE(out.empty());

  // Made-up words that the stage would search for.
  std::u32string words;
  for (int i = 0; i < 500; ++i) words += U"щщх" + U32(std::to_string(i)) + U" ";
  DictionaryStage stage;
  std::string error;
  ASSERT_TRUE(stage.Load(kFixtures + "/tiny", error)) << error;
  Options alone;
  alone.stage = Stage::kDictionary;
  DictionaryHalf half(stage, DictionaryInputFor(m_rules, alone));
  half.SetCancel(&cancel);
  std::u32string resolved;
  half.Feed(U"кхорошо нащем тсель " + words, resolved, nullptr, nullptr);
  half.Finish(resolved, nullptr, nullptr);
  EXPECT_EQ(stage.CachedWords(), 0u);
  cancel = false;
  DictionaryHalf again(stage, DictionaryInputFor(m_rules, alone));
  again.SetCancel(&cancel);
  resolved.clear();
  again.Feed(U"кхорошо нащем", resolved, nullptr, nullptr);
  again.Finish(resolved, nullptr, nullptr);
  EXPECT_EQ(U8(resolved), U8(U"хорошо нашем"));
  EXPECT_GT(stage.CachedWords(), 0u);
}

// The text through the pipeline one character at a time.
std::u32string InOneCharacterPieces(const RuleTable& rules,
                                    const Options& options,
                                    DictionaryStage& stage,
                                    std::u32string_view text) {
  Pipeline pipeline(rules, options, &stage);
  std::u32string pieces;
  TextSink sink(pieces);
  for (const char32_t c : text) pipeline.Feed(std::u32string(1, c), sink);
  pipeline.Finish(sink);
  return pieces;
}

// Fix Wrong Layout: a word typed on the English layout becomes the Russian
// word that the lexicon knows, unless it is short, in capitals or read as a
// word by translit; everything else is the translation without the switch.
TEST(WrongLayout, WordsComeOutInRussian) {
  const RuleTable rules = DefaultRules();
  DictionaryStage stage;
  std::string error;
  ASSERT_TRUE(stage.Load(kFixtures + "/layout", error)) << error;
  struct Row {
    const char* text;
    const char* fixed;  // nullptr: as without the switch
  } rows[] = {
      {"ghbdtn", "привет"},
      {"Ghbdtn, ntktajy!", "Привет, телефон!"},
      {"ghbdtn mir ntktajy", "привет мир телефон"},
      {"ctk yf ltkj", "сел ыф дело"},  // "yf" is too short
      {"(ntktajy) \"ghbdtn\".", "(телефон) \"привет\"."},
      // Keys of signs type letters too: люблю хлеб.
      {"k.,k. [kt,", "люблю хлеб"},
      // Translit read as a word stays: тот, not the layout's еще, also
      // with a sign that the layout reads as a letter.
      {"tot", nullptr},
      {"\"tot\" tot, .,.", nullptr},
      {"mir", nullptr},
      // Short words, capitals, unknown readings, words inside others.
      {"lf", nullptr},
      {"GHBDTN NTKTAJY", nullptr},
      {"gfhjkm", nullptr},
      {"ghbdtn5 xghbdtn ghbdtnм", nullptr},
      // Passages, markers, links and Cyrillic are left as ever.
      {"<ghbdtn> gh&&bdtn", nullptr},
      {"привет ghbdtn", "privet привет"},
  };
  Options off;
  Options on;
  on.fixLayout = true;
  Options toLatin = on;
  toLatin.direction = Direction::kToLatin;
  Options rulesAlone = on;
  rulesAlone.stage = Stage::kAll;
  for (const Row& row : rows) {
    const std::u32string text = U32(row.text);
    const std::u32string without = TranslateText(rules, off, &stage, text);
    const std::u32string with = TranslateText(rules, on, &stage, text);
    EXPECT_EQ(U8(with), row.fixed ? row.fixed : U8(without))
        << "text: " << row.text;
    // Pieces of one character give the whole text's result.
    EXPECT_EQ(U8(InOneCharacterPieces(rules, on, stage, text)), U8(with))
        << "in pieces: " << row.text;
    // No repair without a lexicon, in To Latin or with the rules alone.
    EXPECT_EQ(TranslateText(rules, on, nullptr, text),
              TranslateText(rules, off, nullptr, text))
        << row.text;
    Options latinOff = toLatin;
    latinOff.fixLayout = false;
    EXPECT_EQ(TranslateText(rules, toLatin, &stage, text),
              TranslateText(rules, latinOff, &stage, text))
        << row.text;
    Options allOff = rulesAlone;
    allOff.fixLayout = false;
    EXPECT_EQ(TranslateText(rules, rulesAlone, &stage, text),
              TranslateText(rules, allOff, &stage, text))
        << row.text;
  }

  // In blocks cut after line feeds, apart and on the pool, as the whole
  // text; with Keep Links a link stays whole.
  std::u32string text;
  for (const Row& row : rows) text += U32(row.text) + U"\n";
  text += U"http://ghbdtn.ru/ntktajy ntktajy\n";
  Options links = on;
  links.keepLinks = true;
  WorkPool pool(3);
  for (const Options& options : {on, links}) {
    ASSERT_TRUE(TranslatesInBlocks(rules, options));
    const std::u32string whole = TranslateText(rules, options, &stage, text);
    BlockScanner scanner;
    SpanQueue spans;
    DictionaryHalf half(stage, DictionaryInputFor(rules, options, &stage));
    ParallelPipeline parallel(rules, options, &stage, pool);
    std::u32string apart;
    std::u32string pooled;
    TextSink sink(pooled);
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t to = text.find(U'\n', from) + 1;
      const std::u32string_view block =
          std::u32string_view(text).substr(from, to - from);
      RuleHalf ruleHalf(rules, options, true, scanner.Next(block), &stage);
      std::u32string ruled;
      ruleHalf.Feed(block, ruled);
      ruleHalf.Finish(ruled);
      for (std::u32string& span : ruleHalf.Spans())
        spans.push_back(std::move(span));
      half.Feed(ruled, apart, nullptr, &spans);
      ASSERT_TRUE(parallel.Feed(std::u32string(block), sink));
      from = to;
    }
    half.Finish(apart, nullptr, &spans);
    ASSERT_TRUE(parallel.Finish(sink));
    EXPECT_EQ(U8(apart), U8(whole));
    EXPECT_EQ(U8(pooled), U8(whole));
  }
  EXPECT_NE(TranslateText(rules, links, &stage, text)
                .find(U"http://ghbdtn.ru/ntktajy телефон"),
            std::u32string::npos);
}

// With the English dictionary, a Cyrillic word whose keys on the English
// layout spell an English word comes out in English, under the same limits
// as the other way round; without it, or without the switch, nothing
// changes.
TEST(WrongLayout, EnglishWordsComeBackWithTheEnglishDictionary) {
  const RuleTable rules = DefaultRules();
  DictionaryStage stage;
  std::string error;
  ASSERT_TRUE(stage.Load(kFixtures + "/layout", error)) << error;
  EnglishWords english;
  ASSERT_TRUE(english.Load(kFixtures + "/english/en_US.aff", error)) << error;
  EnglishWords none;
  struct Row {
    const char* text;
    const char* fixed;  // nullptr: as without the English dictionary
  } rows[] = {
      {"руддщ", "hello"},
      {"Руддщ, нщг!", "Hello, you!"},
      {"дщмуы ntktajy", "loves телефон"},  // both ways in one text
      {"руддщб рщц", "hello, how"},        // the key of б is a comma here
      {"(фку) \"туе\".", "(are) \"net\"."},
      // Short words, capitals, no English word, both alphabets at once.
      {"тщ", nullptr},
      {"РУДДЩ", nullptr},
      {"йцук привет", nullptr},
      {"руддщghbdtn руддщ5", nullptr},
      {"<руддщ>", nullptr},
  };
  Options off;
  off.direction = Direction::kToCyrillic;
  off.fixLayout = true;
  Options on = off;
  on.englishWords = &english;
  Options unloaded = off;
  unloaded.englishWords = &none;
  Options switchedOff = on;
  switchedOff.fixLayout = false;
  Options plain = off;
  plain.fixLayout = false;
  for (const Row& row : rows) {
    const std::u32string text = U32(row.text);
    const std::u32string without = TranslateText(rules, off, &stage, text);
    const std::u32string with = TranslateText(rules, on, &stage, text);
    EXPECT_EQ(U8(with), row.fixed ? row.fixed : U8(without)) << row.text;
    EXPECT_EQ(U8(InOneCharacterPieces(rules, on, stage, text)), U8(with))
        << "in pieces: " << row.text;
    EXPECT_EQ(TranslateText(rules, unloaded, &stage, text), without);
    EXPECT_EQ(TranslateText(rules, switchedOff, &stage, text),
              TranslateText(rules, plain, &stage, text));
  }
  // Both ways, a word that is not repaired is written in Latin letters.
  Options both = on;
  both.direction = Direction::kBoth;
  EXPECT_EQ(U8(TranslateText(rules, both, &stage, U32("руддщ мир"))),
            "hello mir");
}

// The decision alone: a word the lexicon knows as typed stays, also when
// its keys spell an English word; signs around it stay, a Latin letter
// makes it none.
TEST(WrongLayout, KnownCyrillicWordsStay) {
  const KnowsWord english = [](std::u32string_view w) {
    return w == U"hello" || w == U"Hello" || w == U"don't";
  };
  const auto repair = [&](const char* word, bool lexiconKnows) {
    const std::optional<std::u32string> keys = RepairEnglishLayout(
        U32(word), [&](std::u32string_view) { return lexiconKnows; }, english);
    return keys ? U8(*keys) : std::string("-");
  };
  EXPECT_EQ(repair("руддщ", false), "hello");
  EXPECT_EQ(repair("руддщ", true), "-");
  EXPECT_EQ(repair("Руддщю", false), "Hello.");
  EXPECT_EQ(repair("вщтэе", false), "don't");
  EXPECT_EQ(repair("ю,", false), "-");
  EXPECT_EQ(repair("(руддщ),", false), "(hello),");
  EXPECT_EQ(repair("xруддщ", false), "-");
}

// The stored switches: what is not stored takes the window's defaults,
// and an unknown value falls back to them.
TEST(StoredSwitches, GiveTheOptions) {
  const Options defaults = OptionsFromStored({});
  EXPECT_EQ(defaults.stage, Stage::kFull);
  EXPECT_TRUE(defaults.checkSpelling);
  EXPECT_TRUE(defaults.dictionaryOn);
  EXPECT_EQ(defaults.direction, Direction::kBoth);
  EXPECT_TRUE(defaults.keepLinks);
  EXPECT_EQ(defaults.latinScheme, nullptr);
  EXPECT_FALSE(defaults.fixLayout);

  StoredSwitches stored;
  stored.spell = false;
  stored.dictionary = false;
  stored.direction = "latin";
  stored.keepLinks = false;
  stored.latinScheme = "iso9";
  stored.fixLayout = true;
  const Options options = OptionsFromStored(stored);
  EXPECT_TRUE(options.fixLayout);
  EXPECT_FALSE(options.checkSpelling);
  EXPECT_FALSE(options.dictionaryOn);
  EXPECT_EQ(options.direction, Direction::kToLatin);
  EXPECT_FALSE(options.keepLinks);
  EXPECT_EQ(options.latinScheme, FindLatinScheme("iso9"));

  stored.direction = "sideways";
  stored.latinScheme = kLirnoSchemeId;
  EXPECT_EQ(OptionsFromStored(stored).direction, Direction::kBoth);
  EXPECT_EQ(OptionsFromStored(stored).latinScheme, nullptr);
  for (const Direction d :
       {Direction::kBoth, Direction::kToCyrillic, Direction::kToLatin}) {
    EXPECT_EQ(DirectionFromText(DirectionText(d)), d);
  }
}

}  // namespace
}  // namespace lirno
