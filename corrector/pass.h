// The mechanics shared by every pass of the spelling corrector: the window,
// the pieces that make up a rule's output, the rule rows and the scan.
//
// A pass reads one complete source text and builds a new destination text.
// At each position p it takes a window of up to `width` characters; the first
// rule (in table order) whose lowercase pattern equals the lowercased window
// and whose condition holds replaces the whole window with its output, and
// the scan goes on after the window. Otherwise the first character is copied
// and the scan moves on by one. A window cut short by the end of the source
// matches no rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace lirno::corrector {

// The window of a pass at one position of its source.
class Window {
 public:
  // index: 0-based position of the window in source; base: how many
  // characters of the whole text stand before source[0] (0 unless the text
  // is corrected in pieces).
  constexpr Window(std::u32string_view source, std::size_t index,
                   std::size_t width, std::size_t base = 0)
      : m_source(source), m_index(index), m_width(width), m_base(base) {}

  // The window's position in the whole text, counted from 1.
  constexpr std::size_t P() const { return m_base + m_index + 1; }

  // Window character k (1-based), in its own case.
  constexpr char32_t W(int k) const { return m_source[m_index + k - 1]; }

  // The case flag of window character k: whether it is uppercase.
  constexpr bool Upper(int k) const { return IsUpper(W(k)); }

  // The k-th character before the window, in its own case; kNoChar when the
  // window stands fewer than k characters from the start.
  constexpr char32_t Before(std::size_t k = 1) const {
    return k <= m_index ? m_source[m_index - k] : kNoChar;
  }

  // The k-th character after the window (1 is the first one after it), in
  // its own case; kNoChar past the end of the source.
  constexpr char32_t After(std::size_t k = 1) const {
    return CharAt(m_source, m_index + m_width + k - 1);
  }

  // Whether the characters that start k before the window, in lowercase,
  // equal the group; false when they would start before the text or are cut
  // short by its end. (They may overlap the window.)
  bool BeforeIs(std::size_t k, std::u32string_view group) const;

  // The same comparison without lowercasing.
  bool RawBeforeIs(std::size_t k, std::u32string_view group) const;

  // Whether the characters right after the window, in lowercase, equal the
  // group; false when they are cut short by the end of the source.
  bool AfterIs(std::u32string_view group) const;

  constexpr std::size_t Width() const { return m_width; }

 private:
  bool Compare(std::size_t start, std::u32string_view group, bool lower) const;

  std::u32string_view m_source;
  std::size_t m_index;
  std::size_t m_width;
  std::size_t m_base;
};

// One piece of a rule's output, appended in order.
struct Piece {
  enum class Kind : std::uint8_t {
    kEnd,            // no further piece
    kCopy,           // window character k in its own case
    kText,           // `text`, as written
    kByCase,         // `text` (small letters) when window character k is not
                     // uppercase, else `text` in capitals
    kLetterByLetter  // `text`, its i-th letter in uppercase when window
                     // character i is uppercase
  };
  Kind kind = Kind::kEnd;
  int k = 0;
  std::u32string_view text;
};

// wk: window character k, with its own case.
constexpr Piece W(int k) { return {Piece::Kind::kCopy, k, {}}; }

// Fixed text, copied as written.
constexpr Piece Text(std::u32string_view text) {
  return {Piece::Kind::kText, 0, text};
}

// Small letters, written in capitals when window character k is uppercase.
constexpr Piece ByCase(std::u32string_view letters, int k) {
  return {Piece::Kind::kByCase, k, letters};
}

// A whole word written letter by letter in the case of the window letters.
constexpr Piece LetterByLetter(std::u32string_view word) {
  return {Piece::Kind::kLetterByLetter, 0, word};
}

// A context test on the window.
using Condition = bool (*)(const Window&);

// Writes an output that pieces cannot express.
using Writer = void (*)(const Window&, std::u32string& out);

inline constexpr std::size_t kMaxPieces = 6;

// How many characters after its window a condition reads at most: After(1)
// and AfterIs of two letters ("ог"). A text corrected in pieces holds each
// window back until this many characters after it have arrived.
inline constexpr std::size_t kReachAfter = 2;

// Patterns hold characters below this value only.
inline constexpr char32_t kPatternLimit = 0x500;

