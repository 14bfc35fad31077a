#include "dictionary/confusions.h"

#include "core/char_class.h"

namespace lirno {
namespace {

using enum ConfusionPlace;

// The rows, grouped by what the writer meant. A word that fewer confusions
// (by cost) lead to wins.
const Confusion kRows[] = {
    // щ: "sch", "shch", "shh" read as two letters, and the rules' own щ
    // where ш or сч was meant.
    {U"сч", U"щ", kAnywhere},
    {U"шч", U"щ", kAnywhere},
    {U"щх", U"щ", kAnywhere},
    {U"шх", U"щ", kAnywhere},
    {U"сщ", U"щ", kAnywhere},
    {U"щ", U"ш", kAnywhere},
    {U"ш", U"щ", kAnywhere},
    {U"щ", U"сч", kAnywhere},
    // ш and сх: "sh" is both.
    {U"сх", U"ш", kAnywhere},
    {U"ш", U"сх", kAnywhere},
    // х as "kh", ц as "ts" (also where the rules made "тся" of "tsa").
    {U"кх", U"х", kAnywhere},
    {U"тс", U"ц", kAnywhere},
    {U"тся", U"ца", kAnywhere},
    {U"цз", U"ц", kAnywhere},
    {U"ц", U"тс", kAnywhere},
    // The signs: one for the other, left out or added. The rules write ч
    // and щ before а and у where a left-out soft sign stood between.
    {U"ь", U"ъ", kAnywhere},
    {U"ъ", U"ь", kAnywhere},
    {U"", U"ь", kSoftSlot},
    {U"чу", U"чью", kAnywhere},
    {U"ча", U"чья", kAnywhere},
    {U"щу", U"щью", kAnywhere},
    {U"ь", U"", kAnywhere, 2},
    {U"", U"ъ", kHardSlot, 2},
    // Sign marks that the rules left in the word.
    {U"#", U"ъ", kAnywhere},
    {U"#", U"ь", kAnywhere},
    {U"'", U"ь", kAnywhere},
    {U"'", U"ъ", kAnywhere},
    {U"`", U"ъ", kAnywhere},
    {U"`", U"ь", kAnywhere},
    {U"\"", U"ъ", kAnywhere},
    {U"\"", U"ь", kAnywhere},
    {U"#", U"", kAnywhere, 2},
    {U"'", U"", kAnywhere, 2},
    {U"`", U"", kAnywhere, 2},
    {U"\"", U"", kAnywhere, 2},
    // е, э and "je"; и, ы and й.
    {U"е", U"э", kEeSlot},
    {U"э", U"е", kAnywhere},
    {U"йе", U"э", kAnywhere},
    // "ye" for е where a word starts and after vowels.
    {U"ые", U"е", kEeSlot},
    {U"йе", U"е", kAfterVowel},
    {U"и", U"й", kAfterVowel},
    {U"й", U"и", kAnywhere},
    {U"ы", U"й", kInside},
    // The passport scheme's "ia", "iu", "ie" (я, ю, ъ) and back.
    {U"иа", U"я", kAnywhere},
    {U"иу", U"ю", kAnywhere},
    {U"ие", U"ъ", kInside},
    {U"ия", U"я", kAnywhere},
    {U"ию", U"ю", kAnywhere},
    {U"я", U"ия", kInside, 2},
    {U"ю", U"ию", kInside, 2},
};

// A consonant: a Cyrillic letter that is no vowel and no sign.
bool IsConsonant(char32_t c) {
  return c >= U'а' && c <= U'я' && IsNotVowel(c) && c != U'ь' && c != U'ъ';
}

bool IsVowel(char32_t c) { return c >= U'а' && c <= U'ё' && !IsNotVowel(c); }

}  // namespace

bool FitsConfusionPlace(ConfusionPlace place, std::u32string_view word,
                        std::size_t at) {
  switch (place) {
    case kAnywhere:
      return true;
    case kStart:
      return at == 0;
    case kInside:
      return at > 0;
    case kAfterVowel:
      return at > 0 && IsVowel(word[at - 1]);
    case kEeSlot:
      return at == 0 || IsVowel(word[at - 1]);
    case kSoftSlot:
      return at > 0 && IsConsonant(word[at - 1]) &&
             (at == word.size() || IsConsonant(word[at]) ||
              std::u32string_view(U"еёиюя").find(word[at]) !=
                  std::u32string_view::npos);
    case kHardSlot:
      return at > 0 && at < word.size() && IsConsonant(word[at - 1]) &&
             std::u32string_view(U"еёюя").find(word[at]) !=
                 std::u32string_view::npos;
  }
  return false;
}

const std::vector<Confusion>& Confusions() {
  static const std::vector<Confusion> rows(std::begin(kRows), std::end(kRows));
  return rows;
}

void AddConfusions(std::u32string_view word, int cost,
                   std::vector<std::u32string>& out) {
  for (const Confusion& row : kRows) {
    if (row.cost != cost) continue;
    const std::size_t size = row.from.size();
    if (size > word.size()) continue;
    std::size_t occurrences = 0;
    for (std::size_t at = 0; at + size <= word.size(); ++at) {
      if (word.substr(at, size) != row.from ||
          !FitsConfusionPlace(row.place, word, at)) {
        continue;
      }
      ++occurrences;
      std::u32string next;
      next.reserve(word.size() + row.to.size());
      next.append(word.substr(0, at));
      next.append(row.to);
      next.append(word.substr(at + size));
      out.push_back(std::move(next));
    }
    if (occurrences < 2 || size == 0) continue;
    // Every occurrence at once, left to right without overlaps.
    std::u32string all;
    std::size_t changed = 0;
    for (std::size_t at = 0; at < word.size();) {
      if (word.substr(at, size) == row.from &&
          FitsConfusionPlace(row.place, word, at)) {
        all.append(row.to);
        at += size;
        ++changed;
      } else {
        all += word[at++];
      }
    }
    if (changed > 1) out.push_back(std::move(all));
  }
}

}  // namespace lirno
