#include "dictionary/english_words.h"

#include <marisa.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <nuspell/dictionary.hxx>
#include <nuspell/finder.hxx>
#include <shared_mutex>
#include <system_error>
#include <unordered_map>

#include "dictionary/dictionary_stage.h"
#include "dictionary/lexicon.h"

namespace lirno {

namespace fs = std::filesystem;

fs::path DefaultAff(std::string_view name) {
  std::error_code error;
  const std::string file = std::string(name) + ".aff";
  if (const char* dirs = std::getenv(kDictionaryDirsVariable)) {
    for (std::string_view rest = dirs; !rest.empty();) {
      const std::size_t colon = std::min(rest.find(':'), rest.size());
      const std::string_view dir = rest.substr(0, colon);
      rest.remove_prefix(std::min(colon + 1, rest.size()));
      if (dir.empty()) continue;
      const fs::path aff = fs::path(dir) / file;
      if (fs::exists(aff, error)) return aff;
    }
    return {};
  }
  const fs::path usual = fs::path("/usr/share/hunspell") / file;
  if (fs::exists(usual, error)) return usual;
  for (const fs::path& found : nuspell::search_default_dirs_for_dicts()) {
    if (found.stem() == name) {
      fs::path aff = found;
      aff.replace_extension(".aff");
      return aff;
    }
  }
  return {};
}

namespace {

// The answers given so far, shared by every thread that asks: a shard a
// few bits of the word's hash choose, each starting again once full.
constexpr std::size_t kShards = 16;
constexpr std::size_t kShardWords = 1 << 13;

struct Shard {
  std::shared_mutex mutex;
  std::unordered_map<std::string, bool> known;
};

// The compiled file: its header, one AffixedBits byte a key id, then the
// trie of the forms in their own case at trieOffset (a multiple of 8). The
// version goes up whenever what the file holds or how it is made changes.
constexpr char kMagic[8] = {'l', 'i', 'r', 'n', 'o', 'e', 'n', 'g'};
constexpr std::uint32_t kVersion = 3;

// Before the trie, at filterOffset, a filter of the forms in lower case:
// filterWords 64-bit words (a power of two), of which a form's hash
// chooses one and six bits in it.
struct Header {
  CompiledHeader base;
  std::uint64_t filterOffset;
  std::uint64_t filterWords;
  std::uint64_t trieOffset;
};

constexpr int kFilterBits = 6;
// Bits of the filter a form, about; 2 % of the words it does not hold pass.
constexpr std::size_t kFilterBitsPerForm = 12;

// The bits of a hash in its word of the filter.
std::uint64_t FilterMask(std::uint64_t h) {
  std::uint64_t mask = 0;
  for (int k = 0; k < kFilterBits; ++k)
    mask |= std::uint64_t{1} << (h >> (6 * k) & 63);
  return mask;
}

std::size_t FilterWord(std::uint64_t h, std::uint64_t words) {
  return static_cast<std::size_t>((h >> 36) & (words - 1));
}

bool CompileForms(const CompiledSource& source, std::string& out,
                  std::string& error) {
  std::vector<AffixedForm> forms;
  if (!ExpandAffixedForms(source.aff, source.dic, forms, error)) return false;
  std::vector<std::string_view> keys;
  keys.reserve(forms.size());
  for (const AffixedForm& form : forms) keys.push_back(form.text);
  std::string trie;
  std::vector<std::size_t> ids;
  if (!BuildTrie(keys, trie, ids, error)) return false;
  Header header{};
  header.base = CompiledHeader(std::string_view(kMagic, sizeof kMagic),
                               kVersion, source.key, forms.size());
  header.filterOffset = (sizeof header + forms.size() + 7) / 8 * 8;
  header.filterWords = 1;
  while (header.filterWords * 64 < forms.size() * kFilterBitsPerForm) {
    header.filterWords *= 2;
  }
  std::vector<std::uint64_t> filter(header.filterWords);
  for (const AffixedForm& form : forms) {
    EnglishHash hash;
    for (const char c : form.text) hash.Add(static_cast<unsigned char>(c));
    const std::uint64_t h = hash.Value();
    filter[FilterWord(h, header.filterWords)] |= FilterMask(h);
  }
  header.trieOffset = header.filterOffset + 8 * header.filterWords;
  out.assign(header.trieOffset, '\0');
  std::memcpy(out.data(), &header, sizeof header);
  for (std::size_t i = 0; i < forms.size(); ++i) {
    out[sizeof header + ids[i]] = static_cast<char>(forms[i].bits);
  }
  std::memcpy(out.data() + header.filterOffset, filter.data(),
              8 * filter.size());
  out += trie;
  return true;
}

// The word in ASCII, when it is letters a-z, A-Z and inner apostrophes.
bool AsEnglishWord(std::u32string_view word, std::string& text) {
  if (word.empty()) return false;
  text.clear();
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char32_t c = word[i];
    const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    const bool inner = c == U'\'' && i > 0 && i + 1 < word.size();
    if (!letter && !inner) return false;
    text += static_cast<char>(c);
  }
  return true;
}

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

void Lower(std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (IsCapital(text[i])) text[i] = static_cast<char>(text[i] - 'A' + 'a');
  }
}

}  // namespace

