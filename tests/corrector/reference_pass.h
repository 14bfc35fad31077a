// The plain twin of the corrector's indexed scan (CompiledPass), for the
// tests and the fuzzer that compare the two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "corrector/pass.h"

namespace lirno::test {

// A pass run the obvious way: at each position the rules are tried in table
// order, each of their patterns compared with the lowercased window; the
// first whose condition holds writes its output, else one character is
// copied.
class ReferencePass {
 public:
  // The pass must outlive this object.
  explicit ReferencePass(const corrector::Pass& pass);

  // The pass over source[from..], as CompiledPass::Run with the same
  // arguments appends it.
  std::u32string Run(std::u32string_view source, std::size_t from = 0,
                     std::size_t base = 0) const;

 private:
  const corrector::Pass& m_pass;
  // The patterns of each rule, split once.
  std::vector<std::vector<std::u32string_view>> m_patterns;
};

}  // namespace lirno::test
