#include "dictionary/word_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dictionary/dictionary_stage.h"
#include "tests/support/rows.h"

namespace lirno {
namespace {

using test::U8;

// The words are found by binary search, the pairs too, and the twins by
// what they share: the generated table must keep to that.
TEST(WordPairs, TableIsSortedAndWellFormed) {
  const auto words = PairWords();
  const auto pairs = WordPairs();
  ASSERT_GT(words.size(), 1000u);
  ASSERT_GT(pairs.size(), 1000u);
  EXPECT_EQ(words[0].word, U"");  // the start or end of a sentence
  std::size_t twins = 0;
  for (std::size_t i = 1; i < words.size(); ++i) {
    SCOPED_TRACE(U8(words[i].word));
    EXPECT_LT(words[i - 1].word, words[i].word);
    EXPECT_GT(words[i].count, 0u);
    EXPECT_EQ(words[i].word.find(U'ё'), std::u32string_view::npos);
    // Endings (=), classes of twins (~) and coarse classes (^) are no
    // words.
    if (std::u32string_view(U"=~^").find(words[i].word.substr(0, 1)) !=
        std::u32string_view::npos) {
      EXPECT_EQ(words[i].twin, 0);
    }
    twins += words[i].twin;
  }
  EXPECT_GT(twins, 500u);
  // The classes that most twins fall in.
  for (const std::u32string_view kind :
       {U"~ит", U"~ть", U"~ой", U"~ои", U"^т", U"^ть", U"^й", U"^и"}) {
    EXPECT_TRUE(std::binary_search(
        words.begin(), words.end(), PairWord{kind},
        [](const PairWord& a, const PairWord& b) { return a.word < b.word; }))
        << U8(kind);
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_LT(pairs[i].left, words.size());
    EXPECT_LT(pairs[i].right, words.size());
    EXPECT_GT(pairs[i].count, 0u);
    if (i > 0) {
      EXPECT_TRUE(pairs[i - 1].left < pairs[i].left ||
                  (pairs[i - 1].left == pairs[i].left &&
                   pairs[i - 1].right < pairs[i].right))
          << "pair " << i;
    }
  }
}

bool AnyWord(std::u32string_view) { return true; }

struct ContextRow {
  std::u32string_view left;
  std::u32string_view word;
  std::u32string_view right;
  bool shortIAsI;
  std::u32string_view expected;  // empty: the word stays
};

TEST(WordPairs, TwinInContext) {
  const ContextRow rows[] = {
      // The neighbours tell the form: an infinitive after a modal word,
      // a verb after its subject, a pronoun before its noun.
      {U"можно", U"говорит", U"", false, U"говорить"},
      {U"он", U"говорить", U"", false, U"говорит"},
      {U"", U"пуст", U"будет", false, U"пусть"},
      {U"", U"вес", U"мир", false, U"весь"},
      // Twins the sample never saw, told apart by their endings.
      {U"он", U"гладить", U"", false, U"гладит"},
      {U"можно", U"гладит", U"", false, U"гладить"},
      // A noun the sample holds seldom, told by the words that agree with
      // it: the adjective before it, the verb after it.
      {U"новый", U"поцелуи", U"", true, U"поцелуй"},
      {U"", U"поцелуи", U"лучший", true, U"поцелуй"},
      // The start or end of a sentence leans only a little: in the sample
      // it stands as often beside a gloss or a menu's infinitive as in
      // prose.
      {U"", U"приходит", U"обновить", false, U""},
      {U"была", U"семя", U"", false, U"семья"},
      // The case and ё of the word are kept.
      {U"можно", U"Говорит", U"", false, U"Говорить"},
      {U"МОЖНО", U"ГОВОРИТ", U"", false, U"ГОВОРИТЬ"},
      {U"", U"ВЕС", U"МИР", false, U"ВЕСЬ"},
      // A case that is neither: the word stays.
      {U"можно", U"гоВорит", U"", false, U""},
      // й for и only where the text writes и for й.
      {U"", U"мои", U"дом", false, U""},
      {U"", U"мои", U"дом", true, U"мой"},
      // The neighbours agree with the word, or it has no twin: it stays.
      {U"он", U"любит", U"", false, U""},
      {U"можно", U"говорить", U"", false, U""},
      {U"можно", U"мама", U"", false, U""},
      {U"", U"", U"", false, U""},
  };
  for (const ContextRow& row : rows) {
    EXPECT_EQ(U8(TwinInContext(row.left, row.word, row.right, row.shortIAsI,
                               AnyWord)),
              U8(row.expected))
        << U8(row.left) << " _" << U8(row.word) << "_ " << U8(row.right);
  }
  // A twin the dictionary does not know is never taken.
  EXPECT_EQ(
      TwinInContext(U"можно", U"говорит", U"", false,
                    [](std::u32string_view w) { return w != U"говорить"; }),
      U"");
}

// The input method asks how much likelier one reading is than the other.
TEST(WordPairs, TwinOdds) {
  const double forward = TwinOdds(U"можно", U"говорит", U"говорить", U"");
  const double back = TwinOdds(U"можно", U"говорить", U"говорит", U"");
  EXPECT_GE(forward, kTwinCommoner);
  EXPECT_NEAR(forward * back, 1.0, 1e-9);
  EXPECT_EQ(TwinOdds(U"", U"стол", U"стул", U""), 0.0);
  EXPECT_EQ(TwinOdds(U"", U"стол", U"стол", U""), 0.0);
}

TEST(WordPairs, ShortIHabit) {
  ShortIHabit habit;
  for (int i = 0; i < 20; ++i) habit.Count(U"новыи", U"новый");
  EXPECT_TRUE(habit.WritesI());
  // Other repairs, and words that stay, are not evidence.
  ShortIHabit other;
  for (int i = 0; i < 40; ++i) {
    other.Count(U"писмо", U"письмо");
    other.Count(U"мои", U"");
  }
  EXPECT_FALSE(other.WritesI());
  // Words written with й count against it, but not a й at the end that
  // the corrector writes for и (новый for новыи, дай for даи), as it does
  // for such a writer.
  ShortIHabit corrected = habit;
  for (int i = 0; i < 11; ++i) {
    corrected.Count(U"Новый", U"");
    corrected.Count(U"дай", U"");
  }
  EXPECT_TRUE(corrected.WritesI());
  for (const std::u32string_view word : {U"мой", U"район", U"йод"}) {
    ShortIHabit written = habit;
    for (int i = 0; i < 11; ++i) written.Count(word, U"");
    EXPECT_FALSE(written.WritesI()) << U8(word);
  }
}

// Words that the stage repairs by adding a soft sign: the evidence of a
// writer who leaves them out.
constexpr std::u32string_view kLeftOut =
    U"жизн писмо денги учител малчик писат читат любов осен площад ";

class TwinsInText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!m_stage.Load({}, error)) GTEST_SKIP() << "hunspell-ru: " << error;
  }

  static std::u32string Evidence(bool withSigns) {
    std::u32string text;
    for (int copy = 0; copy < 6; ++copy) {
      text += withSigns ? U"жизнь письмо деньги учитель мальчик писать "
                          U"читать любовь осень площадь\n"
                        : std::u32string(kLeftOut) + U"\n";
    }
    return text;
  }

  DictionaryStage m_stage;
};

