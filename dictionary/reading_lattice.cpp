#include "dictionary/reading_lattice.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/rule_table.h"
#include "core/text.h"
#include "core/utf8.h"
#include "corrector/translate.h"
#include "dictionary/letter_model.h"
#include "dictionary/text_habits.h"
#include "romanize/romanize.h"

namespace lirno {
namespace {

using enum ConfusionPlace;

// The rules' text for Latin in English texts and chat that no scheme table
// writes, and what it stands for.
struct Convention {
  std::u32string_view from;
  std::u32string_view to;
  ReadingPlace place;
  ConfusionPlace confusion;
  int weight;
};

constexpr Convention kConventions[] = {
    // Endings: -y, -iy, -yy and -i for -ий and -ый.
    {U"ы", U"ий", ReadingPlace::kEnd, kAnywhere, 10},
    {U"ы", U"ый", ReadingPlace::kEnd, kAnywhere, 10},
    {U"и", U"ий", ReadingPlace::kEnd, kAnywhere, 15},
    // ь and ъ written as y before a vowel (the rules read "ye" as ые).
    {U"ые", U"ье", ReadingPlace::kConfusion, kInside, 10},
    {U"ые", U"ъе", ReadingPlace::kConfusion, kInside, 10},
    {U"ыи", U"ьи", ReadingPlace::kConfusion, kInside, 10},
    {U"ый", U"ьи", ReadingPlace::kConfusion, kInside, 10},
    {U"ыо", U"ьо", ReadingPlace::kConfusion, kInside, 10},
    // ъ and ь written as j before e (podjezd, pjesa: the rules read йе).
    {U"йе", U"ъе", ReadingPlace::kConfusion, kInside, 10},
    {U"йе", U"ье", ReadingPlace::kConfusion, kInside, 10},
    // ie for ье, ia and iu for ия and ию (Yakutia, Maria), yo for йо, tch
    // for ч, tz for ц, x for кс.
    {U"ие", U"ье", ReadingPlace::kConfusion, kInside, 10},
    {U"иа", U"ия", ReadingPlace::kConfusion, kInside, 25},
    {U"иу", U"ию", ReadingPlace::kConfusion, kInside, 25},
    {U"ё", U"йо", ReadingPlace::kConfusion, kEeSlot, 10},
    {U"тч", U"ч", ReadingPlace::kConfusion, kAnywhere, 10},
    {U"тз", U"ц", ReadingPlace::kConfusion, kAnywhere, 10},
    {U"х", U"кс", ReadingPlace::kConfusion, kAnywhere, 15},
    // е for ё, which most writers do not tell apart.
    {U"е", U"ё", ReadingPlace::kConfusion, kAnywhere, 10},
    // Chat's digits and letters, which the rules leave as typed (4to, ho4u,
    // 6apka, wkola, ska3ka), and x for ж as well as х.
    {U"4", U"ч", ReadingPlace::kConfusion, kAnywhere, 10},
    {U"6", U"ш", ReadingPlace::kConfusion, kAnywhere, 10},
    {U"w", U"ш", ReadingPlace::kConfusion, kAnywhere, 10},
    {U"3", U"з", ReadingPlace::kConfusion, kAnywhere, 10},
    {U"х", U"ж", ReadingPlace::kConfusion, kAnywhere, 20},
};

// The heaviest rule made of two, and what a rule made of two weighs more
// than its parts: a writer's one slip is likelier than two in one place.
constexpr int kMaxComposedWeight = 35;
constexpr int kComposedExtra = 5;
// What a rule of the scheme that the word's earlier rules came from weighs,
// in tenths of its weight.
constexpr int kSameSchemeShare = 5;

bool IsRussianLower(char32_t c) { return RussianLetterIndex(c) >= 0; }

// What the built-in rule chain makes of a Latin spelling, in lowercase, or
// an empty text when that holds anything but Russian letters.
std::u32string ChainReading(const RuleTable& table, std::u32string_view latin) {
  std::u32string read = ToLower(Translate(table, latin, true));
  if (read.empty() || !std::all_of(read.begin(), read.end(), IsRussianLower)) {
    return {};
  }
  return read;
}

// The spelling of a letter in a scheme without context.
std::u32string_view Spelling(const LatinScheme& scheme, char32_t letter) {
  for (const LetterRow& row : scheme.letters) {
    if (row.cyrillic == letter) return row.latin;
  }
  return {};
}

class RuleSet {
 public:
  void Add(ReadingRule rule) {
    if (rule.from == rule.to || (rule.from.empty() && rule.to.empty())) return;
    for (ReadingRule& known : m_rules) {
      if (known.from == rule.from && known.to == rule.to &&
          known.place == rule.place && known.confusion == rule.confusion &&
          known.letters == rule.letters) {
        known.weight = std::min(known.weight, rule.weight);
        known.schemes |= rule.schemes;
        return;
      }
    }
    m_rules.push_back(std::move(rule));
  }
  std::vector<ReadingRule> Take() { return std::move(m_rules); }

