// Fuzzes the text engine: the sh guard, the converter with the default table,
// with odd ones and with one made of the input's own characters, each time
// against the plain converter of the tests, and the spelling corrector with
// each pass against a plain scan of its rule table, on arbitrary characters.
//
// The first byte of an input chooses how the rest becomes text:
//   0 (mod 3): lenient UTF-8; surrogates and values up to U+1FFFFF pass,
//              a byte that starts no sequence becomes U+FFFD;
//   1 (mod 3): a byte below 0x80 is a character of a small alphabet of the
//              letters, signs and markers that the rules look at (bit 6 is
//              the case); a byte from 0x80 on takes the next four bytes as
//              one raw 32-bit value;
//   2 (mod 3): raw 32-bit little-endian values, beyond U+10FFFF included.
// The byte divided by 3 is the selector: its lowest bit says whether the
// converter is also checked with a table made of the text, the others give
// that table's spellings (see TableOfText).
// Any broken invariant aborts, which libFuzzer reports as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/converter.h"
#include "core/guard.h"
#include "core/rule_table.h"
#include "core/text.h"
#include "corrector/chunked.h"
#include "corrector/corrector.h"
#include "corrector/pass.h"
#include "corrector/passes.h"
#include "corrector/spans.h"
#include "corrector/translate.h"
#include "romanize/romanize.h"
#include "tests/core/reference_converter.h"
#include "tests/corrector/reference_pass.h"
#include "tests/support/fed.h"

namespace {

using lirno::RuleTable;
using lirno::corrector::Pass;
using lirno::test::ReferencePass;

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
  }
}

std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) |
         static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[3]) << 24;
}

std::u32string DecodeUtf8ish(const std::uint8_t* p, std::size_t n) {
  std::u32string out;
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = p[i];
    const int extra = b < 0x80   ? 0
                      : b < 0xC0 ? -1
                      : b < 0xE0 ? 1
                      : b < 0xF0 ? 2
                      : b < 0xF8 ? 3
                                 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= n) {
      out += extra == 0 ? char32_t{b} : char32_t{0xFFFD};
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const std::uint8_t next = p[i + static_cast<std::size_t>(k)];
      ok = ok && (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!ok) {
      out += char32_t{0xFFFD};
      ++i;
      continue;
    }
    out += c;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

constexpr std::u32string_view kAlphabet =
    U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
    U"<>&% ,.?!-()\r\n"
    U"shcgyaeotijz[]'{}";
static_assert(kAlphabet.size() == 64);

std::u32string DecodeCompact(const std::uint8_t* p, std::size_t n) {
  std::u32string out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = p[i];
    if (b < 0x80) {
      const char32_t c = kAlphabet[b & 63];
      out += (b & 64) != 0 ? lirno::ToUpper(c) : c;
    } else if (i + 4 < n) {
      out += static_cast<char32_t>(Read32(p + i + 1));
      i += 4;
    } else {
      out += char32_t{b};
    }
  }
  return out;
}

std::u32string DecodeRaw(const std::uint8_t* p, std::size_t n) {
  std::u32string out;
  for (std::size_t i = 0; i + 4 <= n; i += 4) {
    out += static_cast<char32_t>(Read32(p + i));
  }
  return out;
}

const RuleTable& DefaultTable() {
  static const RuleTable table = [] {
    RuleTable t;
    t.SetDefaultRules(0);
    return t;
  }();
  return table;
}

// Empty slots, long and uppercase spellings, markers and angle brackets in
// spellings, a spelling shared by two letters, one beyond the Unicode range,
// Cyrillic spellings, and neither "[" for ъ nor "]" for э.
const RuleTable& OddTable() {
  static const RuleTable table = [] {
    RuleTable t;
    t.SetDefaultRules(0);
    t.SetLatinRule(1, U"");
    t.SetLatinRule(6, U"");
    t.SetLatinRule(2, U"bbbbbbb");
    t.SetLatinRule(3, U"V");
    t.SetLatinRule(4, U"G<h");
    t.SetLatinRule(5, U"<");
    t.SetLatinRule(12, U"ya");
    t.SetLatinRule(14, U"&");
    t.SetLatinRule(15, std::u32string(2, static_cast<char32_t>(0x110000)));
    t.SetLatinRule(16, U"ж");
    t.SetLatinRule(17, U">x");
    t.SetLatinRule(18, U"ШЩ");
    t.SetLatinRule(20, U"%%");
    t.SetLatinRule(28, U"");
    t.SetLatinRule(31, U"}");
    return t;
  }();
  return table;
}