TEST_F(TwinsInText, SignLessTextsAlone) {
  const std::u32string sentence = U"можно говорит, пуст будет.\n";
  const std::u32string leftOut = m_stage.Correct(Evidence(false) + sentence);
  EXPECT_TRUE(leftOut.ends_with(U"можно говорить, пусть будет.\n"))
      << U8(leftOut);
  // The end of a line ends the sentence: a word on the line before or
  // after is no neighbour, so the line reads as it does alone.
  const std::u32string alone =
      m_stage.Correct(Evidence(false) + U"гладить, пуст\n");
  const std::u32string apart =
      m_stage.Correct(Evidence(false) + U"он\nгладить, пуст\nбудет\n");
  const std::size_t line = alone.rfind(U'\n', alone.size() - 2) + 1;
  EXPECT_TRUE(alone.substr(line).starts_with(U"гладить,")) << U8(alone);
  EXPECT_TRUE(apart.ends_with(U"он\n" + alone.substr(line) + U"будет\n"))
      << U8(apart);
  // A text that writes its signs, and one too short to show a habit.
  for (const std::u32string& text :
       {Evidence(true) + sentence, std::u32string(kLeftOut) + sentence}) {
    const std::u32string read = m_stage.Correct(text);
    EXPECT_TRUE(read.ends_with(sentence)) << U8(read);
  }
}

// The stage reads a word's neighbours across any cut: pieces of random
// sizes give the whole text's result and changes.
TEST_F(TwinsInText, PiecesGiveTheWholeResult) {
  std::u32string text = Evidence(false);
  for (int i = 0; i < 4; ++i) {
    text +=
        U"можно говорит  он говорить\nпуст будет вес мир, ВЕС МИР\t"
        U"можно\n\nговорит можно                   говорит";
  }
  std::vector<DictionaryChange> wholeChanges;
  const std::u32string whole = m_stage.Correct(text, &wholeChanges);
  ASSERT_NE(whole.find(U"можно говорить  он говорит"), std::u32string::npos)
      << U8(whole);
  std::mt19937 random(7);
  for (const std::size_t largest : {1, 3, 9, 40}) {
    DictionaryPieces pieces(m_stage);
    std::u32string out;
    std::vector<DictionaryChange> changes;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(
          text.size(), start + std::uniform_int_distribution<std::size_t>(
                                   1, largest)(random));
      pieces.Feed(std::u32string_view(text).substr(start, end - start), out,
                  &changes);
      start = end;
    }
    pieces.Finish(out, &changes);
    EXPECT_EQ(U8(out), U8(whole)) << "pieces up to " << largest;
    ASSERT_EQ(changes.size(), wholeChanges.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
      EXPECT_EQ(changes[i].start, wholeChanges[i].start);
      EXPECT_EQ(U8(changes[i].rules), U8(wholeChanges[i].rules));
    }
  }
}

}  // namespace
}  // namespace lirno
