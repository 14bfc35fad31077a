#include "dictionary/lexicon.h"

#include <fcntl.h>
#include <marisa.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "core/text.h"
#include "core/utf8.h"
#include "dictionary/letter_model.h"

namespace lirno {
namespace {

namespace fs = std::filesystem;

// The first bytes of a compiled lexicon; the number goes up whenever what
// the file holds or how it is made changes, so that older files are made
// again.
constexpr char kMagic[8] = {'l', 'i', 'r', 'n', 'o', 'l', 'e', 'x'};
constexpr std::uint32_t kVersion = 4;

// The file's header: the dictionary it was made from (a hash of its files'
// sizes, times and contents), the key count, then one LexiconCase byte per
// key id, the letter model at modelOffset and the trie at trieOffset (both
// multiples of 8).
struct Header {
  CompiledHeader base;
  std::uint64_t modelOffset;
  std::uint64_t trieOffset;
};

// Directives of an .aff file that change which words are right in ways the
// expansion does not follow.
constexpr std::array<std::string_view, 16> kUnsupported = {
    "PFX",
    "FLAG",
    "AF",
    "AM",
    "COMPOUNDFLAG",
    "COMPOUNDMIN",
    "NEEDAFFIX",
    "CIRCUMFIX",
    "ONLYINCOMPOUND",
    "FORBIDDENWORD",
    "IGNORE",
    "ICONV",
    "COMPLEXPREFIXES",
    "PSEUDOROOT",
    "COMPOUNDBEGIN",
    "COMPOUNDRULE",
};

// Splits a line at white space.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// Calls line(text) for each line, without its line break.
template <typename Line>
void ForEachLine(std::string_view text, const Line& line) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    std::string_view one = text.substr(0, end);
    if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
    line(one);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

// One character position of a suffix's condition: a set of characters, or
// its complement; "." is the empty complement.
struct CharClass {
  std::u32string chars;
  bool negated = false;
  bool Matches(char32_t c) const {
    return (chars.find(c) != std::u32string::npos) != negated;
  }
};

// One affix: strip this from the end of the stem (a suffix) or from its
// start (a prefix), add that, where that end of the stem matches the
// condition.
struct Affix {
  std::u32string strip;
  std::u32string add;
  std::vector<CharClass> condition;

  bool Fits(std::u32string_view stem) const {
    if (stem.size() < condition.size() || stem.size() < strip.size()) {
      return false;
    }
    if (!strip.empty() && !stem.ends_with(strip)) return false;
    const std::size_t at = stem.size() - condition.size();
    for (std::size_t i = 0; i < condition.size(); ++i) {
      if (!condition[i].Matches(stem[at + i])) return false;
    }
    return true;
  }

  bool FitsFront(std::u32string_view stem) const {
    if (stem.size() < condition.size() || stem.size() < strip.size()) {
      return false;
    }
    if (!strip.empty() && !stem.starts_with(strip)) return false;
    for (std::size_t i = 0; i < condition.size(); ++i) {
      if (!condition[i].Matches(stem[i])) return false;
    }
    return true;
  }

  // The stem with this suffix; as the spell checker reads a word, some of
  // the stem must stay.
  std::optional<std::u32string> Suffixed(std::u32string_view stem) const {
    if (stem.size() <= strip.size() || !Fits(stem)) return std::nullopt;
    std::u32string form(stem.substr(0, stem.size() - strip.size()));
    return form += add;
  }

