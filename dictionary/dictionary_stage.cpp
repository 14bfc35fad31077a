#include "dictionary/dictionary_stage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <new>
#include <nuspell/dictionary.hxx>
#include <nuspell/finder.hxx>
#include <optional>
#include <shared_mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "core/text.h"
#include "core/utf8.h"
#include "dictionary/confusions.h"
#include "dictionary/english_words.h"
#include "dictionary/lexicon.h"
#include "dictionary/reading_lattice.h"
#include "dictionary/scheme_readings.h"
#include "dictionary/sign_pairs.h"
#include "dictionary/text_habits.h"
#include "dictionary/word_pairs.h"
#include "dictionary/word_table.h"

namespace lirno {
namespace {

namespace fs = std::filesystem;

// The search stops at this total cost of confusions in one word, and goes
// no further once it has tried this many candidates.
constexpr int kMaxCost = 3;
constexpr std::size_t kMaxSeen = 300;
// The heaviest reading the lattice may give: three common slips, or two
// and one that is made of two (reading_lattice.cpp).
constexpr int kMaxWeight = 35;
// Longer words are left alone: no Russian word needs that many letters.
constexpr std::size_t kMaxWord = 40;
// The cache takes no more words once it holds this many, and forgets them
// all before the next piece.
constexpr std::size_t kMaxCached = 50'000;
// Distinct new words per thread before a piece uses more threads.
constexpr std::size_t kWordsPerThread = 48;
// Characters of a part of a piece, the work that one thread takes at a time
// when it finds and resolves the words.
constexpr std::size_t kPartSize = 32768;

bool IsRussianLetter(char32_t c) {
  // А..я, then ё and Ё: the only values that bits 4 and 6 make U+0451 of,
  // but for б and с.
  return c - U'А' <= U'я' - U'А' || (c | 0x50u) == U'ё';
}

// A letter or digit of any other kind: a Cyrillic run that touches one is
// part of something else (a code, a mixed-script word) and stays.
bool IsOtherWordChar(char32_t c) {
  if (c < 0x80) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
           (c >= U'a' && c <= U'z') || c == U'_';
  }
  // A mark that stands for a span counts as one too.
  return (c >= 0x00C0 && c <= 0x052F && !IsRussianLetter(c)) || c > 0x10FFFF;
}

enum class Case { kLower, kCapital, kUpper, kMixed };

Case CaseOf(std::u32string_view word) {
  std::size_t letters = 0;
  std::size_t upper = 0;
  bool firstUpper = false;
  for (const char32_t c : word) {
    // The rules write a sign in lowercase also among capitals.
    if (!IsRussianLetter(c) || c == U'ь' || c == U'ъ') continue;
    if (IsUpper(c)) {
      if (letters == 0) firstUpper = true;
      ++upper;
    }
    ++letters;
  }
  if (upper == 0) return Case::kLower;
  if (upper == 1 && firstUpper) return Case::kCapital;
  if (upper == letters) return Case::kUpper;
  return Case::kMixed;
}

// The lexicon's cases that a word of this shape may be read as.
std::uint8_t LexiconCasesOf(Case shape) {
  if (shape == Case::kLower) return kLexiconLower;
  if (shape == Case::kCapital) return kLexiconLower | kLexiconCapital;
  return kLexiconLower | kLexiconCapital | kLexiconUpper;
}

std::u32string WithCase(std::u32string_view lower, Case shape) {
  if (shape == Case::kUpper) return ToUpper(lower);
  std::u32string word(lower);
  if (shape == Case::kCapital && !word.empty()) word[0] = ToUpper(word[0]);
  return word;
}

std::u32string WithoutYo(std::u32string_view word) {
  std::u32string plain(word);
  for (char32_t& c : plain) {
    if (c == U'ё') c = U'е';
    if (c == U'Ё') c = U'Е';
  }
  return plain;
}

// The words the stage knows: the compiled lexicon of the dictionary, or,
// for a dictionary whose affixes the lexicon cannot expand, the spell
// checker itself.
struct Vocabulary {
  Lexicon lexicon;
  std::unique_ptr<nuspell::Dictionary> dict;

  bool Loaded() const { return lexicon.IsOpen() || dict != nullptr; }
};

// Whether the lexicon holds the word in the case it is written in: a word
// in lowercase needs a lowercase form, a capitalised one a form in
// lowercase or capitalised, one in capitals any form.
bool LexiconKnows(const Lexicon& lexicon, std::u32string_view word) {
  std::size_t upper = 0;
  for (const char32_t c : word) upper += IsUpper(c) ? 1 : 0;
  std::uint8_t wanted = kLexiconLower;
  if (upper == word.size() && word.size() > 1) {
    wanted = kLexiconLower | kLexiconCapital | kLexiconUpper;
  } else if (upper == 1 && IsUpper(word[0])) {
    wanted = kLexiconLower | kLexiconCapital;
  } else if (upper != 0) {
    return false;
  }
  std::string bytes;
  EncodeUtf8(ToLower(word), bytes);
  return (lexicon.Cases(bytes) & wanted) != 0;
}

bool Known(const Vocabulary& words, std::u32string_view word) {
  if (std::any_of(word.begin(), word.end(), IsSignMark)) return false;
  const auto knows = [&](std::u32string_view w) {
    if (words.lexicon.IsOpen()) return LexiconKnows(words.lexicon, w);
    std::string bytes;
    EncodeUtf8(w, bytes);
    return words.dict->spell(bytes);
  };
  if (knows(word)) return true;
  const std::u32string plain = WithoutYo(word);
  return plain != word && knows(plain);
}

// What the stage found for one word: the word it puts in its place (empty:
// the word stays) and the reading that came next, for a user who asks why;
// and, from the lattice, the habits of the rules that led to the word and
// the cheapest readings (in the word's case), which the text's habits weigh
// again.
struct Answer {
  std::u32string word;
  std::u32string runnerUp;
  std::uint8_t habits = 0;
  std::vector<Reading> readings;
};

// The readings of the lattice that an answer keeps for the text's habits.
constexpr std::size_t kKeptReadings = 3;
// The habits through which a text may rule out a word's only reading.
constexpr std::uint8_t kRuledOutHabits = kHabitSigns | kHabitE | kHabitNoE |
                                         kHabitShch | kHabitIj | kHabitYj |
                                         kHabitLetters;

// For a word with a Latin x between Russian letters (Алеxандер), the
// reading with х or the one with кс for it, whichever the letter model
// finds more Russian; else an empty text.
std::u32string ReadInnerX(const LetterModel& model, std::u32string_view word,
                          const std::u32string& reading) {
  const auto inner = [&](std::size_t i) {
    return (word[i] == U'x' || word[i] == U'X') && i > 0 &&
           i + 1 < word.size() && IsRussianLetter(word[i - 1]) &&
           IsRussianLetter(word[i + 1]);
  };
  std::u32string ks;
  bool found = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (inner(i)) {
      ks += word[i] == U'X' ? U"Кс" : U"кс";
      found = true;
    } else {
      ks += word[i];
    }
  }
  if (!found) return {};
  if (HasSchemeMarks(ks)) ks = ReadSchemeMarks(ks);
  const bool name = IsUpper(word[0]);
  const float withKs = model.WordCost(ToLower(ks), name);
  const float withKh = model.WordCost(ToLower(reading), name);
  if (withKs < 0 || withKh < 0) return {};
  return withKs < withKh ? ks : reading;
}

// The heaviest reading that turns a known word into a name as cited.
constexpr int kCitedWeight = 10;

// Whether the lexicon knows the lowercase word only as a form of a name,
// not as the name is cited (Андреи, Сергеи; not Андрей, not Об or Даря,
// which it also knows in lowercase).
bool IsOtherNameForm(const Vocabulary& words, std::u32string_view lower) {
  std::string bytes;
  EncodeUtf8(lower, bytes);
  const std::uint8_t cases = words.lexicon.Cases(bytes);
  return cases != 0 && (cases & (kLexiconName | kLexiconLower)) == 0;
}

// The name as cited that the rules' lowercase word reads as for at most
// maxWeight, when only one name does; else an empty text.
std::u32string CitedReading(const Vocabulary& words, std::u32string_view lower,
                            int maxWeight) {
  const std::vector<Reading> readings =
      ReadLattice(words.lexicon, lower, kLexiconName, maxWeight);
  if (readings.empty() ||
      (readings.size() > 1 && readings[1].weight == readings[0].weight &&
       WithoutYo(readings[1].word) != WithoutYo(readings[0].word))) {
    return {};
  }
  return readings[0].word;
}

// For a capitalised word that the lexicon knows only as another form of a
// name: the name that one common writing of it stands for (Andrei,
// Sergei: Андрей, Сергей, which the rules read as Андреи, Сергеи), as
// English texts cite names; else nothing, and the word stays.
Answer CitedName(const Vocabulary& words, std::u32string_view word,
                 Case shape) {
  if (shape != Case::kCapital || !words.lexicon.IsOpen()) return {};
  const std::u32string lower = ToLower(word);
  if (!IsOtherNameForm(words, lower)) return {};
  const std::u32string cited = CitedReading(words, lower, kCitedWeight);
  if (cited.empty()) return {};
  return Answer{WithCase(cited, shape), std::u32string(word), 0, {}};
}

