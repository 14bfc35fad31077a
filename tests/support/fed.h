// A stage that takes its text in pieces (Feed, then Finish), run over a
// text already cut, for the tests and the fuzzer that compare it with the
// whole text at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lirno::test {

// Feeds the pieces to a fresh stage made from args and finishes it.
template <typename Stage, typename... Args>
std::u32string Fed(const std::vector<std::u32string_view>& pieces,
                   const Args&... args) {
  Stage stage(args...);
  std::u32string out;
  for (const std::u32string_view piece : pieces) stage.Feed(piece, out);
  stage.Finish(out);
  return out;
}

}  // namespace lirno::test
