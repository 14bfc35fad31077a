// Table-driven checks of one corrector pass on its own.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "corrector/pass.h"
#include "tests/core/test_text.h"

namespace lirno::test {

struct Row {
  std::u32string_view input;
  std::u32string_view expected;
};

// Runs every row through the pass alone; a failure names the input.
inline void ExpectPass(const corrector::Pass& pass,
                       std::initializer_list<Row> rows) {
  const corrector::CompiledPass compiled(pass);
  for (const Row& row : rows) {
    EXPECT_EQ(U8(compiled.Run(row.input)), U8(row.expected))
        << "input: «" << U8(row.input) << "»";
  }
}

}  // namespace lirno::test