// For a word in lowercase or capitals that the lexicon does not know: the
// reading that a text of a writer of ts may take (GuessForHabits), else
// nothing.
Answer GuessedReading(const Vocabulary& words, std::u32string_view lower,
                      Case shape) {
  std::optional<Reading> guess = GuessForHabits(
      words.lexicon.LetterModel(), lower, shape == Case::kUpper, kMaxCost * 10);
  if (!guess) return {};
  guess->word = WithCase(guess->word, shape);
  Answer answer;
  answer.readings.push_back(std::move(*guess));
  return answer;
}

// Where the text's habits may rule out every reading of an answer, the
// word it takes then: heavier than any reading, through no habit.
void KeepFallback(Answer& answer, const std::u32string& word) {
  constexpr int kFallbackWeight = 1000;
  if (!word.empty() && !answer.readings.empty()) {
    answer.readings.push_back({word, kFallbackWeight, 0});
  }
}

// The word the search puts in place of one word, or an empty text when it
// stays, and the reading that came next (empty: none). The search goes by the
// cost of the confusions: the first cost at which the dictionary knows some
// candidate decides, and it decides only when all the known candidates of that
// cost are the same word (ё and е alike).
Answer Search(const Vocabulary& words, std::u32string_view word) {
  if (word.size() > kMaxWord) return {};
  // A word of a standard romanization: its reading, when that is a word.
  if (HasSchemeMarks(word)) {
    const std::u32string reading = ReadSchemeMarks(word);
    if (reading.empty() || HasSchemeMarks(reading)) return {};
    if (Known(words, reading)) return Answer{reading, {}, 0, {}};
    Answer answer = Search(words, reading);
    // GOST's backquote after e is both э and a soft sign: the э of its
    // reading may not be the writer's.
    if (word.find(U'`') != std::u32string_view::npos) {
      for (Reading& read : answer.readings) {
        read.habits &= ~(kHabitE | kHabitNoE);
      }
    }
    // No ISO 9 letter stays inside a Cyrillic word: the marks read, at
    // least. Nor a Latin x: х as the GOST writes it, or кс as English
    // texts do, whichever looks more Russian.
    std::u32string plain;
    if (HasRomanizedMarksInside(word)) {
      plain = reading;
    } else if (words.lexicon.IsOpen()) {
      plain = ReadInnerX(words.lexicon.LetterModel(), word, reading);
    }
    if (answer.word.empty()) answer.word = plain;
    KeepFallback(answer, plain);
    if (answer.word.empty() &&
        word.find_first_of(U"čšžŝâûČŠŽŜÂÛ") != std::u32string_view::npos &&
        std::all_of(reading.begin(), reading.end(), IsRussianLetter)) {
      answer.readings.push_back({reading, kMaxWeight, 0, false, true});
    }
    return answer;
  }
  const Case shape = CaseOf(word);
  if (shape == Case::kMixed) return {};
  // A single letter the dictionary does not know is an initial (Л., Ш.).
  if (word.size() < 2 && words.lexicon.IsOpen()) return {};
  if (Known(words, word)) return CitedName(words, word, shape);
  const std::u32string lower = ToLower(word);
  // A word of capitals with a sign the rules wrote in lowercase: the sign
  // in capitals, whatever else the search reads.
  if (const std::u32string cased = WithCase(lower, shape);
      shape == Case::kUpper && cased != word) {
    Answer answer = Search(words, cased);
    if (answer.word.empty()) answer.word = cased;
    KeepFallback(answer, cased);
    return answer;
  }
  if (words.lexicon.IsOpen()) {
    std::vector<Reading> readings = ReadLattice(
        words.lexicon, lower, LexiconCasesOf(shape), kMaxWeight, kKeptReadings);
    // A name the lexicon does not know: the most Russian-looking reading.
    if (readings.empty()) {
      if (shape != Case::kCapital) return GuessedReading(words, lower, shape);
      std::uint8_t habits = 0;
      float margin = 0;
      const std::u32string guess =
          ReadUnknown(words.lexicon.LetterModel(), lower, kMaxCost * 10, true,
                      &habits, &margin);
      if (guess.empty()) return {};
      if (margin < kSureMargin) habits |= kHabitLetters;
      Answer answer{WithCase(guess, shape), std::u32string(word), 0, {}};
      // A text that writes those letters itself keeps the word as it is.
      if ((habits & kRuledOutHabits) != 0) {
        answer.readings.push_back({answer.word, kMaxWeight, habits});
      }
      return answer;
    }
    for (Reading& reading : readings) {
      reading.word = WithCase(reading.word, shape);
    }
    Answer answer;
    // Two different words as cheap: which one is a guess.
    if (readings.size() < 2 || readings[1].weight != readings[0].weight ||
        WithoutYo(readings[1].word) == WithoutYo(readings[0].word)) {
      answer.word = readings[0].word;
      answer.habits = readings[0].habits;
      if (readings.size() > 1) answer.runnerUp = readings[1].word;
    }
    // Another form of a name: the name as cited, if one common writing
    // more reads it so (Iurii: Юрии, then Юрий).
    if (!answer.word.empty() && shape == Case::kCapital &&
        IsOtherNameForm(words, ToLower(readings[0].word))) {
      const std::u32string cited =
          CitedReading(words, lower, readings[0].weight + kCitedWeight);
      if (!cited.empty()) {
        return Answer{WithCase(cited, shape), readings[0].word, 0, {}};
      }
    }
    // The readings are kept when a text's habits may change the answer:
    // one of them goes through a rule of a habit, and another one may win
    // or a habit may rule out the only one (readings through no such rule
    // weigh the same in any text).
    const bool weighed =
        std::any_of(readings.begin(), readings.end(),
                    [](const Reading& reading) { return reading.habits != 0; });
    const bool ruledOut = (readings[0].habits & kRuledOutHabits) != 0;
    if (weighed && (readings.size() > 1 || ruledOut)) {
      answer.readings = std::move(readings);
    }
    return answer;
  }
  std::unordered_set<std::u32string> seen{lower};
  // levels[c]: the candidates that confusions of total cost c lead to.
  std::vector<std::vector<std::u32string>> levels(kMaxCost + 1);
  levels[0].push_back(lower);
  std::vector<std::u32string> made;
  for (int cost = 1; cost <= kMaxCost; ++cost) {
    std::vector<std::u32string>& level = levels[cost];
    for (int step = 1; step <= 2 && step <= cost; ++step) {
      for (const std::u32string& from : levels[cost - step]) {
        made.clear();
        AddConfusions(from, step, made);
        for (std::u32string& candidate : made) {
          if (seen.insert(candidate).second) {
            level.push_back(std::move(candidate));
          }
        }
      }
    }
    std::u32string found;
    std::u32string foundPlain;
    for (const std::u32string& candidate : level) {
      const std::u32string cased = WithCase(candidate, shape);
      if (!Known(words, cased)) continue;
      const std::u32string plain = WithoutYo(candidate);
      if (found.empty()) {
        found = cased;
        foundPlain = plain;
      } else if (plain != foundPlain) {
        return {};  // two different words tie: which one is a guess
      }
    }
    if (!found.empty()) return Answer{found, {}, 0, {}};
    if (seen.size() > kMaxSeen) return {};
  }
  return {};
}

// The answer that the text's habits make of the lattice's readings of a
// word, or nullopt when they leave the answer as it is: the readings that
// change what the text writes itself go, those through a spelling that it
// shows weigh less, and the cheapest stays unless another word is as cheap.
std::optional<Answer> WithHabits(const Answer& answer,
                                 const TextHabits& habits) {
  if (answer.readings.empty() || habits.Neutral()) return std::nullopt;
  const Reading* best = nullptr;
  const Reading* next = nullptr;
  int bestWeight = 0;
  int nextWeight = 0;
  for (const Reading& reading : answer.readings) {
    if (reading.guess && (reading.habits & habits.Misread()) == 0) continue;
    if (reading.marks && (habits.Written() & kHabitLetters) == 0) continue;
    const int weight = habits.Weigh(reading.weight, reading.habits);
    if (weight < 0) continue;
    if (best == nullptr || weight < bestWeight) {
      next = best;
      nextWeight = bestWeight;
      best = &reading;
      bestWeight = weight;
    } else if (next == nullptr || weight < nextWeight) {
      next = &reading;
      nextWeight = weight;
    }
  }
  Answer decided;
  if (best != nullptr && (next == nullptr || nextWeight != bestWeight ||
                          WithoutYo(next->word) == WithoutYo(best->word))) {
    decided.word = best->word;
    decided.habits = best->habits;
    if (next != nullptr) decided.runnerUp = next->word;
  }
  if (decided.word == answer.word) return std::nullopt;
  return decided;
}

// Calls part(start, end) for each part of a word with capitals inside: the
// parts start where the word does and at each capital after a small
// letter (Kot|Tedzh, Whats|App, Из|Врат).
template <typename Part>
void ForEachPart(std::u32string_view word, const Part& part) {
  std::size_t start = 0;
  for (std::size_t i = 1; i <= word.size(); ++i) {
    if (i == word.size() || (IsUpper(word[i]) && !IsUpper(word[i - 1]) &&
                             ToLower(word[i - 1]) != ToUpper(word[i - 1]))) {
      part(start, i);
      start = i;
    }
  }
}

