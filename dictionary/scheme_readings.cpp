#include "dictionary/scheme_readings.h"

#include <algorithm>

#include "core/text.h"
#include "dictionary/confusions.h"

namespace lirno {
namespace {

// One scheme letter and the Russian letter it stands for, in lowercase.
struct SchemeLetter {
  char32_t latin;
  char32_t capital;
  char32_t russian;
};

constexpr SchemeLetter kLetters[] = {
    {U'č', U'Č', U'ч'}, {U'š', U'Š', U'ш'}, {U'ŝ', U'Ŝ', U'щ'},
    {U'ž', U'Ž', U'ж'}, {U'û', U'Û', U'ю'}, {U'â', U'Â', U'я'},
    {U'è', U'È', U'э'}, {U'ë', U'Ë', U'ё'}, {U'x', U'X', U'х'},
};
// IsSchemeLetter answers at once for any character from U+0180 on.
static_assert(std::all_of(std::begin(kLetters), std::end(kLetters),
                          [](const SchemeLetter& row) {
                            return row.latin < 0x180 && row.capital < 0x180;
                          }));

constexpr char32_t kMiddleDot = U'·';

bool IsRussian(char32_t c) {
  return (c >= U'А' && c <= U'я') || c == U'ё' || c == U'Ё';
}

// A sign that may end a word: the soft and hard signs of the schemes.
bool IsEndSign(char32_t c) {
  return c == U'’' || c == U'”' || c == U'ʹ' || c == U'ʺ' || c == U'`';
}

bool IsOpeningQuote(char32_t c) {
  return c == U'‘' || c == U'`' || c == U'\'' || c == U'‚' || c == U'‹';
}

bool IsInnerMark(char32_t c) { return IsSchemeSign(c) || IsSignMark(c); }

bool IsLetter(char32_t c) { return IsRussian(c) || IsSchemeLetter(c); }

bool IsVowelOrSign(char32_t c) {
  return std::u32string_view(U"аеёиоуыэюяйъьАЕЁИОУЫЭЮЯЙЪЬ").find(c) !=
         std::u32string_view::npos;
}

}  // namespace

bool IsSchemeLetter(char32_t c) {
  if (c < 0x80) return c == U'x' || c == U'X';
  // Every scheme letter is Latin below U+0180 (kLetters): Cyrillic never is.
  if (c >= 0x180) return false;
  return std::any_of(std::begin(kLetters), std::end(kLetters),
                     [c](const SchemeLetter& row) {
                       return row.latin == c || row.capital == c;
                     });
}

bool IsSchemeSign(char32_t c) { return IsEndSign(c) || c == kMiddleDot; }

bool HasSchemeMarks(std::u32string_view word) {
  return std::any_of(word.begin(), word.end(), [](char32_t c) {
    // Cyrillic, the most of what is asked, is neither.
    if (c >= 0x400 && c < 0x500) return false;
    return IsSchemeLetter(c) || IsSchemeSign(c);
  });
}

std::size_t SchemeWordEnd(std::u32string_view text, std::size_t start,
                          std::size_t to) {
  std::size_t i = start;
  while (i < to) {
    if (IsLetter(text[i])) {
      ++i;
      continue;
    }
    // Marks between letters: "``" for ъ is two of them.
    std::size_t next = i;
    while (next < to && next - i < 2 && IsInnerMark(text[next])) ++next;
    if (next < to && next > i && IsLetter(text[next])) {
      i = next;
      continue;
    }
    break;
  }
  const bool quoted = start > 0 && IsOpeningQuote(text[start - 1]);
  if (!quoted) {
    for (std::size_t n = 0; n < 2 && i < to && IsEndSign(text[i]); ++n) ++i;
  }
  return i;
}

bool HasRomanizedMarksInside(std::u32string_view word) {
  constexpr std::u32string_view kInner = U"čšŝžûâČŠŜŽÛÂ";
  // Another language's letter (é, ř) says whose word it is.
  if (!std::all_of(word.begin(), word.end(),
                   [](char32_t c) { return IsLetter(c) || IsInnerMark(c); })) {
    return false;
  }
  if (word.size() > 1 && (word[0] == U'è' || word[0] == U'È') &&
      IsRussian(word[1])) {
    return true;
  }
  const auto isY = [](char32_t c) {
    return c == U'ы' || c == U'Ы' || c == U'й' || c == U'Й';
  };
  for (std::size_t i = 1; i + 1 < word.size(); ++i) {
    const char32_t c = word[i];
    if (!IsLetter(word[i - 1]) || !IsLetter(word[i + 1])) continue;
    if (kInner.find(c) != std::u32string_view::npos && IsRussian(word[i + 1])) {
      return true;
    }
    if ((c == U'ë' || c == U'Ë') && isY(word[i - 1])) return true;
    if ((c == U'’' || c == U'”') && isY(word[i + 1]) && i + 2 < word.size() &&
        IsVowelOrSign(word[i + 2])) {
      return true;
    }
  }
  return false;
}

std::u32string ReadSchemeMarks(std::u32string_view word) {
  // A word of scheme letters alone (â for я, ž for ж) needs one that is not
  // a plain Latin letter.
  if (std::none_of(word.begin(), word.end(), [](char32_t c) {
        return IsRussian(c) || (c >= 0x80 && IsSchemeLetter(c));
      })) {
    return {};
  }
  std::u32string out;
  out.reserve(word.size());
  for (std::size_t i = 0; i < word.size(); ++i) {
    char32_t c = word[i];
    if (c == kMiddleDot) continue;
    if (c == U'’' || c == U'ʹ') {
      out += U'ь';
      continue;
    }
    if (c == U'”' || c == U'ʺ') {
      out += U'ъ';
      continue;
    }
    if (c == U'`') {
      // GOST: `` is ъ, y` is ы, e` is э, ` alone is ь.
      if (i + 1 < word.size() && word[i + 1] == U'`') {
        out += U'ъ';
        ++i;
      } else if (!out.empty() && (out.back() == U'ы' || out.back() == U'Ы')) {
      } else if (!out.empty() && (out.back() == U'е' || out.back() == U'Е')) {
        out.back() = out.back() == U'е' ? U'э' : U'Э';
      } else {
        out += U'ь';
      }
      continue;
    }
    for (const SchemeLetter& row : kLetters) {
      if (c == row.latin) c = row.russian;
      if (c == row.capital) c = ToUpper(row.russian);
    }
    // BGN/PCGN: ye and yë where a word starts or after a vowel or a sign,
    // which the rules read as ые and ыё (йё after a vowel).
    const bool yeSlot = out.size() == 1 ||
                        (out.size() >= 2 && IsVowelOrSign(out[out.size() - 2]));
    const bool y =
        !out.empty() && (out.back() == U'ы' || out.back() == U'Ы' ||
                         ((c == U'ё' || c == U'Ё') &&
                          (out.back() == U'й' || out.back() == U'Й')));
    if ((c == U'е' || c == U'ё' || c == U'Е' || c == U'Ё') && yeSlot && y) {
      const bool capital = out.back() == U'Ы' || out.back() == U'Й';
      out.pop_back();
      if (capital) c = ToUpper(c);
    }
    out += c;
  }
  return out;
}

}  // namespace lirno
