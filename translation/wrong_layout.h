// Words typed with the English layout while the Russian one was meant:
// "ghbdtn" is привет typed on the wrong layout. The table of the keys and
// the one decision of when a word is taken for such a word, for every face.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lirno {

// Returns the text that the same keys type on the Russian layout (ЙЦУКЕН),
// case kept; nothing when a character is not on one of its letter keys or
// the text holds no letter.
std::optional<std::u32string> RussianLayoutReading(std::u32string_view latin);

// Returns the keys of the English layout that type the text on the Russian
// one (привет: "ghbdtn"); nothing when a character is not on its letter
// keys or the text holds no letter.
std::optional<std::u32string> EnglishLayoutKeys(std::u32string_view russian);

// True when c is on one of the English layout's keys that type a Russian
// letter ("[" for х, "," for б), other than "<" and ">".
bool IsLayoutLetterKey(char32_t c);

// Whether the lexicon knows a word as written.
using KnowsWord = std::function<bool(std::u32string_view)>;
// One translit reading of the word in question.
using WordReading = std::function<std::u32string()>;

// Returns the layout's reading of a word of three letters or more (on the
// Russian layout), not all in capitals, when the lexicon knows it and
// neither translit reading (the whole translation's and the rules' alone,
// asked for only then) is a word; nothing otherwise.
std::optional<std::u32string> RepairWrongLayout(std::u32string_view latin,
                                                const KnowsWord& knows,
                                                const WordReading& reading,
                                                const WordReading& byRules);

// The other way round: returns the English layout's keys of a Cyrillic
// word ("руддщ": hello) when they spell an English word of three letters
// or more, not all in capitals, that `english` knows, and the lexicon
// does not know the word as typed; nothing otherwise. Signs around the
// word stay as they are ("(руддщ)," is "(hello),"), and so do keys of
// signs at the ends of the keys ("руддщб" is "hello,"), which are no part
// of the English word; a Latin letter makes the word none.
std::optional<std::u32string> RepairEnglishLayout(std::u32string_view word,
                                                  const KnowsWord& knows,
                                                  const KnowsWord& english);

}  // namespace lirno