  // The stem with this prefix, on the same terms.
  std::optional<std::u32string> Prefixed(std::u32string_view stem,
                                         std::u32string_view form) const {
    if (stem.size() <= strip.size() || !FitsFront(stem)) return std::nullopt;
    return add + std::u32string(form.substr(strip.size()));
  }
};

bool ParseCondition(std::u32string_view text, std::vector<CharClass>& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    CharClass one;
    if (text[i] == U'[') {
      const std::size_t close = text.find(U']', i);
      if (close == std::u32string_view::npos) return false;
      std::u32string_view inside = text.substr(i + 1, close - i - 1);
      if (!inside.empty() && inside[0] == U'^') {
        one.negated = true;
        inside.remove_prefix(1);
      }
      one.chars = inside;
      i = close;
    } else if (text[i] == U'.') {
      one.negated = true;
    } else {
      one.chars = text[i];
    }
    out.push_back(std::move(one));
  }
  return true;
}

std::uint8_t CaseBits(std::u32string_view form) {
  std::size_t upper = 0;
  for (const char32_t c : form) upper += IsUpper(c) ? 1 : 0;
  if (upper == 0) return kLexiconLower;
  if (upper == form.size() && form.size() > 1) return kLexiconUpper;
  return kLexiconCapital;
}

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// A hash of many bytes, eight at a time in four lanes of their own: the
// dictionary's contents are hashed at every start, at the speed of memory.
// Each step is a bijection, so that no change of the bytes is lost in a lane.
std::uint64_t ContentHash(std::string_view bytes, std::uint64_t hash) {
  constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ULL;
  std::uint64_t lanes[4] = {hash, hash + 1, hash + 2, hash + 3};
  std::size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32) {
    for (std::size_t lane = 0; lane < 4; ++lane) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i + 8 * lane, sizeof word);
      lanes[lane] = std::rotl(lanes[lane] ^ word, 31) * kOdd;
    }
  }
  hash = Fnv1a(
      std::string_view(reinterpret_cast<const char*>(lanes), sizeof lanes),
      hash);
  return Fnv1a(bytes.substr(i), hash);
}

bool ReadWhole(const fs::path& path, std::string& out) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  out.clear();
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (!error) out.resize(static_cast<std::size_t>(size));
  std::size_t got = std::fread(out.data(), 1, out.size(), in);
  out.resize(got);
  // A file that grows meanwhile, or whose size is not known: the rest.
  char buffer[65536];
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    out.append(buffer, got);
  }
  const bool ok = std::ferror(in) == 0;
  std::fclose(in);
  return ok;
}

constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ULL;

// What tells one state of a dictionary's files from another: a hash of
// their sizes, times and contents.
std::uint64_t SourceKey(const fs::path& aff, const fs::path& dic,
                        std::string_view affText, std::string_view dicText) {
  std::uint64_t hash = kFnvStart;
  for (const fs::path& file : {aff, dic}) {
    std::error_code error;
    const auto time = fs::last_write_time(file, error);
    hash = Fnv1a(std::to_string(fs::file_size(file, error)), hash);
    hash = Fnv1a(std::to_string(time.time_since_epoch().count()), hash);
  }
  hash = ContentHash(affText, hash);
  return ContentHash(dicText, hash);
}

// The file's name is a hash of the kind, its version and the dictionary's
// paths, so that the cache holds one file of a kind per dictionary, made
// again in place when the dictionary changes.
fs::path CompiledFile(std::string_view magic, std::uint32_t version,
                      const fs::path& aff, const fs::path& dic) {
  const fs::path folder = LexiconCacheFolder();
  if (folder.empty()) return {};
  std::uint64_t hash = kFnvStart;
  hash = Fnv1a(magic, hash);
  hash = Fnv1a(std::to_string(version), hash);
  std::error_code error;
  hash = Fnv1a(fs::absolute(aff, error).string(), hash);
  hash = Fnv1a(fs::absolute(dic, error).string(), hash);
  char name[40];
  std::snprintf(name, sizeof name, "lexicon-%016llx.bin",
                static_cast<unsigned long long>(hash));
  return folder / name;
}

// Writes the bytes as the file, all of them or none: to a new file beside
// it, which takes its place once written.
bool WriteCompiled(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  const fs::path temporary =
      path.string() + ".new-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, path, error);
  if (error) fs::remove(temporary, error);
  return !error;
}

