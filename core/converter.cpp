#include "core/converter.h"

#include "core/text.h"

namespace lirno {
namespace {

// Appends letter k, in uppercase when the input character was uppercase.
void AppendLetter(const RuleTable& rules, int k, bool upper,
                  std::u32string& out) {
  const std::u32string& letter = rules.CyrLetter(k);
  if (letter.empty()) return;
  out += upper ? ToUpper(letter[0]) : letter[0];
}

}  // namespace

void TransliterateInto(const RuleTable& rules, std::u32string_view text,
                       std::u32string& out, bool& passthrough) {
  const std::size_t n = text.size();
  const bool bracketE = rules.LatinRule(kLetterE) == U"]";
  const bool bracketHard = rules.LatinRule(kHardSign) == U"[";
  std::size_t i = 0;
  while (i < n) {
    const char32_t c = text[i];
    if (c == U'<') passthrough = true;
    if (c == U'>') passthrough = false;
    if (passthrough) {
      out += c;
      ++i;
      continue;
    }
    const char32_t lc = ToLower(c);
    const bool upper = lc != c;
    if (rules.StartsSomeRule(lc)) {
      // Three characters, then two; near the end of the text the window is
      // shorter, and each step compares the rules with what remains.
      char32_t window[3] = {lc, 0, 0};
      const std::size_t len = n - i < 3 ? n - i : 3;
      for (std::size_t k = 1; k < len; ++k) window[k] = ToLower(text[i + k]);
      if (int r = rules.FindLatin(std::u32string_view(window, len)); r != 0) {
        AppendLetter(rules, r, upper, out);
        i += 3;
        continue;
      }
      const std::size_t len2 = len < 2 ? len : 2;
      if (int r = rules.FindLatin(std::u32string_view(window, len2)); r != 0) {
        AppendLetter(rules, r, upper, out);
        i += 2;
        continue;
      }
    }
    if (c == U'}' && bracketE) {
      out += U'Э';
      ++i;
      continue;
    }
    if (c == U'{' && bracketHard) {
      out += U'Ъ';
      ++i;
      continue;
    }
    // One character: the lowest letter number whose spelling is the character
    // or whose letter is the character decides; for the same number the
    // spelling is tested first.
    const int byLatin = rules.FindLatin1(lc);
    const int byCyr = rules.FindCyr(lc);
    if (byLatin != 0 && (byCyr == 0 || byLatin <= byCyr)) {
      AppendLetter(rules, byLatin, upper, out);
    } else if (byCyr != 0) {
      if (!upper) {
        out += rules.LatinRule(byCyr);
      } else if (c == U'Э' && bracketE) {
        out += U'}';
      } else if (c == U'Ъ' && bracketHard) {
        out += U'{';
      } else {
        out += rules.CapitalRule(byCyr);
      }
    } else {
      out += c;
    }
    ++i;
  }
}

std::u32string Transliterate(const RuleTable& rules, std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size() + text.size() / 4);
  bool passthrough = false;
  TransliterateInto(rules, text, out, passthrough);
  return out;
}

}  // namespace lirno
