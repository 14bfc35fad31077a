#include "corrector/corrector.h"

#include <array>

#include "corrector/chunked.h"
#include "corrector/passes.h"

namespace lirno {
namespace corrector {

const std::array<CompiledPass, 11>& Chain() {
  static const std::array<CompiledPass, 11> chain = {
      CompiledPass(corrector::kPass1), CompiledPass(corrector::kPass2),
      CompiledPass(corrector::kPass3), CompiledPass(corrector::kPass4),
      CompiledPass(corrector::kPass5), CompiledPass(corrector::kPass6),
      CompiledPass(corrector::kPass7), CompiledPass(corrector::kPass8),
      CompiledPass(corrector::kPass9), CompiledPass(corrector::kPass10),
      CompiledPass(corrector::kPass11)};
  return chain;
}

}  // namespace corrector

std::u32string CorrectSpelling(std::u32string_view text) {
  // The chain runs piece by piece, each piece cut after a line feed through
  // all eleven passes while it is in the cache; a piece gives what the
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