bool IsCount(std::string_view field) {
  return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

// The header of an affix class: "SFX F Y 4".
bool IsAffixHeader(const std::vector<std::string_view>& f) {
  return f.size() == 4 && IsCount(f[3]) && (f[2] == "Y" || f[2] == "N");
}

// One affix of an "SFX F strip add condition" line.
bool ParseAffix(const std::vector<std::string_view>& f, std::string_view line,
                Affix& affix, std::string& error) {
  if (f.size() < 5 || f[3].find('/') != std::string_view::npos) {
    error = "the .aff has an affix it cannot read: " + std::string(line);
    return false;
  }
  if (f[2] != "0") affix.strip = FromUtf8(f[2]);
  if (f[3] != "0") affix.add = FromUtf8(f[3]);
  if (!ParseCondition(FromUtf8(f[4]), affix.condition)) {
    error = "the .aff has a condition it cannot read: " + std::string(line);
    return false;
  }
  return true;
}

// Calls directive(fields, line) for each directive of an .aff text while it
// returns true. Returns false, with the reason in error, at the first one
// that it fails, that reads(name) refuses, or a character set but UTF-8.
template <typename Reads, typename Directive>
bool ForEachDirective(std::string_view aff, std::string& error,
                      const Reads& reads, const Directive& directive) {
  bool ok = true;
  ForEachLine(aff, [&](std::string_view line) {
    if (!ok) return;
    const std::vector<std::string_view> f = Fields(line);
    if (f.empty() || f[0].starts_with('#')) return;
    if (!reads(f[0])) {
      error = "the .aff uses " + std::string(f[0]);
      ok = false;
    } else if (f[0] == "SET" && f.size() > 1 && f[1] != "UTF-8") {
      error = "the .aff is in " + std::string(f[1]) + ", not UTF-8";
      ok = false;
    } else {
      ok = directive(f, line);
    }
  });
  return ok;
}

// Calls entry(word, flags) for each stem of a .dic text.
template <typename Entry>
bool ForEachStem(std::string_view dic, std::string& error, const Entry& entry) {
  // The .dic begins with its count of stems.
  if (!IsCount(dic.substr(0, dic.find_first_of(" \t\r\n")))) {
    error = "the .dic does not begin with its count of words";
    return false;
  }
  bool first = true;
  bool ok = true;
  ForEachLine(dic, [&](std::string_view line) {
    if (std::exchange(first, false) || !ok) return;  // the count
    const std::vector<std::string_view> f = Fields(line);
    if (f.empty()) return;
    std::string_view word = f[0];
    std::string_view flags;
    if (const std::size_t slash = word.find('/');
        slash != std::string_view::npos && slash > 0) {
      flags = word.substr(slash + 1);
      word = word.substr(0, slash);
    }
    ok = entry(word, flags);
  });
  return ok;
}

}  // namespace

bool ExpandWordForms(std::string_view aff, std::string_view dic,
                     std::vector<std::string>& forms, std::string& error) {
  std::unordered_map<std::string, std::vector<Affix>> classes;
  const auto reads = [](std::string_view name) {
    return std::find(kUnsupported.begin(), kUnsupported.end(), name) ==
           kUnsupported.end();
  };
  bool ok = ForEachDirective(
      aff, error, reads, [&](const auto& f, std::string_view line) {
        if (f[0] != "SFX" || f.size() < 4) return true;
        if (f[1].size() != 1) {
          error = "the .aff has a flag of more than one character";
          return false;
        }
        std::vector<Affix>& list = classes[std::string(f[1])];
        if (IsAffixHeader(f)) return true;
        Affix suffix;
        if (!ParseAffix(f, line, suffix, error)) return false;
        list.push_back(std::move(suffix));
        return true;
      });
  if (!ok) return false;

  ok = ForEachStem(dic, error,
                   [&](std::string_view entry, std::string_view flags) {
                     forms.emplace_back(entry);
                     if (flags.empty()) return true;
                     const std::u32string stem = FromUtf8(entry);
                     for (const char flag : flags) {
                       const auto found = classes.find(std::string(1, flag));
                       if (found == classes.end()) continue;
                       for (const Affix& suffix : found->second) {
                         if (!suffix.Fits(stem)) continue;
                         std::u32string form =
                             stem.substr(0, stem.size() - suffix.strip.size());
                         form += suffix.add;
                         forms.push_back(Utf8(form));
                       }
                     }
                     return true;
                   });
  if (!ok) return false;
  std::sort(forms.begin(), forms.end());
  forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
  return true;
}