// The text that a span which offers a choice (kSpanChoice) stands for: the
// word as typed when each of its parts of two letters or more is an English
// word (YouTube, GitHub), else the rules' reading when it reads as Russian
// (it, or one of its parts of four letters or more, is a word form in any
// case, or the search reads it as a word); else the word as typed. Other
// spans stand for themselves.
std::u32string_view ChosenSpan(const Vocabulary& words,
                               const EnglishWords& english,
                               std::u32string_view span) {
  if (span.empty() || span[0] != kSpanChoice) return span;
  const std::size_t second = span.find(kSpanChoice, 1);
  if (second == std::u32string_view::npos) return span.substr(1);
  const std::u32string_view typed = span.substr(1, second - 1);
  const std::u32string_view reading = span.substr(second + 1);
  if (!words.Loaded()) return reading;
  bool allEnglish = english.Loaded();
  ForEachPart(typed, [&](std::size_t from, std::size_t to) {
    if (to - from >= 2 && !english.Knows(typed.substr(from, to - from))) {
      allEnglish = false;
    }
  });
  if (allEnglish) return typed;
  bool knownPart = false;
  ForEachPart(reading, [&](std::size_t from, std::size_t to) {
    knownPart =
        knownPart || (to - from >= 4 &&
                      Known(words, ToUpper(reading.substr(from, to - from))));
  });
  const std::u32string lower = ToLower(reading);
  const bool russian =
      knownPart || Known(words, ToUpper(reading)) ||
      (std::all_of(lower.begin(), lower.end(), IsRussianLetter) &&
       !Search(words, lower).word.empty());
  return russian ? reading : typed;
}

// Counts the word as its writer spelled it, for the soft signs: a standard
// romanization's ʹ or ’ is a sign written, not one left out.
void CountAsWritten(SignHabit& habit, std::u32string_view word,
                    bool schemeMarks, std::u32string_view answer) {
  if (schemeMarks) {
    habit.Count(ReadSchemeMarks(word), answer);
  } else {
    habit.Count(word, answer);
  }
}

// What a word counts for the soft-sign habit (SignHabit::Evidence, the low
// two bits) and for the и-for-й habit (ShortIHabit::Evidence, the next two),
// read with its own answer: the same for every time the word comes, so the
// cache keeps it beside the answer.
std::uint8_t TallyOf(std::u32string_view word, bool schemeMarks,
                     const Answer& answer) {
  std::u32string read;
  if (schemeMarks) read = ReadSchemeMarks(word);
  const std::u32string_view written = schemeMarks ? read : word;
  const std::u32string_view form =
      answer.word.empty() ? word : std::u32string_view(answer.word);
  return static_cast<std::uint8_t>(SignHabit::Evidence(written, answer.word) |
                                   ShortIHabit::Evidence(written, form) << 2);
}

constexpr std::uint8_t kSignTally = 3;

// Whether the file holds data that is not text (HoldsBinaryData).
bool FileHoldsBinaryData(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return HoldsBinaryData(bytes.view());
}

// The .aff file that a given path stands for.
fs::path AffOf(std::string_view path) {
  fs::path aff(path);
  if (aff.extension() == ".aff") return aff;
  if (aff.extension() == ".dic") return aff.replace_extension(".aff");
  aff += ".aff";
  return aff;
}

// A stretch of text: `length` characters from index `start`.
struct TextSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// A character that no decoded text holds: the mark of a text without spans.
constexpr char32_t kNoMark = 0xFFFFFFFF;

bool IsAngle(char32_t c) { return c == U'<' || c == U'>'; }

bool IsPairSign(char32_t c) { return c == U'&' || c == U'%'; }

bool IsMarkerSign(char32_t c) { return IsAngle(c) || IsPairSign(c); }

// A character of a run of letters: a letter (Russian, or one that a
// standard romanization writes for a Russian letter), or a sign mark or a
// romanization's sign (which goes on the run only where a word may hold it).
bool IsRunChar(char32_t c) {
  return IsRussianLetter(c) || IsSignMark(c) || IsSchemeLetter(c) ||
         IsSchemeSign(c);
}

// IsRunChar and IsSchemeLetter of the ASCII characters, asked once: the
// scan of a text asks them of every space and sign.
class AsciiRuns {
 public:
  static bool RunChar(char32_t c) {
    return c < 0x80 ? (Table()[c] & kRun) != 0 : IsRunChar(c);
  }
  static bool SchemeLetter(char32_t c) {
    return c < 0x80 ? (Table()[c] & kScheme) != 0 : IsSchemeLetter(c);
  }

 private:
  static constexpr std::uint8_t kRun = 1;
  static constexpr std::uint8_t kScheme = 2;
  static const std::array<std::uint8_t, 0x80>& Table() {
    static const std::array<std::uint8_t, 0x80> table = [] {
      std::array<std::uint8_t, 0x80> bits{};
      for (char32_t c = 0; c < 0x80; ++c) {
        bits[c] = static_cast<std::uint8_t>((IsRunChar(c) ? kRun : 0) |
                                            (IsSchemeLetter(c) ? kScheme : 0));
      }
      return bits;
    }();
    return table;
  }
};

// Where the run of letters that goes on at i ends: Russian letters and the
// romanizations' letters, with sign marks between letters and the
// romanizations' signs where a word may hold them.
std::size_t RunEnd(std::u32string_view text, std::size_t i) {
  // Most words are Russian letters up to a character that goes on no run.
  std::size_t end = i;
  while (end < text.size() && IsRussianLetter(text[end])) ++end;
  if (end == text.size() || !AsciiRuns::RunChar(text[end])) return end;
  return SchemeWordEnd(text, i, text.size());
}

// Chat's digits and letters for Russian letters (4to: что, ho4u: хочу,
// 6apka: шапка), which the rules leave as typed: the lattice reads them.
bool IsChatLetter(char32_t c) {
  return c == U'3' || c == U'4' || c == U'6' || c == U'w' || c == U'W';
}

// Where the run of letters that goes on at i ends, with chat's digits and
// letters among the letters; *chat tells whether it holds one of those.
std::size_t ChatRunEnd(std::u32string_view text, std::size_t i,
                       bool* chat = nullptr) {
  while (i < text.size()) {
    if (IsChatLetter(text[i])) {
      if (chat != nullptr) *chat = true;
      ++i;
    } else if (IsRussianLetter(text[i]) || AsciiRuns::SchemeLetter(text[i])) {
      i = RunEnd(text, i);
    } else {
      break;
    }
  }
  return i;
}

// Whether a run read by ChatRunEnd may be a word: one without chat's
// letters, or one with two Russian letters or more besides them (4G, the
// rules' 4Г, is no word of chat).
bool MayBeWord(std::u32string_view run) {
  if (std::none_of(run.begin(), run.end(), IsChatLetter)) {
    return !IsChatLetter(run.front());
  }
  return std::count_if(run.begin(), run.end(), IsRussianLetter) >= 2;
}

// Whether an escape marker stands right before or right after the word
// text[start, end): "<", ">", "&&" or "%%".
bool TouchesMarker(std::u32string_view text, std::size_t start,
                   std::size_t end) {
  const std::size_t n = text.size();
  if (start > 0 && IsAngle(text[start - 1])) return true;
  if (start > 1 && IsPairSign(text[start - 1]) &&
      text[start - 2] == text[start - 1]) {
    return true;
  }
  if (end < n && IsAngle(text[end])) return true;
  return end + 1 < n && IsPairSign(text[end]) && text[end + 1] == text[end];
}

bool IsGapChar(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' ||
         c == U'\f' || c == 0x00A0;
}

// Whether only white space, at most kMaxGap characters of it, stands in
// text[from, to): the words on either side are neighbours.
bool IsGap(std::u32string_view text, std::size_t from, std::size_t to) {
  return to - from <= kMaxGap &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                     text.begin() + static_cast<std::ptrdiff_t>(to), IsGapChar);
}

// Where the run of text[from, to) that goes out as it is ends: at the first
// mark, or with markers at the first marker sign. Sixteen characters are
// tested at a time without a branch, so that the compiler takes several
// at once.
std::size_t CopiedRunEnd(std::u32string_view text, std::size_t from,
                         std::size_t to, bool markers, char32_t mark) {
  const std::uint32_t signs = markers ? ~0u : 0u;
  const auto stops = [signs, mark](char32_t c) {
    const std::uint32_t sign = static_cast<std::uint32_t>(c == U'&') |
                               static_cast<std::uint32_t>(c == U'%') |
                               static_cast<std::uint32_t>((c | 2u) == U'>');
    return static_cast<std::uint32_t>(c == mark) | (signs & sign);
  };
  constexpr std::size_t kStride = 16;
  std::size_t end = from;
  while (to - end >= kStride) {
    std::uint32_t any = 0;
    for (std::size_t k = 0; k < kStride; ++k) any |= stops(text[end + k]);
    if (any != 0) break;
    end += kStride;
  }
  while (end < to && stops(text[end]) == 0) ++end;
  return end;
}

// Whether two words are neighbours for the word pairs: only white space
// within a line stands between them (a line of a chat is a message of its
// own, and an input method commits a line before the next is typed).
bool IsLineGap(std::u32string_view text, std::size_t from, std::size_t to) {
  return IsGap(text, from, to) &&
         std::none_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                      text.begin() + static_cast<std::ptrdiff_t>(to),
                      [](char32_t c) { return c == U'\n' || c == U'\r'; });
}

// What the scan of one part of a text found: its words (runs of Russian
// letters, with sign marks between letters, of at most kMaxWord letters,
// that touch no other letter or digit and, with markers, lie in no passage
// and touch no marker), how many marks it holds, whether it holds a marker
// sign, and whether a run goes on past its end.
struct PartScan {
  std::vector<TextSpan> words;
  std::size_t marks = 0;
  bool special = false;
  bool inRun = false;
  // The first "<" or ">" of the part (npos: none), and the last one. The
  // scan takes no passage as open at the part's start: a passage open there
  // covers the words before the first of them.
  std::size_t firstAngle = std::u32string_view::npos;
  char32_t lastAngle = 0;
};

