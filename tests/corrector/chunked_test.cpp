// A text translated in pieces cut after line feeds, or cut anywhere, gives
// the result of translating it whole, with spelling on and off: the result of
// the passes of the chain, each over the whole text.
#include "corrector/chunked.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/converter.h"
#include "core/guard.h"
#include "core/rule_table.h"
#include "corrector/corrector.h"
#include "corrector/passes.h"
#include "corrector/translate.h"
#include "tests/support/examples.h"
#include "tests/support/fed.h"

namespace lirno {
namespace {

using test::Fed;
using test::U32;
using test::U8;

RuleTable DefaultRules() {
  RuleTable rules;
  rules.SetDefaultRules(0);
  return rules;
}

// The examples of the corrector's tests, inputs and results.
std::vector<std::u32string> Examples() {
  const std::vector<std::u32string_view> texts = test::ExampleTexts();
  return {texts.begin(), texts.end()};
}

// The text cut right after the line feeds at the given indexes.
std::vector<std::u32string_view> Cut(std::u32string_view text,
                                     const std::vector<std::size_t>& cuts) {
  std::vector<std::u32string_view> pieces;
  std::size_t start = 0;
  for (const std::size_t cut : cuts) {
    pieces.push_back(text.substr(start, cut + 1 - start));
    start = cut + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::vector<std::size_t> LineFeeds(std::u32string_view text) {
  std::vector<std::size_t> feeds;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\n') feeds.push_back(i);
  }
  return feeds;
}

std::u32string Translated(const RuleTable& rules, bool spellOn,
                          const std::vector<std::u32string_view>& pieces) {
  PieceTranslator translator(rules, spellOn);
  std::u32string out;
  for (const std::u32string_view piece : pieces)
    translator.Translate(piece, out);
  return out;
}

std::u32string Corrected(const std::vector<std::u32string_view>& pieces) {
  PieceCorrector corrector;
  std::u32string out;
  for (const std::u32string_view piece : pieces) corrector.Correct(piece, out);
  return out;
}

// The cuttings of a text: after every line feed, then after each one alone.
std::vector<std::vector<std::size_t>> EveryLineAndEachAlone(
    std::u32string_view text) {
  const std::vector<std::size_t> feeds = LineFeeds(text);
  std::vector<std::vector<std::size_t>> cuttings = {feeds};
  if (feeds.size() > 1) {
    for (const std::size_t feed : feeds) cuttings.push_back({feed});
  }
  return cuttings;
}

// The corrector as the passes of the chain, each over the whole result of
// the one before.
std::u32string WholeCorrection(std::u32string_view text) {
  std::u32string result(text);
  for (const corrector::CompiledPass& pass : corrector::Chain()) {
    result = pass.Run(result);
  }
  return result;
}

// The text in pieces, cut in each of the ways, gives the whole text's
// translation (spelling on and off) and correction.
void ExpectSameInPieces(const RuleTable& rules, std::u32string_view text,
                        const std::vector<std::vector<std::size_t>>& cuttings) {
  const std::u32string corrected = WholeCorrection(text);
  const std::u32string on =
      WholeCorrection(Transliterate(rules, GuardSh(text)));
  const std::u32string off = Transliterate(rules, text);
  // CorrectSpelling and Translate cut long texts themselves.
  EXPECT_EQ(U8(CorrectSpelling(text)), U8(corrected)) << U8(text);
  EXPECT_EQ(U8(Translate(rules, text, true)), U8(on)) << U8(text);
  for (const std::vector<std::size_t>& cuts : cuttings) {
    const std::vector<std::u32string_view> pieces = Cut(text, cuts);
    const std::string where = "text «" + U8(text) + "» in " +
                              std::to_string(pieces.size()) +
                              " pieces, first cut after index " +
                              std::to_string(cuts.empty() ? 0 : cuts[0]);
    EXPECT_EQ(U8(Translated(rules, true, pieces)), U8(on))
        << "spelling on, " << where;
    EXPECT_EQ(U8(Translated(rules, false, pieces)), U8(off))
        << "spelling off, " << where;
    EXPECT_EQ(U8(Corrected(pieces)), U8(corrected)) << "corrector, " << where;
  }
}

void ExpectSameInPieces(const RuleTable& rules, std::u32string_view text) {
  ExpectSameInPieces(rules, text, EveryLineAndEachAlone(text));
}

// Texts that put the state that crosses a cut to work.
constexpr std::u32string_view kVaried[] = {
    // A "<" passage left open across lines, markers on both sides of cuts.
    U"<Windows\nLinux> privet\nmir <\nda\n",
    U"a < b\n> c\n<",
    U"maj&&ja\n&&\n%%\n&\n&\nja %\n%",
    // CR LF, and the guard's groups at line starts.
    U"shema\r\nshodit\r\nvyshitr\r\nShEm\r\n",
    // Words at line starts: the word-start rules.
    U"eto\nemy\nEto\nekzamen\nelektron\nenot\nen\nmail\nfile\n",
    // The soft sign after ш near the start of the text and of lines.
    U"sh\nash\nnash\nmysh\ndelaesh\nvash\nbrosh\nfinish\n",
    U"делаеш\nделаеш\r\nделаеш\n",
    U"obem\nobjom\nsdes\nsdes'\nshto\nchto\n",
    U"\n\n\nx\n\n",
    U"Shto ty delaesh segodnya?\nYa zhivu sdes, na <Windows> rabotayu.\n"
    U"Eto shema, on shitrit.\nmaj&&ja\ncomputer\nПривет, мир!\n",
};

TEST(PieceTranslator, VariedTextsGiveTheWholeResult) {
  const RuleTable rules = DefaultRules();
  for (const std::u32string_view text : kVaried) {
    ExpectSameInPieces(rules, text);
  }
}

// Each example of the corrector's tests, in Cyrillic and in translit, alone
// and after one to four characters of earlier lines, so that the position
// tests near the start of the text look across a cut.
TEST(PieceTranslator, CorrectorExamplesAfterACut) {
  const RuleTable rules = DefaultRules();
  const std::vector<std::u32string> examples = Examples();
  ASSERT_GT(examples.size(), 100u);
  for (const std::u32string& example : examples) {
    for (const std::u32string& text :
         {example, Transliterate(rules, example)}) {
      for (const std::u32string_view before :
           {U"", U"\n", U"a\n", U"ab\n", U"abc\n", U"б\nв\n"}) {
        ExpectSameInPieces(rules, std::u32string(before) + text);
      }
    }
  }
}

// All examples as the lines of one text, longer than the pieces that
// CorrectSpelling cuts, and cut here after every line and after every
// second, third and seventh line.
TEST(PieceTranslator, CorrectorExamplesAsLinesOfOneText) {
  const RuleTable rules = DefaultRules();
  const std::vector<std::u32string> examples = Examples();
  std::u32string cyrillic;
  while (cyrillic.size() < 3 * kPieceSize) {
    for (const std::u32string& example : examples) {
      cyrillic += example;
      // Wherever CorrectSpelling cuts, the soft sign after ш has a pattern that
      // ends there.
      cyrillic += U" делаеш\n";
    }
    cyrillic += U"ab\n";  // the next round starts at other positions
  }
  for (const std::u32string& text :
       {cyrillic, Transliterate(rules, cyrillic)}) {
    const std::vector<std::size_t> feeds = LineFeeds(text);
    std::vector<std::vector<std::size_t>> cuttings = {feeds};
    for (const std::size_t every : {2, 3, 7}) {
      std::vector<std::size_t>& cuts = cuttings.emplace_back();
      for (std::size_t k = every - 1; k < feeds.size(); k += every) {
        cuts.push_back(feeds[k]);
      }
    }
    ExpectSameInPieces(rules, text, cuttings);
  }
}

TEST(PieceTranslator, OtherRulesGiveTheWholeResult) {
  RuleTable rules = DefaultRules();
  rules.SetLatinRule(26, U"sch");
  rules.SetLatinRule(5, U"");
  rules.SetLatinRule(9, U"a>b");
  for (const std::u32string_view text : kVaried) {
    ExpectSameInPieces(rules, text);
  }
}

TEST(PieceEnd, CutsRightAfterALineFeed) {
  const std::u32string lines = std::u32string(kPieceSize - 2, U'a') + U"\nb\n";
  const std::u32string longLine = U"x\n" + std::u32string(kPieceSize, U'a');
  struct Row {
    std::u32string text;
    std::size_t start;
    std::size_t end;
  };
  const Row rows[] = {
      // A text that fits is one piece.
      {U"", 0, 0},
      {U"ab\ncd", 0, 5},
      // The last line feed within the piece size.
      {lines + U"c", 0, kPieceSize - 1},
      {lines + lines, kPieceSize + 1, 2 * kPieceSize},
      // A line longer than the piece size ends its piece.
      {longLine + U"\nz", 0, 2},
      {longLine + U"\nz", 2, kPieceSize + 3},
      {longLine, 2, kPieceSize + 2},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PieceEnd(row.text, row.start), row.end)
        << "size " << row.text.size() << ", start " << row.start;
  }
}

// ---- Pieces cut anywhere (Feed and Finish) ----

// The text cut at the given positions (in order, repeats give empty pieces).
std::vector<std::u32string_view> CutAt(std::u32string_view text,
                                       const std::vector<std::size_t>& cuts) {
  std::vector<std::u32string_view> pieces;
  std::size_t start = 0;
  for (const std::size_t cut : cuts) {
    pieces.push_back(text.substr(start, cut - start));
    start = cut;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Every stage in pieces gives its whole-text result: the guard, the
// converter, the corrector and the translation with spelling on and off.
class FedStages {
 public:
  FedStages(const RuleTable& rules, std::u32string_view text)
      : m_rules(rules),
        m_text(text),
        m_guarded(GuardSh(text)),
        m_converted(Transliterate(rules, text)),
        m_corrected(WholeCorrection(text)),
        m_on(WholeCorrection(Transliterate(rules, m_guarded))) {}

  void Expect(const std::vector<std::size_t>& cuts) const {
    const std::vector<std::u32string_view> pieces = CutAt(m_text, cuts);
    std::string where = "text «" + U8(m_text) + "» cut at";
    for (const std::size_t cut : cuts) where += " " + std::to_string(cut);
    ASSERT_EQ(U8(Fed<PieceGuard>(pieces)), U8(m_guarded)) << "guard, " << where;
    ASSERT_EQ(U8(Fed<PieceConverter>(pieces, m_rules)), U8(m_converted))
        << "converter, " << where;
    ASSERT_EQ(U8(Fed<PieceCorrector>(pieces)), U8(m_corrected))
        << "corrector, " << where;
    ASSERT_EQ(U8(Fed<PieceTranslator>(pieces, m_rules, true)), U8(m_on))
        << "spelling on, " << where;
    ASSERT_EQ(U8(Fed<PieceTranslator>(pieces, m_rules, false)), U8(m_converted))
        << "spelling off, " << where;
  }

 private:
  const RuleTable& m_rules;
  std::u32string_view m_text;
  std::u32string m_guarded;
  std::u32string m_converted;
  std::u32string m_corrected;
  std::u32string m_on;
};

// The text cut once at every position, then into one-character pieces.
void ExpectSameCutAnywhere(const RuleTable& rules, std::u32string_view text) {
  const FedStages stages(rules, text);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) stages.Expect({cut});
  std::vector<std::size_t> each;
  for (std::size_t cut = 1; cut < text.size(); ++cut) each.push_back(cut);
  stages.Expect(each);
}

// Tables that put other spellings to the test: a longer щ, a letter without
// a spelling, spellings with a line feed, a ">" and a CR.
std::vector<RuleTable> OddTables() {
  std::vector<RuleTable> tables(4, DefaultRules());
  tables[1].SetLatinRule(26, U"sch");
  tables[1].SetLatinRule(5, U"");
  tables[1].SetLatinRule(9, U"a>b");
  tables[2].SetLatinRule(3, U"v\n");
  tables[2].SetLatinRule(1, U"\nn");
  tables[2].SetLatinRule(32, U"y\n");
  tables[3].SetLatinRule(18, U"\r");
  tables[3].SetLatinRule(27, U"s");
  tables[3].SetLatinRule(25, U"shc");
  return tables;
}

TEST(FeedAnywhere, VariedTextsAtEveryCut) {
  const std::u32string_view crOnly =
      U"Shto ty delaesh?\rYa zhivu sdes.\rmysh\rEto shema\r";
  const std::u32string_view noLineFeed =
      U"obem objom <Windows> shitr shod ja delaesh vash, mysh. Privet, мир!";
  for (const RuleTable& rules : OddTables()) {
    for (const std::u32string_view text : kVaried) {
      ExpectSameCutAnywhere(rules, text);
    }
    ExpectSameCutAnywhere(rules, crOnly);
    ExpectSameCutAnywhere(rules, noLineFeed);
  }
}

// Each example of the corrector's tests, in Cyrillic and in translit, cut at
// every position.
TEST(FeedAnywhere, CorrectorExamplesAtEveryCut) {
  const RuleTable rules = DefaultRules();
  for (const std::u32string& example : Examples()) {
    ExpectSameCutAnywhere(rules, example);
    ExpectSameCutAnywhere(rules, Transliterate(rules, example));
  }
}

// Long random texts of the examples' pieces and of single characters that
// the rules look at, without line feeds or with CR alone, cut at random
// positions into pieces of up to a few dozen characters.
TEST(FeedAnywhere, RandomTextsAtRandomCuts) {
  const std::vector<std::u32string> examples = Examples();
  const std::u32string_view signs =
      U"shcSHCaoeiuyjAEOY'[]{}<>&%?.,-() \r\nшШщЩеЁьЪыиояю\U0001F600";
  std::mt19937 random(20240611);
  const auto below = [&random](std::size_t n) {
    return static_cast<std::size_t>(random() % n);
  };
  const std::vector<RuleTable> tables = OddTables();
  for (int round = 0; round < 120; ++round) {
    const bool lineFeeds = round % 3 == 0;
    std::u32string text;
    while (text.size() < 600) {
      if (below(3) == 0) {
        text += signs[below(signs.size())];
      } else {
        const std::u32string& example = examples[below(examples.size())];
        text += below(2) == 0 ? example : Transliterate(tables[0], example);
      }
    }
    if (!lineFeeds) std::replace(text.begin(), text.end(), U'\n', U'\r');
    const FedStages stages(tables[round % tables.size()], text);
    for (int cutting = 0; cutting < 8; ++cutting) {
      std::vector<std::size_t> cuts;
      for (std::size_t at = below(40); at <= text.size(); at += below(40)) {
        cuts.push_back(at);
      }
      stages.Expect(cuts);
    }
  }
}

// Pieces cut by FeedPieceEnd: after the last line feed within the piece
// size, else at the piece size; a text without line feeds translates as a
// whole.
TEST(FeedAnywhere, FeedPieceEndKeepsLinesAndCutsLongOnes) {
  const std::u32string lines = std::u32string(kPieceSize - 2, U'a') + U"\nb\n";
  const std::u32string longLine = U"x\n" + std::u32string(kPieceSize, U'a');
  struct Row {
    std::u32string text;
    std::size_t start;
    std::size_t end;
  };
  const Row rows[] = {
      {U"", 0, 0},
      {U"ab\ncd", 0, 5},
      {lines + U"c", 0, kPieceSize - 1},
      {longLine + U"\nz", 0, 2},
      {longLine + U"\nz", 2, kPieceSize + 2},
      {std::u32string(3 * kPieceSize, U'\r'), kPieceSize, 2 * kPieceSize},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FeedPieceEnd(row.text, row.start), row.end)
        << "size " << row.text.size() << ", start " << row.start;
  }
  const RuleTable rules = DefaultRules();
  std::u32string endless;
  while (endless.size() < 3 * kPieceSize) {
    endless += U"Shto ty delaesh, mysh? Eto shema obem sdes <Windows> ";
  }
  std::vector<std::size_t> cuts;
  for (std::size_t at = 0; at < endless.size();) {
    at = FeedPieceEnd(endless, at);
    cuts.push_back(at);
  }
  EXPECT_GT(cuts.size(), 3u);
  FedStages(rules, endless).Expect(cuts);
}

TEST(PieceTranslator, NoPiecesWhenASpellingHoldsALineFeed) {
  RuleTable rules = DefaultRules();
  EXPECT_TRUE(CanTranslateInPieces(rules));
  rules.SetLatinRule(3, U"v\n");
  EXPECT_FALSE(CanTranslateInPieces(rules));
}

}  // namespace
}  // namespace lirno