namespace {

// The directives of an .aff that AffixedForms reads, and those that only
// change suggestions or what a word may hold besides letters.
constexpr std::array<std::string_view, 22> kAffixedDirectives = {
    "SET",     "PFX",          "SFX",         "ONLYINCOMPOUND", "ICONV",
    "OCONV",   "COMPOUNDRULE", "COMPOUNDMIN", "NOSUGGEST",      "TRY",
    "KEY",     "REP",          "MAP",         "PHONE",          "WORDCHARS",
    "LANG",    "NAME",         "VERSION",     "HOME",           "MAXNGRAMSUGS",
    "MAXDIFF", "ONLYMAXDIFF",
};

enum class Casing { kSmall, kAllCapital, kInitCapital, kMixed };

Casing CasingOf(std::u32string_view word) {
  std::size_t upper = 0;
  std::size_t lower = 0;
  for (const char32_t c : word) {
    if (IsUpper(c)) {
      ++upper;
    } else if (ToUpper(c) != c) {
      ++lower;
    }
  }
  if (upper == 0) return Casing::kSmall;
  if (lower == 0) return Casing::kAllCapital;
  if (IsUpper(word.front()) && upper == 1) return Casing::kInitCapital;
  return Casing::kMixed;
}

std::u32string TitleOf(std::u32string_view word) {
  std::u32string title = ToLower(word);
  if (!title.empty()) title[0] = ToUpper(title[0]);
  return title;
}

// Letters a-z, A-Z and inner apostrophes.
bool IsPlainEnglish(std::u32string_view form) {
  for (std::size_t i = 0; i < form.size(); ++i) {
    const char32_t c = form[i];
    const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    if (!letter && !(c == U'\'' && i > 0 && i + 1 < form.size())) return false;
  }
  return !form.empty();
}

struct AffixClass {
  bool prefix = false;
  bool cross = false;
  std::vector<Affix> affixes;
};

}  // namespace

