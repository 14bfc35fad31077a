// A text field as a client of the input method shows it: it applies what
// the engine says for each key, lets through the keys the engine leaves
// alone, and reports its text around the cursor.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ime/core/engine.h"
#include "ime/core/keys.h"

namespace lirno::test {

// Keys written as characters: the printable ones type themselves; "\b"
// is Backspace, "\t" Tab, "\n" Enter, "\x1b" Escape, "\x02" Down, "\x01"
// Shift+Space and "\x14" Ctrl+Shift+T.
inline std::vector<ime::KeyEvent> Keys(std::u32string_view typed) {
  std::vector<ime::KeyEvent> keys;
  for (char32_t c : typed) {
    ime::KeyEvent key;
    switch (c) {
      case U'\b':
        key.symbol = ime::kKeyBackSpace;
        break;
      case U'\t':
        key.symbol = ime::kKeyTab;
        break;
      case U'\n':
        key.symbol = ime::kKeyReturn;
        break;
      case U'\x1b':
        key.symbol = ime::kKeyEscape;
        break;
      case U'\x02':
        key.symbol = ime::kKeyDown;
        break;
      case U'\x01':
        key = {ime::kKeySpace, U' ', ime::kShift};
        break;
      case U'\x14':
        key = {U'T', U'T', ime::kShift | ime::kControl};
        break;
      default:
        key.symbol = c < 0x100 ? c : 0x1000000 + c;
        key.ch = c;
        if (c >= U'A' && c <= U'Z') key.modifiers = ime::kShift;
    }
    keys.push_back(key);
  }
  return keys;
}

class Field {
 public:
  explicit Field(bool surrounding = true) : m_surrounding(surrounding) {}

  // Types the keys into the engine, key by key.
  void Type(ime::Engine& engine, std::u32string_view typed) {
    for (const ime::KeyEvent& key : Keys(typed)) {
      Apply(engine.ProcessKey(key, m_surrounding ? &m_state : nullptr), key);
    }
  }

  void Apply(const ime::KeyResult& result, const ime::KeyEvent& key = {}) {
    std::u32string& text = m_state.text;
    if (result.deleteCount > 0) {
      const std::size_t from = m_state.cursor + result.deleteOffset;
      text.erase(from, result.deleteCount);
      m_state.cursor = from;
      m_state.anchor = from;
    }
    Insert(result.commit);
    if (result.handled || key.symbol == 0) return;
    if (key.symbol == ime::kKeyBackSpace) {
      if (m_state.cursor > 0) text.erase(--m_state.cursor, 1);
    } else if (key.symbol == ime::kKeyReturn) {
      Insert(U"\n");
    } else if (key.ch >= 0x20 &&
               (key.modifiers & ime::kCommandModifiers) == 0) {
      Insert(std::u32string(1, key.ch));
    }
  }

  // Puts text in the field with the selection [anchor, cursor).
  void Set(std::u32string text, std::size_t anchor, std::size_t cursor) {
    m_state = {std::move(text), cursor, anchor};
  }

  const std::u32string& Text() const { return m_state.text; }
  // The text around the cursor, as the field reports it.
  const ime::Surrounding& State() const { return m_state; }

 private:
  void Insert(std::u32string_view piece) {
    if (piece.empty()) return;
    if (m_state.anchor != m_state.cursor) {
      const std::size_t lo = std::min(m_state.anchor, m_state.cursor);
      m_state.text.erase(lo, std::max(m_state.anchor, m_state.cursor) - lo);
      m_state.cursor = lo;
    }
    m_state.text.insert(m_state.cursor, piece);
    m_state.cursor += piece.size();
    m_state.anchor = m_state.cursor;
  }

  bool m_surrounding;
  ime::Surrounding m_state;
};

}  // namespace lirno::test
