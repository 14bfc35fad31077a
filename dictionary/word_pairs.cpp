#include "dictionary/word_pairs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/text.h"
#include "dictionary/word_table.h"

namespace lirno {
namespace {

constexpr PairWord kWords[] = {
#define LIRNO_WORD_PAIRS_WORDS
#include "dictionary/word_pairs_data.inc"
#undef LIRNO_WORD_PAIRS_WORDS
};

constexpr WordPair kPairs[] = {
#include "dictionary/word_pairs_data.inc"
};

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// How many occurrences the share of each twin in all their occurrences
// weighs when a neighbour's own counts are few.
constexpr double kPriorWeight = 8.0;
// The counts of an ending weigh as if they were at most this many.
constexpr double kEndingEvidence = 100.0;
// And those beside the start or end of a sentence as if they were at most
// this many: the sample's sentences are as often a dictionary's glosses,
// a menu's items or a list's entries (a verb there is mostly an
// infinitive) as prose, so their counts tell more of the sample's kind of
// text than of the language.
constexpr double kSentenceEvidence = 5.0;

// Scales two counts down so that together they are at most `cap`.
void Cap(double& a, double& b, double cap) {
  if (a + b <= cap) return;
  const double scale = cap / (a + b);
  a *= scale;
  b *= scale;
}

bool IsSign(char32_t c) { return c == U'ь' || c == U'ъ'; }

// A letter as the sample spells it: lowercase, е for ё.
char32_t Fold(char32_t c) {
  const char32_t lower = ToLower(c);
  return lower == U'ё' ? U'е' : lower;
}

std::u32string Folded(std::u32string_view word) {
  std::u32string out(word);
  for (char32_t& c : out) c = Fold(c);
  return out;
}

// What the twins share: the word without its signs, и for й.
std::u32string TwinKey(std::u32string_view folded) {
  std::u32string key;
  for (const char32_t c : folded) {
    if (IsSign(c)) continue;
    key += c == U'й' ? U'и' : c;
  }
  return key;
}

std::u32string WithoutSigns(std::u32string_view folded) {
  std::u32string out;
  for (const char32_t c : folded) {
    if (!IsSign(c)) out += c;
  }
  return out;
}

// The words and the pairs by their text, found in one step each; a pair
// by its two numbers as a text of two characters.
struct Index {
  WordTable<std::uint32_t> words;  // all but the empty word, kWords[0]
  WordTable<std::uint32_t> pairs;
};

std::u32string_view PairKey(std::uint32_t left, std::uint32_t right,
                            char32_t (&key)[2]) {
  key[0] = static_cast<char32_t>(left);
  key[1] = static_cast<char32_t>(right);
  return std::u32string_view(key, 2);
}

const Index& TheIndex() {
  static const Index index = [] {
    Index made;
    made.words.Reserve(std::size(kWords));
    for (std::uint32_t i = 1; i < std::size(kWords); ++i) {
      made.words.Insert(kWords[i].word, WordTableHash(kWords[i].word), i);
    }
    made.pairs.Reserve(std::size(kPairs));
    char32_t key[2];
    for (const WordPair& pair : kPairs) {
      const std::u32string_view text = PairKey(pair.left, pair.right, key);
      made.pairs.Insert(text, WordTableHash(text), pair.count);
    }
    return made;
  }();
  return index;
}

std::uint32_t IndexOf(std::u32string_view folded) {
  if (folded.empty()) return 0;
  const std::uint32_t* found =
      TheIndex().words.Find(folded, WordTableHash(folded));
  return found == nullptr ? kNone : *found;
}

std::uint32_t PairCount(std::uint32_t left, std::uint32_t right) {
  if (left == kNone || right == kNone) return 0;
  char32_t key[2];
  const std::u32string_view text = PairKey(left, right, key);
  const std::uint32_t* found = TheIndex().pairs.Find(text, WordTableHash(text));
  return found == nullptr ? 0 : *found;
}

// The words that have a twin, by what the twins share.
const std::unordered_map<std::u32string, std::vector<std::uint32_t>>&
TwinGroups() {
  static const auto groups = [] {
    std::unordered_map<std::u32string, std::vector<std::uint32_t>> made;
    for (std::uint32_t i = 0; i < std::size(kWords); ++i) {
      if (kWords[i].twin != 0) made[TwinKey(kWords[i].word)].push_back(i);
    }
    return made;
  }();
  return groups;
}

// The ending that tells a word's form, as the sample numbers it: its last
// two letters, or four when it ends in ся or сь, after "=" (the ending of
// any word) or "~" (the class of the words with that ending that have a
// twin).
std::uint32_t EndingOf(std::u32string_view folded, char32_t mark = U'=') {
  const bool reflexive = folded.size() >= 2 &&
                         folded[folded.size() - 2] == U'с' &&
                         (folded.back() == U'я' || folded.back() == U'ь');
  const std::size_t n = std::min<std::size_t>(folded.size(), reflexive ? 4 : 2);
  char32_t ending[5] = {mark};
  std::copy(folded.end() - static_cast<std::ptrdiff_t>(n), folded.end(),
            ending + 1);
  return IndexOf(std::u32string_view(ending, n + 1));
}

// The class of a word of three letters or more (kNone for a shorter one,
// which is a class of its own).
std::uint32_t ClassOf(std::u32string_view folded) {
  return folded.size() < 3 ? kNone : EndingOf(folded, U'~');
}

// Its coarse class: after "^", the letter that makes it a twin, with a
// soft sign after it, and with ся or ься after that.
std::uint32_t CoarseClassOf(std::u32string_view folded) {
  if (folded.size() < 3) return kNone;
  std::size_t n = 1;
  if (folded.ends_with(U"ся"))
    n = folded.ends_with(U"ься") ? 4 : 3;
  else if (folded.back() == U'ь')
    n = 2;
  char32_t coarse[5] = {U'^'};
  std::copy(folded.end() - static_cast<std::ptrdiff_t>(n), folded.end(),
            coarse + 1);
  return IndexOf(std::u32string_view(coarse, n + 1));
}

std::uint32_t CountOf(std::uint32_t word) {
  return word == kNone ? 0 : kWords[word].count;
}

// One candidate of a choice between two, as the sample knows it: the word,
// its ending, its class and its coarse class (kNone: unknown).
struct Candidate {
  std::uint32_t word = kNone;
  std::uint32_t ending = kNone;
  std::uint32_t kind = kNone;
  std::uint32_t coarse = kNone;
};

Candidate CandidateOf(std::u32string_view folded) {
  if (folded.empty()) return {IndexOf(folded), kNone, kNone, kNone};
  return {IndexOf(folded), EndingOf(folded), ClassOf(folded),
          CoarseClassOf(folded)};
}

// Shares of two counts, each with half an occurrence more.
std::pair<double, double> Shares(double a, double b) {
  return {(a + 0.5) / (a + b + 1), (b + 0.5) / (a + b + 1)};
}

// How a neighbour's counts with a and with b move the odds of a against b
// from shares (shareA, shareB): the counts, with the shares weighing
// kPriorWeight occurrences.
double Moved(double withA, double withB, double shareA, double shareB) {
  return std::log((withA + kPriorWeight * shareA) /
                  (withB + kPriorWeight * shareB)) -
         std::log(shareA / shareB);
}

// The shares of two once their odds are moved by `moved`: the first.
double MovedShare(double a, double b, double moved) {
  const double ratio = a / b * std::exp(moved);
  return ratio / (1 + ratio);
}

// The log of how many times likelier the neighbours make a than b: the
// twins' shares of their occurrences, then for each neighbour how its
// counts move them, from the most general to the most particular: its
// ending's counts with the twins' coarse classes, its ending's and its
// own counts with their classes (or, where the sample has no class of
// both, with their endings), and its counts with the two words. Each step
// starts from the shares the steps before it gave.
double LogOdds(const Candidate& left, const Candidate& a, const Candidate& b,
               const Candidate& right) {
  const auto differ = [](std::uint32_t x, std::uint32_t y) {
    return x != kNone && y != kNone && x != y;
  };
  struct Form {
    std::uint32_t a = kNone;
    std::uint32_t b = kNone;
    double shareA = 0.5;  // of the two, a's share of their occurrences
  };
  const auto formOf = [](std::uint32_t x, std::uint32_t y) {
    return Form{x, y, Shares(CountOf(x), CountOf(y)).first};
  };
  Form forms[2];
  std::size_t levels = 0;
  if (differ(a.coarse, b.coarse)) forms[levels++] = formOf(a.coarse, b.coarse);
  if (differ(a.kind, b.kind)) {
    forms[levels++] = formOf(a.kind, b.kind);
  } else if (differ(a.ending, b.ending)) {
    forms[levels++] = formOf(a.ending, b.ending);
  }
  const double shareA = Shares(CountOf(a.word), CountOf(b.word)).first;
  double odds = std::log(shareA / (1 - shareA));
  const auto side = [&](const Candidate& neighbour, bool before) {
    const auto count = [&](std::uint32_t n, std::uint32_t w) {
      return n == kNone || w == kNone
                 ? 0.0
                 : static_cast<double>(before ? PairCount(n, w)
                                              : PairCount(w, n));
    };
    const bool edge =
        neighbour.word != kNone && kWords[neighbour.word].word.empty();
    // An ending or a class stands for many words, and its counts for a
    // tendency of them: they weigh as if they were at most kEndingEvidence.
    const auto step = [&](std::uint32_t n, const Form& form, double moved) {
      double withA = count(n, form.a);
      double withB = count(n, form.b);
      Cap(withA, withB, edge ? kSentenceEvidence : kEndingEvidence);
      const double from = MovedShare(form.shareA, 1 - form.shareA, moved);
      return Moved(withA, withB, from, 1 - from);
    };
    double moved = 0;
    for (std::size_t i = 0; i < levels; ++i) {
      moved += step(neighbour.ending, forms[i], moved);
      if (i + 1 == levels) moved += step(neighbour.word, forms[i], moved);
    }
    const double from = MovedShare(shareA, 1 - shareA, moved);
    double withA = count(neighbour.word, a.word);
    double withB = count(neighbour.word, b.word);
    if (edge) Cap(withA, withB, kSentenceEvidence);
    moved += Moved(withA, withB, from, 1 - from);
    odds += moved;
  };
  side(left, true);
  side(right, false);
  return odds;
}

// The neighbour as the sample numbers it: the empty word for none.
Candidate Neighbour(std::u32string_view word) {
  return CandidateOf(Folded(word));
}

// The twin spelled as the word is: its letters and their case, ё kept,
// signs and й put in or taken out where the twin has them.
std::u32string LikeWord(std::u32string_view word, std::u32string_view twin,
                        bool capitals) {
  std::u32string out;
  std::size_t at = 0;
  for (const char32_t c : twin) {
    while (at < word.size() && IsSign(Fold(word[at])) && Fold(word[at]) != c) {
      ++at;
    }
    const char32_t have = at < word.size() ? Fold(word[at]) : 0;
    if (have == c) {
      out += word[at++];
    } else if (have != 0 && (have == U'и' || have == U'й') &&
               (c == U'и' || c == U'й')) {
      out += IsUpper(word[at++]) ? ToUpper(c) : c;
    } else {
      out += capitals ? ToUpper(c) : c;
    }
  }
  return out;
}

// The words that a writer who leaves out signs (and with shortIAsI, writes
// и for й) may have meant by the word: lowercase, е for ё.
std::vector<std::u32string> Twins(std::u32string_view folded, bool shortIAsI) {
  std::vector<std::u32string> twins;
  const auto add = [&](std::u32string twin) {
    if (twin != folded && !twin.empty() &&
        std::find(twins.begin(), twins.end(), twin) == twins.end()) {
      twins.push_back(std::move(twin));
    }
  };
  const std::u32string plain = WithoutSigns(folded);
  // The twins of the sample.
  if (const auto group = TwinGroups().find(TwinKey(folded));
      group != TwinGroups().end()) {
    for (const std::uint32_t a : group->second) {
      if (shortIAsI || WithoutSigns(kWords[a].word) == plain) {
        add(std::u32string(kWords[a].word));
      }
    }
  }
  // The signs where a writer leaves them out most: the word without its
  // signs, a sign at the end, a sign before the ending ся.
  if (plain.empty()) return twins;
  add(plain);
  const auto isVowel = [](char32_t c) {
    return std::u32string_view(U"аеиоуыэюяй").find(c) !=
           std::u32string_view::npos;
  };
  if (!isVowel(plain.back())) add(plain + U"ь");
  if (plain.size() > 3 && plain.ends_with(U"ся") &&
      !isVowel(plain[plain.size() - 3])) {
    add(plain.substr(0, plain.size() - 2) + U"ься");
  }
  // и and й at the end.
  if (shortIAsI && (plain.back() == U'и' || plain.back() == U'й')) {
    std::u32string swapped = plain;
    swapped.back() = plain.back() == U'и' ? U'й' : U'и';
    add(std::move(swapped));
  }
  return twins;
}

// What the sample knows of a word and of its twins that it knows as a
// word or by an ending of their own (a twin it knows neither way is never
// likelier than the word), with whether a twin reads й for и.
struct WordInfo {
  Candidate self;
  struct Twin {
    std::u32string word;
    Candidate candidate;
    bool shortI = false;
  };
  std::vector<Twin> twins;
};

WordInfo Look(std::u32string_view word) {
  const std::u32string folded = Folded(word);
  WordInfo info;
  info.self = CandidateOf(folded);
  const std::u32string plain = WithoutSigns(folded);
  for (std::u32string& twin : Twins(folded, true)) {
    const Candidate known = CandidateOf(twin);
    const auto differs = [](std::uint32_t a, std::uint32_t b) {
      return a != kNone && b != kNone && a != b;
    };
    if (known.word == kNone && !differs(known.ending, info.self.ending) &&
        !differs(known.kind, info.self.kind)) {
      continue;
    }
    const bool shortI = WithoutSigns(twin) != plain;
    info.twins.push_back({std::move(twin), known, shortI});
  }
  return info;
}

struct WordHash {
  using is_transparent = void;
  std::size_t operator()(std::u32string_view word) const {
    return std::hash<std::u32string_view>()(word);
  }
};

// The words looked up lately on this thread: a text repeats its words.
const WordInfo& Looked(std::u32string_view word) {
  constexpr std::size_t kKept = 10'000;
  thread_local std::unordered_map<std::u32string, WordInfo, WordHash,
                                  std::equal_to<>>
      looked;
  if (const auto found = looked.find(word); found != looked.end()) {
    return found->second;
  }
  if (looked.size() >= kKept) looked.clear();
  return looked.emplace(std::u32string(word), Look(word)).first->second;
}

// Whether a word of the text shows that its writer types й: it has a й
// that the corrector would not have written. The corrector reads a word
// that no dictionary knows with й for и at its end after a vowel (новыи,
// даи), whichever way the writer types й, so such a й shows it only where
// the word with и is a word as well (мой beside мои).
bool WrittenShortI(std::u32string_view folded) {
  const std::size_t at = folded.find(U'й');
  if (at == std::u32string_view::npos) return false;
  if (at + 1 < folded.size() || at == 0 ||
      std::u32string_view(U"аеиоуыэюя").find(folded[at - 1]) ==
          std::u32string_view::npos) {
    return true;
  }
  std::u32string withI(folded);
  withI.back() = U'и';
  const std::uint32_t twin = IndexOf(withI);
  return twin != kNone && kWords[twin].twin != 0;
}

}  // namespace

std::span<const PairWord> PairWords() { return kWords; }

std::span<const WordPair> WordPairs() { return kPairs; }

double TwinOdds(std::u32string_view left, std::u32string_view word,
                std::u32string_view twin, std::u32string_view right) {
  const std::u32string folded = Folded(word);
  const std::u32string twinFolded = Folded(twin);
  if (folded == twinFolded || TwinKey(folded) != TwinKey(twinFolded)) return 0;
  return std::exp(LogOdds(Neighbour(left), CandidateOf(twinFolded),
                          CandidateOf(folded), Neighbour(right)));
}

std::u32string TwinInContext(
    std::u32string_view left, std::u32string_view word,
    std::u32string_view right, bool shortIAsI,
    const std::function<bool(std::u32string_view)>& known) {
  // The word's case must be one of lowercase, a capital first or all
  // capitals (the rules write signs in lowercase among capitals).
  std::size_t letters = 0;
  std::size_t upper = 0;
  for (const char32_t c : word) {
    if (IsSign(Fold(c))) continue;
    ++letters;
    if (IsUpper(c)) ++upper;
  }
  const bool capitals = upper > 1 && upper == letters;
  if (upper > 1 && !capitals) return {};
  if (upper == 1 && !IsUpper(word[0])) return {};

  // Most words have no twin: their neighbours are never looked up.
  if (Looked(word).twins.empty()) return {};
  const Candidate before = Neighbour(left);
  const Candidate after = Neighbour(right);
  const WordInfo& info = Looked(word);
  std::u32string best;
  // A word with no word beside it has only the start and end of its
  // sentence to go by: its twin must be twice as clear.
  double bestOdds = std::log(left.empty() && right.empty() ? 2 * kTwinCommoner
                                                           : kTwinCommoner);
  for (const WordInfo::Twin& twin : info.twins) {
    if (twin.shortI && !shortIAsI) continue;
    const double odds = LogOdds(before, twin.candidate, info.self, after);
    if (odds < bestOdds) continue;
    std::u32string spelled = LikeWord(word, twin.word, capitals);
    if (!known(spelled)) continue;
    bestOdds = odds;
    best = std::move(spelled);
  }
  return best;
}

std::uint8_t ShortIHabit::Evidence(std::u32string_view word,
                                   std::u32string_view answer) {
  std::uint8_t evidence = WrittenShortI(Folded(word)) ? 1 : 0;
  if (answer.size() != word.size()) return evidence;
  bool repaired = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char32_t was = Fold(word[i]);
    const char32_t now = Fold(answer[i]);
    if (was == U'и' && now == U'й') {
      repaired = true;
    } else if (was != now) {
      return evidence;
    }
  }
  return repaired ? evidence | 2 : evidence;
}

void ShortIHabit::Count(std::u32string_view word, std::u32string_view answer) {
  Count(Evidence(word, answer));
}

}  // namespace lirno