bool ExpandAffixedForms(std::string_view aff, std::string_view dic,
                        std::vector<AffixedForm>& forms, std::string& error) {
  std::unordered_map<char, AffixClass> classes;
  std::string onlyInCompound;
  std::string compoundFlags;
  const auto reads = [](std::string_view name) {
    return std::find(kAffixedDirectives.begin(), kAffixedDirectives.end(),
                     name) != kAffixedDirectives.end();
  };
  bool ok = ForEachDirective(
      aff, error, reads, [&](const auto& f, std::string_view line) {
        if (f[0] == "ONLYINCOMPOUND" && f.size() > 1) onlyInCompound = f[1];
        if (f[0] == "COMPOUNDRULE" && f.size() > 1 && !IsCount(f[1])) {
          for (const char c : f[1]) {
            if (c != '*' && c != '?' && c != '(' && c != ')')
              compoundFlags += c;
          }
        }
        // An input conversion of what a plain English word holds changes the
        // words asked about.
        if (f[0] == "ICONV" && f.size() > 2 &&
            std::any_of(f[1].begin(), f[1].end(), [](char c) {
              return static_cast<unsigned char>(c) < 0x80;
            })) {
          error = "the .aff converts " + std::string(f[1]) + " in its input";
          return false;
        }
        if ((f[0] != "SFX" && f[0] != "PFX") || f.size() < 4) return true;
        if (f[1].size() != 1) {
          error = "the .aff has a flag of more than one character";
          return false;
        }
        AffixClass& affixes = classes[f[1][0]];
        affixes.prefix = f[0] == "PFX";
        if (IsAffixHeader(f)) {
          affixes.cross = f[2] == "Y";
          return true;
        }
        Affix affix;
        if (!ParseAffix(f, line, affix, error)) return false;
        affixes.affixes.push_back(std::move(affix));
        return true;
      });
  if (!ok || onlyInCompound.size() > 1) {
    if (ok) error = "the .aff has a flag of more than one character";
    return false;
  }

  const auto add = [&](std::u32string_view form, std::uint8_t bits) {
    if (IsPlainEnglish(form)) forms.push_back({Utf8(form), bits});
  };
  ok = ForEachStem(
      dic, error, [&](std::string_view entry, std::string_view flags) {
        if (!onlyInCompound.empty() &&
            flags.find(onlyInCompound[0]) != std::string_view::npos) {
          return true;  // a part of compounds only
        }
        const std::u32string word = FromUtf8(entry);
        if (IsPlainEnglish(word) &&
            flags.find_first_of(compoundFlags) != std::string_view::npos) {
          error = "the .aff's compound rules join the words " + Utf8(word);
          return false;
        }
        // A stem in capitals with affixes, or one with capitals inside, may
        // also be written in capitals with its first letter alone capital in
        // the dictionary (CIA's, MCDONALD): the spell checker's hidden form.
        const Casing casing = CasingOf(word);
        const bool hidden = casing == Casing::kMixed ||
                            (casing == Casing::kAllCapital && !flags.empty());
        for (const bool listed : {true, false}) {
          if (!listed && !hidden) break;
          const std::u32string stem = listed ? word : TitleOf(word);
          const std::uint8_t bits = listed ? kAffixedListed : kAffixedHidden;
          add(stem, bits);
          std::vector<std::u32string>
              crossed;  // suffixed forms that take prefixes
          for (const char flag : flags) {
            const auto found = classes.find(flag);
            if (found == classes.end() || found->second.prefix) continue;
            for (const Affix& suffix : found->second.affixes) {
              std::optional<std::u32string> form = suffix.Suffixed(stem);
              if (!form) continue;
              add(*form, bits);
              if (found->second.cross) crossed.push_back(std::move(*form));
            }
          }
          for (const char flag : flags) {
            const auto found = classes.find(flag);
            if (found == classes.end() || !found->second.prefix) continue;
            for (const Affix& prefix : found->second.affixes) {
              if (const auto form = prefix.Prefixed(stem, stem))
                add(*form, bits);
              if (!found->second.cross) continue;
              for (const std::u32string& suffixed : crossed) {
                if (const auto form = prefix.Prefixed(stem, suffixed)) {
                  add(*form, bits);
                }
              }
            }
          }
        }
        return true;
      });
  if (!ok) return false;
  SortAndMerge(
      forms,
      [](const AffixedForm& form) -> const std::string& { return form.text; },
      [](AffixedForm& form) -> std::uint8_t& { return form.bits; });
  return true;
}

CompiledBytes::~CompiledBytes() {
  if (m_mapped != nullptr) munmap(m_mapped, m_size);
}

bool CompiledBytes::Map(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || info.st_size <= 0) {
    ::close(fd);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return false;
  if (m_mapped != nullptr) munmap(m_mapped, m_size);
  m_mapped = mapped;
  m_size = size;
  m_memory.clear();
  return true;
}

void CompiledBytes::Hold(std::string bytes) {
  if (m_mapped != nullptr) munmap(m_mapped, m_size);
  m_mapped = nullptr;
  m_size = 0;
  m_memory = std::move(bytes);
}

std::string_view CompiledBytes::Bytes() const {
  if (m_mapped != nullptr) {
    return {static_cast<const char*>(m_mapped), m_size};
  }
  return m_memory;
}

CompiledHeader::CompiledHeader(std::string_view kind, std::uint32_t version,
                               std::uint64_t source, std::uint64_t keys)
    : version(version), source(source), keys(keys) {
  std::memcpy(magic, kind.data(), std::min(kind.size(), sizeof magic));
}

