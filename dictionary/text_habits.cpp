#include "dictionary/text_habits.h"

#include <algorithm>
#include <array>

#include "core/text.h"
#include "dictionary/confusions.h"

namespace lirno {
namespace {

// The habits through which a reading may weigh less: only a spelling that
// the rules read as other letters (ts as тс) is misread; a sign or э left
// out is no spelling of the writer's but a guess of the reader's.
constexpr std::uint8_t kLeanable = kHabitTs;

// What a sign added weighs more in a text that writes its signs.
constexpr int kSignAdded = 15;

bool IsSign(char32_t c) {
  const char32_t lower = ToLower(c);
  return lower == U'ь' || lower == U'ъ' || IsSignMark(c);
}

// How many of the habit's letters the text holds.
std::size_t LettersOf(std::size_t habit, std::u32string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [habit](char32_t c) {
        switch (habit) {
          case 0:
            return IsSign(c);
          case 1:
            return ToLower(c) == U'э';
          case 2:
            return ToLower(c) == U'щ';
          default:
            return ToLower(c) == U'ц';
        }
      }));
}

}  // namespace

std::uint8_t HabitsOf(std::u32string_view from, std::u32string_view to) {
  std::uint8_t habits = 0;
  // A sign added; one dropped is the rules' own guess put right (they write
  // ь after a hushing letter at the end: дервишь).
  if (LettersOf(0, to) > LettersOf(0, from)) habits |= kHabitSigns;
  if (LettersOf(1, to) > LettersOf(1, from)) habits |= kHabitE;
  if (LettersOf(1, to) < LettersOf(1, from)) habits |= kHabitNoE;
  // щ for ш; ш for щ puts right the rules' щ, and щ read from two letters
  // (сч, шч) is a spelling of щ, not a letter the writer wrote otherwise.
  if (LettersOf(2, to) > LettersOf(2, from) &&
      from.find(U'ш') != std::u32string_view::npos &&
      from.size() == to.size()) {
    habits |= kHabitShch;
  }
  const bool ts = from.starts_with(U"тс") || from.starts_with(U"тз");
  if (ts && LettersOf(3, to) > LettersOf(3, from)) habits |= kHabitTs;
  // The same writer's kh, shch, ia and iu, which the rules read as two
  // letters, and i for й: the text's ц written as ts tells of them too.
  static constexpr std::u32string_view kTwoForOne[][2] = {
      {U"кх", U"х"}, {U"щх", U"щ"}, {U"иа", U"я"}, {U"иу", U"ю"}, {U"и", U"й"}};
  for (const auto& [two, one] : kTwoForOne) {
    if (from.starts_with(two) && to.starts_with(one) &&
        from.size() - to.size() == two.size() - one.size()) {
      habits |= kHabitTs;
    }
  }
  return habits;
}

std::uint8_t EndingHabitsOf(std::u32string_view from, std::u32string_view to) {
  const auto ending = [](std::u32string_view word) {
    if (word.ends_with(U"ий")) return kHabitIj;
    if (word.ends_with(U"ый")) return kHabitYj;
    return TextHabit{};
  };
  const std::uint8_t before = ending(from);
  const std::uint8_t after = ending(to);
  return before == after ? 0 : static_cast<std::uint8_t>(before | after);
}

