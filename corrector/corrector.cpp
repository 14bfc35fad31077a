#include "corrector/corrector.h"

#include <array>
#include <utility>

#include "corrector/chunked.h"
#include "corrector/passes.h"

namespace lirno {
namespace corrector {

namespace {

template <std::size_t... I>
std::array<CompiledPass, kPassCount> Compile(std::index_sequence<I...>) {
  return {CompiledPass(*kChainPasses[I])...};
}

}  // namespace

const std::array<CompiledPass, kPassCount>& Chain() {
  static const std::array<CompiledPass, kPassCount> chain =
      Compile(std::make_index_sequence<kPassCount>());
  return chain;
}

const StartIndex& ChainStarts() {
  static const StartIndex index(kChainPasses);
  return index;
}

}  // namespace corrector

std::u32string CorrectSpelling(std::u32string_view text) {
  // The chain runs piece by piece, each piece cut after a line feed through
  // all the passes while it is in the cache; a piece gives what the
  // passes give it in the whole text (see chunked.h).
  std::u32string out;
  out.reserve(text.size() + text.size() / 16);
  PieceCorrector corrector;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = PieceEnd(text, start);
    corrector.Correct(text.substr(start, end - start), out);
    start = end;
  }
  return out;
}

}  // namespace lirno
