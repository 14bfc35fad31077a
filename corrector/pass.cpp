#include "corrector/pass.h"

#include <algorithm>
#include <cassert>

namespace lirno::corrector {

bool Window::Compare(std::size_t start, std::u32string_view group,
                     bool lower) const {
  if (start > m_source.size() || m_source.size() - start < group.size()) {
    return false;
  }
  for (std::size_t i = 0; i < group.size(); ++i) {
    const char32_t c = m_source[start + i];
    if ((lower ? ToLower(c) : c) != group[i]) return false;
  }
  return true;
}

bool Window::BeforeIs(std::size_t k, std::u32string_view group) const {
  return k <= m_index && Compare(m_index - k, group, true);
}

bool Window::RawBeforeIs(std::size_t k, std::u32string_view group) const {
  return k <= m_index && Compare(m_index - k, group, false);
}

bool Window::AfterIs(std::u32string_view group) const {
  return Compare(m_index + m_width, group, true);
}

void AppendOutput(const Rule& rule, const Window& window, std::u32string& out) {
  if (rule.writer != nullptr) {
    rule.writer(window, out);
    return;
  }
  for (const Piece& piece : rule.output) {
    switch (piece.kind) {
      case Piece::Kind::kEnd:
        return;
      case Piece::Kind::kCopy:
        out += window.W(piece.k);
        break;
      case Piece::Kind::kText:
        out += piece.lower;
        break;
      case Piece::Kind::kByCase:
        out += window.Upper(piece.k) ? piece.upper : piece.lower;
        break;
      case Piece::Kind::kLetterByLetter:
        for (std::size_t i = 0; i < piece.lower.size(); ++i) {
          const char32_t c = piece.lower[i];
          const bool upper =
              i < window.Width() && window.Upper(static_cast<int>(i) + 1);
          out += upper ? ToUpper(c) : c;
        }
        break;
    }
  }
}

CompiledPass::CompiledPass(const Pass& pass) : m_pass(pass) {
  std::uint8_t next = 1;
  for (std::size_t r = 0; r < pass.rules.size(); ++r) {
    std::u32string_view rest = pass.rules[r].patterns;
    while (!rest.empty()) {
      const std::size_t bar = rest.find(U'|');
      const std::u32string_view pattern = rest.substr(0, bar);
      rest = bar == std::u32string_view::npos ? std::u32string_view{}
                                              : rest.substr(bar + 1);
      assert(pattern.size() == pass.width);
      std::uint32_t key = 0;
      for (char32_t c : pattern) {
        assert(c < kCoded);
        if (m_code[c] == 0) {
          assert(next < 64);
          m_code[c] = next++;
        }
        key = (key << 6) | m_code[c];
      }
      m_entries.push_back({key, static_cast<std::uint16_t>(r)});
    }
  }
  std::stable_sort(
      m_entries.begin(), m_entries.end(),
      [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

const Rule* CompiledPass::Fire(const Window& window, std::u32string_view source,
                               std::size_t index) const {
  const std::size_t width = m_pass.width;
  if (source.size() - index < width) return nullptr;
  std::uint32_t key = 0;
  for (std::size_t k = 0; k < width; ++k) {
    const char32_t c = ToLower(source[index + k]);
    const std::uint8_t code = c < kCoded ? m_code[c] : 0;
    if (code == 0) return nullptr;
    key = (key << 6) | code;
  }
  auto it = std::lower_bound(
      m_entries.begin(), m_entries.end(), key,
      [](const Entry& e, std::uint32_t k) { return e.key < k; });
  for (; it != m_entries.end() && it->key == key; ++it) {
    const Rule& rule = m_pass.rules[it->rule];
    if (rule.condition == nullptr || rule.condition(window)) return &rule;
  }
  return nullptr;
}

void CompiledPass::Run(std::u32string_view source, std::u32string& out,
                       std::size_t from, std::size_t base) const {
  const std::size_t n = source.size();
  std::size_t i = from;
  while (i < n) {
    const char32_t first = ToLower(source[i]);
    if (first >= kCoded || m_code[first] == 0) {
      out += source[i];
      ++i;
      continue;
    }
    const Window window(source, i, m_pass.width, base);
    if (const Rule* rule = Fire(window, source, i)) {
      AppendOutput(*rule, window, out);
      i += m_pass.width;
    } else {
      out += source[i];
      ++i;
    }
  }
}

std::u32string CompiledPass::Run(std::u32string_view source) const {
  std::u32string out;
  out.reserve(source.size() + source.size() / 16);
  Run(source, out);
  return out;
}

}  // namespace lirno::corrector
