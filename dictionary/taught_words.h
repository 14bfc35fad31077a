// The readings the user taught: Latin words of the personal word list
// (PersonalWordsFile in dictionary/lexicon.h) that always come out as a
// given text, or as typed.
//
// The list is plain text, one entry a line. Besides the Cyrillic words that
// the dictionary stage knows, it holds
//   Gorky = Горький    the Latin word comes out as the reading;
//   WhatsApp           a word of Latin letters alone comes out as typed.
// A Latin word matches whatever its case; the reading takes the typed
// word's capitals (a capitalised or all-capital word) unless it has
// capitals of its own.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lirno {

class TaughtWords {
 public:
  // The entries of a word list's text (UTF-8); its other lines are not
  // theirs.
  static TaughtWords Parse(std::string_view text);

  // True when no word is taught.
  bool Empty() const { return m_readings.empty(); }

  // Teaches one word for as long as this object lives: the Latin word
  // comes out as the reading, or as typed when there is none.
  void Set(std::u32string_view latin, std::optional<std::u32string> reading);

  // What the word comes out as, when it is taught: the reading in the
  // word's case, or the word as typed; nothing otherwise.
  std::optional<std::u32string> Find(std::u32string_view word) const;

  // The key of a Latin word: the word in lowercase, or nothing when it is
  // not a Latin word that may be taught (it must hold a Latin letter and
  // no Cyrillic one, no space and no "=").
  static std::optional<std::u32string> Key(std::u32string_view latin);

 private:
  // Lowercase Latin: the reading (nothing: as typed).
  std::map<std::u32string, std::optional<std::u32string>> m_readings;
};

// The taught words of the personal word list, or nullptr when it holds none
// or cannot be read.
std::shared_ptr<const TaughtWords> LoadTaughtWords(
    const std::filesystem::path& file);

// Returns the word list's text with the Latin word taught as the reading
// (nothing: kept as typed): the entry of the same word, whatever its case,
// is rewritten where it stands, a later one of the same word goes, and a
// new entry goes at the end. Every other line stays byte for byte. Nothing
// when the word cannot be taught (TaughtWords::Key).
std::optional<std::string> WithTaughtWord(
    std::string_view text, std::u32string_view latin,
    const std::optional<std::u32string>& reading);

}  // namespace lirno