// One row of a pass's table.
struct Rule {
  // Lowercase patterns of exactly the pass's width, separated by "|".
  std::u32string_view patterns;
  // The context test; nullptr when the rule has none.
  Condition condition = nullptr;
  // The output, replacing the whole window.
  std::array<Piece, kMaxPieces> output{};
  // When set, writes the output instead of the pieces.
  Writer writer = nullptr;
};

// A pass: its window width and its rules in table order.
struct Pass {
  std::size_t width;
  std::span<const Rule> rules;
};

// The patterns of one rule, split at "|": Next gives them one at a time and
// returns false after the last.
class Patterns {
 public:
  constexpr explicit Patterns(std::u32string_view list) : m_rest(list) {}
  constexpr bool Next(std::u32string_view& pattern) {
    if (m_done) return false;
    const std::size_t bar = m_rest.find(U'|');
    pattern = m_rest.substr(0, bar);
    m_done = bar == std::u32string_view::npos;
    if (!m_done) m_rest.remove_prefix(bar + 1);
    return true;
  }

 private:
  std::u32string_view m_rest;
  bool m_done = false;
};

// The faults that IsWellFormed finds. Each returns false and is not
// constexpr, so that in a static_assert the call fails to compile and the
// compiler's message names the fault.
namespace table_fault {
inline bool WidthIsNotOneToFive() { return false; }
inline bool RuleWithoutPatterns() { return false; }
inline bool PatternLengthIsNotTheWidth() { return false; }
inline bool PatternCharacterIsACapitalOrBeyondU04FF() { return false; }
inline bool LineFeedBeforeTheEndOfAPattern() { return false; }
inline bool PatternListedTwiceInARule() { return false; }
inline bool PatternOfAnEarlierRuleWithoutCondition() { return false; }
inline bool MoreThan63PatternCharacters() { return false; }
inline bool PieceAfterTheEnd() { return false; }
inline bool PieceReadsOutsideTheWindow() { return false; }
inline bool EmptyText() { return false; }
inline bool ByCaseTextWithoutCapitals() { return false; }
inline bool WordIsNotInSmallLetters() { return false; }
inline bool WriterWithPieces() { return false; }
}  // namespace table_fault

namespace table_check {

constexpr bool IsSmall(char32_t c) { return ToLower(c) == c; }
constexpr bool IsSmallLetter(char32_t c) {
  return IsSmall(c) && IsUpper(ToUpper(c));
}

constexpr bool OutputIsWellFormed(const Rule& rule, std::size_t width) {
  bool ended = false;
  for (const Piece& piece : rule.output) {
    if (piece.kind == Piece::Kind::kEnd) {
      ended = true;
      continue;
    }
    if (ended) return table_fault::PieceAfterTheEnd();
    if (rule.writer != nullptr) return table_fault::WriterWithPieces();
    switch (piece.kind) {
      case Piece::Kind::kEnd:
        break;
      case Piece::Kind::kCopy:
      case Piece::Kind::kByCase:
        if (piece.k < 1 || static_cast<std::size_t>(piece.k) > width) {
          return table_fault::PieceReadsOutsideTheWindow();
        }
        break;
      case Piece::Kind::kText:
      case Piece::Kind::kLetterByLetter:
        break;
    }
    if (piece.kind != Piece::Kind::kCopy && piece.text.empty()) {
      return table_fault::EmptyText();
    }
    for (char32_t c : piece.text) {
      if (piece.kind == Piece::Kind::kByCase && !IsSmallLetter(c)) {
        return table_fault::ByCaseTextWithoutCapitals();
      }
      if (piece.kind == Piece::Kind::kLetterByLetter && !IsSmall(c)) {
        return table_fault::WordIsNotInSmallLetters();
      }
    }
  }
  return true;
}

}  // namespace table_check