// Scans text[from, to); text before `from` and from `to` on is read only
// around the words. inRun: the part starts within a run that stays.
void FindWords(std::u32string_view text, std::size_t from, std::size_t to,
               bool markers, char32_t mark, bool inRun, PartScan& part) {
  const std::size_t n = text.size();
  bool passage = false;
  std::size_t i = from;
  if (inRun) {
    i = ChatRunEnd(text, from);
    if (i > to) {
      part.inRun = true;
      return;
    }
  }
  while (i < to) {
    const char32_t c = text[i];
    if (!IsRussianLetter(c) && !IsChatLetter(c) &&
        !AsciiRuns::SchemeLetter(c)) {
      if (c < 0x80) {
        if (markers && IsMarkerSign(c)) {
          part.special = true;
          if (IsAngle(c)) {
            if (part.firstAngle == std::u32string_view::npos) {
              part.firstAngle = i;
            }
            part.lastAngle = c;
            passage = c == U'<';
          }
        }
      } else if (c == mark) {
        ++part.marks;
      }
      ++i;
      continue;
    }
    const std::size_t start = i;
    bool chat = false;
    i = ChatRunEnd(text, i, &chat);
    if (i > to) {
      part.inRun = true;  // a run that long stays
      return;
    }
    // (A run without chat's letters starts with none: it may be a word.)
    if (i - start > kMaxWord ||
        (chat && !MayBeWord(text.substr(start, i - start)))) {
      continue;
    }
    if (start > 0 && IsOtherWordChar(text[start - 1])) continue;
    if (i < n && IsOtherWordChar(text[i])) continue;
    if (markers && (passage || TouchesMarker(text, start, i))) continue;
    part.words.push_back({start, i - start});
  }
}

// Where the parts of text[from, to) start: right after a white space
// character near each multiple of kPartSize, so that no word, marker or
// pair crosses a cut.
std::vector<std::size_t> PartCuts(std::u32string_view text, std::size_t from,
                                  std::size_t to) {
  std::vector<std::size_t> cuts{from};
  const std::size_t size = to - from;
  const std::size_t parts = std::max<std::size_t>(1, size / kPartSize);
  const std::u32string_view region = text.substr(0, to);
  for (std::size_t k = 1; k < parts; ++k) {
    const std::size_t at =
        region.find_first_of(U" \t\n\r\v\f", from + k * size / parts);
    if (at == std::u32string_view::npos) break;
    if (at + 1 > cuts.back() && at + 1 < to) cuts.push_back(at + 1);
  }
  cuts.push_back(to);
  return cuts;
}

// Asked once: the library reads a file of the system each time.
std::size_t Cores() {
  static const std::size_t cores =
      std::max(1u, std::thread::hardware_concurrency());
  return cores;
}

// Whether the translation that the flag stands for was cancelled.
bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load();
}

// Threads kept for the stage's work from its first use on, one a core but
// the caller's, so that a piece does not start and end threads of its own
// for each of its phases. They wait on a condition while there is nothing
// to do.
class Helpers {
 public:
  static Helpers& Shared() {
    static Helpers helpers;
    return helpers;
  }

  ~Helpers() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
  }

  // Calls work() on up to `extra` of the threads and on the caller's, and
  // returns once every call has returned. A call that no thread has taken
  // by the time the caller's returns is not made: work() takes its jobs
  // from a shared count, so the calls that run do them all. work() must
  // not throw.
  void Run(std::size_t extra, const std::function<void()>& work) {
    Batch batch;
    std::size_t queued = 0;
    {
      std::lock_guard lock(m_mutex);
      Start(extra);
      queued = std::min(extra, m_threads.size());
      for (std::size_t k = 0; k < queued; ++k)
        m_tasks.push_back({&work, &batch});
      batch.pending = queued;
    }
    if (queued == 1) m_wake.notify_one();
    if (queued > 1) m_wake.notify_all();
    work();
    std::unique_lock lock(m_mutex);
    // The calls not taken yet are not needed.
    const auto untaken =
        std::remove_if(m_tasks.begin(), m_tasks.end(),
                       [&](const Task& task) { return task.batch == &batch; });
    batch.pending -= static_cast<std::size_t>(m_tasks.end() - untaken);
    m_tasks.erase(untaken, m_tasks.end());
    batch.done.wait(lock, [&] { return batch.pending == 0; });
  }

 private:
  struct Batch {
    std::size_t pending = 0;
    std::condition_variable done;
  };
  struct Task {
    const std::function<void()>* work;
    Batch* batch;
  };

  Helpers() = default;

  // Starts threads up to `wanted`, one a core but the caller's at most;
  // where the system gives fewer (a limit on memory or processes), those
  // there are do the work. Called under m_mutex.
  void Start(std::size_t wanted) {
    wanted = std::min(wanted, Cores() - 1);
    try {
      while (m_threads.size() < wanted) {
        m_threads.emplace_back([this] { Serve(); });
      }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
  }

  void Serve() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stopping || !m_tasks.empty(); });
      if (m_tasks.empty()) return;
      const Task task = m_tasks.front();
      m_tasks.pop_front();
      lock.unlock();
      (*task.work)();
      lock.lock();
      if (--task.batch->pending == 0) task.batch->done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Task> m_tasks;
  std::vector<std::thread> m_threads;
  bool m_stopping = false;
};

// Runs job(0) .. job(count - 1) on up to `threads` threads (the caller's
// and the stage's Helpers), each thread taking the next job as it finishes
// one, so that a core that another thread of the program shares holds back
// no more than its own jobs.
//
// A job that fails (memory that cannot be had) stops the others from taking
// more; once all have stopped, its exception goes on from here, as if the
// jobs had run on this thread.
template <typename Job>
void RunParallel(std::size_t threads, std::size_t count, const Job& job) {
  std::atomic<std::size_t> next{0};
  std::mutex failing;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      for (std::size_t k; (k = next++) < count;) job(k);
    } catch (...) {
      next = count;
      std::lock_guard lock(failing);
      if (!failure) failure = std::current_exception();
    }
  };
  const std::size_t extra = std::min(count, threads);
  if (extra <= 1) {
    work();
  } else {
    Helpers::Shared().Run(extra - 1, work);
  }
  if (failure) std::rethrow_exception(failure);
}

// The answers found so far, one per distinct word, behind one lock: a part
// of a piece holds it shared while it looks up a batch of its words, and a
// piece holds it alone while it adds the new words it resolved, so that the
// pieces of many texts may run at the same time. An answer stays where it
// is until Clear, which runs only while no piece does: the pieces keep
// pointers to the answers.
class AnswerCache {
 public:
  // The words looked up under one hold of the lock: short enough that a
  // piece that adds words waits little.
  static constexpr std::size_t kBatch = 256;

  // The shared hold under which Find is called. A piece that adds words
  // holds the gate while it waits, so that the readers that come meanwhile
  // wait for it and not it for them (the lock alone lets readers in first,
  // and on many threads there is always one).
  std::shared_lock<std::shared_mutex> Read() const {
    std::lock_guard gate(m_gate);
    return std::shared_lock(m_mutex);
  }

  // What it remembers of a word: its answer (nullptr: the word is new),
  // whether it holds the marks of a standard romanization, and what it
  // counts for the habits with that answer (TallyOf).
  struct Word {
    const Answer* answer = nullptr;
    bool schemeMarks = false;
    std::uint8_t tally = 0;
  };

  // Asks for the memory where the word's lookup starts (under Read).
  void Prefetch(std::uint64_t hash) const { m_words.Prefetch(hash); }
  void PrefetchWord(std::uint64_t hash) const { m_words.PrefetchWord(hash); }

  Word Find(std::u32string_view word, std::uint64_t hash) const {
    const std::uint32_t* kept = m_words.Find(word, hash);
    if (kept == nullptr) return {};
    const std::uint32_t answer = *kept >> 5;
    return {answer == 0 ? &kStays : &m_answers[answer - 1], (*kept & 1) != 0,
            static_cast<std::uint8_t>(*kept >> 1 & 15)};
  }

  // Remembers the answers for the words, with their tallies, up to
  // kMaxCached words in all; a word it has keeps its answer.
  void Add(const std::vector<std::u32string_view>& words,
           const std::vector<Answer>& answers,
           const std::vector<std::uint8_t>& tallies) {
    std::lock_guard gate(m_gate);
    std::unique_lock lock(m_mutex);
    for (std::size_t k = 0; k < words.size() && !Full(); ++k) {
      const std::u32string_view word = words[k];
      const std::uint64_t hash = WordTableHash(word);
      if (m_words.Find(word, hash) != nullptr) continue;
      // Most words stay: they share one answer, which stays in the
      // processor's cache for the phases that read it for every word.
      // Each word takes four bytes beside its characters, so that the
      // table stays small in the processor's cache: the number of its
      // answer (0: kStays), its tally and the marks' bit.
      const Answer& answer = answers[k];
      std::uint32_t kept = 0;
      // (An answer shares kStays only when it holds nothing at all.)
      if (!answer.word.empty() || !answer.runnerUp.empty() ||
          answer.habits != 0 || !answer.readings.empty()) {
        m_answers.push_back(answer);
        kept = static_cast<std::uint32_t>(m_answers.size());
      }
      m_words.Insert(word, hash,
                     kept << 5 | std::uint32_t{tallies[k]} << 1 |
                         (HasSchemeMarks(word) ? 1 : 0));
      m_size = m_words.Size();
    }
  }