 private:
  std::vector<ReadingRule> m_rules;
};

// The rules that read each scheme's spellings back: the letter rows alone,
// a context row together with each neighbour it names (so that what the
// chain makes of the two spellings side by side is read), and the endings.
void AddSchemeRules(const RuleTable& table, RuleSet& rules) {
  const std::span<const LatinScheme* const> schemes = LatinSchemes();
  for (std::size_t s = 0; s < schemes.size(); ++s) {
    const LatinScheme* scheme = schemes[s];
    const auto bit = static_cast<std::uint16_t>(1u << (s % 16));
    const auto add = [&](ReadingRule rule) {
      rule.schemes = bit;
      rules.Add(std::move(rule));
    };
    for (const LetterRow& row : scheme->letters) {
      if (row.latin.empty()) continue;
      const std::u32string read = ChainReading(table, row.latin);
      if (read.empty()) continue;
      add({read, std::u32string(1, row.cyrillic)});
    }
    for (const ContextRow& row : scheme->contexts) {
      if (row.context == Context::kWordStart) {
        const std::u32string read = ChainReading(table, row.latin);
        if (read.empty()) continue;
        ReadingRule rule{read, std::u32string(1, row.cyrillic)};
        rule.confusion = kStart;
        add(std::move(rule));
        continue;
      }
      for (const char32_t other : row.letters) {
        const std::u32string_view otherLatin = Spelling(*scheme, other);
        const bool before = row.context == Context::kBefore;
        std::u32string latin(before ? row.latin : otherLatin);
        latin += before ? otherLatin : row.latin;
        const std::u32string read = ChainReading(table, latin);
        if (read.empty()) continue;
        std::u32string to;
        to += before ? row.cyrillic : other;
        to += before ? other : row.cyrillic;
        add({read, to});
      }
    }
    for (const EndingRow& row : scheme->endings) {
      const std::u32string read = ChainReading(table, row.latin);
      if (read.empty()) continue;
      ReadingRule rule{read, std::u32string(row.cyrillic)};
      rule.place = ReadingPlace::kEnd;
      add(std::move(rule));
    }
  }
}

std::vector<ReadingRule> MakeRules() {
  RuleSet rules;
  for (const Confusion& row : Confusions()) {
    ReadingRule rule{std::u32string(row.from), std::u32string(row.to)};
    rule.confusion = row.place;
    rule.weight = 10 * row.cost;
    rules.Add(std::move(rule));
  }
  RuleTable table;
  table.SetDefaultRules(0);
  AddSchemeRules(table, rules);
  for (const Convention& row : kConventions) {
    ReadingRule rule{std::u32string(row.from), std::u32string(row.to),
                     row.place, row.confusion};
    rule.weight = row.weight;
    rules.Add(std::move(rule));
  }
  // One rule after another, where the second reads what the first wrote
  // and maybe the letters after it (ы for й, then й for и; сч for щ, then
  // щу for щью), as one rule of both weights: the lattice reads the rules'
  // word, not what a rule wrote.
  const std::vector<ReadingRule> single = rules.Take();
  for (const ReadingRule& rule : single) rules.Add(rule);
  for (const ReadingRule& first : single) {
    if (first.to.empty() || first.from.empty() ||
        first.place != ReadingPlace::kConfusion) {
      continue;
    }
    for (const ReadingRule& second : single) {
      if (second.place != ReadingPlace::kConfusion ||
          second.confusion != kAnywhere || !second.from.starts_with(first.to) ||
          first.weight + second.weight > kMaxComposedWeight) {
        continue;
      }
      ReadingRule rule = first;
      rule.from += second.from.substr(first.to.size());
      rule.to = second.to;
      rule.weight = first.weight + second.weight + kComposedExtra;
      rules.Add(std::move(rule));
    }
  }
  std::vector<ReadingRule> made = rules.Take();
  const auto isSign = [](char32_t c) {
    return c == U'ь' || c == U'ъ' || IsSignMark(c);
  };
  for (ReadingRule& rule : made) {
    rule.habits = HabitsOf(rule.from, rule.to);
    if (std::count_if(rule.from.begin(), rule.from.end(), isSign) >
        std::count_if(rule.to.begin(), rule.to.end(), isSign)) {
      rule.droppedSign = static_cast<std::int8_t>(
          std::find_if(rule.from.begin(), rule.from.end(), isSign) -
          rule.from.begin());
    }
  }
  return made;
}

bool Fits(const ReadingRule& rule, std::u32string_view word, std::size_t at) {
  switch (rule.place) {
    case ReadingPlace::kConfusion:
      return FitsConfusionPlace(rule.confusion, word, at);
    case ReadingPlace::kEnd:
      return at > 0 && at + rule.from.size() == word.size();
    case ReadingPlace::kAfter: {
      const int index = at > 0 ? RussianLetterIndex(word[at - 1]) : -1;
      return index >= 0 && ((rule.letters >> index) & 1) != 0;
    }
    case ReadingPlace::kBefore: {
      const std::size_t next = at + rule.from.size();
      const int index =
          next < word.size() ? RussianLetterIndex(word[next]) : -1;
      return index >= 0 && ((rule.letters >> index) & 1) != 0;
    }
  }
  return false;
}

// The rules by the first character of their `from`; the insertions apart.
struct RuleIndex {
  std::unordered_map<char32_t, std::vector<std::size_t>> byFirst;
  std::vector<std::size_t> insertions;
};

const RuleIndex& Index() {
  static const RuleIndex index = [] {
    RuleIndex made;
    const std::vector<ReadingRule>& rules = ReadingRules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
      if (rules[i].from.empty()) {
        made.insertions.push_back(i);
      } else {
        made.byFirst[rules[i].from[0]].push_back(i);
      }
    }
    return made;
  }();
  return index;
}

// The rules a path used so far: a rule used again in the same word costs
// nothing more, as a writer keeps to one spelling, and a rule of the
// romanization that the earlier rules of the word came from costs less, as
// a writer keeps to one scheme. Rules beyond the first 256 share their
// marks with earlier ones.
struct UsedRules {
  std::array<std::uint64_t, 4> bits{};
  std::uint16_t schemes = 0;  // those all its scheme rules so far agree on

