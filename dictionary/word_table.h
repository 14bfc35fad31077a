// A hash table of words for the dictionary stage's hot loop: open
// addressing over one flat array of slots, each holding a check of the
// word's hash, where its characters stand in one shared buffer, and its
// value; so a lookup reads one slot and the word's characters, where a node
// map walks a bucket list and reads a node, its string and its value, each
// somewhere else on the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lirno {

// The hash of a word, computed once and handed to every table it goes to.
inline std::uint64_t WordTableHash(std::u32string_view word) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ word.size();
  for (const char32_t c : word) h = (h ^ c) * 0xFF51AFD7ED558CCDull;
  h ^= h >> 32;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

// Value is small and cheap to copy (a pointer, an index).
template <typename Value>
class WordTable {
 public:
  // The value of the word, or nullptr; good until the next Insert.
  const Value* Find(std::u32string_view word, std::uint64_t hash) const {
    if (m_slots.empty()) return nullptr;
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
      const Slot& slot = m_slots[at];
      if (slot.length == 0) return nullptr;
      if (slot.check == check && Holds(slot, word)) return &slot.value;
    }
  }

  // Asks the processor for the slot where the word's lookup starts, so
  // that the lookups of a few words wait on memory together; then, with
  // the slot at hand, for the characters of the word that it holds when
  // its check is the word's.
  void Prefetch(std::uint64_t hash) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[hash & m_mask]);
  }
  void PrefetchWord(std::uint64_t hash) const {
    if (m_slots.empty()) return;
    const Slot& slot = m_slots[hash & m_mask];
    if (slot.length != 0 &&
        slot.check == static_cast<std::uint32_t>(hash >> 32))
      __builtin_prefetch(m_chars.data() + slot.offset);
  }

  // Adds the word (not empty) with its value unless it is there; returns
  // the value it has, good until the next Insert, and whether it was added.
  std::pair<const Value*, bool> Insert(std::u32string_view word,
                                       std::uint64_t hash, Value value) {
    // Up to three quarters full: the lookups wait on memory more than on
    // probing, so a smaller table does better.
    if ((m_size + 1) * 4 > m_slots.size() * 3) {
      Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
    }
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    std::size_t at = hash & m_mask;
    for (;; at = (at + 1) & m_mask) {
      const Slot& slot = m_slots[at];
      if (slot.length == 0) break;
      if (slot.check == check && Holds(slot, word)) return {&slot.value, false};
    }
    Slot& slot = m_slots[at];
    slot.check = check;
    slot.offset = static_cast<std::uint32_t>(m_chars.size());
    slot.length = static_cast<std::uint32_t>(word.size());
    slot.value = value;
    m_chars.append(word);
    ++m_size;
    return {&slot.value, true};
  }

  // Room for this many words without growing.
  void Reserve(std::size_t words) {
    std::size_t size = 16;
    while (size < words * 2) size *= 2;
    if (size > m_slots.size()) Rehash(size);
  }

  // Forgets every word and keeps the memory, for a table used again.
  void Reset() {
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_chars.clear();
    m_size = 0;
  }

  void Clear() {
    m_slots = {};
    m_chars = {};
    m_mask = 0;
    m_size = 0;
  }

  std::size_t Size() const { return m_size; }

 private:
  struct Slot {
    std::uint32_t check = 0;
    std::uint32_t length = 0;  // 0: a free slot
    std::uint32_t offset = 0;  // of the word's characters in m_chars
    Value value{};
  };

  // Whether the slot holds the word: its characters as one block of
  // memory, which takes fewer branches than a comparison a character at a
  // time.
  bool Holds(const Slot& slot, std::u32string_view word) const {
    return slot.length == word.size() &&
           std::memcmp(m_chars.data() + slot.offset, word.data(),
                       word.size() * sizeof(char32_t)) == 0;
  }

  std::u32string_view Word(const Slot& slot) const {
    return std::u32string_view(m_chars).substr(slot.offset, slot.length);
  }

  void Rehash(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(m_slots);
    m_mask = size - 1;
    for (const Slot& slot : old) {
      if (slot.length == 0) continue;
      std::size_t at = WordTableHash(Word(slot)) & m_mask;
      while (m_slots[at].length != 0) at = (at + 1) & m_mask;
      m_slots[at] = slot;
    }
  }

  std::vector<Slot> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_size = 0;
  std::u32string m_chars;
};

}  // namespace lirno