struct EnglishWords::Data {
  // The compiled forms.
  CompiledBytes bytes;
  marisa::Trie trie;
  const std::uint8_t* bits = nullptr;
  std::size_t keys = 0;
  const std::uint64_t* filter = nullptr;
  std::uint64_t filterWords = 0;
  // Or the spell checker, and its answers so far.
  std::unique_ptr<nuspell::Dictionary> dict;
  std::array<Shard, kShards> shards;

  bool Take(std::string_view compiled, std::uint64_t source) {
    Header header;
    if (compiled.size() < sizeof header) return false;
    std::memcpy(&header, compiled.data(), sizeof header);
    if (!header.base.SameSource(CompiledHeader(
            std::string_view(kMagic, sizeof kMagic), kVersion, source, 0)) ||
        header.filterOffset < sizeof header + header.base.keys ||
        header.filterOffset % 8 != 0 || header.filterWords == 0 ||
        (header.filterWords & (header.filterWords - 1)) != 0 ||
        header.trieOffset != header.filterOffset + 8 * header.filterWords ||
        !MapTrie(trie, compiled, header.trieOffset, header.base.keys)) {
      return false;
    }
    filter = reinterpret_cast<const std::uint64_t*>(compiled.data() +
                                                    header.filterOffset);
    filterWords = header.filterWords;
    bits =
        reinterpret_cast<const std::uint8_t*>(compiled.data()) + sizeof header;
    keys = header.base.keys;
    return true;
  }

  // The AffixedBits of a form as written (0: none).
  std::uint8_t Bits(std::string_view form) const {
    marisa::Agent agent;
    agent.set_query(form.data(), form.size());
    if (!trie.lookup(agent)) return 0;
    const std::size_t id = agent.key().id();
    return id < keys ? bits[id] : 0;
  }

  bool Has(std::string_view form, bool hidden) const {
    const std::uint8_t found = Bits(form);
    return (found & kAffixedListed) != 0 ||
           (hidden && (found & kAffixedHidden) != 0);
  }

  // The spell checker's answer on a word of letters and inner apostrophes,
  // as it reads the word's case: in lower case or with capitals inside as
  // written; with a capital first as written (not as the hidden form of a
  // stem) or in lower case; in capitals as written, with a capital after
  // the apostrophe (O'NEIL: o'Neil, O'Neil), with a capital first, or in
  // lower case.
  bool Spell(std::string& word) const {
    std::size_t upper = 0;
    for (const char c : word) upper += IsCapital(c) ? 1 : 0;
    const std::size_t lower =
        word.size() - upper - std::count(word.begin(), word.end(), '\'');
    if (upper == 0) return Has(word, true);
    if (lower == 0) {
      if (Has(word, true)) return true;
      if (const std::size_t apostrophe = word.find('\'');
          apostrophe != std::string::npos) {
        std::string split = word;
        Lower(split, 1);
        split[0] = static_cast<char>(split[0] - 'A' + 'a');
        split[apostrophe + 1] = word[apostrophe + 1];
        if (Has(split, true)) return true;
        split[0] = word[0];
        if (Has(split, true)) return true;
      }
      Lower(word, 1);
      if (Has(word, true)) return true;
      Lower(word);
      return Has(word, true);
    }
    if (!IsCapital(word[0]) || upper > 1) return Has(word, true);
    if (Has(word, false)) return true;
    Lower(word);
    return Has(word, true);
  }
};

