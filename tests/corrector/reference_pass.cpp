#include "tests/corrector/reference_pass.h"

#include "core/text.h"

namespace lirno::test {

using corrector::Rule;
using corrector::Window;

ReferencePass::ReferencePass(const corrector::Pass& pass) : m_pass(pass) {
  for (const Rule& rule : pass.rules) {
    std::vector<std::u32string_view>& list = m_patterns.emplace_back();
    std::u32string_view rest = rule.patterns;
    while (!rest.empty()) {
      const std::size_t bar = rest.find(U'|');
      list.push_back(rest.substr(0, bar));
      rest = bar == std::u32string_view::npos ? std::u32string_view{}
                                              : rest.substr(bar + 1);
    }
  }
}

std::u32string ReferencePass::Run(std::u32string_view source, std::size_t from,
                                  std::size_t base) const {
  std::u32string out;
  const std::size_t w = m_pass.width;
  const std::size_t n = source.size();
  const char32_t* text = source.data();
  char32_t lower[5];
  std::size_t i = from;
  while (i < n) {
    const Window window(source, i, w, base);
    const Rule* fired = nullptr;
    if (n - i >= w) {
      for (std::size_t k = 0; k < w; ++k) lower[k] = ToLower(text[i + k]);
      for (std::size_t r = 0; r < m_pass.rules.size() && fired == nullptr;
           ++r) {
        const Rule& rule = m_pass.rules[r];
        // Raw pointers keep the library's bounds checks out of the loops.
        for (std::u32string_view pattern : m_patterns[r]) {
          const char32_t* chars = pattern.data();
          bool same = pattern.size() == w;
          for (std::size_t k = 0; same && k < w; ++k) {
            same = chars[k] == lower[k];
          }
          if (same && (rule.condition == nullptr || rule.condition(window))) {
            fired = &rule;
            break;
          }
        }
      }
    }
    if (fired != nullptr) {
      corrector::AppendOutput(*fired, window, out);
      i += w;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

}  // namespace lirno::test