  // Marks rule r used; returns the weight that its use adds.
  int Use(int r, int weight, std::uint16_t ruleSchemes) {
    std::uint64_t& word = bits[(r / 64) % bits.size()];
    const std::uint64_t bit = std::uint64_t{1} << (r % 64);
    if ((word & bit) != 0) return 0;
    word |= bit;
    if (ruleSchemes == 0) return weight;
    const std::uint16_t shared = schemes & ruleSchemes;
    if (shared == 0) {
      if (schemes == 0) schemes = ruleSchemes;
      return weight;
    }
    schemes = shared;
    return weight * kSameSchemeShare / 10;
  }
};

// True when the rule, at `at` in the word, drops a sign that the rules did
// not add themselves: they write ь after a hushing letter at the end
// (дервишь), and nowhere else one the writer did not write.
bool DropsWrittenSign(const ReadingRule& rule, std::u32string_view word,
                      std::size_t at) {
  if (rule.droppedSign < 0) return false;
  const std::size_t before = at + static_cast<std::size_t>(rule.droppedSign);
  if (before == 0) return false;
  return std::u32string_view(U"жшчщ").find(word[before - 1]) ==
         std::u32string_view::npos;
}

// The habits of rule r at `at` in the word that its place tells: a sign it
// drops, and what it makes of the endings -ий and -ый (the last two
// letters of the word before the rule and of what it writes).
[[gnu::noinline]] std::uint8_t PlaceHabits(const ReadingRule& rule,
                                           std::u32string_view word,
                                           std::size_t at) {
  std::uint8_t habits = DropsWrittenSign(rule, word, at) ? kHabitSigns : 0;
  if (at + rule.from.size() == word.size()) {
    std::array<char32_t, 2> tail{};
    std::size_t size = std::min<std::size_t>(rule.to.size(), 2);
    std::copy(rule.to.end() - size, rule.to.end(), tail.end() - size);
    for (std::size_t k = at; size < 2 && k > 0; --k) {
      tail[1 - size++] = word[k - 1];
    }
    habits |= EndingHabitsOf(word, {tail.data() + 2 - size, size});
  }
  return habits;
}

// Adds rule r, which stands at `at` in the word, to a path's weight, rules
// and habits.
inline void TakeRule(const std::vector<ReadingRule>& rules, int r,
                     std::u32string_view word, std::size_t at, int& weight,
                     UsedRules& used, std::uint8_t& habits) {
  const ReadingRule& rule = rules[static_cast<std::size_t>(r)];
  weight += used.Use(r, rule.weight, rule.schemes);
  // The rules write э themselves where a word starts (eto: это): what a
  // reading does with it there tells nothing of the writer.
  habits |= at == 0 ? rule.habits & ~(kHabitE | kHabitNoE) : rule.habits;
  if (rule.droppedSign >= 0 || at + rule.from.size() == word.size()) {
    habits |= PlaceHabits(rule, word, at);
  }
}

// The rules that fit at position p of the word, into `fitting`.
void FittingRules(std::u32string_view lower, std::size_t p,
                  std::vector<std::size_t>& fitting) {
  fitting.clear();
  const RuleIndex& index = Index();
  const auto found = index.byFirst.find(lower[p]);
  if (found == index.byFirst.end()) return;
  const std::vector<ReadingRule>& rules = ReadingRules();
  for (const std::size_t r : found->second) {
    const ReadingRule& rule = rules[r];
    if (lower.substr(p, rule.from.size()) == rule.from &&
        Fits(rule, lower, p)) {
      fitting.push_back(r);
    }
  }
}

// Calls step(to, next, rule) for each way on from position p of the word:
// its letter as it is (rule -1), and each of the fitting rules.
template <typename Step>
void ForEachStep(std::u32string_view lower, std::size_t p,
                 const std::vector<std::size_t>& fitting, const Step& step) {
  step(lower.substr(p, 1), p + 1, -1);
  const std::vector<ReadingRule>& rules = ReadingRules();
  for (const std::size_t r : fitting) {
    step(std::u32string_view(rules[r].to), p + rules[r].from.size(),
         static_cast<int>(r));
  }
}

// How many prefixes go on from each position of the word.
constexpr std::size_t kBeam = 12;

// A path through the lattice: the reading so far (lowercase, and as UTF-8
// for the lexicon), its weight, the rules it used (a rule used again in the
// same word costs nothing more: a writer keeps to one spelling), and
// whether a rule inserted letters at the position it stands at.
struct Path {
  std::u32string word;
  std::string bytes;
  int weight = 0;
  UsedRules used;
  std::uint8_t habits = 0;
  bool inserted = false;
};

}  // namespace

