// The compiled lexicon: every word form of a Hunspell dictionary (its stems
// with their suffixes) in one marisa trie, and a letter model made from
// them, in one file that is mapped from the user's cache, made from the
// dictionary on the first use and made again when the dictionary's files
// change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/letter_model.h"

namespace lirno {

// The shapes of letter case a word form is written in, as bits: a form
// written in lowercase may be written in any case, a capitalised one (a
// name) in capitals or with a capital first, one in capitals only so.
enum LexiconCase : std::uint8_t {
  kLexiconLower = 1,
  kLexiconCapital = 2,
  kLexiconUpper = 4,
  // Not a case: the form is a capitalised entry of the dictionary as it
  // lists it (a name in the form it is cited in: Андрей, not Андреи), or
  // a capitalised word of the user's own.
  kLexiconName = 8,
};

// Every word form of the dictionary whose .aff and .dic texts are given, in
// the dictionary's own case, each once: the stems and what each of their
// suffix classes makes of them. Returns false, with the reason in error,
// when the .aff uses what this expansion does not read (prefixes,
// compounds, flags longer than one character, continuation classes, ...):
// such a dictionary is left to the spell checker itself.
bool ExpandWordForms(std::string_view aff, std::string_view dic,
                     std::vector<std::string>& forms, std::string& error);

// The folder where compiled lexicons are kept: $XDG_CACHE_HOME/lirno, or
// ~/.cache/lirno.
std::filesystem::path LexiconCacheFolder();

// The user's own word list: $XDG_DATA_HOME/lirno/words, or
// ~/.local/share/lirno/words.
std::filesystem::path PersonalWordsFile();

// A lexicon, open or not. Lookups take lowercase UTF-8 and may be made from
// any thread at the same time.
class Lexicon {
 public:
  Lexicon();
  ~Lexicon();
  Lexicon(const Lexicon&) = delete;
  Lexicon& operator=(const Lexicon&) = delete;

  // Opens the lexicon of the dictionary aff and dic: the compiled file in
  // the cache folder whose name tells the dictionary's files (their paths,
  // sizes, times and contents), compiled there first when it is missing,
  // with one line through progress when a compilation starts. When the
  // folder cannot be written, the lexicon is compiled in memory. Returns
  // false, with the reason in error, when the dictionary cannot be read or
  // expanded.
  bool Open(const std::filesystem::path& aff, const std::filesystem::path& dic,
            std::string& error,
            const std::function<void(std::string_view)>& progress = {});

  // Exchanges this lexicon with another.
  void Swap(Lexicon& other) { m_data.swap(other.m_data); }

  // Adds the words of a plain text, one a line (UTF-8; blank lines and
  // lines that start with '#' are skipped, spaces around a word too), to
  // the open lexicon, in the case they are written in. Returns how many.
  std::size_t AddWords(std::string_view text);

  // True when a lexicon is open.
  bool IsOpen() const;

  // The LexiconCase bits of the word form, given in lowercase (0: the
  // lexicon does not hold it).
  std::uint8_t Cases(std::string_view lower) const;

  // True when some word form begins with the lowercase text.
  bool HasPrefix(std::string_view lower) const;

  // The letter model made from the word forms (dictionary/letter_model.h);
  // empty when no lexicon is open.
  lirno::LetterModel LetterModel() const;

  // How many lowercase word forms the lexicon holds.
  std::size_t Size() const;

  // The file the lexicon was mapped from (empty: compiled in memory).
  const std::filesystem::path& File() const;

 private:
  struct Data;
  std::unique_ptr<Data> m_data;
};

}  // namespace lirno
