// Context tests that several rules of the corrector share.
//
// Every test that looks before the window first asks the window's position
// in the whole text (Window::P), so that nothing before position 1 is read
// and a text corrected in pieces gives the same answers as the whole text.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/char_class.h"
#include "core/text.h"
#include "corrector/pass.h"

namespace lirno::corrector {

// The k-th character before the window in lowercase; kNoChar when the window
// stands at one of the first k positions of the text.
constexpr char32_t LowerBefore(const Window& w, std::size_t k = 1) {
  return w.P() > k ? ToLower(w.Before(k)) : kNoChar;
}

// The character after the window in lowercase; kNoChar past the end.
constexpr char32_t LowerAfter(const Window& w) { return ToLower(w.After()); }

// Whether the characters that start k before the window, in lowercase, equal
// the group; false when they would start before position 1.
inline bool GroupBefore(const Window& w, std::size_t k,
                        std::u32string_view group) {
  return w.P() > k && w.BeforeIs(k, group);
}

// The window stands at the start of the text or right after a separator.
constexpr bool WordStart(const Window& w) {
  return w.P() == 1 || IsSeparator(w.Before());
}

// The window stands neither at the start of the text nor after a separator.
constexpr bool NotWordStart(const Window& w) {
  return w.P() > 1 && !IsSeparator(w.Before());
}

// The character after the window is a separator or lies past the end.
constexpr bool WordEnd(const Window& w) { return IsSeparator(w.After()); }

// The character after the window is not a separator.
constexpr bool NotWordEnd(const Window& w) { return !WordEnd(w); }

// The start of the text, a separator or the letter x (either case) before.
template <char32_t X>
constexpr bool SeparatorOrBefore(const Window& w) {
  return w.P() == 1 || IsSeparator(w.Before(), X);
}

// A separator, the end of the text or the letter x (either case) after.
template <char32_t X>
constexpr bool SeparatorOrAfter(const Window& w) {
  return IsSeparator(w.After(), X);
}

// The character after the window, in lowercase, is not the letter x; the end
// of the text is no letter, so the test holds there.
template <char32_t X>
constexpr bool AfterIsNot(const Window& w) {
  return LowerAfter(w) != X;
}

// All of the given tests hold.
template <Condition... Tests>
constexpr bool All(const Window& w) {
  return (Tests(w) && ...);
}

}  // namespace lirno::corrector
