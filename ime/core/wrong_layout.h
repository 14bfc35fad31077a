// Words typed with the English layout while the Russian one was meant:
// "ghbdtn" is привет typed on the wrong layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ime/core/reader.h"

namespace lirno::ime {

// Returns the text that the same keys type on the Russian layout (ЙЦУКЕН),
// case kept; nothing when a character is not on one of its letter keys or
// the text holds no letter.
std::optional<std::u32string> RussianLayoutReading(std::u32string_view latin);

// Returns the keys of the English layout that type the text on the Russian
// one (привет: "ghbdtn"); nothing when a character is not on its letter
// keys or the text holds no letter.
std::optional<std::u32string> EnglishLayoutKeys(std::u32string_view russian);

// Returns the layout's reading of a word of three letters or more, not all
// in capitals, when the lexicon knows it and neither translit reading
// (`reading`, the whole translation's, and the rules' alone) is a word;
// nothing otherwise.
std::optional<std::u32string> RepairWrongLayout(Reader& reader,
                                                std::u32string_view latin,
                                                std::u32string_view reading);

}  // namespace lirno::ime
