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
  char magic[8];
  std::uint32_t version;
  std::uint32_t reserved;
  std::uint64_t source;
  std::uint64_t keys;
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

// One suffix: strip this from the end of the stem, add that, where the end
// of the stem matches the condition.
struct Suffix {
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

// The name of the compiled file of a dictionary: a hash of the format's
// version and of the dictionary's paths, so that the cache holds one file
// per dictionary, made again in place when the dictionary changes.
std::string CompiledName(const fs::path& aff, const fs::path& dic) {
  std::uint64_t hash = kFnvStart;
  hash = Fnv1a(std::string_view(kMagic, sizeof kMagic), hash);
  hash = Fnv1a(std::to_string(kVersion), hash);
  std::error_code error;
  hash = Fnv1a(fs::absolute(aff, error).string(), hash);
  hash = Fnv1a(fs::absolute(dic, error).string(), hash);
  char name[40];
  std::snprintf(name, sizeof name, "lexicon-%016llx.bin",
                static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

bool ExpandWordForms(std::string_view aff, std::string_view dic,
                     std::vector<std::string>& forms, std::string& error) {
  std::unordered_map<std::string, std::vector<Suffix>> classes;
  bool ok = true;
  ForEachLine(aff, [&](std::string_view line) {
    if (!ok) return;
    const std::vector<std::string_view> f = Fields(line);
    if (f.empty() || f[0].starts_with('#')) return;
    if (std::find(kUnsupported.begin(), kUnsupported.end(), f[0]) !=
        kUnsupported.end()) {
      error = "the .aff uses " + std::string(f[0]);
      ok = false;
      return;
    }
    if (f[0] == "SET" && f.size() > 1 && f[1] != "UTF-8") {
      error = "the .aff is in " + std::string(f[1]) + ", not UTF-8";
      ok = false;
      return;
    }
    if (f[0] != "SFX" || f.size() < 4) return;
    if (f[1].size() != 1) {
      error = "the .aff has a flag of more than one character";
      ok = false;
      return;
    }
    std::vector<Suffix>& list = classes[std::string(f[1])];
    // The class's header: "SFX F Y 4".
    if (f.size() == 4 && !f[3].empty() &&
        std::all_of(f[3].begin(), f[3].end(),
                    [](char c) { return c >= '0' && c <= '9'; }) &&
        (f[2] == "Y" || f[2] == "N")) {
      return;
    }
    if (f.size() < 5 || f[3].find('/') != std::string_view::npos) {
      error = "the .aff has a suffix it cannot read: " + std::string(line);
      ok = false;
      return;
    }
    Suffix suffix;
    if (f[2] != "0") suffix.strip = FromUtf8(f[2]);
    if (f[3] != "0") suffix.add = FromUtf8(f[3]);
    if (!ParseCondition(FromUtf8(f[4]), suffix.condition)) {
      error = "the .aff has a condition it cannot read: " + std::string(line);
      ok = false;
      return;
    }
    list.push_back(std::move(suffix));
  });
  if (!ok) return false;

  // The .dic begins with its count of stems.
  const std::string_view count = dic.substr(0, dic.find_first_of(" \t\r\n"));
  if (count.empty() || !std::all_of(count.begin(), count.end(), [](char c) {
        return c >= '0' && c <= '9';
      })) {
    error = "the .dic does not begin with its count of words";
    return false;
  }
  bool first = true;
  ForEachLine(dic, [&](std::string_view line) {
    if (first) {
      first = false;  // the count
      return;
    }
    const std::vector<std::string_view> f = Fields(line);
    if (f.empty()) return;
    std::string_view entry = f[0];
    std::string_view flags;
    if (const std::size_t slash = entry.find('/');
        slash != std::string_view::npos && slash > 0) {
      flags = entry.substr(slash + 1);
      entry = entry.substr(0, slash);
    }
    forms.emplace_back(entry);
    if (flags.empty()) return;
    const std::u32string stem = FromUtf8(entry);
    for (const char flag : flags) {
      const auto found = classes.find(std::string(1, flag));
      if (found == classes.end()) continue;
      for (const Suffix& suffix : found->second) {
        if (!suffix.Fits(stem)) continue;
        std::u32string form = stem.substr(0, stem.size() - suffix.strip.size());
        form += suffix.add;
        forms.push_back(Utf8(form));
      }
    }
  });
  std::sort(forms.begin(), forms.end());
  forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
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
  // The mapped file, or the compiled bytes when no file could be written.
  void* mapped = nullptr;
  std::size_t mappedSize = 0;
  std::string memory;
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

  ~Data() {
    if (mapped != nullptr) munmap(mapped, mappedSize);
  }

  // Takes a compiled lexicon's bytes at [bytes, bytes + size), when they
  // were made from the dictionary that source tells.
  bool Take(const char* bytes, std::size_t size, std::uint64_t source) {
    Header header;
    if (size < sizeof header) return false;
    std::memcpy(&header, bytes, sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        header.version != kVersion || header.source != source ||
        header.modelOffset < sizeof header + header.keys ||
        header.trieOffset != header.modelOffset + kLetterModelSize ||
        header.trieOffset > size) {
      return false;
    }
    try {
      trie.map(bytes + header.trieOffset, size - header.trieOffset);
    } catch (const marisa::Exception&) {
      return false;
    }
    if (trie.num_keys() != header.keys) return false;
    cases = reinterpret_cast<const std::uint8_t*>(bytes + sizeof header);
    model = lirno::LetterModel(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes + header.modelOffset),
        kLetterModelSize));
    keys = header.keys;
    return true;
  }

  bool Map(const fs::path& path, std::uint64_t source) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size <= 0) {
      ::close(fd);
      return false;
    }
    mappedSize = static_cast<std::size_t>(info.st_size);
    mapped = mmap(nullptr, mappedSize, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) {
      mapped = nullptr;
      return false;
    }
    if (Take(static_cast<const char*>(mapped), mappedSize, source)) {
      file = path;
      return true;
    }
    munmap(mapped, mappedSize);
    mapped = nullptr;
    return false;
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
  marisa::Keyset keyset;
  std::vector<const std::uint8_t*> bits;
  bits.reserve(lower.size());
  for (const auto& [key, cases] : lower) {
    keyset.push_back(key.data(), key.size());
    bits.push_back(&cases);
  }
  marisa::Trie trie;
  std::string trieBytes;
  try {
    trie.build(keyset);
    std::ostringstream stream;
    stream << trie;
    trieBytes = std::move(stream).str();
  } catch (const marisa::Exception& e) {
    error = std::string("cannot compile the lexicon: ") + e.what();
    return false;
  }
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kVersion;
  header.source = source;
  header.keys = trie.num_keys();
  header.modelOffset = (sizeof header + header.keys + 7) / 8 * 8;
  static_assert(kLetterModelSize % 8 == 0);
  header.trieOffset = header.modelOffset + model.size();
  out.assign(header.trieOffset, '\0');
  std::memcpy(out.data(), &header, sizeof header);
  std::memcpy(out.data() + header.modelOffset, model.data(), model.size());
  for (std::size_t i = 0; i < keyset.size(); ++i) {
    out[sizeof header + keyset[i].id()] = static_cast<char>(*bits[i]);
  }
  out += trieBytes;
  return true;
}