const std::vector<ReadingRule>& ReadingRules() {
  static const std::vector<ReadingRule> rules = MakeRules();
  return rules;
}

std::vector<Reading> ReadLattice(const Lexicon& lexicon,
                                 std::u32string_view lower, std::uint8_t cases,
                                 int maxWeight, std::size_t count) {
  const std::vector<ReadingRule>& rules = ReadingRules();
  const RuleIndex& index = Index();
  const std::size_t n = lower.size();
  std::vector<std::vector<Path>> at(n + 1);
  std::vector<std::size_t> fitting;
  // Adds the path extended by `to` at position p, when its reading is the
  // start of a word form and it weighs no more than the heaviest allowed.
  const auto extend = [&](const Path& from, std::u32string_view to,
                          std::size_t p, int rule, bool inserted) {
    Path next;
    next.weight = from.weight;
    next.used = from.used;
    next.habits = from.habits;
    if (rule >= 0) {
      TakeRule(rules, rule, lower, p - rules[rule].from.size(), next.weight,
               next.used, next.habits);
    }
    if (next.weight > maxWeight) return;
    next.word = from.word;
    next.word += to;
    next.bytes = from.bytes;
    EncodeUtf8(to, next.bytes);
    std::vector<Path>& list = at[p];
    for (Path& other : list) {
      if (other.word == next.word) {
        if (next.weight < other.weight) {
          other.weight = next.weight;
          other.habits = next.habits;
        }
        return;
      }
    }
    if (!lexicon.HasPrefix(next.bytes)) return;
    next.inserted = inserted;
    list.push_back(std::move(next));
  };
  at[0].push_back({});
  for (std::size_t p = 0; p <= n; ++p) {
    std::vector<Path>& here = at[p];
    // Insertions first, so that the paths they make go on like the others.
    for (std::size_t k = 0, size = here.size(); k < size; ++k) {
      if (here[k].inserted) continue;
      for (const std::size_t r : index.insertions) {
        if (Fits(rules[r], lower, p)) {
          const Path from = here[k];
          extend(from, rules[r].to, p, static_cast<int>(r), true);
        }
      }
    }
    std::stable_sort(
        here.begin(), here.end(),
        [](const Path& a, const Path& b) { return a.weight < b.weight; });
    if (here.size() > kBeam) here.resize(kBeam);
    if (p == n) break;
    FittingRules(lower, p, fitting);
    for (const Path& path : here) {
      ForEachStep(lower, p, fitting,
                  [&](std::u32string_view to, std::size_t next, int rule) {
                    extend(path, to, next, rule, false);
                  });
    }
    here = {};
  }
  std::vector<Reading> readings;
  for (const Path& path : at[n]) {
    if (path.word == lower || (lexicon.Cases(path.bytes) & cases) == 0) {
      continue;
    }
    readings.push_back({path.word, path.weight, path.habits});
    if (readings.size() == count) break;
  }
  return readings;
}

}  // namespace lirno