  // Forgets every answer; nothing may use the cache meanwhile.
  void Clear() {
    m_words.Clear();
    m_answers.clear();
    m_size = 0;
  }

  bool Full() const { return m_size >= kMaxCached; }

  // How many words it remembers.
  std::size_t Size() const { return m_size; }

 private:
  static const Answer kStays;
  mutable std::mutex m_gate;
  mutable std::shared_mutex m_mutex;
  WordTable<std::uint32_t> m_words;
  std::deque<Answer> m_answers;
  std::atomic<std::size_t> m_size{0};
};

const Answer AnswerCache::kStays;

// One piece's work as it goes through the phases of State::Piece: its
// parts, each part's words with their answers, the new words among them.
struct PieceWork {
  // A word of a part, and the answer it has from the cache, or the number
  // of the new word that it is among the part's misses.
  // What the habits read of a cached answer is copied here while the
  // cache's entry is at hand (habits, whether it changes the word, whether
  // it keeps readings).
  struct Word {
    TextSpan span;
    const Answer* answer;
    std::size_t fresh;
    std::uint8_t habits = 0;
    bool changes = false;
    bool weighed = false;
    // Whether the words before it show a writer who leaves out soft signs.
    bool leavesOut = false;
    bool schemeMarks = false;  // HasSchemeMarks of the word
    // TallyOf the word with its own answer, while it has that answer.
    bool tallied = false;
    std::uint8_t tally = 0;
  };

  std::size_t threads = 1;        // that go through the words
  std::vector<std::size_t> cuts;  // where the parts start, then the end
  std::vector<PartScan> scans;
  std::vector<std::vector<Word>> words;
  std::vector<std::vector<std::u32string_view>> partMisses;
  // The new words of all parts, each once; global[k] numbers part k's new
  // words among them; answers holds what the search found for each.
  std::vector<std::u32string_view> misses;
  std::vector<std::vector<std::size_t>> global;
  std::vector<Answer> answers;
  std::vector<std::uint8_t> tallies;
  // The known words that took the soft signs of the text's habit, those
  // that its spelling read otherwise, and those that took the twin their
  // neighbours tell.
  std::vector<std::deque<Answer>> withSigns;
  std::vector<std::deque<Answer>> withHabits;
  std::vector<std::deque<Answer>> twins;
  // Each part's output and changes, and the "&" or "%" it ends holding
  // (a piece of one part writes its output straight to the stage's).
  std::vector<std::u32string> results;
  std::vector<std::vector<DictionaryChange>> partChanges;
  std::vector<char32_t> heldAt;
  // Every word of the piece in order, and the forms they read as, for the
  // twins.
  std::vector<std::pair<std::size_t, Word*>> all;
  std::vector<std::u32string_view> forms;

  std::size_t Count() const { return cuts.size() - 1; }

  // Forgets the piece, keeping the memory for the next one.
  void Clear() {
    cuts.clear();
    for (PartScan& part : scans) {
      PartScan empty;
      empty.words.swap(part.words);
      empty.words.clear();
      part = std::move(empty);
    }
    const auto clearEach = [](auto& lists) {
      for (auto& list : lists) list.clear();
    };
    clearEach(words);
    clearEach(partMisses);
    clearEach(global);
    clearEach(withSigns);
    clearEach(withHabits);
    clearEach(twins);
    clearEach(results);
    clearEach(partChanges);
    misses.clear();
    answers.clear();
    tallies.clear();
    heldAt.clear();
    all.clear();
    forms.clear();
  }

  const Answer& AnswerOf(std::size_t k, const Word& word) const {
    return word.answer != nullptr ? *word.answer
                                  : answers[global[k][word.fresh]];
  }
};

}  // namespace

struct DictionaryStage::State {
  // Shared by the pieces that run, of one text or of many at once; held
  // alone while a dictionary loads or the cache is emptied.
  mutable std::shared_mutex mutex;
  Vocabulary words;
  AnswerCache cache;
  // The threads that go through the words of a piece.
  std::atomic<std::size_t> wordThreads{Cores()};
  // Told a line when a lexicon is compiled.
  std::function<void(std::string_view)> progress;
  // The English words that tell a Latin word with capitals inside, loaded
  // when the first such word comes.
  mutable std::once_flag englishLoaded;
  mutable EnglishWords english;

  const EnglishWords& English() const {
    std::call_once(englishLoaded, [this] {
      std::string error;
      english.Load({}, error);
    });
    return english;
  }

  // Decides text[from, to) and appends its result to out: the words that
  // start there are resolved, and with markers or marks those are removed
  // or put back. The text before `from` and from `to` on is read only
  // around the words: the caller makes sure that every word that starts
  // before `to` ends before it, with the characters after it that tell
  // whether a marker touches it. scan carries the state across calls.
  void Piece(std::u32string_view text, std::size_t from, std::size_t to,
             const DictionaryInput& input, DictionaryPieces::Scan& scan,
             SpanQueue* spans, std::u32string& out,
             std::vector<DictionaryChange>* changes);

 private:
  // The phases of Piece, in order.
  static void FindPartWords(std::u32string_view text, std::size_t from,
                            std::size_t to, bool markers, char32_t mark,
                            DictionaryPieces::Scan& scan, PieceWork& work);
  void LookUpCached(std::u32string_view text, PieceWork& work) const;
  static void CollectMisses(PieceWork& work);
  bool ResolveMisses(PieceWork& work, const std::atomic<bool>* cancel);
  static void ApplyHabits(std::u32string_view text,
                          DictionaryPieces::Scan& scan, PieceWork& work);
  void RestoreSigns(std::u32string_view text, DictionaryPieces::Scan& scan,
                    PieceWork& work) const;
  void ReadTwins(std::u32string_view text, std::size_t from, std::size_t to,
                 const DictionaryInput& input, char32_t mark,
                 DictionaryPieces::Scan& scan, PieceWork& work) const;
  std::u32string WithHabitSigns(std::u32string_view word,
                                const std::u32string& answer) const;
  void WriteParts(std::u32string_view text, bool markers, char32_t mark,
                  bool withChanges, SpanQueue* spans,
                  DictionaryPieces::Scan& scan, PieceWork& work,
                  std::u32string& out) const;
};

namespace {

// The pieces of a text on one thread each reuse the memory of the one
// before; a piece larger than this gives it back when it is done.
constexpr std::size_t kKeptPiece = std::size_t{1} << 17;

// The work of the piece that the thread decides, reused from piece to piece
// (a new one for a piece decided while another one is).
class PieceWorkHold {
 public:
  PieceWorkHold() {
    if (t_busy) {
      m_own.emplace();
      m_work = &*m_own;
    } else {
      t_busy = true;
      m_work = &t_work;
      m_work->Clear();
    }
  }
  ~PieceWorkHold() {
    if (!m_own) t_busy = false;
  }
  PieceWorkHold(const PieceWorkHold&) = delete;
  PieceWorkHold& operator=(const PieceWorkHold&) = delete;

  PieceWork& Work() { return *m_work; }

  // The piece was large: its memory goes.
  void Release() {
    if (!m_own) t_work = PieceWork();
  }

 private:
  static thread_local PieceWork t_work;
  static thread_local bool t_busy;
  std::optional<PieceWork> m_own;
  PieceWork* m_work;
};

thread_local PieceWork PieceWorkHold::t_work;
thread_local bool PieceWorkHold::t_busy = false;

}  // namespace

// Why a text decided in pieces gives the result of the whole text at once.
// A piece is cut by DictionaryPieces where no word goes on across the cut
// (the run of letters at the end waits for the next piece), and it ends
// with the characters that tell whether a marker touches its last word;
// within a piece, parts are cut after white space, where no word, marker
// or "&&"/"%%" pair crosses. What reads beyond one word is carried:
// - whether a "<" passage is open: each part's scan takes none as open at
//   its start, and the passage open before it (Scan::passage, then each
//   part's last "<" or ">") covers its words up to its first angle;
// - a run of letters too long to be a word (Scan::inRun) stays whole;
// - the soft-sign habit (Scan::signs): each part starts from the counts of
//   all the words before it, in the text's order, so a word takes the signs
//   when the words before it in the whole text show the habit;
// - an "&" or "%" that waits for its pair (Scan::held), and the number of
//   marks before each part, which says which span each mark puts back;
// - the characters written so far (Scan::written), from which changes
//   count.
// A word's own answer depends on the word alone (the cache only remembers
// it), so which piece or part finds it changes nothing.
void DictionaryStage::State::Piece(std::u32string_view text, std::size_t from,
                                   std::size_t to, const DictionaryInput& input,
                                   DictionaryPieces::Scan& scan,
                                   SpanQueue* spans, std::u32string& out,
                                   std::vector<DictionaryChange>* changes) {
  std::shared_lock lock(mutex);
  if (words.Loaded() && cache.Full()) {
    // Emptied between pieces: the pieces that run hold answers of it.
    lock.unlock();
    {
      std::unique_lock alone(mutex);
      if (cache.Full()) cache.Clear();
    }
    lock.lock();
  }
  const char32_t mark = input.mark != 0 ? input.mark : kNoMark;
  PieceWorkHold hold;
  PieceWork& work = hold.Work();
  work.threads = wordThreads;
  FindPartWords(text, from, to, input.markers, mark, scan, work);
  if (words.Loaded()) LookUpCached(text, work);
  CollectMisses(work);
  if (!ResolveMisses(work, input.cancel)) return;
  if (words.Loaded()) {
    ApplyHabits(text, scan, work);
    RestoreSigns(text, scan, work);
    ReadTwins(text, from, to, input, mark, scan, work);
  }
  const std::size_t before = out.size();
  WriteParts(text, input.markers, mark, changes != nullptr, spans, scan, work,
             out);
  for (std::size_t k = 0; k < work.Count(); ++k) {
    if (changes) {
      for (DictionaryChange& change : work.partChanges[k]) {
        change.start += scan.written;
        changes->push_back(std::move(change));
      }
    }
    if (work.Count() == 1) {
      scan.written += out.size() - before;
    } else {
      scan.written += work.results[k].size();
      out.append(work.results[k]);
    }
  }
  if (to - from > kKeptPiece) hold.Release();
}

