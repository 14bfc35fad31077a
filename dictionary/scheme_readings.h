// The letters and signs that the standard romanizations write and the rule
// chain leaves as they are (ISO 9's č š ŝ ž û â è ë ʹ ʺ, BGN/PCGN's ’ ” and
// middle dot, GOST's backquotes and x), and their reading as Russian letters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lirno {

// True when c is a letter of a standard romanization that stands for one
// Russian letter (č for ч, x for х, ...), small or capital.
bool IsSchemeLetter(char32_t c);

// True when c is a sign of a standard romanization that may stand inside a
// word, or at its end: ’ ” ʹ ʺ ` and the middle dot.
bool IsSchemeSign(char32_t c);

// True when the word holds a scheme letter or sign.
bool HasSchemeMarks(std::u32string_view word);

// Returns where a word that begins at start ends (at most at `to`): runs of
// Russian and scheme letters, with sign marks and scheme signs between
// letters; a soft or hard scheme sign right after the last letter belongs to
// the word unless an opening quote stands before it ("‘быт’" keeps its quote).
std::size_t SchemeWordEnd(std::u32string_view text, std::size_t start,
                          std::size_t to);

// True when a mark that only a Russian romanization writes so stands
// inside the word: a letter of ISO 9's (Ëšкар, Боžий), è at its start
// (Èл), or BGN/PCGN's yë or a sign before y and a vowel (Вороб’ыëво, which
// the rules read from Vorob’yëvo). Such a word is Russian that the rules
// read in part, never one of another language (crème, brûlée, Noël,
// rock’n’roll), so its marks are read whether or not the reading is a
// word.
bool HasRomanizedMarksInside(std::u32string_view word);

// Returns the word with its scheme letters and signs read as the Russian
// letters they stand for (čto: что, by`t`: быть, yëlka: ёлка, pod”yezd:
// подъезд), or an empty text when the word holds no Russian letter and no
// scheme letter but x.
std::u32string ReadSchemeMarks(std::u32string_view word);

}  // namespace lirno