bool CompiledHeader::SameSource(const CompiledHeader& other) const {
  return std::memcmp(magic, other.magic, sizeof magic) == 0 &&
         version == other.version && source == other.source;
}

bool MapTrie(marisa::Trie& trie, std::string_view bytes, std::uint64_t offset,
             std::uint64_t keys) {
  if (offset > bytes.size()) return false;
  try {
    trie.map(bytes.data() + offset, bytes.size() - offset);
  } catch (const marisa::Exception&) {
    return false;
  }
  return trie.num_keys() == keys;
}

bool BuildTrie(const std::vector<std::string_view>& keys, std::string& bytes,
               std::vector<std::size_t>& ids, std::string& error) {
  marisa::Keyset keyset;
  for (const std::string_view key : keys)
    keyset.push_back(key.data(), key.size());
  try {
    marisa::Trie trie;
    trie.build(keyset);
    std::ostringstream stream;
    stream << trie;
    bytes = std::move(stream).str();
  } catch (const marisa::Exception& e) {
    error = std::string("cannot compile the lexicon: ") + e.what();
    return false;
  }
  ids.resize(keys.size());
  for (std::size_t i = 0; i < keyset.size(); ++i) ids[i] = keyset[i].id();
  return true;
}

bool HoldsBinaryData(std::string_view bytes) {
  // The control characters of text: \t, \n, \f and \r.
  constexpr std::uint32_t kText =
      1u << '\t' | 1u << '\n' | 1u << '\f' | 1u << '\r';
  // Without a branch a byte, so that the compiler takes many at a time.
  unsigned found = 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    found |= static_cast<unsigned>(byte < 0x20) & ~(kText >> (byte & 31u)) & 1u;
  }
  return found != 0;
}

bool OpenCompiled(
    const fs::path& aff, const fs::path& dic, std::string_view magic,
    std::uint32_t version, CompiledBytes& bytes, fs::path& file,
    const std::function<bool(std::string_view, std::uint64_t)>& take,
    const std::function<bool(const CompiledSource&, std::string&,
                             std::string&)>& compile,
    std::string& error, const std::function<void(std::string_view)>& progress) {
  // The dictionary's files are mapped rather than read: they are hashed at
  // every start, and read through only when they are compiled.
  CompiledBytes affText;
  CompiledBytes dicText;
  const auto open = [](const fs::path& path, CompiledBytes& text) {
    if (text.Map(path)) return true;
    std::string read;
    if (!ReadWhole(path, read)) return false;
    text.Hold(std::move(read));
    return true;
  };
  if (!open(aff, affText) || !open(dic, dicText)) {
    error = "cannot read " + aff.string() + " and " + dic.string();
    return false;
  }
  const std::uint64_t key =
      SourceKey(aff, dic, affText.Bytes(), dicText.Bytes());
  file = CompiledFile(magic, version, aff, dic);
  if (!file.empty() && bytes.Map(file) && take(bytes.Bytes(), key)) {
    return true;
  }
  if (HoldsBinaryData(affText.Bytes()) || HoldsBinaryData(dicText.Bytes())) {
    error = "the dictionary holds binary data";
    return false;
  }
  if (progress) {
    progress("compiling the word forms of " + dic.string() + " into " +
             (file.empty() ? std::string("memory") : file.string()));
  }
  // The compilation holds every word form for a moment: where memory runs
  // out, the dictionary goes to the spell checker instead.
  std::string compiled;
  try {
    if (!compile({affText.Bytes(), dicText.Bytes(), key}, compiled, error)) {
      return false;
    }
  } catch (const std::bad_alloc&) {
    error = "out of memory while compiling the lexicon";
    return false;
  }
  affText.Hold({});
  dicText.Hold({});
  if (!file.empty() && WriteCompiled(file, compiled) && bytes.Map(file) &&
      take(bytes.Bytes(), key)) {
    return true;
  }
  file.clear();
  bytes.Hold(std::move(compiled));
  if (!take(bytes.Bytes(), key)) {
    error = "cannot read the compiled lexicon";
    return false;
  }
  return true;
}

