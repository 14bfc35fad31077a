// Key events as the input-method frameworks deliver them: an X key symbol
// (IBus and Fcitx 5 both use X's values), the character it types and the
// modifiers held.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lirno::ime {

// The key symbols the engine acts on (X11's keysymdef.h values).
inline constexpr std::uint32_t kKeySpace = 0x0020;
inline constexpr std::uint32_t kKeyBackSpace = 0xff08;
inline constexpr std::uint32_t kKeyTab = 0xff09;
inline constexpr std::uint32_t kKeyReturn = 0xff0d;
inline constexpr std::uint32_t kKeyEscape = 0xff1b;
inline constexpr std::uint32_t kKeyLeft = 0xff51;
inline constexpr std::uint32_t kKeyUp = 0xff52;
inline constexpr std::uint32_t kKeyRight = 0xff53;
inline constexpr std::uint32_t kKeyDown = 0xff54;
inline constexpr std::uint32_t kKeyIsoLeftTab = 0xfe20;
inline constexpr std::uint32_t kKeyKpEnter = 0xff8d;
inline constexpr std::uint32_t kKeyShiftL = 0xffe1;
inline constexpr std::uint32_t kKeyHyperR = 0xffee;

// Modifier bits, as X and IBus number them.
inline constexpr std::uint32_t kShift = 1u << 0;
inline constexpr std::uint32_t kLock = 1u << 1;
inline constexpr std::uint32_t kControl = 1u << 2;
inline constexpr std::uint32_t kAlt = 1u << 3;
inline constexpr std::uint32_t kSuper = 1u << 26;
// Modifiers that turn a key into a command rather than a character.
inline constexpr std::uint32_t kCommandModifiers = kControl | kAlt | kSuper;

// One key press. `ch` is the character the key types (0 for none).
struct KeyEvent {
  std::uint32_t symbol = 0;
  char32_t ch = 0;
  std::uint32_t modifiers = 0;
};

// A key with the modifiers that must be held for it, such as Ctrl+Shift+T.
struct KeyChord {
  std::uint32_t symbol = 0;  // lowercase for letters
  std::uint32_t modifiers = 0;

  // True when the event is this chord (the letter in either case, Caps Lock
  // ignored).
  bool Matches(const KeyEvent& key) const;
};

// Returns the chord written as modifiers and a key joined by "+" ("Ctrl",
// "Shift", "Alt", "Super" or "Meta"; a letter, a digit or F1..F12), in any
// letter case; nothing for any other text.
std::optional<KeyChord> ParseKeyChord(std::string_view text);

}  // namespace lirno::ime