// Spellings of one to three characters that overlap one another, with
// capitals, Cyrillic letters, brackets and markers; a letter spelled like
// another one's letter, and "[" and "]" kept for ъ and э.
const RuleTable& OverlapTable() {
  static const RuleTable table = [] {
    RuleTable t;
    t.SetDefaultRules(0);
    t.SetLatinRule(2, U"s");
    t.SetLatinRule(3, U"hs");
    t.SetLatinRule(4, U"shc");
    t.SetLatinRule(7, U"sh");
    t.SetLatinRule(9, U"Sh");
    t.SetLatinRule(11, U"a&");
    t.SetLatinRule(13, U"a&&");
    t.SetLatinRule(16, U"{");
    t.SetLatinRule(19, U"ш");
    t.SetLatinRule(22, U"'y");
    t.SetLatinRule(23, U"y'");
    t.SetLatinRule(25, U"");
    t.SetLatinRule(29, U"c");
    t.SetLatinRule(32, U"\n");
    t.SetLatinRule(33, U"%");
    return t;
  }();
  return table;
}

// A table whose spellings are pieces of the text itself, so that they meet
// it: the default table with four slots, chosen by the selector, spelled by
// the first pieces of one to three characters of the text; with bit 1 of the
// selector set, every other one of the four is left empty instead.
RuleTable TableOfText(std::u32string_view text, unsigned selector) {
  RuleTable t = DefaultTable();
  std::size_t at = 0;
  for (unsigned j = 0; j < 4 && at < text.size(); ++j) {
    const int k = 1 + static_cast<int>((selector + 7 * j) % 33);
    const std::size_t length = 1 + (selector + j) % 3;
    const bool empty = (selector & 2) != 0 && j % 2 == 1;
    t.SetLatinRule(k, empty ? std::u32string_view{} : text.substr(at, length));
    at += length;
  }
  return t;
}

// The table-driven converter gives what the plain one gives.
void CheckConverter(const RuleTable& rules, std::u32string_view text) {
  Require(lirno::Transliterate(rules, text) ==
              lirno::test::ReferenceTransliterate(rules, text),
          "Transliterate agrees with the plain converter");
}

// The helpers of the checks stay out of the coverage feedback: only the
// engine's own branches should steer the fuzzer.
#define LIRNO_NO_COVERAGE __attribute__((no_sanitize("coverage")))