fs::path PersonalWordsFile() {
  if (const char* data = std::getenv("XDG_DATA_HOME");
      data != nullptr && data[0] == '/') {
    return fs::path(data) / "lirno" / "words";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
    return fs::path(home) / ".local" / "share" / "lirno" / "words";
  }
  return {};
}

fs::path LexiconCacheFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME");
      cache != nullptr && cache[0] == '/') {
    return fs::path(cache) / "lirno";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
    return fs::path(home) / ".cache" / "lirno";
  }
  return {};
}

struct Lexicon::Data {
  marisa::Trie trie;
  CompiledBytes bytes;
  const std::uint8_t* cases = nullptr;
  lirno::LetterModel model;
  // Words added to the compiled ones, lowercase and sorted, with their
  // LexiconCase bits.
  std::vector<std::pair<std::string, std::uint8_t>> added;

  // The first added word not below the key, or nullptr.
  const std::pair<std::string, std::uint8_t>* FirstAdded(
      std::string_view key) const {
    const auto at = std::lower_bound(
        added.begin(), added.end(), key,
        [](const auto& entry, std::string_view k) { return entry.first < k; });
    return at == added.end() ? nullptr : &*at;
  }
  std::size_t keys = 0;
  fs::path file;

  // Takes a compiled lexicon's bytes, when they were made from the
  // dictionary that source tells.
  bool Take(std::string_view compiled, std::uint64_t source) {
    const char* bytes = compiled.data();
    const std::size_t size = compiled.size();
    Header header;
    if (size < sizeof header) return false;
    std::memcpy(&header, bytes, sizeof header);
    if (!header.base.SameSource(CompiledHeader(
            std::string_view(kMagic, sizeof kMagic), kVersion, source, 0)) ||
        header.modelOffset < sizeof header + header.base.keys ||
        header.trieOffset != header.modelOffset + kLetterModelSize ||
        !MapTrie(trie, compiled, header.trieOffset, header.base.keys)) {
      return false;
    }
    cases = reinterpret_cast<const std::uint8_t*>(bytes + sizeof header);
    model = lirno::LetterModel(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes + header.modelOffset),
        kLetterModelSize));
    keys = header.base.keys;
    return true;
  }
};

namespace {

// Compiles the word forms into a lexicon's bytes.
bool Compile(const std::vector<std::string>& forms, std::string_view dic,
             std::uint64_t source, std::string& out, std::string& error) {
  std::unordered_map<std::string, std::uint8_t> lower;
  lower.reserve(forms.size());
  std::vector<std::u32string> wideLower;
  wideLower.reserve(forms.size());
  std::vector<std::u32string> names;
  for (const std::string& form : forms) {
    const std::u32string wide = FromUtf8(form);
    std::u32string small = ToLower(wide);
    auto [at, added] = lower.emplace(Utf8(small), 0);
    const std::uint8_t bits = CaseBits(wide);
    if (bits == kLexiconCapital && (at->second & kLexiconCapital) == 0) {
      names.push_back(small);
    }
    at->second |= bits;
    if (added) wideLower.push_back(std::move(small));
  }
  // The capitalised entries as the dictionary lists them.
  bool first = true;
  ForEachLine(dic, [&](std::string_view line) {
    if (std::exchange(first, false)) return;  // the count
    const std::string_view entry = line.substr(0, line.find_first_of("/ \t"));
    const std::u32string wide = FromUtf8(entry);
    if (CaseBits(wide) != kLexiconCapital) return;
    const auto at = lower.find(Utf8(ToLower(wide)));
    if (at != lower.end()) at->second |= kLexiconName;
  });
  const std::vector<std::uint8_t> model = MakeLetterModel(wideLower, names);
  wideLower = {};
  names = {};
  std::vector<std::string_view> keys;
  std::vector<std::uint8_t> bits;
  keys.reserve(lower.size());
  bits.reserve(lower.size());
  for (const auto& [key, cases] : lower) {
    keys.push_back(key);
    bits.push_back(cases);
  }
  std::string trieBytes;
  std::vector<std::size_t> ids;
  if (!BuildTrie(keys, trieBytes, ids, error)) return false;
  Header header{};
  header.base = CompiledHeader(std::string_view(kMagic, sizeof kMagic),
                               kVersion, source, lower.size());
  header.modelOffset = (sizeof header + header.base.keys + 7) / 8 * 8;
  static_assert(kLetterModelSize % 8 == 0);
  header.trieOffset = header.modelOffset + model.size();
  out.assign(header.trieOffset, '\0');
  std::memcpy(out.data(), &header, sizeof header);
  std::memcpy(out.data() + header.modelOffset, model.data(), model.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    out[sizeof header + ids[i]] = static_cast<char>(bits[i]);
  }
  out += trieBytes;
  return true;
}

}  // namespace

