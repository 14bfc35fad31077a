// The English words a Russian text may hold as they are typed: the English
// Hunspell dictionary (en_US), its word forms compiled into a mapped file
// of the user's cache (dictionary/lexicon.h) and answered as the spell
// checker answers; a dictionary whose .aff the expansion cannot read is
// asked through Nuspell itself.
#pragma once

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
