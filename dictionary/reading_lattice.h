// The reading lattice: the Russian words that the rules' reading of one
// Latin word may stand for, found by walking the ways any common
// romanization could have written the word over the compiled lexicon, so
// that only prefixes of real word forms go on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/confusions.h"
#include "dictionary/letter_model.h"
#include "dictionary/lexicon.h"
#include "romanize/latin_scheme.h"

namespace lirno {

// Where in the rules' word a reading rule may apply, beyond the places of
// the confusions.
enum class ReadingPlace : std::uint8_t {
  kConfusion,  // the rule's ConfusionPlace says
  kEnd,        // its text ends the word, after at least one letter
  kAfter,      // right after one of the rule's letters
  kBefore,     // right before one of the rule's letters
};

// One rule: the lowercase text `from` in the rules' word may stand for
// `to`, at a weight (ten for a common writing; the cheapest reading wins).
struct ReadingRule {
  std::u32string from;
  std::u32string to;
  ReadingPlace place = ReadingPlace::kConfusion;
  ConfusionPlace confusion = ConfusionPlace::kAnywhere;
  RussianLetterSet letters = 0;  // for kAfter and kBefore
  int weight = 10;
  std::uint8_t habits = 0;  // what it changes of the writer's (text_habits.h)
  // The romanizations whose tables give the rule, as bits by their place in
  // LatinSchemes(): a word that one of them wrote takes its other rules at
  // a lower weight, as a writer keeps to one scheme.
  std::uint16_t schemes = 0;
  // Where in `from` a sign (or a mark for one) stands that `to` drops, or
  // -1.
  std::int8_t droppedSign = -1;
};

// Every rule of the lattice: the translit confusions, then what the rule
// chain writes for each spelling of every romanization in romanize/ read
// back as the letter it spells, then the conventions of Latin in English
// texts and chat. Each (from, to, place) once, at its lowest weight.
const std::vector<ReadingRule>& ReadingRules();

// One reading: a word form of the lexicon in lowercase, what the rules that
// lead to it weigh, and the habits of those rules.
struct Reading {
  std::u32string word;
  int weight = 0;
  std::uint8_t habits = 0;  // of the rules it went through
  // The letter model's reading of a word the lexicon does not know (no
  // word form): taken only where the text shows the spellings of its
  // rules (TextHabits::Misread).
  bool guess = false;
  // The word with its ISO 9 letters read where they stand at its edge
  // (Šостаковиč), as another language's word may have them: taken only
  // where the text writes ISO 9.
  bool marks = false;
};

// The cheapest readings of the rules' lowercase word, at most `count`, the
// cheapest first, each a word form of the lexicon that holds one of the
// `cases` (LexiconCase bits), each different from the word itself, none
// weighing more than maxWeight. The work is linear in the word's length:
// at each position only the `beam` cheapest prefixes go on.
std::vector<Reading> ReadLattice(const Lexicon& lexicon,
                                 std::u32string_view lower, std::uint8_t cases,
                                 int maxWeight, std::size_t count = 2);

// The most Russian-looking reading of the rules' lowercase word, for a word
// that the lexicon does not know: the path through the lattice (without the
// lexicon) that the letter model (dictionary/letter_model.h) and the rules'
// weights together find cheapest, when it beats the word as the rules wrote
// it by a clear margin; else an empty text. At each position only the
// `beam` cheapest paths go on. A name is scored by the names' table, any
// other word by that of all forms; habits, when given, takes those of the
// rules the reading went through, and margin by how much (in nats) it
// beats the word as the rules wrote it.
std::u32string ReadUnknown(const LetterModel& model, std::u32string_view lower,
                           int maxWeight, bool name = true,
                           std::uint8_t* habits = nullptr,
                           float* margin = nullptr);

// For a word the lexicon does not know, in lowercase or capitals: the
// reading (a guess, Reading::guess) that a text whose writer spells
// letters so that the rules misread them (ts, kh, ia, i for й; kHabitTs)
// may take: the letter alone that a word of two letters spells (кх, the х
// of "4-kh"), or the letter model's reading through rules of at most
// maxWeight when it reads one of those letters so (what else it changes, a
// sign added, the text's habits weigh as in any reading; one the model is
// not sure of bears kHabitLetters). Else nothing.
std::optional<Reading> GuessForHabits(const LetterModel& model,
                                      std::u32string_view lower, bool name,
                                      int maxWeight);

// The margin by which a reading of the letter model beats the rules' word
// when the model is sure of it: where the text writes one letter for one
// (ISO 9), only such a reading goes against the rules.
inline constexpr float kSureMargin = 6.0f;

}  // namespace lirno
