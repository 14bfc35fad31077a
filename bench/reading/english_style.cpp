/*
 * Spells one Russian word in Latin letters the way a single imagined writer would. A generator
 * seeded by the caller first fixes that writer's habits, then one pass over the lowercased word
 * adds each letter's spelling, looking at the letters on either side. Letters without a special
 * case take their entry from a table that must stay in alphabet order. The capital is put back at
 * the end, on the first Latin letter.
 */
#include "bench/reading/english_style.h"

#include <array>

#include "core/rule_table.h"
#include "core/text.h"

namespace lirno::bench {
namespace {

// The plain spellings: Wikipedia style's letters.
constexpr std::array<std::u32string_view, 33> kPlain = {
    U"a", U"b", U"v", U"g", U"d",  U"e",  U"yo", U"zh", U"z",
    U"i", U"y", U"k", U"l", U"m",  U"n",  U"o",  U"p",  U"r",
    U"s", U"t", U"u", U"f", U"kh", U"ts", U"ch", U"sh", U"shch",
    U"",  U"y", U"",  U"e", U"yu", U"ya"};

bool IsVowel(char32_t c) {
  return std::u32string_view(U"аеёиоуыэюя").find(c) !=
         std::u32string_view::npos;
}

bool IsSign(char32_t c) { return c == U'ь' || c == U'ъ'; }

// A small generator: the same seed, the same habits.
struct Draw {
  std::uint32_t state;
  // True with the chance of `percent` in a hundred.
  bool Chance(unsigned percent) {
    // Unsigned overflow wraps, which the generator relies on. The low eight bits are dropped below
    // because they repeat after short cycles.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % 100 < percent;
  }
};

char32_t LatinCapital(char32_t c) {
  switch (c) {
    case U'ë':
      return U'Ë';
    case U'è':
      return U'È';
    case U'š':
      return U'Š';
    case U'č':
      return U'Č';
    case U'ž':
      return U'Ž';
    default:
      return c >= U'a' && c <= U'z' ? c - 32 : c;
  }
}

}  // namespace

std::u32string EnglishStyle(std::u32string_view word, std::uint32_t seed) {
  // The multiplier spreads neighbouring seeds apart, since callers may simply count upwards.
  Draw draw{seed * 2654435761u + 12345u};
  draw.Chance(0);
  // The habits of this word's writer: one spelling each within the word.
  const bool plainE = draw.Chance(25);  // Evgeny, not Yevgeny
  // The second draw happens only if the first fails, so the shares are 60, 24 and 16 percent.
  const int yo = draw.Chance(60) ? 0 : draw.Chance(60) ? 1 : 2;    // yo, e, ë
  const int sign = draw.Chance(55) ? 0 : draw.Chance(50) ? 1 : 2;  // y ' ’
  const bool signWritten = draw.Chance(20);  // a sign before a consonant
  const int ending = draw.Chance(40) ? 0 : draw.Chance(50) ? 1 : 2;  // y iy i
  const bool tz = draw.Chance(15);
  const bool tch = draw.Chance(12);
  const bool sch = draw.Chance(30);
  const bool x = draw.Chance(50);
  const bool ie = draw.Chance(25);         // Vasiliev
  const bool grave = draw.Chance(30);      // Èl'
  const bool icaoStart = draw.Chance(25);  // Iurlov, Iaroslavl
  const bool icaoI = draw.Chance(15);      // Chaikovsky
  const bool iso = draw.Chance(10);        // Ëškar: ISO 9's letters
  const bool plainH = draw.Chance(8);      // Mihail
  const bool ia = draw.Chance(50);         // Yakutia, Maria

  const bool capital = !word.empty() && IsUpper(word[0]);
  const std::u32string lower = ToLower(word);
  const std::size_t n = lower.size();
  std::u32string out;
  bool signAsY = false;
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = lower[i];
    const char32_t before = i > 0 ? lower[i - 1] : 0;
    const char32_t after = i + 1 < n ? lower[i + 1] : 0;
    // Where е and ё may carry a y of their own: at the start, after a vowel or after a sign.
    const bool yotSlot = i == 0 || IsVowel(before) || IsSign(before);
    const std::size_t k = kAlphabet.find(c);
    if (k == std::u32string_view::npos) {
      out += c;
      continue;
    }
    // A sign written as y before a vowel stands for the vowel's own y too
    // (Sheremetyevo, Zapolyarye).
    if (signAsY) {
      signAsY = false;
      const std::u32string_view merged = c == U'е'   ? U"e"
                                         : c == U'ё' ? U"o"
                                         : c == U'ю' ? U"u"
                                         : c == U'я' ? U"a"
                                                     : U"";
      if (!merged.empty()) {
        out += merged;
        continue;
      }
    }
    const bool last2 = i + 2 == n;
    // Handles both letters of the ending at once, so the break leaves the loop. Нижний becomes
    // Nizhny, Nizhniy or Nizhni.
    if (last2 && i > 0 && (c == U'и' || c == U'ы') && after == U'й') {
      if (c == U'и') {
        out += ending == 0 ? U"y" : ending == 1 ? U"iy" : U"i";
      } else {
        out += ending == 0 ? U"y" : ending == 1 ? U"yy" : U"iy";
      }
      break;
    }
    switch (c) {
      case U'е':
        if (before == U'ь' && ie) {
          out += U"e";  // the sign was written as i
        } else {
          // plainE drops the y at the start or after a vowel, but not after a sign: объезд can
          // still be ob'yezd.
          out += yotSlot && !(plainE && (i == 0 || !IsSign(before))) ? U"ye"
                                                                     : U"e";
        }
        break;
      case U'ё':
        if (yo == 2) {
          out += yotSlot ? U"yë" : U"ë";
        } else if (yo == 1) {
          out += yotSlot && !plainE ? U"ye" : U"e";
        } else {
          out += U"yo";
        }
        break;
      case U'э':
        out += i == 0 && grave ? U"è" : U"e";
        break;
      case U'ь':
      case U'ъ':
        if (c == U'ь' && after == U'е' && ie) {
          out += U"i";
        } else if (IsVowel(after)) {
          // Only a written y absorbs the next vowel's y; after an apostrophe the vowel keeps its
          // own.
          signAsY = sign == 0;
          out += sign == 0 ? U"y" : sign == 1 ? U"'" : c == U'ь' ? U"’" : U"”";
        } else if (signWritten) {
          out += c == U'ь' ? U"'" : U"";
        }
        break;
      case U'я':
      case U'ю':
        if (i == 0 && icaoStart) {
          out += c == U'я' ? U"ia" : U"iu";
        } else if (c == U'я' && before == U'и' && ia) {
          out += U"a";
        } else {
          out += kPlain[k];
        }
        break;
      case U'й':
        // At the end of the word `after` is 0, which is no vowel, so Николай can become Nikolai.
        out += icaoI && !IsVowel(after) ? U"i" : U"y";
        break;
      case U'ц':
        out += tz ? U"tz" : U"ts";
        break;
      case U'ч':
        out += iso ? U"č" : tch && i == 0 ? U"tch" : U"ch";
        break;
      case U'ш':
        out += iso ? U"š" : U"sh";
        break;
      case U'ж':
        out += iso ? U"ž" : U"zh";
        break;
      case U'щ':
        out += sch ? U"sch" : U"shch";
        break;
      case U'х':
        out += plainH ? U"h" : U"kh";
        break;
      case U'к':
        if (after == U'с' && x) {
          out += U"x";
          // Skips the с, which the x already covers.
          ++i;
        } else {
          out += U"k";
        }
        break;
      default:
        out += kPlain[k];
    }
  }
  // Only one letter is raised, so Щ gives Shch; a word of signs alone may leave nothing to raise.
  if (capital && !out.empty()) out[0] = LatinCapital(out[0]);
  return out;
}

}  // namespace lirno::bench
