// The English words a Russian text may hold as they are typed: the English
// Hunspell dictionary (en_US), its word forms compiled into a mapped file
// of the user's cache (dictionary/lexicon.h) and answered as the spell
// checker answers; a dictionary whose .aff the expansion cannot read is
// asked through Nuspell itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lirno {

// The Hunspell dictionary of the given name (ru_RU, en_US) in the folders
// where Hunspell dictionaries live, or, when kDictionaryDirsVariable
// (dictionary/dictionary_stage.h) is set, in the folders it names alone;
// an empty path when there is none.
std::filesystem::path DefaultAff(std::string_view name);

// The hash by which EnglishWords::MayKnowHash tells a word, made a
// character at a time: letters a-z, A-Z and apostrophes, in any case.
class EnglishHash {
 public:
  void Add(char32_t c) {
    m_chunk = m_chunk << 8 | ((c & 0xFFu) | 0x20u);
    if ((++m_size & 7) == 0) {
      m_hash = Mix(m_hash ^ m_chunk);
      m_chunk = 0;
    }
  }
  std::uint64_t Value() const {
    return Mix(m_hash ^ m_chunk ^ std::uint64_t{m_size} << 56);
  }

 private:
  static std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
  }

  std::uint64_t m_hash = 0;
  std::uint64_t m_chunk = 0;
  std::size_t m_size = 0;
};

class EnglishWords {
 public:
  EnglishWords();
  ~EnglishWords();
  EnglishWords(const EnglishWords&) = delete;
  EnglishWords& operator=(const EnglishWords&) = delete;

  // Who answers: the compiled word forms where the .aff allows them, or
  // the spell checker itself.
  enum class Checker { kCompiled, kSpellChecker };

  // Loads the dictionary of an .aff file, or en_US from the usual folders
  // when aff is empty. Returns false, with the reason in error, when there
  // is none or it cannot be read; then no word is known.
  bool Load(const std::filesystem::path& aff, std::string& error,
            Checker checker = Checker::kCompiled);

  bool Loaded() const;

  // True when the compiled word forms answer.
  bool Compiled() const;

  // True when the dictionary knows the word as written, or in lower case
  // when only its first letter is a capital ("Love"); one in capitals also
  // as a name ("PARIS") or in lower case ("LOVE"). A lowercase entry may be
  // written in any case, a name (Paris) so or in capitals, not in lower
  // case. Any letter outside a-z, A-Z and an inner apostrophe makes it no
  // English word. Any thread may ask, also at the same time; the spell
  // checker's answers are remembered for all.
  bool Knows(std::u32string_view word) const;

  // False when the word is known in no case; true when it may be (a quick
  // test of a filter of the forms in lower case, which lets about one word
  // in fifty of those it does not hold pass): for a caller that asks about
  // many words, most of which are none. Always true when the spell checker
  // answers.
  bool MayKnow(std::u32string_view word) const;
  // As MayKnow, on the word's EnglishHash.
  bool MayKnowHash(std::uint64_t hash) const;

  // As Knows, but an answer of the spell checker is not remembered: for a
  // caller that keeps the answers itself.
  bool KnowsOnce(std::u32string_view word) const;

 private:
  struct Data;
  std::unique_ptr<Data> m_data;
};

// The en_US dictionary that DefaultAff finds now, loaded on the first call
// for its file and kept for the process (any thread may ask); nullptr when
// none is installed or it cannot be read.
const EnglishWords* InstalledEnglishWords();

}  // namespace lirno