// True when the scan can run the pass as its rules are written: a width of
// 1..5; every rule with patterns of exactly that width, each in small
// letters below U+0500 (a line feed only as the last character, so that a
// window that fires never crosses a line), no pattern twice in a rule or
// after a rule without a condition, which would always fire first, and at
// most 63 characters in all; outputs whose pieces read window
// characters 1..width, with texts, capitals derivable from ByCase letters, and
// nothing after the end or beside a writer. Tables check it with a
// static_assert.
constexpr bool IsWellFormed(const Pass& pass) {
  if (pass.width < 1 || pass.width > 5) {
    return table_fault::WidthIsNotOneToFive();
  }
  char32_t seen[64] = {};
  std::size_t seenCount = 0;
  for (std::size_t r = 0; r < pass.rules.size(); ++r) {
    const Rule& rule = pass.rules[r];
    if (rule.patterns.empty()) return table_fault::RuleWithoutPatterns();
    Patterns patterns(rule.patterns);
    for (std::u32string_view pattern; patterns.Next(pattern);) {
      if (pattern.size() != pass.width) {
        return table_fault::PatternLengthIsNotTheWidth();
      }
      for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (c >= kPatternLimit || !table_check::IsSmall(c)) {
          return table_fault::PatternCharacterIsACapitalOrBeyondU04FF();
        }
        if (c == U'\n' && i + 1 < pattern.size()) {
          return table_fault::LineFeedBeforeTheEndOfAPattern();
        }
        bool known = false;
        for (std::size_t s = 0; s < seenCount; ++s) known |= seen[s] == c;
        if (!known) {
          if (seenCount == 63) {
            return table_fault::MoreThan63PatternCharacters();
          }
          seen[seenCount++] = c;
        }
      }
      // The same pattern earlier in this rule, or in an earlier rule that
      // has no condition and so would always fire first.
      for (std::size_t e = 0; e <= r; ++e) {
        const Rule& earlierRule = pass.rules[e];
        Patterns earlier(earlierRule.patterns);
        for (std::u32string_view other; earlier.Next(other);) {
          if (e == r && other.data() == pattern.data()) break;
          if (other != pattern) continue;
          if (e == r) return table_fault::PatternListedTwiceInARule();
          if (earlierRule.condition == nullptr) {
            return table_fault::PatternOfAnEarlierRuleWithoutCondition();
          }
        }
      }
    }
    if (!table_check::OutputIsWellFormed(rule, pass.width)) return false;
  }
  return true;
}

// Appends the output of a rule for the window.
void AppendOutput(const Rule& rule, const Window& window, std::u32string& out);

// A window that some passes of a chain may start: its position in the
// source of the pass that reads it next, and one bit for each of those
// passes (bit k for the chain's pass k).
struct Candidate {
  std::uint32_t at;
  std::uint32_t passes;
};

// The pairs of first characters that begin a pattern, for up to 32 passes
// of a chain at once: one look-up tells which of them a window may start.
// A chain corrects a text in one scan of these look-ups and then, pass by
// pass, visits only the windows listed (see CompiledPass::RunListed).
class StartIndex {
 public:
  explicit StartIndex(std::span<const Pass* const> passes);

  // False when the passes' patterns hold more than 63 characters in all
  // (or the chain is longer than 32 passes): then nothing is indexed.
  bool Usable() const { return m_usable; }

  // The passes that the window at `at` may start, by source[at] and the
  // character after it (none past the end).
  std::uint32_t At(std::u32string_view source, std::size_t at) const {
    const std::uint32_t second =
        at + 1 < source.size() ? Code(source[at + 1]) : 0;
    return m_starts[Code(source[at]) * 64 + second];
  }

  // Appends the windows of source[from, to) that some pass may start.
  void Append(std::u32string_view source, std::size_t from, std::size_t to,
              std::vector<Candidate>& list) const;

 private:
  static constexpr unsigned kCodeBits = 11;
  std::uint32_t Code(char32_t c) const {
    return m_code[c & ((char32_t{1} << kCodeBits) - 1)];
  }

  bool m_usable = false;
  // Codes 1..63 for the patterns' characters in either case, 0 for others
  // (a character from 2^kCodeBits on takes another one's code).
  std::array<std::uint8_t, std::size_t{1} << kCodeBits> m_code{};
  // The passes whose patterns start with codes c0 and c1, at c0 * 64 + c1;
  // a pass of width 1 at every c1, 0 (the end of the text) included.
  std::vector<std::uint32_t> m_starts;
};

// A pass with its patterns indexed for the scan. Build it once per pass,
// from a well-formed one (IsWellFormed).
//
// The scan tests 64 windows at a time, without a branch, for a pair of
// first characters that begins a pattern (most windows begin none), and
// copies the runs of characters between them in bulk. At each window that
// passes it looks the window's key (the codes of its characters) up in a
// hash table without collisions, so that it stops only where a pattern
// matches; there the rules of that pattern decide in table order.
class CompiledPass {
 public:
  explicit CompiledPass(const Pass& pass);

