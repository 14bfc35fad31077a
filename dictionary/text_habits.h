// What a text shows of its writer's spelling, gathered from the words read
// so far, and how it weighs the readings of the next word: a writer who
// writes soft signs, э or щ where they belong means the ones written and
// leaves none out; a writer who spells ц as "ts" means ц where the rules
// read тс.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lirno {

// The letters that a reading rule changes of what the writer wrote, as bits.
enum TextHabit : std::uint8_t {
  kHabitSigns = 1,  // a soft or hard sign (or a mark for one) added or dropped
  kHabitE = 2,      // э for е (or for йе)
  kHabitShch = 4,   // щ for ш, ш for щ
  kHabitTs = 8,  // ц for тс (and "tsa" read as тся), and the other letters
                 // that a writer of "ts" spells so that the rules read
                 // them apart or as other letters: х for кх, щ for щх,
                 // я and ю for иа and иу, й for и
  kHabitIj = 16,       // й added to or dropped from the ending -ий
  kHabitYj = 32,       // й added to or dropped from the ending -ый
  kHabitLetters = 64,  // a guess of the letter model that is not sure,
                       // against a writer of one letter for one (ISO 9's
                       // č š ž ŝ â û ʹ ʺ)
  kHabitNoE = 128,     // е for э: decided by the evidence of kHabitE
};
inline constexpr std::size_t kTextHabits = 7;
inline constexpr std::uint8_t kAllHabits = 127;  // those that evidence counts

// The habits of a reading's ending: those of kHabitIj and kHabitYj that
// reading the rules' lowercase word `from` as `to` changes.
std::uint8_t EndingHabitsOf(std::u32string_view from, std::u32string_view to);

// The habits that reading `from` (the rules' lowercase text) as `to` goes
// against, or leans on.
std::uint8_t HabitsOf(std::u32string_view from, std::u32string_view to);

// The words of a text read so far, counted for each habit: how many show
// the letters written as such (the rules' word holds them and the reading
// keeps them), and how many were read with a rule of the habit.
class TextHabits {
 public:
  // A habit is decided once this many words show it, and at least this
  // many times as many as show the other way.
  static constexpr std::size_t kMinEvidence = 20;
  // э inside a word is rare, and only a writer who spells it (e` è ])
  // writes it there: fewer words show that it is written.
  static constexpr std::size_t kMinEEvidence = 5;
  static constexpr std::size_t kPerOther = 4;
  // What a reading that leans on a spelling the text shows weighs less.
  static constexpr int kLeaning = 5;
  // The habits are settled once this many words are counted: the words
  // after them count no more.
  static constexpr std::uint32_t kSettled = 20'000;

  // Counts the next word: the rules' word as written (lowercase or not,
  // with the standard romanizations' signs and letters for ь, ъ, э, щ),
  // the reading the search found (empty when the word stays) and the
  // habits of the rules that led to it.
  void Count(std::u32string_view written, std::u32string_view reading,
             std::uint8_t readHabits);

  // What one word shows, as Count takes it: the habits it was read through
  // in the low bits, those it shows written above them.
  static std::uint16_t Evidence(std::u32string_view written,
                                std::u32string_view reading,
                                std::uint8_t readHabits);
  void Count(std::uint16_t evidence);

  // Adds the words that other counted, as if they followed these; other
  // must not take these past kSettled words (see Settles).
  void Add(const TextHabits& other);

  // True when the words counted so far settle the habits.
  bool Settled() const { return m_words >= kSettled; }

  // True when adding the words that other counted would settle them.
  bool Settles(const TextHabits& other) const {
    return m_words + other.m_words >= kSettled;
  }

  // The habits the text goes against: it writes those letters itself, so a
  // reading that changes them is no reading of it (a sign added or dropped
  // only weighs more, unless the text spells every letter: see Weigh).
  std::uint8_t Written() const;

  // The habits the text leans on: it spells those letters so that the
  // rules misread them, so a reading through them weighs less.
  std::uint8_t Misread() const;

  // True when the words so far decide no habit either way.
  bool Neutral() const { return Written() == 0 && Misread() == 0; }

  // The weight of a reading of that weight through rules of those habits
  // in this text, or -1 when the text rules it out.
  int Weigh(int weight, std::uint8_t habits) const;

 private:
  std::array<std::uint32_t, kTextHabits> m_written{};
  std::array<std::uint32_t, kTextHabits> m_read{};
  std::uint32_t m_words = 0;
};

}  // namespace lirno