std::uint16_t TextHabits::Evidence(std::u32string_view written,
                                   std::u32string_view reading,
                                   std::uint8_t readHabits) {
  const std::uint8_t readWith = reading.empty() ? 0 : readHabits & kAllHabits;
  // The letters of each habit in the word, in one pass; the rules write э
  // themselves where a word starts (eto: это), so that one is not counted.
  // Past the habits' letters: ш, ч, ж, щ, я and ю, which a writer of ISO 9
  // spells with its own letters.
  constexpr std::size_t kPlain = kTextHabits;
  const auto count = [](std::u32string_view text) {
    std::array<std::uint8_t, kTextHabits + 1> letters{};
    for (std::size_t i = 0; i < text.size(); ++i) {
      switch (text[i]) {
        case U'ь':
        case U'Ь':
        case U'ъ':
        case U'Ъ':
        case U'’':  // the standard romanizations' signs and letters
        case U'”':
          ++letters[0];
          break;
        // ISO 9's letters and signs, which no other writer uses.
        case U'ʹ':
        case U'ʺ':
          ++letters[0];
          ++letters[6];
          break;
        case U'č':
        case U'Č':
        case U'š':
        case U'Š':
        case U'ž':
        case U'Ž':
        case U'â':
        case U'Â':
        case U'û':
        case U'Û':
          ++letters[6];
          break;
        case U'э':
        case U'Э':
        case U'è':
        case U'È':
          if (i > 0) ++letters[1];
          break;
        case U'ŝ':
        case U'Ŝ':
          ++letters[6];
          ++letters[2];
          break;
        case U'щ':
        case U'Щ':
          ++letters[2];
          ++letters[kPlain];
          break;
        case U'ш':
        case U'Ш':
        case U'ч':
        case U'Ч':
        case U'ж':
        case U'Ж':
        case U'я':
        case U'Я':
        case U'ю':
        case U'Ю':
          ++letters[kPlain];
          break;
        case U'ц':
        case U'Ц':
          ++letters[3];
          break;
        default:
          if (IsSignMark(text[i])) ++letters[0];  // translit's marks
          break;
      }
    }
    // The endings -ий and -ый.
    if (text.size() >= 2 && ToLower(text.back()) == U'й') {
      const char32_t before = ToLower(text[text.size() - 2]);
      if (before == U'и') ++letters[4];
      if (before == U'ы') ++letters[5];
    }
    return letters;
  };
  const std::array<std::uint8_t, kTextHabits + 1> letters = count(written);
  // A word with ш, ч, ж, щ, я or ю that the rules read from plain Latin
  // letters (sh, ch, ya) shows a writer who does not write one for one.
  std::uint8_t read = readWith;
  if (letters[6] == 0 && letters[kPlain] != 0) read |= kHabitLetters;
  std::uint8_t shown = 0;
  std::array<std::uint8_t, kTextHabits + 1> kept{};
  bool keptCounted = false;
  for (std::size_t h = 0; h < kTextHabits; ++h) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << h);
    if ((read & bit) != 0 || letters[h] == 0) continue;
    if (!reading.empty() && !keptCounted) {
      kept = count(reading);
      keptCounted = true;
    }
    // A reading in Russian letters keeps none of ISO 9's: they are shown
    // as written whatever it is.
    if (reading.empty() || kept[h] >= letters[h] || bit == kHabitLetters) {
      shown |= bit;
    }
  }
  return static_cast<std::uint16_t>(read | (shown << kTextHabits));
}

void TextHabits::Count(std::uint16_t evidence) {
  if (Settled()) return;
  ++m_words;
  for (std::size_t h = 0; h < kTextHabits; ++h) {
    if ((evidence >> h) & 1) ++m_read[h];
    if ((evidence >> (h + kTextHabits)) & 1) ++m_written[h];
  }
}

void TextHabits::Count(std::u32string_view written, std::u32string_view reading,
                       std::uint8_t readHabits) {
  Count(Evidence(written, reading, readHabits));
}

void TextHabits::Add(const TextHabits& other) {
  m_words += other.m_words;
  for (std::size_t h = 0; h < kTextHabits; ++h) {
    m_written[h] += other.m_written[h];
    m_read[h] += other.m_read[h];
  }
}

std::uint8_t TextHabits::Written() const {
  std::uint8_t habits = 0;
  for (std::size_t h = 0; h < kTextHabits; ++h) {
    const std::size_t least = h == 1 ? kMinEEvidence : kMinEvidence;
    if (m_written[h] >= least && m_written[h] >= kPerOther * m_read[h]) {
      habits |= static_cast<std::uint8_t>(1u << h);
    }
  }
  // A text that writes its э and seldom needs one added means the э it
  // writes: none is taken away either (Моэм stays). Readings that take one
  // away are no evidence against it, being what it judges.
  if ((habits & kHabitE) != 0) habits |= kHabitNoE;
  return habits;
}

std::uint8_t TextHabits::Misread() const {
  std::uint8_t habits = 0;
  for (std::size_t h = 0; h < kTextHabits; ++h) {
    if (m_read[h] >= kMinEvidence && m_read[h] >= kPerOther * m_written[h]) {
      habits |= static_cast<std::uint8_t>(1u << h);
    }
  }
  return habits & kLeanable;
}

int TextHabits::Weigh(int weight, std::uint8_t habits) const {
  const std::uint8_t written = Written();
  const std::uint8_t against = habits & written;
  if ((against & ~kHabitSigns) != 0) return -1;
  if (against != 0) {
    // A writer who writes signs may still leave one out, or stop writing
    // them: a sign added or dropped weighs more, and is taken where nothing
    // else reads; unless the text spells its endings -ий and -ый in full
    // too: such a writer spells every letter, and a sign that differs from
    // the rules' word is no slip of theirs.
    if ((written & (kHabitIj | kHabitYj)) != 0) return -1;
    weight += kSignAdded;
  }
  if ((habits & Misread()) != 0) return std::max(0, weight - kLeaning);
  return weight;
}

}  // namespace lirno
