// UTF-8 text to engine text and back, without any library beyond the
// standard one: the fast path of the command-line converter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lirno {

// Returned by DecodeUtf8 and EncodeUtf8 when the whole input was converted.
inline constexpr std::size_t kUtf8Ok = static_cast<std::size_t>(-1);

// Appends the code points of the UTF-8 bytes to out and returns kUtf8Ok, or
// returns the byte offset of the first invalid sequence: a stray
// continuation byte, an overlong form, a surrogate, a value above U+10FFFF,
// or a sequence cut short by the end of the bytes. On failure out holds the
// characters before that offset. A byte-order mark is an ordinary character.
std::size_t DecodeUtf8(std::string_view bytes, std::u32string& out);

// Appends the UTF-8 form of the text to out and returns kUtf8Ok, or returns
// the index of the first character that is not a Unicode scalar value (a
// surrogate or a value above U+10FFFF); then nothing is appended.
std::size_t EncodeUtf8(std::u32string_view text, std::string& out);

// Returns the UTF-8 form of the text, or an empty string when the text holds
// a character that is not a Unicode scalar value.
std::string Utf8(std::u32string_view text);

// Returns the code points of the UTF-8 bytes up to the first invalid
// sequence.
std::u32string FromUtf8(std::string_view bytes);

}  // namespace lirno
