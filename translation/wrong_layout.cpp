#include "translation/wrong_layout.h"

#include <algorithm>
#include <array>

namespace lirno {
namespace {

// The keys of the US layout and what they type on the Russian one, lower
// and upper row by row.
struct LayoutKey {
  char32_t us;
  char32_t ru;
};
// clang-format off
constexpr std::array<LayoutKey, 66> kLayout = {{
    {U'`', U'ё'}, {U'~', U'Ё'},
    {U'q', U'й'}, {U'w', U'ц'}, {U'e', U'у'}, {U'r', U'к'}, {U't', U'е'},
    {U'y', U'н'}, {U'u', U'г'}, {U'i', U'ш'}, {U'o', U'щ'}, {U'p', U'з'},
    {U'[', U'х'}, {U']', U'ъ'},
    {U'a', U'ф'}, {U's', U'ы'}, {U'd', U'в'}, {U'f', U'а'}, {U'g', U'п'},
    {U'h', U'р'}, {U'j', U'о'}, {U'k', U'л'}, {U'l', U'д'}, {U';', U'ж'},
    {U'\'', U'э'},
    {U'z', U'я'}, {U'x', U'ч'}, {U'c', U'с'}, {U'v', U'м'}, {U'b', U'и'},
    {U'n', U'т'}, {U'm', U'ь'}, {U',', U'б'}, {U'.', U'ю'},
    {U'Q', U'Й'}, {U'W', U'Ц'}, {U'E', U'У'}, {U'R', U'К'}, {U'T', U'Е'},
    {U'Y', U'Н'}, {U'U', U'Г'}, {U'I', U'Ш'}, {U'O', U'Щ'}, {U'P', U'З'},
    {U'{', U'Х'}, {U'}', U'Ъ'},
    {U'A', U'Ф'}, {U'S', U'Ы'}, {U'D', U'В'}, {U'F', U'А'}, {U'G', U'П'},
    {U'H', U'Р'}, {U'J', U'О'}, {U'K', U'Л'}, {U'L', U'Д'}, {U':', U'Ж'},
    {U'"', U'Э'},
    {U'Z', U'Я'}, {U'X', U'Ч'}, {U'C', U'С'}, {U'V', U'М'}, {U'B', U'И'},
    {U'N', U'Т'}, {U'M', U'Ь'}, {U'<', U'Б'}, {U'>', U'Ю'},
}};
// clang-format on

// The fewest letters a repaired word has.
constexpr std::size_t kShortestRepair = 3;

bool IsLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
         (c >= 0x0400 && c <= 0x04FF);
}

// The Russian letter of each ASCII key, or 0.
constexpr std::array<char32_t, 128> kRussianOfKey = [] {
  std::array<char32_t, 128> table{};
  for (const LayoutKey& row : kLayout) table[row.us] = row.ru;
  return table;
}();

// The text key by key through the layout table, from one side of a row
// to the other.
std::optional<std::u32string> ThroughLayout(std::u32string_view text,
                                            char32_t LayoutKey::*from,
                                            char32_t LayoutKey::*to) {
  std::u32string out;
  bool letter = false;
  for (const char32_t c : text) {
    const LayoutKey* key = nullptr;
    for (const LayoutKey& row : kLayout) {
      if (row.*from == c) key = &row;
    }
    if (key == nullptr) return std::nullopt;
    letter = letter || IsLetter(c);
    out += key->*to;
  }
  if (!letter) return std::nullopt;
  return out;
}

// One or two letters are words on both layouts too often to tell, and a
// word in capitals is mostly an abbreviation.
bool LongEnoughToTell(std::u32string_view letters) {
  std::size_t capitals = 0;
  for (const char32_t c : letters) {
    const bool capital =
        (c >= U'А' && c <= U'Я') || c == U'Ё' || (c >= U'A' && c <= U'Z');
    capitals += capital ? 1 : 0;
  }
  return letters.size() >= kShortestRepair &&
         !(capitals >= 2 && capitals == letters.size());
}

}  // namespace

std::optional<std::u32string> RussianLayoutReading(std::u32string_view latin) {
  return ThroughLayout(latin, &LayoutKey::us, &LayoutKey::ru);
}

std::optional<std::u32string> EnglishLayoutKeys(std::u32string_view russian) {
  return ThroughLayout(russian, &LayoutKey::ru, &LayoutKey::us);
}

bool IsLayoutLetterKey(char32_t c) {
  return c < kRussianOfKey.size() && kRussianOfKey[c] != 0 && c != U'<' &&
         c != U'>';
}

std::optional<std::u32string> RepairWrongLayout(std::u32string_view latin,
                                                const KnowsWord& knows,
                                                const WordReading& reading,
                                                const WordReading& byRules) {
  std::optional<std::u32string> layout = RussianLayoutReading(latin);
  // Every key of the word types a letter ("[kt," is хлеб).
  if (!layout || !LongEnoughToTell(*layout)) return std::nullopt;
  if (!knows(*layout)) return std::nullopt;
  if (knows(reading()) || knows(byRules())) return std::nullopt;
  return layout;
}

std::optional<std::u32string> RepairEnglishLayout(std::u32string_view word,
                                                  const KnowsWord& knows,
                                                  const KnowsWord& english) {
  const auto letter = [](char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  };
  // Signs around the word stay as typed ("руддщ," is hello and a comma).
  const auto cyrillic = [](char32_t c) {
    return (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё';
  };
  std::size_t start = 0;
  std::size_t end = word.size();
  while (start < end && !cyrillic(word[start])) ++start;
  while (end > start && !cyrillic(word[end - 1])) --end;
  const auto hasLetter = [&](std::u32string_view part) {
    return std::any_of(part.begin(), part.end(), letter);
  };
  if (hasLetter(word.substr(0, start)) || hasLetter(word.substr(end)))
    return std::nullopt;
  const std::u32string_view typed = word.substr(start, end - start);
  std::optional<std::u32string> keys = EnglishLayoutKeys(typed);
  if (!keys) return std::nullopt;
  // The keys of б, ю, ж, э, х and ъ type signs: at the ends of the keys
  // they are no part of the English word ("руддщб" is "hello,").
  const std::u32string_view all = *keys;
  std::size_t from = 0;
  std::size_t to = all.size();
  while (from < to && !letter(all[from])) ++from;
  while (to > from && !letter(all[to - 1])) --to;
  const std::u32string_view spelled = all.substr(from, to - from);
  // The lexicon first: it knows most Cyrillic words and answers faster.
  if (!LongEnoughToTell(spelled) || knows(typed) ||
      knows(typed.substr(from, to - from)) || !english(spelled)) {
    return std::nullopt;
  }
  std::u32string text(word.substr(0, start));
  text += *keys;
  text += word.substr(end);
  return text;
}

}  // namespace lirno
