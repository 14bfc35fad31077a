/*
 * Matches key presses against shortcuts and parses shortcuts from text such as "Ctrl+Shift+T".
 * Parsing lowercases the names and the letter, and matching folds the pressed letter the same way,
 * so the two meet in lowercase. A part that isn't recognised rejects the whole text: the caller
 * gets a complete chord or nothing.
 */
#include "ime/core/keys.h"

#include <array>
#include <cctype>
#include <string>

namespace lirno::ime {
namespace {

constexpr std::uint32_t kKeyF1 = 0xffbe;

struct ModifierName {
  const char* name;
  std::uint32_t bit;
};
constexpr std::array<ModifierName, 6> kModifierNames = {{
    {"ctrl", kControl},
    {"control", kControl},
    {"shift", kShift},
    {"alt", kAlt},
    {"super", kSuper},
    {"meta", kSuper},  // as Qt writes the logo key
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

std::uint32_t FoldLetter(std::uint32_t symbol) {
  return symbol >= 'A' && symbol <= 'Z' ? symbol + 32 : symbol;
}

}  // namespace

// The modifiers must be equal, not merely included: Ctrl+T does not match while Shift is also
// down. The mask leaves out kLock.
bool KeyChord::Matches(const KeyEvent& key) const {
  constexpr std::uint32_t kChordModifiers = kShift | kCommandModifiers;
  return FoldLetter(key.symbol) == symbol &&
         (key.modifiers & kChordModifiers) == modifiers;
}

std::optional<KeyChord> ParseKeyChord(std::string_view text) {
  KeyChord chord;
  while (true) {
    // Starting at index 1 keeps a leading "+" inside the name, which then fails the lookup.
    const std::size_t plus = text.find('+', 1);
    if (plus == std::string_view::npos) break;
    const std::string name = Lower(text.substr(0, plus));
    bool known = false;
    for (const ModifierName& row : kModifierNames) {
      if (name == row.name) {
        chord.modifiers |= row.bit;
        known = true;
      }
    }
    if (!known) return std::nullopt;
    text.remove_prefix(plus + 1);
  }
  const std::string key = Lower(text);
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
    chord.symbol = static_cast<unsigned char>(key[0]);
    return chord;
  }
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    int number = 0;
    for (std::size_t i = 1; i < key.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(key[i])))
        return std::nullopt;
      number = number * 10 + (key[i] - '0');
    }
    if (number < 1 || number > 12) return std::nullopt;
    // The symbols of F1 to F12 are consecutive: "f12" gives 12, hence 0xffbe + 11 = 0xffc9.
    chord.symbol = kKeyF1 + static_cast<std::uint32_t>(number - 1);
    return chord;
  }
  return std::nullopt;
}

}  // namespace lirno::ime
