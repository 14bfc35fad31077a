// Rows of the writers' tests: a scheme's id and a Russian text in, what the
// scheme writes out.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "romanize/romanize.h"
#include "tests/support/rows.h"

namespace lirno::test {

using SchemeText = std::pair<const char*, std::u32string_view>;
using SchemeRow = Row<SchemeText, std::u32string_view>;

// The text as the scheme writes it; "(no such scheme)" for an unknown id.
inline std::u32string RomanizedBy(const SchemeText& in) {
  const LatinScheme* scheme = FindLatinScheme(in.first);
  if (scheme == nullptr) return U"(no such scheme)";
  return Romanize(*scheme, in.second);
}

}  // namespace lirno::test