namespace lirno {
namespace {

// What ten of a rule's weight cost against the letter model, in nats, and
// by how much a reading must beat the word as the rules wrote it.
constexpr float kWeightCost = 1.5f;
constexpr float kMargin = 2.0f;
// What a soft sign that nothing in the word stands for weighs: where the
// writer left signs out (Tiraspol, Kurilsk), the letters tell.
constexpr int kSignWeight = 10;
constexpr std::size_t kUnknownBeam = 6;
// Shorter words (initials, abbreviations) stay as the rules wrote them; a
// reading grows to at most kMaxGuess letters.
constexpr std::size_t kMinUnknown = 3;
constexpr std::size_t kMaxGuess = 48;

// A path through the lattice without the lexicon: the reading so far, the
// rules' weight, the letter model's cost and its last three symbols.
struct GuessPath {
  // The reading in place: paths are copied at every step, and a copy of a
  // fixed array allocates nothing.
  // The fields are kept to 256 bytes, which the compiler copies fast.
  std::array<char32_t, kMaxGuess> letters{};
  UsedRules used;
  std::uint32_t history = kLetterStart;
  int weight = 0;
  float cost = 0;
  float score = 0;  // cost and weight together
  std::uint8_t size = 0;
  std::uint8_t habits = 0;
  bool inserted = false;