EnglishWords::EnglishWords() = default;
EnglishWords::~EnglishWords() = default;

bool EnglishWords::Load(const fs::path& aff, std::string& error,
                        Checker checker) {
  m_data.reset();
  const fs::path file = aff.empty() ? DefaultAff("en_US") : aff;
  if (file.empty()) {
    error = "the English dictionary (hunspell-en-us) is not installed";
    return false;
  }
  auto data = std::make_unique<Data>();
  if (checker == Checker::kCompiled) {
    fs::path dic = file;
    dic.replace_extension(".dic");
    fs::path compiled;
    std::string why;
    if (OpenCompiled(
            file, dic, std::string_view(kMagic, sizeof kMagic), kVersion,
            data->bytes, compiled,
            [&](std::string_view bytes, std::uint64_t key) {
              return data->Take(bytes, key);
            },
            CompileForms, why)) {
      m_data = std::move(data);
      return true;
    }
    data = std::make_unique<Data>();
  }
  data->dict = std::make_unique<nuspell::Dictionary>();
  try {
    data->dict->load_aff_dic(file);
  } catch (const std::exception& e) {
    error = "cannot read the dictionary " + file.string() + ": " + e.what();
    return false;
  }
  m_data = std::move(data);
  return true;
}

bool EnglishWords::Loaded() const { return m_data != nullptr; }

bool EnglishWords::Compiled() const { return m_data && !m_data->dict; }

bool EnglishWords::MayKnow(std::u32string_view word) const {
  EnglishHash hash;
  for (const char32_t c : word) hash.Add(c);
  return MayKnowHash(hash.Value());
}

bool EnglishWords::MayKnowHash(std::uint64_t h) const {
  if (!m_data) return false;
  if (m_data->dict) return true;
  const std::uint64_t mask = FilterMask(h);
  return (m_data->filter[FilterWord(h, m_data->filterWords)] & mask) == mask;
}

bool EnglishWords::KnowsOnce(std::u32string_view word) const {
  std::string text;
  if (!m_data || !AsEnglishWord(word, text)) return false;
  return m_data->dict ? m_data->dict->spell(text) : m_data->Spell(text);
}

bool EnglishWords::Knows(std::u32string_view word) const {
  std::string text;
  if (!m_data || !AsEnglishWord(word, text)) return false;
  if (!m_data->dict) return m_data->Spell(text);
  Shard& shard =
      m_data->shards[std::hash<std::string>()(text) % m_data->shards.size()];
  {
    const std::shared_lock lock(shard.mutex);
    if (const auto found = shard.known.find(text); found != shard.known.end())
      return found->second;
  }
  const bool known = m_data->dict->spell(text);
  const std::unique_lock lock(shard.mutex);
  if (shard.known.size() >= kShardWords) shard.known.clear();
  shard.known.emplace(std::move(text), known);
  return known;
}

const EnglishWords* InstalledEnglishWords() {
  static std::mutex mutex;
  // Never freed: taking the dictionary's tables apart as the process ends
  // costs a good part of what loading them did.
  static auto& loaded =
      *new std::map<fs::path, std::unique_ptr<EnglishWords>>();
  const fs::path aff = DefaultAff("en_US");
  if (aff.empty()) return nullptr;
  const std::lock_guard lock(mutex);
  std::unique_ptr<EnglishWords>& words = loaded[aff];
  if (!words) {
    words = std::make_unique<EnglishWords>();
    std::string error;
    words->Load(aff, error);
  }
  return words->Loaded() ? words.get() : nullptr;
}

}  // namespace lirno
