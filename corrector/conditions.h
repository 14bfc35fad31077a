// Context tests that several rules of the corrector share.
#pragma once

#include "core/char_class.h"
#include "corrector/pass.h"

namespace lirno::corrector {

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

// All of the given tests hold.
template <Condition... Tests>
constexpr bool All(const Window& w) {
  return (Tests(w) && ...);
}

}  // namespace lirno::corrector