  std::u32string_view Word() const { return {letters.data(), size}; }
};
static_assert(sizeof(GuessPath) <= 256);
static_assert(kMaxGuess < 256 && kLetterHistories <= UINT32_MAX);

}  // namespace

std::u32string ReadUnknown(const LetterModel& model, std::u32string_view lower,
                           int maxWeight, bool name, std::uint8_t* habits,
                           float* margin) {
  if (!model.IsOpen() || lower.size() < kMinUnknown) return {};
  const float plain = model.WordCost(lower, name);
  if (plain < 0) return {};
  const std::vector<ReadingRule>& rules = ReadingRules();
  const std::size_t n = lower.size();
  std::vector<std::vector<GuessPath>> at(n + 1);
  std::vector<std::size_t> fitting;
  std::vector<std::size_t> order;
  std::vector<GuessPath> kept;
  const auto extend = [&](const GuessPath& from, std::u32string_view to,
                          std::size_t p, int rule) {
    GuessPath next = from;
    next.inserted = false;
    if (rule >= 0) {
      TakeRule(rules, rule, lower, p - rules[rule].from.size(), next.weight,
               next.used, next.habits);
    }
    if (next.weight > maxWeight) return;
    for (const char32_t c : to) {
      const std::size_t s = LetterSymbol(c);
      if (s == kLetterSymbols) return;
      next.cost += model.Cost(next.history, s, name);
      next.history =
          static_cast<std::uint32_t>(NextLetterHistory(next.history, s));
    }
    if (next.size + to.size() > kMaxGuess) return;
    std::copy(to.begin(), to.end(), next.letters.begin() + next.size);
    next.size = static_cast<std::uint8_t>(next.size + to.size());
    next.score = next.cost + kWeightCost * next.weight / 10.0f;
    at[p].push_back(std::move(next));
  };
  at[0].push_back({});
  for (std::size_t p = 0; p <= n; ++p) {
    // A soft sign where a writer may have left one out, as one more path
    // at the same position; no other insertion, and never two in a row.
    std::vector<GuessPath>& here = at[p];
    {
      const std::size_t size = here.size();
      for (const std::size_t r : Index().insertions) {
        if (rules[r].to != U"ь" || !Fits(rules[r], lower, p)) continue;
        for (std::size_t k = 0; k < size; ++k) {
          if (here[k].inserted) continue;
          GuessPath next = here[k];
          next.weight +=
              next.used.Use(static_cast<int>(r), kSignWeight, rules[r].schemes);
          next.habits |= rules[r].habits;
          if (next.weight > maxWeight ||
              std::size_t{next.size} + 1 > kMaxGuess) {
            continue;
          }
          next.cost += model.Cost(next.history, LetterSymbol(U'ь'), name);
          next.history = static_cast<std::uint32_t>(
              NextLetterHistory(next.history, LetterSymbol(U'ь')));
          next.letters[next.size++] = U'ь';
          next.inserted = true;
          next.score = next.cost + kWeightCost * next.weight / 10.0f;
          here.push_back(next);
        }
      }
    }
    order.resize(here.size());
    for (std::size_t k = 0; k < here.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      return here[x].score < here[y].score;
    });
    kept.clear();
    for (const std::size_t k : order) {
      if (kept.size() == kUnknownBeam) break;
      const bool seen =
          std::any_of(kept.begin(), kept.end(), [&](const GuessPath& other) {
            return other.Word() == here[k].Word();
          });
      if (!seen) kept.push_back(here[k]);
    }
    here.swap(kept);
    if (p == n) break;
    FittingRules(lower, p, fitting);
    // What the rules read as two letters or more, of a writing that spells
    // one letter with two (ts, kh, ye); a single letter only where its
    // place tells, elsewhere it is the writer's own.
    std::erase_if(fitting, [&](std::size_t r) {
      const ReadingRule& rule = rules[r];
      if (rule.to.empty()) return true;
      if (rule.from.size() >= 2) return false;
      // One letter, where a place of its own says what the writer meant:
      // -y for -ий, e for э at the start, i for й after a vowel.
      const bool placed =
          rule.place == ReadingPlace::kEnd ||
          (rule.place == ReadingPlace::kConfusion &&
           rule.confusion != kAnywhere && rule.confusion != kInside);
      return !placed;
    });
    for (std::size_t q = p + 1; q <= n && q <= p + 4; ++q) {
      at[q].reserve(kUnknownBeam * (fitting.size() + 1));
    }
    for (const GuessPath& path : here) {
      ForEachStep(lower, p, fitting,
                  [&](std::u32string_view to, std::size_t next, int rule) {
                    extend(path, to, next, rule);
                  });
    }
    here = {};
  }
  const GuessPath* best = nullptr;
  float bestScore = 0;
  for (const GuessPath& path : at[n]) {
    if (path.Word() == lower) continue;
    const float score =
        path.score + model.Cost(path.history, kLetterEdge, name);
    if (best == nullptr || score < bestScore) {
      best = &path;
      bestScore = score;
    }
  }
  if (best == nullptr || bestScore + kMargin > plain) return {};
  if (habits != nullptr) *habits = best->habits;
  if (margin != nullptr) *margin = plain - bestScore;
  return std::u32string(best->Word());
}

std::optional<Reading> GuessForHabits(const LetterModel& model,
                                      std::u32string_view lower, bool name,
                                      int maxWeight) {
  if (lower.size() == 2) {
    for (const ReadingRule& rule : ReadingRules()) {
      if (rule.from == lower && rule.to.size() == 1 &&
          rule.habits == kHabitTs) {
        return Reading{rule.to, maxWeight, kHabitTs, true};
      }
    }
    return std::nullopt;
  }
  // Only a word that holds one of those spellings: the others cost nothing.
  constexpr std::u32string_view kTwoLetters[] = {U"тс", U"тз", U"кх",
                                                 U"щх", U"иа", U"иу"};
  bool spelled =
      std::any_of(std::begin(kTwoLetters), std::end(kTwoLetters),
                  [&](std::u32string_view two) {
                    return lower.find(two) != std::u32string_view::npos;
                  });
  for (std::size_t i = 1; i < lower.size() && !spelled; ++i) {
    spelled = lower[i] == U'и' &&
              std::u32string_view(U"аеёиоуыэюя").find(lower[i - 1]) !=
                  std::u32string_view::npos;
  }
  if (!spelled) return std::nullopt;
  std::uint8_t habits = 0;
  float margin = 0;
  std::u32string guess =
      ReadUnknown(model, lower, maxWeight, name, &habits, &margin);
  if (guess.empty() || (habits & kHabitTs) == 0) return std::nullopt;
  if (margin < kSureMargin) habits |= kHabitLetters;
  return Reading{std::move(guess), maxWeight, habits, true};
}

}  // namespace lirno