// A long piece goes in parts cut after white space, shared out among the
// threads; each part's words are found, and the passage open at the start
// of a part, from the "<" and ">" before it, covers the part's words up to
// its first "<" or ">".
void DictionaryStage::State::FindPartWords(std::u32string_view text,
                                           std::size_t from, std::size_t to,
                                           bool markers, char32_t mark,
                                           DictionaryPieces::Scan& scan,
                                           PieceWork& work) {
  // Parts only share the work out: on one thread the piece is one part,
  // whose words are looked up in the cache each once.
  work.cuts = work.threads > 1 ? PartCuts(text, from, to)
                               : std::vector<std::size_t>{from, to};
  const std::size_t count = work.Count();
  work.scans.resize(count);
  work.words.resize(count);
  work.partMisses.resize(count);
  work.global.resize(count);
  RunParallel(work.threads, count, [&](std::size_t k) {
    FindWords(text, work.cuts[k], work.cuts[k + 1], markers, mark,
              k == 0 && scan.inRun, work.scans[k]);
  });
  for (PartScan& part : work.scans) {
    if (scan.passage) {
      const auto covered = std::find_if(
          part.words.begin(), part.words.end(),
          [&](const TextSpan& word) { return word.start >= part.firstAngle; });
      part.words.erase(part.words.begin(), covered);
    }
    if (part.lastAngle != 0) scan.passage = part.lastAngle == U'<';
  }
  scan.inRun = work.scans[count - 1].inRun;
}

// Each part's words take the answers the cache has; the others become the
// part's misses, each once.
void DictionaryStage::State::LookUpCached(std::u32string_view text,
                                          PieceWork& work) const {
  RunParallel(work.threads, work.Count(), [&](std::size_t k) {
    // The words that the cache does not have, each once.
    thread_local WordTable<std::uint32_t> local;
    local.Reset();
    std::vector<PieceWork::Word>& words = work.words[k];
    words.reserve(work.scans[k].words.size());
    const std::vector<TextSpan>& spans = work.scans[k].words;
    // The lookups go as a pipeline, so that their loads from memory
    // overlap: the slot of the word kAhead words on is asked for, then the
    // characters that the slot of the word kAhead / 2 on points at, then
    // this word is looked up.
    constexpr std::size_t kAhead = 16;
    static_assert(AnswerCache::kBatch % kAhead == 0);
    std::array<std::uint64_t, kAhead> hashes{};
    const auto hashOf = [&](std::size_t at) {
      const TextSpan& next = spans[at];
      return WordTableHash(text.substr(next.start, next.length));
    };
    std::shared_lock lock = cache.Read();
    for (std::size_t i = 0; i < std::min(kAhead, spans.size()); ++i) {
      hashes[i] = hashOf(i);
      cache.Prefetch(hashes[i]);
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
      const TextSpan& span = spans[i];
      if (i != 0 && i % AnswerCache::kBatch == 0) {
        lock.unlock();
        lock = cache.Read();
      }
      const std::uint64_t hash = hashes[i % kAhead];
      if (i + kAhead < spans.size()) {
        hashes[i % kAhead] = hashOf(i + kAhead);
        cache.Prefetch(hashes[i % kAhead]);
      }
      if (i + kAhead / 2 < spans.size()) {
        cache.PrefetchWord(hashes[(i + kAhead / 2) % kAhead]);
      }
      const std::u32string_view w = text.substr(span.start, span.length);
      if (const AnswerCache::Word hit = cache.Find(w, hash);
          hit.answer != nullptr) {
        const Answer& answer = *hit.answer;
        words.push_back({span, hit.answer, 0, answer.habits,
                         !answer.word.empty(), !answer.readings.empty(), false,
                         hit.schemeMarks, true, hit.tally});
        continue;
      }
      const auto [fresh, added] = local.Insert(
          w, hash, static_cast<std::uint32_t>(work.partMisses[k].size()));
      if (added) work.partMisses[k].push_back(w);
      words.push_back(
          {span, nullptr, *fresh, 0, false, false, false, HasSchemeMarks(w)});
    }
    lock.unlock();
    work.scans[k].words.clear();
  });
}

// The new words of all parts, each once.
void DictionaryStage::State::CollectMisses(PieceWork& work) {
  if (work.Count() == 1) {
    // The part's misses are each once already.
    work.misses = work.partMisses[0];
    work.global[0].resize(work.misses.size());
    for (std::size_t m = 0; m < work.misses.size(); ++m) work.global[0][m] = m;
    return;
  }
  std::size_t total = 0;
  for (const auto& part : work.partMisses) total += part.size();
  std::unordered_map<std::u32string_view, std::size_t> all;
  all.reserve(total);
  for (std::size_t k = 0; k < work.Count(); ++k) {
    const std::vector<std::u32string_view>& part = work.partMisses[k];
    work.global[k].resize(part.size());
    for (std::size_t m = 0; m < part.size(); ++m) {
      const auto [at, added] = all.emplace(part[m], work.misses.size());
      if (added) work.misses.push_back(part[m]);
      work.global[k][m] = at->second;
    }
  }
}

// The new words, resolved on several threads when there are many, and
// remembered. Returns false, remembering nothing, once *cancel is true: the
// words not searched must not be remembered as answered.
bool DictionaryStage::State::ResolveMisses(PieceWork& work,
                                           const std::atomic<bool>* cancel) {
  const std::vector<std::u32string_view>& misses = work.misses;
  work.answers.resize(misses.size());
  work.tallies.resize(misses.size());
  if (misses.empty()) return !Cancelled(cancel);
  std::atomic<std::size_t> next{0};
  RunParallel(
      Cores(),
      std::clamp<std::size_t>(misses.size() / kWordsPerThread, 1, Cores()),
      [&](std::size_t) {
        for (std::size_t k; (k = next++) < misses.size();) {
          if (Cancelled(cancel)) break;
          work.answers[k] = Search(words, misses[k]);
          work.tallies[k] =
              TallyOf(misses[k], HasSchemeMarks(misses[k]), work.answers[k]);
        }
      });
  if (Cancelled(cancel)) return false;
  // The cache takes new words up to its bound, and forgets them all at the
  // next piece once it is full.
  cache.Add(misses, work.answers, work.tallies);
  return true;
}

// Each word's readings weighed by the spelling that the words before it in
// the whole text show (TextHabits): each part starts from the counts of the
// parts before, so that pieces and the whole text agree. The counts take
// each word's answer of its own, whatever the habits made of it.
void DictionaryStage::State::ApplyHabits(std::u32string_view text,
                                         DictionaryPieces::Scan& scan,
                                         PieceWork& work) {
  const std::size_t count = work.Count();
  work.withHabits.resize(count);
  std::vector<std::vector<std::uint16_t>> evidence(count);
  std::vector<TextHabits> before(count + 1);
  // Each part's words: what they show (once the habits are settled, only
  // which of them keep readings), and their counts from zero.
  const bool settled = scan.habits.Settled();
  RunParallel(work.threads, count, [&](std::size_t k) {
    if (!settled) evidence[k].reserve(work.words[k].size());
    for (PieceWork::Word& word : work.words[k]) {
      if (word.answer == nullptr) {
        const Answer& answer = work.AnswerOf(k, word);
        word.habits = answer.habits;
        word.changes = !answer.word.empty();
        word.weighed = !answer.readings.empty();
        word.tallied = true;
        word.tally = work.tallies[work.global[k][word.fresh]];
      }
      if (settled) continue;
      const std::u32string_view reading =
          word.changes ? std::u32string_view(work.AnswerOf(k, word).word)
                       : std::u32string_view();
      const std::uint16_t shown = TextHabits::Evidence(
          text.substr(word.span.start, word.span.length), reading, word.habits);
      evidence[k].push_back(shown);
      before[k + 1].Count(shown);
    }
  });
  // The counts before each part: the part that settles the habits is
  // counted word by word up to where they settle.
  before[0] = scan.habits;
  for (std::size_t k = 0; k < count; ++k) {
    TextHabits next = before[k];
    if (!next.Settles(before[k + 1])) {
      next.Add(before[k + 1]);
    } else {
      for (const std::uint16_t shown : evidence[k]) next.Count(shown);
    }
    before[k + 1] = next;
  }
  scan.habits = before[count];
  RunParallel(work.threads, count, [&](std::size_t k) {
    TextHabits habits = before[k];
    for (std::size_t i = 0; i < work.words[k].size(); ++i) {
      PieceWork::Word& word = work.words[k][i];
      if (word.weighed) {
        if (std::optional<Answer> decided =
                WithHabits(work.AnswerOf(k, word), habits)) {
          word.answer = &work.withHabits[k].emplace_back(std::move(*decided));
          word.tallied = false;
        }
      }
      if (!settled) habits.Count(evidence[k][i]);
    }
  });
}

