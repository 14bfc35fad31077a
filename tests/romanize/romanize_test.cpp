// The writer's own behaviour, the same for every scheme: capitals, word
// boundaries, what passes through, pieces of a text, and the checks on rows.
#include "romanize/romanize.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/romanize/scheme_rows.h"

namespace lirno {
namespace {

using test::SchemeRow;

constexpr SchemeRow kRows[] = {
    // Capitals: a capitalised word, a word of capitals, a single capital.
    {{"icao", U"Щука"}, U"Shchuka"},
    {{"icao", U"ЩИ"}, U"SHCHI"},
    {{"icao", U"Щ. Ю. Ёлкин"}, U"Shch. Iu. Elkin"},
    {{"icao", U"ЮЛИЯ ЩЕГЛОВА"}, U"IULIIA SHCHEGLOVA"},
    {{"icao", U"США и ЖЗЛ"}, U"SSHA i ZHZL"},
    {{"icao", U"мАМА"}, U"mAMA"},  // a small letter: each letter its own case
    {{"bgn-pcgn", U"ЁЖ Ёж"}, U"YËZH Yëzh"},
    {{"bgn-pcgn", U"МЭР Мэр"}, U"M·ER M·er"},
    {{"wikipedia", U"ВЕЛИКИЙ Великий"}, U"VELIKY Veliky"},
    {{"wikipedia", U"ОБЪЕЗД"}, U"OBYEZD"},
    {{"wikipedia", U"Набережные Красные"}, U"Naberezhnye Krasnye"},
    {{"wikipedia", U"Изъизна Дьяково"}, U"Izyizna Dyakovo"},
    {{"iso9", U"ЩИ Щука Ёж"}, U"ŜI Ŝuka Ëž"},
    {{"iso9", U"ЖЁЛЧЬ"}, U"ŽËLČʹ"},
    // Word boundaries: any character that is not Cyrillic ends a word.
    {{"bgn-pcgn", U"еда,ель"}, U"yeda,yel’"},
    {{"bgn-pcgn", U"Северо-Енисейский"}, U"Severo-Yeniseyskiy"},
    {{"bgn-pcgn", U"60-е «Ели»"}, U"60-ye «Yeli»"},
    {{"bgn-pcgn", U"еEе"}, U"yeEye"},  // a Latin E between
    {{"wikipedia", U"200ый синий-синий"}, U"200yy siny-siny"},
    {{"wikipedia", U"ий ый"}, U"iy yy"},  // an ending needs a letter before it
    // Only Russian letters are written; everything else passes through.
    {{"icao", U"Hello, мир! 123 😀 <b>\t\r\n"}, U"Hello, mir! 123 😀 <b>\t\r\n"},
    {{"icao", U"ǅ їжак Ґ"}, U"ǅ їzhak Ґ"},  // Ukrainian letters are kept
    {{"chat", U"№5 — «привет»…"}, U"№5 — «privet»…"},
    {{"icao", U""}, U""},
};

TEST(Romanize, WritesCapitalsBoundariesAndPassThrough) {
  test::ExpectRows(test::RomanizedBy, kRows);
}

// A text cut outside words gives the whole text's result piece by piece, and
// RomanizeInto appends to what is there.
TEST(Romanize, PiecesCutOutsideWordsGiveTheWhole) {
  const std::u32string text =
      U"Съешь же ещё этих мягких французских булок,\nда выпей чаю. "
      U"ВЕЛИКИЙ Великий. Андреевич\n";
  for (const LatinScheme* scheme : LatinSchemes()) {
    const std::u32string whole = Romanize(*scheme, text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      if (cut > 0 && cut < text.size() && text[cut - 1] >= 0x0400 &&
          text[cut] >= 0x0400)
        continue;  // inside a word
      std::u32string pieces = U">";
      RomanizeInto(*scheme, std::u32string_view(text).substr(0, cut), pieces);
      RomanizeInto(*scheme, std::u32string_view(text).substr(cut), pieces);
      EXPECT_EQ(test::U8(pieces), ">" + test::U8(whole))
          << scheme->id << " cut at " << cut;
    }
  }
}

// A long text crosses the writer's blocks; a word across a block's end is
// written as one word.
TEST(Romanize, LongTextMatchesItsLines) {
  const std::u32string line = U"Великий объезд ЕЛИ и ели, 42 ещё раз.\n";
  std::u32string text;
  for (int i = 0; i < 3000; ++i) text += line;
  text += U"Синий";
  const LatinScheme& scheme = *FindLatinScheme("wikipedia");
  std::u32string expected;
  for (int i = 0; i < 3000; ++i) expected += Romanize(scheme, line);
  expected += U"Siny";
  EXPECT_EQ(Romanize(scheme, text), expected);
}

// Rows that MakeLatinScheme refuses.
constexpr LetterRow kGoodLetter[] = {{U'а', U"a"}};
constexpr LetterRow kCapitalLetter[] = {{U'А', U"a"}};
constexpr LetterRow kLatinLetter[] = {{U'a', U"a"}};
constexpr LetterRow kTwice[] = {{U'а', U"a"}, {U'а', U"b"}};
constexpr LetterRow kTooLong[] = {{U'щ', U"shtch"}};
constexpr ContextRow kNoNeighbours[] = {{U'е', Context::kAfter, U"", U"ye"}};
constexpr ContextRow kStartWithLetters[] = {
    {U'е', Context::kWordStart, U"а", U"ye"}};
constexpr ContextRow kLatinNeighbour[] = {{U'е', Context::kAfter, U"a", U"y"}};
constexpr EndingRow kLongEnding[] = {{U"ского", U"sky"}};
constexpr EndingRow kEmptyEnding[] = {{U"", U"y"}};

constexpr bool Valid(std::span<const LetterRow> letters,
                     std::span<const ContextRow> contexts = {},
                     std::span<const EndingRow> endings = {}) {
  return MakeLatinScheme("t", "t", U"", U"", letters, contexts, endings).valid;
}

static_assert(Valid(kGoodLetter));
static_assert(!Valid(kCapitalLetter));
static_assert(!Valid(kLatinLetter));
static_assert(!Valid(kTwice));
static_assert(!Valid(kTooLong));
static_assert(!Valid(kGoodLetter, kNoNeighbours));
static_assert(!Valid(kGoodLetter, kStartWithLetters));
static_assert(!Valid(kGoodLetter, kLatinNeighbour));
static_assert(!Valid(kGoodLetter, {}, kLongEnding));
static_assert(!Valid(kGoodLetter, {}, kEmptyEnding));

}  // namespace
}  // namespace lirno