  // Runs the pass over source[from..] and appends the result to out. The
  // characters before `from` are context that rules may look at; base is
  // the number of characters of the whole text before source[0].
  void Run(std::u32string_view source, std::u32string& out,
           std::size_t from = 0, std::size_t base = 0) const;

  // Runs the pass over the windows that start in source[from, limit) and
  // appends their result. Returns where the scan stands: at limit, or at the
  // end of a window that fired across it; the characters from there on are
  // not appended. The conditions of those windows must find in source all
  // that they read (kReachAfter characters after the window).
  std::size_t RunUpTo(std::u32string_view source, std::u32string& out,
                      std::size_t from, std::size_t base,
                      std::size_t limit) const;

  // The arguments of RunListed.
  struct ListedRun {
    std::u32string_view source;
    std::u32string* out = nullptr;
    std::size_t from = 0;
    std::size_t base = 0;
    std::size_t limit = 0;
    // The rest of the source is appended too.
    bool last = false;
    // The pass's place in the chain that `index` indexes, and the windows
    // of source[from, ...) that index tells, in order.
    std::size_t pass = 0;
    const StartIndex* index = nullptr;
    std::span<const Candidate> candidates;
    // When set, the candidates of (*out)[nextFrom, out->size()) for the
    // later passes are appended to it, in order: out holds the source of
    // the next pass, and what stood in it before is only context and
    // characters that wait before it.
    std::size_t nextFrom = 0;
    std::vector<Candidate>* next = nullptr;
  };

  // RunUpTo visiting only the windows listed for the pass. Returns where
  // the scan stands, as RunUpTo.
  std::size_t RunListed(const ListedRun& run) const;

  // The width of the pass's window.
  std::size_t Width() const { return m_pass.width; }

  // The same pass, from the start of a whole text, into a fresh out.
  std::u32string Run(std::u32string_view source) const;

 private:
  // Each character of the patterns, in either case, has a small code
  // (1..63) in m_code, looked up by the low bits of the character, kCodeBits
  // of them; every other character has 0. Patterns hold characters below
  // kCoded only, so a character from 2^kCodeBits on can take the code of
  // another one, and a window that holds one matches nothing.
  static constexpr char32_t kCoded = kPatternLimit;
  static constexpr unsigned kCodeBits = 11;
  // The key of a window: its codes, 6 bits a character, the first one
  // highest. A key with a code 0 belongs to no pattern.
  struct Slot {
    std::uint32_t key = kNoKey;
    std::uint16_t first = 0;  // the rules of the key: m_rules[first, last)
    std::uint16_t last = 0;
  };
  static constexpr std::uint32_t kNoKey = 0xFFFFFFFF;

  // The first of the key's rules whose condition holds, or nullptr.
  const Rule* Decide(const Slot& slot, const Window& window) const;

  // The rule that fires at the window at `at`, or nullptr.
  template <std::size_t Width>
  const Rule* FireAt(const char32_t* s, std::size_t at,
                     const Window& window) const;

  // RunListed for a window of `Width` characters.
  template <std::size_t Width>
  std::size_t ScanListed(const ListedRun& run) const;

  // The scan for a window of `Width` characters.
  template <std::size_t Width>
  std::size_t Scan(std::u32string_view source, std::u32string& out,
                   std::size_t from, std::size_t base, std::size_t limit) const;

  Pass m_pass;
  std::array<std::uint8_t, std::size_t{1} << kCodeBits> m_code{};
  // m_starts[c0 * 64 + c1] is 1 when a pattern starts with the codes c0
  // and c1 (for every c1 in a pass of width 1), else 0: a window whose
  // first two codes make no such pair matches nothing.
  std::array<std::uint8_t, 64 * 64> m_starts{};
  // 2^(32 - m_shift) slots; the multiplier spreads the patterns' keys over
  // distinct slots.
  std::vector<Slot> m_slots;
  std::uint32_t m_multiplier = 1;
  std::uint32_t m_shift = 32;
  std::vector<std::uint16_t> m_rules;
};

}  // namespace lirno::corrector