// Removes "&&" pairs left to right, as the corrector's last pass does.
LIRNO_NO_COVERAGE std::u32string WithoutAmpersandPairs(
    std::u32string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&' && i + 1 < text.size() && text[i + 1] == U'&') {
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsCyrillicBlock(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }

bool IsMarkerSign(char32_t c) {
  return c == U'<' || c == U'>' || c == U'&' || c == U'%';
}

// Characters that some default spelling or letter may take.
bool ConverterMayTouch(char32_t c) {
  const char32_t lower = lirno::ToLower(c);
  return (lower >= U'a' && lower <= U'z') || IsCyrillicBlock(c) ||
         c == 0x0490 || c == 0x0491 || c == U'[' || c == U']' || c == U'\'' ||
         c == U'{' || c == U'}';
}

// withReference: also compare every rewriting pass with the plain scan.
void CheckCorrector(std::u32string_view text, bool withReference) {
  const std::u32string out = lirno::CorrectSpelling(text);
  Require(out == lirno::CorrectSpelling(text), "CorrectSpelling is stable");
  Require(out.find_first_of(U"<>") == std::u32string::npos,
          "no angle bracket survives CorrectSpelling");
  bool plain = true;
  for (char32_t c : text) {
    plain = plain && !IsCyrillicBlock(c) && !IsMarkerSign(c);
  }
  Require(!plain || out == text,
          "a text without Cyrillic letters and markers stays unchanged");

  if (!withReference) return;
  // Each pass of the chain: the indexed scan agrees with the plain one.
  static const std::vector<ReferencePass> references = [] {
    std::vector<ReferencePass> all;
    for (const Pass* pass : lirno::corrector::kChainPasses) {
      all.emplace_back(*pass);
    }
    return all;
  }();
  const auto& chain = lirno::corrector::Chain();
  std::u32string source(text);
  for (std::size_t k = 0; k < chain.size(); ++k) {
    std::u32string next = chain[k].Run(source);
    Require(next == references[k].Run(source),
            "the indexed scan agrees with the rule table");
    source = std::move(next);
  }
}

// The text cut where the fuzzer says: before every character whose low bits,
// mixed with the selector, are 0 (about one in four), and never else.
std::vector<std::u32string_view> CutWhereTheTextSays(std::u32string_view text,
                                                     unsigned selector) {
  std::vector<std::u32string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (((text[i] ^ selector) & 3) == 0) {
      pieces.push_back(text.substr(start, i - start));
      start = i;
    }
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

using lirno::test::Fed;

// Every stage, fed the text in pieces cut anywhere, gives its whole-text
// result; the corrector also on the converter's output, its usual input.
void CheckPieces(std::u32string_view text, std::u32string_view converted,
                 unsigned selector) {
  const std::vector<std::u32string_view> pieces =
      CutWhereTheTextSays(text, selector);
  Require(Fed<lirno::PieceGuard>(pieces) == lirno::GuardSh(text),
          "the guard in pieces gives the whole text's result");
  Require(Fed<lirno::PieceCorrector>(CutWhereTheTextSays(
              converted, selector)) == lirno::CorrectSpelling(converted),
          "the corrector in pieces gives the whole text's result");
  for (const RuleTable* rules : {&DefaultTable(), &OddTable()}) {
    Require(Fed<lirno::PieceConverter>(pieces, *rules) ==
                lirno::Transliterate(*rules, text),
            "the converter in pieces gives the whole text's result");
  }
  // The overlapping table spells ё with a line feed.
  const RuleTable& rules =
      (selector & 2) != 0 ? OverlapTable() : DefaultTable();
  Require(Fed<lirno::PieceTranslator>(pieces, rules, true) ==
              lirno::Translate(rules, text, true),
          "the translation in pieces gives the whole text's result");

  // The options, one combination chosen by the selector: the defaults are
  // the plain chain, and pieces give the whole text's result.
  lirno::TranslateOptions options;
  options.spellOn = (selector & 4) != 0;
  Require(lirno::Translate(rules, text, options) ==
              lirno::Translate(rules, text, options.spellOn),
          "the default options give the plain chain");
  options.direction = static_cast<lirno::Direction>((selector >> 3) % 3);
  options.keepLinks = (selector & 32) != 0;
  options.scheme =
      (selector & 64) != 0 ? lirno::LatinSchemes()[selector % 6] : nullptr;
  options.keepLoneBrackets = selector % 5 < 3;
  const std::u32string whole = lirno::Translate(rules, text, options);
  Require(Fed<lirno::PieceTranslator>(pieces, rules, options) == whole,
          "the translation with options in pieces gives the whole result");
  // Every character beyond Unicode comes out as it went in, in order.
  if (lirno::UsesSpans(options) && &rules == &DefaultTable()) {
    std::u32string in;
    std::u32string out;
    for (const char32_t c : text) {
      if (c >= 0x110000) in += c;
    }
    for (const char32_t c : whole) {
      if (c >= 0x110000) out += c;
    }
    Require(in == out, "characters beyond Unicode stay");
  }
}

void CheckText(std::u32string_view text, unsigned selector) {
  // The guard only inserts "&&" between s and h.
  const std::u32string guarded = lirno::GuardSh(text);
  Require(guarded == lirno::GuardSh(text), "GuardSh is stable");
  Require(
      guarded.size() >= text.size() && (guarded.size() - text.size()) % 2 == 0,
      "GuardSh only inserts pairs");
  Require(WithoutAmpersandPairs(guarded) == WithoutAmpersandPairs(text),
          "GuardSh changes nothing but the inserted markers");

  const RuleTable& defaults = DefaultTable();
  const std::u32string converted = lirno::Transliterate(defaults, guarded);
  Require(converted == lirno::Transliterate(defaults, guarded),
          "Transliterate is stable");
  bool untouched = true;
  for (char32_t c : text) untouched = untouched && !ConverterMayTouch(c);
  Require(!untouched || lirno::Transliterate(defaults, text) == text,
          "characters without a spelling are copied");
  // A passage opened by "<" and never closed is copied as it is.
  std::u32string passage = U"<";
  for (char32_t c : text) {
    if (c != U'>') passage += c;
  }
  Require(lirno::Transliterate(defaults, passage) == passage,
          "a Latin passage is copied");

  const RuleTable& odd = OddTable();
  const std::u32string oddConverted = lirno::Transliterate(odd, text);
  Require(oddConverted == lirno::Transliterate(odd, text),
          "Transliterate with an odd table is stable");

  CheckConverter(defaults, text);
  CheckConverter(defaults, guarded);
  CheckConverter(odd, text);
  CheckConverter(OverlapTable(), text);
  // Rebuilding a table costs more than the rest of the checks together:
  // half of the inputs build one.
  if ((selector & 1) != 0) CheckConverter(TableOfText(text, selector), text);

  // The converter's output is the corrector's usual input; the raw text and
  // the odd table's output bring characters that it never writes.
  CheckCorrector(converted, true);
  CheckCorrector(text, true);
  CheckCorrector(lirno::Transliterate(odd, guarded), false);

  CheckPieces(text, converted, selector);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t* rest = data + 1;
  const std::size_t n = size - 1;
  const unsigned selector = data[0] / 3u;
  switch (data[0] % 3) {
    case 0:
      CheckText(DecodeUtf8ish(rest, n), selector);
      break;
    case 1:
      CheckText(DecodeCompact(rest, n), selector);
      break;
    default:
      CheckText(DecodeRaw(rest, n), selector);
      break;
  }
  return 0;
}
