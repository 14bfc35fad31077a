// The letter rule table: one Latin spelling for each of the 33 lowercase
// Russian letters, numbered 1..33 in alphabet order (ё is 7, ъ is 28, э is 31).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace lirno {

inline constexpr int kLetterCount = 33;

// The longest Latin spelling that the converter reads back as its letter; a
// longer one is written for its letter, but never read as it.
inline constexpr std::size_t kMaxSpelling = 3;

// The lowercase Russian alphabet; letter k is kAlphabet[k - 1].
inline constexpr std::u32string_view kAlphabet =
    U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";

// The built-in spellings; the default of letter k is kDefaultRules[k - 1].
inline constexpr std::array<std::u32string_view, kLetterCount> kDefaultRules = {
    U"a", U"b", U"v",  U"g",  U"d",   U"e", U"yo", U"gh", U"z", U"i",  U"j",
    U"k", U"l", U"m",  U"n",  U"o",   U"p", U"r",  U"s",  U"t", U"u",  U"f",
    U"h", U"c", U"ch", U"sh", U"shc", U"[", U"y",  U"'",  U"]", U"yu", U"ya"};

// Letter numbers that the converter refers to directly.
inline constexpr int kHardSign = 28;  // ъ, default "["
inline constexpr int kLetterE = 31;   // э, default "]"

// The live rule table (`LatinRule`) and the alphabet table (`CyrLetter`).
// Both start empty; the startup fills them with LoadRules and then
// SetDefaultRules(0). The table keeps lookup structures for the converter,
// rebuilt whenever a slot changes.
class RuleTable {
 public:
  RuleTable();

  // Returns the Latin spelling of letter k (1..33); empty when the slot is.
  const std::u32string& LatinRule(int k) const { return m_latin[k - 1]; }

  // Returns the letter k (1..33) as a one-character text, or empty before the
  // default fill with 0 has run.
  const std::u32string& CyrLetter(int k) const { return m_cyr[k - 1]; }

  // Sets the spelling of letter k (1..33) exactly as given.
  void SetLatinRule(int k, std::u32string_view spelling);

  // The default fill. With 0: every empty slot takes its default, then
  // `CyrLetter` is filled with the alphabet. With k in 1..33: slot k takes
  // its default when it is empty. A slot that holds a value is never changed.
  void SetDefaultRules(unsigned k);

  // Lookup used by the converter: the lowest letter number whose spelling is
  // exactly the given text of 1..3 characters, or 0 when there is none.
  int FindLatin(std::u32string_view lower) const;

  // The lowest letter number whose spelling is exactly the one character c,
  // or 0 when there is none.
  int FindLatin1(char32_t c) const;

  // The lowest letter number whose `CyrLetter` is c, or 0.
  int FindCyr(char32_t c) const;

  // True when some spelling of 1..3 characters starts with the character c.
  bool StartsSomeRule(char32_t c) const;

  // The spelling of letter k with its first character in uppercase.
  const std::u32string& CapitalRule(int k) const { return m_capital[k - 1]; }

  // The converter's step at a character c where no spelling of two or three
  // characters matches: appends Э for "}" and Ъ for "{" while э and ъ have
  // their bracket spellings; else, by the lowest letter number whose
  // spelling or letter is c in lowercase (the spelling first for the same
  // number), that letter or that spelling in the case of c (Э and Ъ as the
  // capital brackets); else c itself.
  void AppendOneChar(char32_t c, std::u32string& out) const;

  // Characters below this value have a precomputed step for the converter.
  static constexpr char32_t kDirect = 0x500;

  // What the converter does at a character c below kDirect, decided once
  // from the table instead of comparing every spelling at every position.
  struct CharStep {
    // The output of the one-character steps (brackets, one-character
    // spellings, Cyrillic letters, copying): `size` characters of `text`.
    std::array<char32_t, 3> text{};
    std::uint8_t size = 0;
    // Left to the general steps: "<", which opens a Latin passage, an output
    // longer than three characters, or spellings that the pair table below
    // does not hold.
    bool general = false;
    // The row of lower(c) in the pair table: 1 + its number among the first
    // characters of the spellings of two and three characters, or 0.
    std::uint8_t row = 0;
  };

  // A spelling of two or three characters (`size`): its third character and
  // its letter as lowercase and uppercase output (kNoChar, nothing to
  // append, while `CyrLetter` is still empty).
  struct LongerSpelling {
    char32_t third;
    char32_t lower;
    char32_t upper;
    std::uint8_t size;
  };

  // The spellings that start with one pair of characters: Longer()[first,
  // last), those of three characters before the one of two, each spelling
  // once, with the lowest letter number that has it.
  struct PairSpellings {
    std::uint8_t first;
    std::uint8_t last;
  };

  // The step of a character below kDirect.
  const CharStep& Step(char32_t c) const { return m_steps[c]; }

  // The spellings that start with the first character of a row (see
  // CharStep::row) and then the character `next` in lowercase, or nullptr
  // when there are none.
  const PairSpellings* Pair(std::uint8_t row, char32_t next) const {
    const std::uint8_t code = m_secondCode[next < kDirect ? next : kDirect];
    const std::uint8_t pair = m_pairs[row * kPairStride + code];
    return pair == 0 ? nullptr : &m_pairSpellings[pair - 1];
  }

  const std::vector<LongerSpelling>& Longer() const { return m_longer; }

 private:
  void Rebuild();
  void RebuildSteps();

  std::array<std::u32string, kLetterCount> m_latin;
  std::array<std::u32string, kLetterCount> m_cyr;
  std::array<std::u32string, kLetterCount> m_capital;
  // э is spelled "]" and ъ "[": "}" and "{" then stand for Э and Ъ.
  bool m_bracketE = false;
  bool m_bracketHard = false;

  // Spellings of 1..3 characters packed into one number, with their lowest
  // letter number, sorted by the packed key.
  std::vector<std::pair<std::uint64_t, int>> m_byKey;
  // Spellings with values beyond the Unicode range, compared one by one.
  std::vector<std::pair<std::u32string, int>> m_unpacked;
  // Direct tables for the characters below kDirect; the rest go to vectors.
  std::array<std::uint8_t, kDirect> m_latin1{};
  std::array<std::uint8_t, kDirect> m_cyrIndex{};
  std::array<bool, kDirect> m_starts{};
  std::vector<std::pair<char32_t, int>> m_latin1Far;
  std::vector<std::pair<char32_t, int>> m_cyrFar;
  std::vector<char32_t> m_startsFar;

  std::array<CharStep, kDirect> m_steps{};
  // Rows: first characters; columns: the codes of the second characters of
  // the spellings of two and three characters (at most 33 each, 0 for the
  // other characters); values: 1 + an index into m_pairSpellings, or 0.
  static constexpr std::size_t kPairStride = kLetterCount + 1;
  std::array<std::uint8_t, kDirect + 1> m_secondCode{};
  std::array<std::uint8_t, kPairStride * kPairStride> m_pairs{};
  std::vector<PairSpellings> m_pairSpellings;
  std::vector<LongerSpelling> m_longer;
};

}  // namespace lirno
