/*
 * Reads a plain text list of Latin words with their readings, looks words up in it and rewrites
 * its text when a word is taught. Loading and rewriting both split the text with ForEachLine and
 * take a line's entry with EntryOf, so they agree on which lines are entries. TaughtWords::Key
 * decides what may be taught and gives the lowercase form under which entries are stored, found
 * and compared. WithTaughtWord works on the text alone: a TaughtWords already loaded does not
 * change until Set is called or the text is parsed again.
 */
#include "dictionary/taught_words.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/text.h"
#include "core/utf8.h"

namespace lirno {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One entry of the list: the Latin word as written and its reading.
struct Entry {
  std::u32string latin;
  std::u32string key;
  std::optional<std::u32string> reading;
};

// The entry a line holds, if it holds one.
std::optional<Entry> EntryOf(std::string_view line) {
  line = Trimmed(line);
  if (line.empty() || line.front() == '#') return std::nullopt;
  // The first "=" splits the line, so a later one belongs to the reading. With none, find gives
  // npos and substr takes the whole line as the word.
  const std::size_t equals = line.find('=');
  Entry entry;
  entry.latin = FromUtf8(Trimmed(line.substr(0, equals)));
  // Key also sorts out the list's Cyrillic words: they give no entry here.
  const std::optional<std::u32string> key = TaughtWords::Key(entry.latin);
  if (!key) return std::nullopt;
  entry.key = *key;
  if (equals != std::string_view::npos) {
    const std::string_view reading = Trimmed(line.substr(equals + 1));
    if (!reading.empty()) entry.reading = FromUtf8(reading);
  }
  return entry;
}

bool IsLatinLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Calls f with each line of the text and its line break (none at the end).
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t next =
        end == std::string_view::npos ? text.size() : end + 1;
    // The first view lacks the '\n' but keeps a '\r' before it; the second holds the whole line,
    // so joining the second views gives the text back.
    f(text.substr(0, end == std::string_view::npos ? text.size() : end),
      text.substr(0, next));
    text.remove_prefix(next);
  }
}

}  // namespace

std::optional<std::u32string> TaughtWords::Key(std::u32string_view latin) {
  bool letter = false;
  for (const char32_t c : latin) {
    if (c == U' ' || c == U'\t' || c == U'=' || (c >= 0x0400 && c <= 0x052F)) {
      return std::nullopt;
    }
    letter = letter || IsLatinLetter(c);
  }
  if (!letter) return std::nullopt;
  return ToLower(latin);
}

TaughtWords TaughtWords::Parse(std::string_view text) {
  TaughtWords words;
  ForEachLine(text, [&](std::string_view line, std::string_view) {
    if (std::optional<Entry> entry = EntryOf(line)) {
      // Of several entries with one key, the last in the text wins.
      words.m_readings.insert_or_assign(std::move(entry->key),
                                        std::move(entry->reading));
    }
  });
  return words;
}

void TaughtWords::Set(std::u32string_view latin,
                      std::optional<std::u32string> reading) {
  if (std::optional<std::u32string> key = Key(latin)) {
    m_readings.insert_or_assign(std::move(*key), std::move(reading));
  }
}

std::optional<std::u32string> TaughtWords::Find(
    std::u32string_view word) const {
  if (m_readings.empty()) return std::nullopt;
  const std::optional<std::u32string> key = Key(word);
  if (!key) return std::nullopt;
  const auto at = m_readings.find(*key);
  if (at == m_readings.end()) return std::nullopt;
  if (!at->second) return std::u32string(word);
  std::u32string reading = *at->second;
  // A reading with capitals of its own (a name) keeps them.
  if (std::any_of(reading.begin(), reading.end(),
                  [](char32_t c) { return IsUpper(c); })) {
    return reading;
  }
  std::size_t letters = 0;
  std::size_t upper = 0;
  for (const char32_t c : word) {
    if (!IsLatinLetter(c)) continue;
    ++letters;
    upper += IsUpper(c) ? 1 : 0;
  }
  // A single capital letter counts as a capitalised word, not an all-capital one: X taught as
  // "икс" gives "Икс", not "ИКС".
  if (upper == letters && letters > 1) return ToUpper(reading);
  const auto first = std::find_if(word.begin(), word.end(), IsLatinLetter);
  // Set can store an empty reading, which has no first letter to raise.
  if (first != word.end() && IsUpper(*first) && !reading.empty()) {
    reading[0] = ToUpper(reading[0]);
  }
  return reading;
}

std::shared_ptr<const TaughtWords> LoadTaughtWords(
    const std::filesystem::path& file) {
  if (file.empty()) return nullptr;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return nullptr;
  std::ostringstream text;
  text << stream.rdbuf();
  auto words = std::make_shared<TaughtWords>(TaughtWords::Parse(text.str()));
  if (words->Empty()) return nullptr;
  return words;
}

std::optional<std::string> WithTaughtWord(
    std::string_view text, std::u32string_view latin,
    const std::optional<std::u32string>& reading) {
  const std::optional<std::u32string> key = TaughtWords::Key(latin);
  if (!key) return std::nullopt;
  std::string entry;
  EncodeUtf8(latin, entry);
  // An empty reading is written as the bare word, which EntryOf reads back as kept as typed.
  if (reading && !reading->empty()) {
    entry += " = ";
    EncodeUtf8(*reading, entry);
  }
  std::string out;
  out.reserve(text.size() + entry.size() + 1);
  bool written = false;
  ForEachLine(text, [&](std::string_view line, std::string_view whole) {
    const std::optional<Entry> old = EntryOf(line);
    if (!old || old->key != *key) {
      out += whole;
      return;
    }
    // A repeat is dropped together with its line break. Otherwise Parse would let its old reading
    // win over the new one.
    if (written) return;
    written = true;
    out += entry;
    if (line.ends_with('\r')) out += '\r';  // its own line break
    // What is left of whole is the "\n", or nothing on an unended last line.
    out += whole.substr(line.size());
  });
  if (!written) {
    // An unended last line is closed first, or the new entry would run on from it.
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += entry;
    out += '\n';
  }
  return out;
}

}  // namespace lirno