Lexicon::Lexicon() = default;

Lexicon::~Lexicon() = default;

bool Lexicon::Open(const fs::path& aff, const fs::path& dic, std::string& error,
                   const std::function<void(std::string_view)>& progress) {
  m_data.reset();
  auto data = std::make_unique<Data>();
  const bool opened = OpenCompiled(
      aff, dic, std::string_view(kMagic, sizeof kMagic), kVersion, data->bytes,
      data->file,
      [&](std::string_view bytes, std::uint64_t key) {
        return data->Take(bytes, key);
      },
      [](const CompiledSource& source, std::string& bytes, std::string& error) {
        std::vector<std::string> forms;
        return ExpandWordForms(source.aff, source.dic, forms, error) &&
               Compile(forms, source.dic, source.key, bytes, error);
      },
      error, progress);
  if (opened) m_data = std::move(data);
  return opened;
}

std::size_t Lexicon::AddWords(std::string_view text) {
  if (!m_data) return 0;
  std::size_t count = 0;
  auto& added = m_data->added;
  ForEachLine(text, [&](std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 1 || fields[0].starts_with('#')) return;
    const std::u32string word = FromUtf8(fields[0]);
    if (word.empty()) return;
    const std::uint8_t bits = CaseBits(word);
    added.emplace_back(Utf8(ToLower(word)),
                       bits == kLexiconCapital ? bits | kLexiconName : bits);
    ++count;
  });
  // One entry a word, with the cases of all its lines.
  using Entry = std::pair<std::string, std::uint8_t>;
  SortAndMerge(
      added,
      [](const Entry& entry) -> const std::string& { return entry.first; },
      [](Entry& entry) -> std::uint8_t& { return entry.second; });
  return count;
}

bool Lexicon::IsOpen() const { return m_data != nullptr; }

std::uint8_t Lexicon::Cases(std::string_view lower) const {
  if (!m_data) return 0;
  std::uint8_t cases = 0;
  {
    const auto* at = m_data->FirstAdded(lower);
    if (at != nullptr && at->first == lower) cases = at->second;
  }
  marisa::Agent agent;
  agent.set_query(lower.data(), lower.size());
  if (!m_data->trie.lookup(agent)) return cases;
  const std::size_t id = agent.key().id();
  return cases | (id < m_data->keys ? m_data->cases[id] : 0);
}

bool Lexicon::HasPrefix(std::string_view lower) const {
  if (!m_data) return false;
  {
    const auto* at = m_data->FirstAdded(lower);
    if (at != nullptr && std::string_view(at->first).starts_with(lower)) {
      return true;
    }
  }
  marisa::Agent agent;
  agent.set_query(lower.data(), lower.size());
  return m_data->trie.predictive_search(agent);
}

lirno::LetterModel Lexicon::LetterModel() const {
  return m_data ? m_data->model : lirno::LetterModel();
}

std::size_t Lexicon::Size() const { return m_data ? m_data->keys : 0; }

const fs::path& Lexicon::File() const {
  static const fs::path kNone;
  return m_data ? m_data->file : kNone;
}

}  // namespace lirno