// Writes the bytes as the file: to a new file beside it, which takes its
// place only when all of them are written.
bool WriteWhole(const fs::path& path, std::string_view bytes) {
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

}  // namespace

Lexicon::Lexicon() = default;

Lexicon::~Lexicon() = default;

bool Lexicon::Open(const fs::path& aff, const fs::path& dic, std::string& error,
                   const std::function<void(std::string_view)>& progress) {
  m_data.reset();
  std::string affText;
  std::string dicText;
  if (!ReadWhole(aff, affText) || !ReadWhole(dic, dicText)) {
    error = "cannot read " + aff.string() + " and " + dic.string();
    return false;
  }
  const std::uint64_t source = SourceKey(aff, dic, affText, dicText);
  const fs::path folder = LexiconCacheFolder();
  const fs::path file =
      folder.empty() ? fs::path() : folder / CompiledName(aff, dic);
  auto data = std::make_unique<Data>();
  if (!file.empty() && data->Map(file, source)) {
    m_data = std::move(data);
    return true;
  }
  if (progress) {
    progress("compiling the word forms of " + dic.string() + " into " +
             (file.empty() ? std::string("memory") : file.string()));
  }
  // The compilation holds every word form for a moment: where memory runs
  // out, the dictionary goes to the spell checker instead.
  std::string bytes;
  try {
    std::vector<std::string> forms;
    if (!ExpandWordForms(affText, dicText, forms, error)) return false;
    affText = {};
    if (!Compile(forms, dicText, source, bytes, error)) return false;
    dicText = {};
  } catch (const std::bad_alloc&) {
    error = "out of memory while compiling the lexicon";
    return false;
  }
  if (!file.empty() && WriteWhole(file, bytes) && data->Map(file, source)) {
    m_data = std::move(data);
    return true;
  }
  data->memory = std::move(bytes);
  if (!data->Take(data->memory.data(), data->memory.size(), source)) {
    error = "cannot read the compiled lexicon";
    return false;
  }
  m_data = std::move(data);
  return true;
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
  std::sort(added.begin(), added.end());
  // One entry a word, with the cases of all its lines.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (kept > 0 && added[kept - 1].first == added[i].first) {
      added[kept - 1].second |= added[i].second;
    } else {
      if (kept != i) added[kept] = std::move(added[i]);
      ++kept;
    }
  }
  added.resize(kept);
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
