// The row harness of the engine's table tests: a behaviour is an array of
// {input, expected} rows walked by one loop, and a failure names the input.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/test_text.h"

namespace lirno::test {

// One row: what goes in and what should come out.
template <typename Input, typename Expected = Input>
struct Row {
  Input input;
  Expected expected;
};

// The common row: a text and what it becomes.
using TextRow = Row<std::u32string_view>;

// How an input reads in a failure message.
inline std::string Shown(std::u32string_view text) {
  return "«" + U8(text) + "»";
}
inline std::string Shown(const std::u32string& text) {
  return Shown(std::u32string_view(text));
}
// A name (a scheme's id, a file) as it is.
inline std::string Shown(const char* name) { return name; }
inline std::string Shown(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}
template <typename A, typename B>
std::string Shown(const std::pair<A, B>& pair) {
  return Shown(pair.first) + ", " + Shown(pair.second);
}

// Results are compared as UTF-8, so that a failure shows readable text.
inline std::string Comparable(std::u32string_view text) { return U8(text); }
inline std::string Comparable(const std::u32string& text) { return U8(text); }
template <typename T>
const T& Comparable(const T& value) {
  return value;
}
template <typename A, typename B>
auto Comparable(const std::pair<A, B>& pair) {
  return std::make_pair(Comparable(pair.first), Comparable(pair.second));
}

// Runs every row's input through `function` and expects the row's result.
template <typename Function, typename Input, typename Expected>
void ExpectRows(const Function& function,
                std::span<const Row<Input, Expected>> rows) {
  for (const Row<Input, Expected>& row : rows) {
    EXPECT_EQ(Comparable(function(row.input)), Comparable(row.expected))
        << "input: " << Shown(row.input);
  }
}

template <typename Function, typename Input, typename Expected, std::size_t N>
void ExpectRows(const Function& function,
                const Row<Input, Expected> (&rows)[N]) {
  ExpectRows(function, std::span<const Row<Input, Expected>>(rows));
}

template <typename Function>
void ExpectRows(const Function& function, std::initializer_list<TextRow> rows) {
  ExpectRows(function, std::span<const TextRow>(rows.begin(), rows.size()));
}

}  // namespace lirno::test