// Where the words so far show a writer who leaves out soft signs, a known
// word that is far more often meant with them takes them (быть for быт).
// Each part starts from what the text before it showed, so that pieces and
// the whole text agree.
void DictionaryStage::State::RestoreSigns(std::u32string_view text,
                                          DictionaryPieces::Scan& scan,
                                          PieceWork& work) const {
  const std::size_t count = work.Count();
  work.withSigns.resize(count);
  std::vector<SignHabit> before(count + 1);
  RunParallel(work.threads, count, [&](std::size_t k) {
    // One part: the second pass counts its words as it goes.
    if (count == 1) return;
    for (const PieceWork::Word& word : work.words[k]) {
      if (word.tallied) {
        before[k + 1].Count(word.tally & kSignTally);
        continue;
      }
      CountAsWritten(before[k + 1],
                     text.substr(word.span.start, word.span.length),
                     word.schemeMarks, work.AnswerOf(k, word).word);
    }
  });
  before[0].Add(scan.signs);
  for (std::size_t k = 0; k < count; ++k) before[k + 1].Add(before[k]);
  RunParallel(work.threads, count, [&](std::size_t k) {
    // Too few repairs by the end of the part: it never shows the habit.
    if (count > 1 && before[k + 1].Repaired() < SignHabit::kMinRepaired) {
      return;
    }
    SignHabit habit = before[k];
    for (PieceWork::Word& word : work.words[k]) {
      const std::u32string_view w =
          text.substr(word.span.start, word.span.length);
      const std::u32string& answer = work.AnswerOf(k, word).word;
      const bool tallied = word.tallied;
      word.leavesOut = habit.LeavesOut();
      if (word.leavesOut) {
        std::u32string sign = WithHabitSigns(w, answer);
        if (!sign.empty()) {
          word.answer = &work.withSigns[k].emplace_back(
              Answer{std::move(sign),
                     answer.empty() ? std::u32string(w) : answer,
                     0,
                     {}});
          word.tallied = false;
        }
      }
      if (tallied) {
        habit.Count(word.tally & kSignTally);
      } else {
        CountAsWritten(habit, w, word.schemeMarks, answer);
      }
    }
    if (count == 1) before[1] = habit;
  });
  scan.signs = before[count];
}

// The known word that a writer who leaves out soft signs most likely
// means by a word of the text: the word as written or the one the search
// found (answer, empty: none), with the signs of a far more common reading;
// empty when there is none.
std::u32string DictionaryStage::State::WithHabitSigns(
    std::u32string_view word, const std::u32string& answer) const {
  const bool found = !answer.empty();
  std::u32string sign =
      WithLeftOutSigns(found ? std::u32string_view(answer) : word);
  if (sign.empty() || (!found && !Known(words, word)) || !Known(words, sign)) {
    return {};
  }
  return sign;
}

// Where the words before it show a writer who leaves out soft signs, a
// known word whose twin its neighbours make far likelier becomes the twin
// (любить for любит before "тебя"). The neighbours are read as the search
// and the signs left them, so no word's choice hangs on another's. The last
// word of the piece reads the word that DictionaryPieces holds back after
// it; the one before the first comes from the piece before.
void DictionaryStage::State::ReadTwins(std::u32string_view text,
                                       std::size_t from, std::size_t to,
                                       const DictionaryInput& input,
                                       char32_t mark,
                                       DictionaryPieces::Scan& scan,
                                       PieceWork& work) const {
  const std::size_t count = work.Count();
  work.twins.resize(count);
  PairContext& context = scan.pairs;
  // Every word of the piece in order, as it reads so far.
  std::vector<std::pair<std::size_t, PieceWork::Word*>>& all = work.all;
  for (std::size_t k = 0; k < count; ++k) {
    for (PieceWork::Word& word : work.words[k]) all.emplace_back(k, &word);
  }
  const auto form = [&](std::size_t k, const PieceWork::Word& word) {
    const std::u32string& answer = work.AnswerOf(k, word).word;
    return answer.empty() ? std::u32string_view(
                                text.substr(word.span.start, word.span.length))
                          : std::u32string_view(answer);
  };
  // The word right after the piece, as the search and the signs read it.
  std::u32string after;
  if (!all.empty() && to < text.size()) {
    const TextSpan& last = all.back().second->span;
    PartScan next;
    if (IsLineGap(text, last.start + last.length, to) && !scan.passage) {
      FindWords(text, to, RunEnd(text, to), input.markers, mark, false, next);
    }
    if (!next.words.empty() && next.words[0].start == to) {
      const std::u32string_view w = text.substr(to, next.words[0].length);
      std::u32string answer;
      bool cached = false;
      {
        const std::shared_lock lock = cache.Read();
        if (const AnswerCache::Word hit = cache.Find(w, WordTableHash(w));
            hit.answer != nullptr) {
          answer = hit.answer->word;
          cached = true;
        }
      }
      if (!cached) answer = Search(words, w).word;
      std::u32string sign;
      if (scan.signs.LeavesOut()) sign = WithHabitSigns(w, answer);
      after = !sign.empty()     ? sign
              : !answer.empty() ? answer
                                : std::u32string(w);
    }
  }
  // The forms before any word changes, so that the choices do not chain.
  std::vector<std::u32string_view>& forms = work.forms;
  forms.reserve(all.size());
  for (const auto& [k, word] : all) forms.push_back(form(k, *word));
  static const Answer kStays;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& [k, word] = all[i];
    const std::u32string_view w =
        text.substr(word->span.start, word->span.length);
    const bool tallied = word->tallied;
    if (word->leavesOut) {
      std::u32string_view left;
      if (i > 0) {
        const TextSpan& before = all[i - 1].second->span;
        if (IsLineGap(text, before.start + before.length, word->span.start)) {
          left = forms[i - 1];
        }
      } else if (IsLineGap(text, from, word->span.start) &&
                 context.gap + (word->span.start - from) <= kMaxGap) {
        left = context.last;
      }
      std::u32string_view right;
      if (i + 1 < all.size()) {
        if (IsLineGap(text, word->span.start + word->span.length,
                      all[i + 1].second->span.start)) {
          right = forms[i + 1];
        }
      } else if (IsLineGap(text, word->span.start + word->span.length, to)) {
        right = after;
      }
      std::u32string twin =
          TwinInContext(left, forms[i], right, context.shortI.WritesI(),
                        [&](std::u32string_view candidate) {
                          return Known(words, candidate);
                        });
      if (!twin.empty()) {
        if (twin == w) {
          word->answer = &kStays;
        } else {
          word->answer = &work.twins[k].emplace_back(
              Answer{std::move(twin), std::u32string(forms[i]), 0, {}});
        }
        word->tallied = false;
      }
    }
    if (tallied) {
      context.shortI.Count(static_cast<std::uint8_t>(word->tally >> 2));
    } else if (word->schemeMarks) {
      context.shortI.Count(ReadSchemeMarks(w), forms[i]);
    } else {
      context.shortI.Count(w, forms[i]);
    }
  }
  if (!all.empty()) {
    const TextSpan& last = all.back().second->span;
    context.last = std::u32string(forms.back());
    const std::size_t end = last.start + last.length;
    context.gap = IsLineGap(text, end, to) ? to - end : kMaxGap + 1;
  } else {
    context.gap =
        IsLineGap(text, from, to) ? context.gap + (to - from) : kMaxGap + 1;
  }
}

// Each part's result: the text with the answers in place of their words,
// and with markers or marks removed or put back. The first span of each
// part is the one after the marks of the parts before; a part after the
// first starts after white space, where no "&" or "%" waits for its pair.
void DictionaryStage::State::WriteParts(std::u32string_view text, bool markers,
                                        char32_t mark, bool withChanges,
                                        SpanQueue* spans,
                                        DictionaryPieces::Scan& scan,
                                        PieceWork& work,
                                        std::u32string& out) const {
  const std::size_t count = work.Count();
  std::vector<std::size_t> firstMark(count + 1, 0);
  for (std::size_t k = 0; k < count; ++k) {
    firstMark[k + 1] = firstMark[k] + work.scans[k].marks;
  }
  work.results.resize(count);
  work.partChanges.resize(count);
  work.heldAt.assign(count, 0);
  RunParallel(work.threads, count, [&](std::size_t k) {
    std::u32string& result = count == 1 ? out : work.results[k];
    const std::size_t base = result.size();
    result.reserve(base + work.cuts[k + 1] - work.cuts[k]);
    char32_t held = k == 0 ? scan.held : 0;
    std::size_t nextSpan = firstMark[k];
    // Copies text[a, b): a mark becomes its span, and with markers every
    // "<" and ">" goes, then each pair "&&" or "%%" from the left.
    const bool plain =
        !work.scans[k].special && work.scans[k].marks == 0 && held == 0;
    const auto copy = [&](std::size_t a, std::size_t b) {
      if (plain) {
        result.append(text.substr(a, b - a));
        return;
      }
      for (std::size_t i = a; i < b; ++i) {
        // The characters that are neither a marker's nor a mark go as they
        // are, in one go while no "&" or "%" waits for its pair.
        if (held == 0) {
          const std::size_t j = CopiedRunEnd(text, i, b, markers, mark);
          result.append(text.substr(i, j - i));
          i = j;
          if (i == b) break;
        }
        const char32_t c = text[i];
        if (markers) {
          if (IsAngle(c)) continue;
          if (held != 0) {
            const char32_t first = held;
            held = 0;
            if (c == first) continue;
            result += first;
          }
          if (IsPairSign(c)) {
            held = c;
            continue;
          }
        }
        if (c == mark && spans != nullptr && nextSpan < spans->size()) {
          const std::u32string& span = (*spans)[nextSpan++];
          if (!span.empty() && span[0] == kSpanChoice) {
            result += ChosenSpan(words, English(), span);
          } else {
            result += span;
          }
        } else {
          result += c;
        }
      }
    };
    std::size_t copied = work.cuts[k];
    for (const PieceWork::Word& word : work.words[k]) {
      const Answer& found = work.AnswerOf(k, word);
      const std::u32string& answer = found.word;
      if (answer.empty()) continue;
      copy(copied, word.span.start);
      if (held != 0) {
        result += held;
        held = 0;
      }
      if (withChanges) {
        work.partChanges[k].push_back(
            {result.size() - base, answer.size(),
             std::u32string(text.substr(word.span.start, word.span.length)),
             found.runnerUp});
      }
      result.append(answer);
      copied = word.span.start + word.span.length;
    }
    copy(copied, work.cuts[k + 1]);
    work.heldAt[k] = held;
  });
  scan.held = work.heldAt[count - 1];
  if (spans != nullptr) {
    spans->erase(spans->begin(),
                 spans->begin() + static_cast<std::ptrdiff_t>(std::min(
                                      firstMark[count], spans->size())));
  }
}

