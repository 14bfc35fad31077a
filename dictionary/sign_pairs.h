// Soft signs that a writer leaves out: the known words that such a text
// most likely means with a soft sign (быть for быт, есть for ест), and what
// a text shows of its writer's habit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lirno {

// A known word that reads as another known word once soft signs are added:
// both lowercase with е for ё, and how often each reading occurs in a
// sample of real Russian text (others: the word as it is and any other
// place of the signs, together).
struct SignPair {
  std::u32string_view plain;
  std::u32string_view withSigns;
  std::uint32_t others = 0;
  std::uint32_t count = 0;
};

// A word is read with soft signs when that reading occurs at least this
// many times as often as the others together (plus one).
inline constexpr std::uint32_t kSignsCommoner = 5;

// Every pair, sorted by plain in code point order.
std::span<const SignPair> SignPairs();

// Returns the word with the soft signs that a writer who leaves them out
// most likely means by word, in the case of word (lowercase, a capital
// first or all capitals) and with its ё, or an empty text when no reading
// with signs is kSignsCommoner times as common.
std::u32string WithLeftOutSigns(std::u32string_view word);

// What the words of a text read so far show of its writer's way with soft
// signs: how many the dictionary stage repaired by adding a soft sign, and
// how many came with one (a ь or a sign mark in the rules' word).
class SignHabit {
 public:
  // A writer who leaves out soft signs shows at least this many repairs,
  // and at least this many times as many as words with a sign (the rules
  // write a few signs by themselves: больше, лишь).
  static constexpr std::size_t kMinRepaired = 50;
  static constexpr std::size_t kRepairedPerWritten = 2;

  // True when the words counted so far show a writer who leaves out soft
  // signs.
  bool LeavesOut() const {
    return m_repaired >= kMinRepaired &&
           m_repaired >= kRepairedPerWritten * m_written;
  }

  // How many words counted so far the stage repaired by adding a soft sign.
  std::size_t Repaired() const { return m_repaired; }

  // Counts the next word of the text: word as the rules wrote it, answer
  // what the stage's search puts in its place (empty when it stays).
  void Count(std::u32string_view word, std::u32string_view answer) {
    Count(Evidence(word, answer));
  }

  // What one word shows, as Count takes it (kWritten, kRepaired), for a
  // caller that counts the same word many times.
  static constexpr std::uint8_t kWritten = 1;
  static constexpr std::uint8_t kRepaired = 2;
  static std::uint8_t Evidence(std::u32string_view word,
                               std::u32string_view answer);
  void Count(std::uint8_t evidence) {
    m_written += evidence & kWritten;
    m_repaired += (evidence & kRepaired) >> 1;
  }

  // Adds the words that other counted, as if they followed these.
  void Add(const SignHabit& other) {
    m_repaired += other.m_repaired;
    m_written += other.m_written;
  }

 private:
  std::size_t m_repaired = 0;
  std::size_t m_written = 0;
};

}  // namespace lirno
