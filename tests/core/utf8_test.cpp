#include "core/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lirno {
namespace {

// The bytes as hex, for failure messages.
std::string Hex(std::string_view bytes) {
  std::string out;
  char buffer[4];
  for (const char b : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ",
                  static_cast<unsigned char>(b));
    out += buffer;
  }
  return out;
}

struct ValidRow {
  std::string_view bytes;
  std::u32string_view text;
};

// Valid UTF-8 with its characters; encoding the characters gives the bytes
// back.
const std::vector<ValidRow> kValid = {
    {"", U""},
    {"abc", U"abc"},
    {std::string_view("a\0b", 3), std::u32string_view(U"a\0b", 3)},
    {"\r\n\t\x1B\x7F", U"\r\n\t\x1B\x7F"},
    {"привет, Ёж", U"привет, Ёж"},
    {"\xEF\xBB\xBFshema", U"\uFEFFshema"},
    {"€ — «»", U"€ — «»"},
    {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
    // The first and last value of each length, and around the surrogates.
    {"\x7F", U"\x7F"},
    {"\xC2\x80", U"\u0080"},
    {"\xDF\xBF", U"\u07FF"},
    {"\xE0\xA0\x80", U"\u0800"},
    {"\xED\x9F\xBF", U"\uD7FF"},
    {"\xEE\x80\x80", U"\uE000"},
    {"\xEF\xBF\xBF", U"\uFFFF"},
    {"\xF0\x90\x80\x80", U"\U00010000"},
    {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    // ASCII runs longer than eight bytes, broken at every alignment.
    {"0123456789abcdefя", U"0123456789abcdefя"},
    {"я0123456789abcdef", U"я0123456789abcdef"},
    {"ab0123456789ы0123456789\xF0\x9F\x98\x80xyz",
     U"ab0123456789ы0123456789\U0001F600xyz"},
};

TEST(Utf8, DecodesAndEncodesValidText) {
  for (const ValidRow& row : kValid) {
    std::u32string text;
    EXPECT_EQ(DecodeUtf8(row.bytes, text), kUtf8Ok) << Hex(row.bytes);
    EXPECT_EQ(text, row.text) << Hex(row.bytes);
    std::string bytes;
    EXPECT_EQ(EncodeUtf8(row.text, bytes), kUtf8Ok) << Hex(row.bytes);
    EXPECT_EQ(Hex(bytes), Hex(row.bytes));
  }
}

struct InvalidRow {
  std::string_view bytes;
  std::size_t offset;           // of the first invalid sequence
  std::u32string_view decoded;  // the characters before it
};

const std::vector<InvalidRow> kInvalid = {
    // Continuation bytes without a lead.
    {"\x80", 0, U""},
    {"ab\xBF", 2, U"ab"},
    {"0123456789abcdef\x80", 16, U"0123456789abcdef"},
    // Overlong forms.
    {"\xC0\x80", 0, U""},
    {"\xC1\xBF", 0, U""},
    {"x\xE0\x80\x80", 1, U"x"},
    {"\xE0\x9F\xBF", 0, U""},
    {"\xF0\x80\x80\x80", 0, U""},
    {"\xF0\x8F\xBF\xBF", 0, U""},
    // Surrogates.
    {"я\xED\xA0\x80", 2, U"я"},
    {"\xED\xBF\xBF", 0, U""},
    // Above U+10FFFF.
    {"\xF4\x90\x80\x80", 0, U""},
    {"\xF5\x80\x80\x80", 0, U""},
    {"\xFF", 0, U""},
    // Cut short by the end of the bytes.
    {"я\xD1", 2, U"я"},
    {"x\xE2\x82", 1, U"x"},
    {"\xF0\x9F\x98", 0, U""},
    // A lead followed by something other than a continuation byte.
    {"\xD0"
     "A",
     0, U""},
    {"ok\xE2\x82"
     "A",
     2, U"ok"},
    {"\xF0\x9F\x98 ", 0, U""},
    {"\xE2\xD0\x80", 0, U""},
};

TEST(Utf8, ReportsFirstInvalidSequence) {
  for (const InvalidRow& row : kInvalid) {
    std::u32string text;
    EXPECT_EQ(DecodeUtf8(row.bytes, text), row.offset) << Hex(row.bytes);
    EXPECT_EQ(text, row.decoded) << Hex(row.bytes);
  }
}

TEST(Utf8, AppendsToWhatIsThere) {
  std::u32string text = U"ы";
  EXPECT_EQ(DecodeUtf8("ab", text), kUtf8Ok);
  EXPECT_EQ(DecodeUtf8("c\x80", text), 1u);
  EXPECT_EQ(text, U"ыabc");

  std::string bytes = "x";
  EXPECT_EQ(EncodeUtf8(U"я", bytes), kUtf8Ok);
  EXPECT_EQ(bytes, "xя");
}

TEST(Utf8, EncodeRejectsValuesThatAreNotCharacters) {
  const std::vector<std::pair<std::u32string, std::size_t>> rows = {
      {std::u32string(U"ab") + char32_t{0xD800}, 2},
      {std::u32string(1, char32_t{0xDFFF}), 0},
      {std::u32string(U"я") + char32_t{0x110000}, 1},
      {std::u32string(U"a") + char32_t{0xFFFFFFFF} + U"b", 1},
  };
  for (const auto& [text, index] : rows) {
    std::string bytes = "kept";
    EXPECT_EQ(EncodeUtf8(text, bytes), index) << "index " << index;
    EXPECT_EQ(bytes, "kept");
  }
}

// Every Unicode scalar value survives the round trip, in one text.
TEST(Utf8, EveryScalarValueRoundTrips) {
  std::u32string all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c < 0xD800 || c > 0xDFFF) all += c;
  }
  std::string bytes;
  ASSERT_EQ(EncodeUtf8(all, bytes), kUtf8Ok);
  std::u32string back;
  ASSERT_EQ(DecodeUtf8(bytes, back), kUtf8Ok);
  EXPECT_TRUE(back == all);
}

}  // namespace
}  // namespace lirno
