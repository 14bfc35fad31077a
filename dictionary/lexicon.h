// The compiled lexicon: every word form of a Hunspell dictionary (its stems
// with their suffixes) in one marisa trie, and a letter model made from
// them, in one file that is mapped from the user's cache, made from the
// dictionary on the first use and made again when the dictionary's files
// change.
#pragma once

#include <algorithm>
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

namespace marisa {
class Trie;
}  // namespace marisa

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

// A word form of a dictionary as the spell checker reads it (AffixedForms):
// its text in the dictionary's own case, and whether a stem lists it or
// only the hidden form of a stem does (a stem in capitals, or with capitals
// inside, written with its first letter alone a capital: "Cia's" of CIA).
enum AffixedBits : std::uint8_t {
  kAffixedListed = 1,
  kAffixedHidden = 2,
};
struct AffixedForm {
  std::string text;
  std::uint8_t bits = 0;
};

// The word forms of letters a-z, A-Z and inner apostrophes of an English
// kind of dictionary, sorted, each once: its stems with their prefixes,
// their suffixes and both where both classes allow it, without the stems
// that only make compounds. Returns false, with the reason in error, when
// the .aff uses what this expansion does not read (compounds of letters,
// case rules, flags longer than one character, continuation classes, an
// input conversion of plain letters, ...).
bool ExpandAffixedForms(std::string_view aff, std::string_view dic,
                        std::vector<AffixedForm>& forms, std::string& error);

// The folder where compiled lexicons are kept: $XDG_CACHE_HOME/lirno, or
// ~/.cache/lirno.
std::filesystem::path LexiconCacheFolder();

// The user's own word list: $XDG_DATA_HOME/lirno/words, or
// ~/.local/share/lirno/words.
std::filesystem::path PersonalWordsFile();

// The first bytes of a compiled file: its kind, the version of its format,
// the state of the dictionary it was made from (OpenCompiled's key) and its
// count of keys.
struct CompiledHeader {
  char magic[8] = {};
  std::uint32_t version = 0;
  std::uint32_t reserved = 0;
  std::uint64_t source = 0;
  std::uint64_t keys = 0;

  CompiledHeader() = default;
  CompiledHeader(std::string_view kind, std::uint32_t version,
                 std::uint64_t source, std::uint64_t keys);

  // True when both are of one kind, version and source.
  bool SameSource(const CompiledHeader& other) const;
};

// Maps the trie of a compiled file from its bytes at offset on; false when
// they hold no trie of that many keys.
bool MapTrie(marisa::Trie& trie, std::string_view bytes, std::uint64_t offset,
             std::uint64_t keys);

// Sorts the entries by their text and keeps one an entry, with the bits of
// all of its text.
template <typename Entry, typename Text, typename Bits>
void SortAndMerge(std::vector<Entry>& entries, const Text& text,
                  const Bits& bits) {
  std::sort(entries.begin(), entries.end(),
            [&](const Entry& a, const Entry& b) { return text(a) < text(b); });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (kept > 0 && text(entries[kept - 1]) == text(entries[i])) {
      bits(entries[kept - 1]) |= bits(entries[i]);
    } else {
      if (kept != i) entries[kept] = std::move(entries[i]);
      ++kept;
    }
  }
  entries.resize(kept);
}

// The bytes of a file, mapped, or held in memory (a compiled form when no
// file could be written).
class CompiledBytes {
 public:
  CompiledBytes() = default;
  ~CompiledBytes();
  CompiledBytes(const CompiledBytes&) = delete;
  CompiledBytes& operator=(const CompiledBytes&) = delete;

  // Maps the file; false when it cannot be mapped.
  bool Map(const std::filesystem::path& file);
  // Holds the bytes themselves.
  void Hold(std::string bytes);
  std::string_view Bytes() const;

 private:
  void* m_mapped = nullptr;
  std::size_t m_size = 0;
  std::string m_memory;
};

// True when the bytes hold a control character that no text holds (a NUL
// among them): random bytes or another program's data named .aff or .dic,
// which Nuspell reads without complaint as a dictionary of no words.
bool HoldsBinaryData(std::string_view bytes);

// Opens the compiled form of a dictionary of a kind (its eight first bytes)
// and version: maps its file in the cache folder and gives the bytes to
// take, which tells whether they were made from this state of the
// dictionary's files (key: their sizes, times and contents); where they
// were not, compiles them from the .aff and .dic texts (never from files
// that HoldsBinaryData), with one line through progress, and writes the
// file. When the folder cannot be
// written, the compiled bytes are held in memory. Returns false, with the
// reason in error, when the dictionary cannot be read or compiled.
struct CompiledSource {
  std::string_view aff;
  std::string_view dic;
  std::uint64_t key = 0;
};
bool OpenCompiled(
    const std::filesystem::path& aff, const std::filesystem::path& dic,
    std::string_view magic, std::uint32_t version, CompiledBytes& bytes,
    std::filesystem::path& file,
    const std::function<bool(std::string_view bytes, std::uint64_t key)>& take,
    const std::function<bool(const CompiledSource& source, std::string& bytes,
                             std::string& error)>& compile,
    std::string& error,
    const std::function<void(std::string_view)>& progress = {});

// Builds a marisa trie of the keys (which may repeat) as the bytes that it
// is mapped from; ids[i] is then the key id of keys[i]. Returns false, with
// the reason in error, when it cannot be built.
bool BuildTrie(const std::vector<std::string_view>& keys, std::string& bytes,
               std::vector<std::size_t>& ids, std::string& error);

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