DictionaryStage::DictionaryStage() : m_state(std::make_unique<State>()) {}

DictionaryStage::~DictionaryStage() = default;

bool DictionaryStage::Load(std::string_view path, std::string& error) {
  const fs::path aff = path.empty() ? DefaultAff("ru_RU") : AffOf(path);
  Vocabulary words;
  std::error_code missing;
  fs::path dic = aff;
  dic.replace_extension(".dic");
  std::function<void(std::string_view)> progress;
  {
    std::shared_lock lock(m_state->mutex);
    progress = m_state->progress;
  }
  std::string notExpanded;
  if (aff.empty()) {
    error = "no ru_RU Hunspell dictionary was found";
  } else if (!fs::is_regular_file(aff, missing) ||
             !fs::is_regular_file(dic, missing)) {
    error = "no dictionary at " + aff.string() + " and " + dic.string();
  } else if (words.lexicon.Open(aff, dic, notExpanded, progress)) {
    // The user's own words: those the stage knows besides the dictionary's.
    std::ifstream personal(PersonalWordsFile(), std::ios::binary);
    if (personal) {
      std::ostringstream text;
      text << personal.rdbuf();
      words.lexicon.AddWords(text.str());
    }
  } else if (const fs::path* binary = FileHoldsBinaryData(aff)   ? &aff
                                      : FileHoldsBinaryData(dic) ? &dic
                                                                 : nullptr) {
    // Checked only here: a compiled lexicon is never made from such files.
    error = binary->string() +
            " is not a Hunspell dictionary: it holds binary data";
  } else {
    // A dictionary that the lexicon cannot hold goes to the spell checker.
    try {
      words.dict = std::make_unique<nuspell::Dictionary>();
      words.dict->load_aff_dic(aff);
    } catch (const std::exception& e) {
      error = "cannot read the dictionary " + aff.string() + ": " + e.what();
      words.dict.reset();
    } catch (...) {
      error = "cannot read the dictionary " + aff.string();
      words.dict.reset();
    }
  }
  std::unique_lock lock(m_state->mutex);
  m_state->words.lexicon.Swap(words.lexicon);
  m_state->words.dict = std::move(words.dict);
  m_state->cache.Clear();
  return m_state->words.Loaded();
}

void DictionaryStage::SetProgress(
    std::function<void(std::string_view)> progress) {
  std::unique_lock lock(m_state->mutex);
  m_state->progress = std::move(progress);
}

bool DictionaryStage::Loaded() const {
  std::shared_lock lock(m_state->mutex);
  return m_state->words.Loaded();
}

bool DictionaryStage::Knows(std::u32string_view word) const {
  std::shared_lock lock(m_state->mutex);
  return m_state->words.Loaded() && Known(m_state->words, word);
}

std::u32string DictionaryStage::Resolve(std::u32string_view word) {
  std::u32string out;
  DictionaryPieces::Scan scan;
  m_state->Piece(word, 0, word.size(), {}, scan, nullptr, out, nullptr);
  return out;
}

std::vector<std::u32string> DictionaryStage::Readings(std::u32string_view word,
                                                      std::size_t count) const {
  std::vector<std::u32string> readings;
  const auto add = [&](std::u32string reading) {
    if (readings.size() < count && !reading.empty() && reading != word &&
        std::find(readings.begin(), readings.end(), reading) ==
            readings.end()) {
      readings.push_back(std::move(reading));
    }
  };
  std::shared_lock lock(m_state->mutex);
  const Vocabulary& words = m_state->words;
  if (!words.Loaded()) return readings;
  add(Search(words, word).word);
  const Case shape = CaseOf(word);
  if (!words.lexicon.IsOpen() || shape == Case::kMixed ||
      word.size() > kMaxWord) {
    return readings;
  }
  const std::u32string lower =
      ToLower(HasSchemeMarks(word) ? ReadSchemeMarks(word) : word);
  for (const Reading& reading :
       ReadLattice(words.lexicon, lower, LexiconCasesOf(shape), kMaxWeight,
                   count + 1)) {
    add(WithCase(reading.word, shape));
  }
  return readings;
}

std::u32string DictionaryStage::Correct(
    std::u32string_view text, std::vector<DictionaryChange>* changes) {
  std::u32string out;
  out.reserve(text.size());
  DictionaryPieces::Scan scan;
  m_state->Piece(text, 0, text.size(), {}, scan, nullptr, out, changes);
  return out;
}

std::size_t DictionaryStage::CachedWords() const {
  std::shared_lock lock(m_state->mutex);
  return m_state->cache.Size();
}

void DictionaryStage::SetWordThreads(std::size_t threads) {
  m_state->wordThreads = threads != 0 ? threads : Cores();
}

void DictionaryPieces::Feed(std::u32string_view piece, std::u32string& out,
                            std::vector<DictionaryChange>* changes,
                            SpanQueue* spans) {
  Run(piece, out, changes, spans, false);
}

void DictionaryPieces::Finish(std::u32string& out,
                              std::vector<DictionaryChange>* changes,
                              SpanQueue* spans) {
  Run({}, out, changes, spans, true);
}

void DictionaryPieces::Run(std::u32string_view piece, std::u32string& out,
                           std::vector<DictionaryChange>* changes,
                           SpanQueue* spans, bool last) {
  m_text.append(piece);
  const std::u32string_view text = m_text;
  const std::size_t n = text.size();
  // What is decided: all of it at the end; otherwise the text before the
  // run of letters that may go on past its end, and before a word that an
  // "&" or "%" at the end may follow as the first of a pair. A run longer
  // than any word stays: of it, only the last two characters wait.
  std::size_t to = n;
  if (!last) {
    // The start of the run that may go on at `end` (it reaches it, or a
    // sign mark that a letter may follow), or `end` when none does; and
    // whether that run is too long to be a word.
    bool tooLong = false;
    const auto openRun = [&](std::size_t end) {
      std::size_t tail = end;
      while (tail > m_context &&
             (IsRunChar(text[tail - 1]) || IsChatLetter(text[tail - 1]))) {
        --tail;
      }
      bool within = tail == m_context && m_scan.inRun;
      for (std::size_t p = tail; p < end;) {
        std::size_t start = p;
        if (!within) {
          while (p < end && !IsRussianLetter(text[p]) &&
                 !IsSchemeLetter(text[p]) && !IsChatLetter(text[p])) {
            ++p;
          }
          if (p == end) break;
          start = p;
        }
        const std::size_t stop = ChatRunEnd(text.substr(0, end), p);
        if (stop + 1 >= end) {
          tooLong = within || end - start > kMaxWord + 1;
          return start;
        }
        within = false;
        p = stop;
      }
      return end;
    };
    to = openRun(n);
    if (to == n && m_input.markers && n > m_context &&
        IsPairSign(text[n - 1])) {
      to = openRun(n - 1);
    }
    if (tooLong) to = std::max(to, n - 2);
    // A word may change with the word after it: the last whole word that
    // only white space follows up to `to` waits, and the word before it
    // reads it from here (State::ReadTwins).
    std::size_t gap = to;
    while (!tooLong && gap > m_context && IsGapChar(text[gap - 1]) &&
           to - gap <= kMaxGap) {
      --gap;
    }
    std::size_t start = gap;
    const auto inRun = [](char32_t c) {
      return IsRunChar(c) || IsChatLetter(c);
    };
    while (!tooLong && start > m_context && inRun(text[start - 1]) &&
           gap - start <= kMaxWord + 1) {
      --start;
    }
    if (!tooLong && start < gap && IsGap(text, gap, to) &&
        (start == 0 || !inRun(text[start - 1])) &&
        ChatRunEnd(text.substr(0, to), start) == gap) {
      to = start;
    }
  }
  m_stage.m_state->Piece(text, m_context, to, m_input, m_scan, spans, out,
                         changes);
  if (last && m_scan.held != 0) {
    out += m_scan.held;
    m_scan.held = 0;
    ++m_scan.written;
  }
  // The two characters before the undecided ones tell whether a marker
  // stands before the next word.
  const std::size_t keep = std::min<std::size_t>(2, to);
  m_text.erase(0, to - keep);
  m_context = keep;
}

}  // namespace lirno
