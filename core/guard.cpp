#include "core/guard.h"

#include <algorithm>

#include "core/char_class.h"
#include "core/text.h"

namespace lirno {
namespace {

// True when the text at i, in lowercase, starts with the pattern.
bool LowerMatchAt(std::u32string_view text, std::size_t i,
                  std::u32string_view pattern) {
  if (text.size() - i < pattern.size()) return false;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (ToLower(text[i + k]) != pattern[k]) return false;
  }
  return true;
}

// The length of the guarded group that starts at i, or 0: "shod" or "shem"
// at a word start (the start of the text counts), "shitr" anywhere.
std::size_t GroupAt(std::u32string_view text, std::size_t i) {
  if ((LowerMatchAt(text, i, U"shod") || LowerMatchAt(text, i, U"shem")) &&
      (i == 0 || IsSeparator(text[i - 1]))) {
    return 4;
  }
  return LowerMatchAt(text, i, U"shitr") ? 5 : 0;
}

}  // namespace

namespace {

// The guard amounts to two scans, the first for "shod" and "shem", the
// second for "shitr" over the first one's result. One scan gives the same
// text: every group starts with its only "s", so no two groups overlap, and
// the marker that the first scan puts after the "s" of "shod" or "shem"
// neither makes nor breaks a "shitr".
//
// Decides the groups that start in text[from, limit) and appends text[from,
// stop) with its markers; returns stop, which is limit or the end of a group
// that starts before it. text[from - 1], when there is one, is the
// character before.
std::size_t GuardScan(std::u32string_view text, std::size_t from,
                      std::size_t limit, std::u32string& out) {
  std::size_t copied = from;
  const std::size_t n = text.size();
  const char32_t* const s = text.data();
  std::size_t i = from;
  while (i < limit) {
    // Every group starts with "sh" in either case: eight positions where
    // none starts an "sh" are passed over at once, the others looked at one
    // by one.
    if (limit - i >= 8 && i + 8 < n) {
      bool any = false;
      for (std::size_t k = 0; k < 8; ++k) {
        any |= ((s[i + k] | 0x20) == U's') & ((s[i + k + 1] | 0x20) == U'h');
      }
      if (!any) {
        i += 8;
        continue;
      }
    }
    for (const std::size_t stop = std::min(limit, i + 8); i < stop; ++i) {
      if ((s[i] | 0x20) != U's' || i + 1 == n || (s[i + 1] | 0x20) != U'h')
        continue;
      const std::size_t length = GroupAt(text, i);
      if (length == 0) continue;
      out.append(text.substr(copied, i + 1 - copied));
      out += kGuardMarker;
      copied = i + 1;
      i += length - 1;
    }
  }
  const std::size_t stop = std::max(i, from);
  out.append(text.substr(copied, stop - copied));
  return stop;
}

}  // namespace

std::u32string GuardSh(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size() + 16);
  GuardScan(text, 0, text.size(), out);
  return out;
}

void PieceGuard::Feed(std::u32string_view piece, std::u32string& out) {
  Run(piece, out, false);
}

void PieceGuard::Finish(std::u32string& out) { Run({}, out, true); }

void PieceGuard::Run(std::u32string_view piece, std::u32string& out,
                     bool last) {
  // The source: the character before the undecided ones, those, the piece.
  m_source.append(piece);
  const std::size_t n = m_source.size();
  const std::size_t from = m_context;
  const std::size_t limit =
      last
          ? n
          : std::max(from, n > kLongestGroup - 1 ? n - (kLongestGroup - 1) : 0);
  const std::size_t stop = GuardScan(m_source, from, limit, out);
  // Keep the character before stop and everything from it on.
  const std::size_t keepFrom = stop > 0 ? stop - 1 : 0;
  m_source.erase(0, keepFrom);
  m_context = stop - keepFrom;
}

}  // namespace lirno
