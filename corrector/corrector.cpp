#include "corrector/corrector.h"

#include <array>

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
  // Two working texts take turns as source and destination: pass 1 reads the
  // argument and writes A, pass 2 reads A and writes B, and so on; pass 11
  // writes A, the result.
  std::u32string a;
  std::u32string b;
  a.reserve(text.size() + text.size() / 8);
  b.reserve(text.size() + text.size() / 8);
  const auto& chain = corrector::Chain();
  chain[0].Run(text, a);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    std::u32string& source = (i % 2 == 1) ? a : b;
    std::u32string& destination = (i % 2 == 1) ? b : a;
    destination.clear();
    chain[i].Run(source, destination);
  }
  return a;
}

}  // namespace lirno
