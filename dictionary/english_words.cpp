#include "dictionary/english_words.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <nuspell/dictionary.hxx>
#include <nuspell/finder.hxx>
#include <shared_mutex>
#include <system_error>
#include <unordered_map>

#include "dictionary/dictionary_stage.h"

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

}  // namespace

struct EnglishWords::Data {
  nuspell::Dictionary dict;
  std::array<Shard, kShards> shards;
};

EnglishWords::EnglishWords() = default;
EnglishWords::~EnglishWords() = default;

bool EnglishWords::Load(const fs::path& aff, std::string& error) {
  m_data.reset();
  const fs::path file = aff.empty() ? DefaultAff("en_US") : aff;
  if (file.empty()) {
    error = "the English dictionary (hunspell-en-us) is not installed";
    return false;
  }
  auto data = std::make_unique<Data>();
  try {
    data->dict.load_aff_dic(file);
  } catch (const std::exception& e) {
    error = "cannot read the dictionary " + file.string() + ": " + e.what();
    return false;
  }
  m_data = std::move(data);
  return true;
}

bool EnglishWords::Loaded() const { return m_data != nullptr; }

namespace {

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

}  // namespace

bool EnglishWords::KnowsOnce(std::u32string_view word) const {
  std::string text;
  return m_data && AsEnglishWord(word, text) && m_data->dict.spell(text);
}

bool EnglishWords::Knows(std::u32string_view word) const {
  std::string text;
  if (!m_data || !AsEnglishWord(word, text)) return false;
  Shard& shard =
      m_data->shards[std::hash<std::string>()(text) % m_data->shards.size()];
  {
    const std::shared_lock lock(shard.mutex);
    if (const auto found = shard.known.find(text); found != shard.known.end())
      return found->second;
  }
  const bool known = m_data->dict.spell(text);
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
