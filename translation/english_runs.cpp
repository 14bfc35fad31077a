#include "translation/english_runs.h"

#include <algorithm>
#include <bit>

#include "translation/pipeline.h"

namespace lirno {
namespace {

constexpr char32_t kFirstBeyondUnicode = 0x110000;
// The words that the pass remembers the kind of; then it starts again.
constexpr std::size_t kKnownWords = 1 << 16;
// The packed table holds as many in twice their number of slots at most;
// it starts small and doubles when half full.
constexpr std::size_t kPackedSlots = 2 * kKnownWords;
constexpr std::size_t kFirstPackedSlots = 1 << 10;
constexpr std::uint64_t kPackedKey = (std::uint64_t{1} << 60) - 1;

std::size_t PackedSlot(std::uint64_t key, std::size_t slots) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >>
                                  (64 - std::countr_zero(slots)));
}

bool IsAsciiLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x052F; }

// Cyrillic, or the Latin letters with marks, the modifier letters and the
// middle dot with which the standard romanizations write Russian (â, è, š,
// ʹ, M·eri).
bool IsRussianWriting(char32_t c) {
  return IsCyrillic(c) || c == 0x00B7 || (c >= 0x00C0 && c <= 0x024F) ||
         (c >= 0x02B0 && c <= 0x036F) || (c >= 0x1E00 && c <= 0x1EFF);
}

bool IsLineEnd(char32_t c) {
  return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0 ||
         c == 0x0085 || c == 0x2028 || c == 0x2029;
}

// The apostrophes and quotation marks that romanizations write inside
// words for the signs (bol’she, pod”yezd), as the ASCII ones.
char32_t AsAscii(char32_t c) {
  switch (c) {
    case 0x02BC:
    case 0x2018:
    case 0x2019:
      return U'\'';
    case 0x201C:
    case 0x201D:
      return U'"';
    default:
      return c;
  }
}

// The signs that part words whatever the table spells: the brackets of
// passages, and the spaces and signs outside ASCII.
bool AlwaysParts(char32_t c) {
  if (c <= U' ' || c == 0x7F || (c >= 0x2000 && c <= 0x200B)) return true;
  if (AsAscii(c) != c) return false;
  return c == U'<' || c == U'>' || c == 0x3000 || c == 0xFEFF ||
         IsSignBetweenWords(c);
}

// The ASCII signs that part words unless a spelling holds them.
constexpr std::u32string_view kPartingSigns = U",;!?(){}*+=|\\\"";

}  // namespace

const EnglishWords* KeptEnglishWords(const Options& options,
                                     const DictionaryStage* stage) {
  if (!options.keepEnglish || options.stage != Stage::kFull ||
      !RunsDictionary(options, stage))
    return nullptr;
  return InstalledEnglishWords();
}

EnglishRuns::EnglishRuns(const RuleTable& rules, const Options& options,
                         DictionaryStage& stage, const EnglishWords& english)
    : m_rules(rules),
      m_stage(stage),
      m_english(english),
      m_alone(options),
      m_mark(Mark(rules)) {
  m_alone.keepEnglish = false;
  m_alone.fixLayout = false;
  for (int k = 1; k <= kLetterCount; ++k) {
    for (const char32_t c : rules.LatinRule(k)) {
      if (c < 0x80 && !IsAsciiLetter(c) && !AlwaysParts(c) &&
          m_signs.find(c) == std::u32string::npos)
        m_signs += c;
    }
  }
  for (char32_t c = 0; c < 0x80; ++c) {
    m_asciiInWord[c] = !AlwaysParts(c) && !IsLineEnd(c) &&
                       (kPartingSigns.find(c) == std::u32string_view::npos ||
                        m_signs.find(c) != std::u32string::npos);
  }
}

char32_t EnglishRuns::Mark(const RuleTable& rules) {
  return SpanMark(rules) + 1;
}

void EnglishRuns::Feed(std::u32string_view piece, std::u32string& out,
                       SpanQueue& kept) {
  Run(piece, out, kept, false);
}

void EnglishRuns::Finish(std::u32string& out, SpanQueue& kept) {
  Run({}, out, kept, true);
}

bool EnglishRuns::IsWordChar(char32_t c) const {
  if (c < 0x80) return m_asciiInWord[c];
  return !AlwaysParts(c) && !IsLineEnd(c);
}

std::size_t EnglishRuns::WordEnd(std::size_t from, std::size_t n, Lead& lead) {
  const char32_t* text = m_text.data();
  std::size_t j = from;
  EnglishHash hash;
  bool innerCapital = false;
  for (char32_t before = 0; j < n && IsAsciiLetter(text[j]); ++j) {
    const char32_t c = text[j];
    innerCapital |= c <= U'Z' && before >= U'a';
    hash.Add(c);
    before = c;
  }
  lead.letters = j - from;
  lead.innerCapital = innerCapital;
  lead.hash = hash;
  for (; j < n; ++j) {
    const char32_t c = text[j];
    if (c < 0x80) {
      if (!m_asciiInWord[c]) {
        // A double quote between letters is translit's sign (ob"yasnenie).
        if (c != U'"' || j == from || !IsAsciiLetter(text[j - 1])) break;
        if (j + 1 == n) return n;  // the next piece tells
        if (!IsAsciiLetter(text[j + 1])) break;
      }
    } else if (!IsWordChar(c)) {
      break;
    } else if (c >= kFirstBeyondUnicode) {
      m_beyond = true;
    }
  }
  return j;
}

EnglishRuns::Kind EnglishRuns::Classify(std::u32string_view text,
                                        const Lead& lead) {
  if (text.size() > kMaxWord) return Kind::kRussian;
  // Most words are ASCII letters, with signs after them or none.
  const std::size_t letters = lead.letters;
  if (letters > 0 &&
      std::all_of(text.begin() + letters, text.end(), [](char32_t c) {
        return c < 0x80 && !IsAsciiLetter(c) && !(c >= U'0' && c <= U'9') &&
               c != U'&' && c != U'%';
      })) {
    if (lead.innerCapital) return Kind::kNone;
    if (letters > kMaxCore) return Kind::kRussian;
    return ClassifyCore(text.substr(0, letters), lead.hash.Value());
  }
  // The markers "&&" and "%%" join or part the letters of a word.
  if (text.find_first_of(U"&%") != std::u32string_view::npos)
    return Kind::kRussian;
  std::u32string_view word = text;
  if (std::any_of(text.begin(), text.end(),
                  [](char32_t c) { return AsAscii(c) != c; })) {
    m_core.assign(text);
    for (char32_t& c : m_core) c = AsAscii(c);
    word = m_core;
  }
  const auto edge = [](char32_t c) {
    return c < 0x80 && !IsAsciiLetter(c) && !(c >= U'0' && c <= U'9');
  };
  while (!word.empty() && edge(word.front())) word.remove_prefix(1);
  while (!word.empty() && edge(word.back())) word.remove_suffix(1);
  if (word.empty()) return Kind::kNone;
  bool sign = false;
  bool foreign = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char32_t c = word[i];
    if (IsRussianWriting(c)) return Kind::kRussian;
    if (IsAsciiLetter(c)) {
      // A capital after a small letter: a name such as WhatsApp.
      if (c <= U'Z' && i > 0 && word[i - 1] >= U'a' && word[i - 1] <= U'z')
        foreign = true;
    } else if ((c >= U'0' && c <= U'9') || c >= 0x80 ||
               std::u32string_view(U"_./@:-").find(c) !=
                   std::u32string_view::npos) {
      foreign = true;  // numbers, identifiers, addresses, emoji
    } else if (c != U'\'') {
      sign = true;  // a translit sign inside a word
    }
  }
  if (foreign) return Kind::kNone;
  if (sign || word.size() > kMaxCore) return Kind::kRussian;
  EnglishHash hash;
  for (const char32_t c : word) hash.Add(c);
  return ClassifyCore(word, hash.Value());
}

EnglishRuns::Kind EnglishRuns::ClassifyCore(std::u32string_view word,
                                            std::uint64_t hash) {
  const Kind kind = ClassifyLetters(word, hash);
  if (kind != Kind::kEnglish) return kind;
  // What alone tells no English text: a letter (an initial, и т. д.), a
  // word in capitals (an abbreviation), a capitalised word (a name, or
  // the first word of a sentence).
  const bool capital = word.front() <= U'Z';
  const bool capitals = std::none_of(word.begin(), word.end(), [](char32_t c) {
    return c >= U'a' && c <= U'z';
  });
  if (word.size() == 1 || capitals) return Kind::kBoth;
  return capital ? Kind::kName : kind;
}

// Six bits a character, none of them 0: a-z, A-Z and ' as 1 to 53, the
// first ten in front, the kind above them in the table.
EnglishRuns::Packed EnglishRuns::Pack(std::u32string_view core) {
  Packed key;
  if (core.size() > kPackedLetters) return key;
  for (std::size_t i = 0; i < core.size(); ++i) {
    const char32_t c = core[i];
    std::uint64_t code = 53;
    if (c >= U'a' && c <= U'z') {
      code = c - U'a' + 1;
    } else if (c >= U'A' && c <= U'Z') {
      code = c - U'A' + 27;
    } else if (c != U'\'') {
      return {};
    }
    std::uint64_t& half = i < kPackedLetters / 2 ? key.front : key.back;
    half = half << 6 | code;
  }
  return key;
}

bool EnglishRuns::FindPacked(const Packed& key, Kind& kind) const {
  if (m_packed.empty()) return false;
  const std::size_t mask = m_packed.size() - 1;
  for (std::size_t slot =
           PackedSlot(key.front ^ key.back * 31, m_packed.size());
       ; slot = (slot + 1) & mask) {
    const Packed& entry = m_packed[slot];
    if (entry.front == 0) return false;
    if ((entry.front & kPackedKey) == key.front && entry.back == key.back) {
      kind = static_cast<Kind>((entry.front >> 60) - 1);
      return true;
    }
  }
}

void EnglishRuns::AddPacked(const Packed& key, Kind kind) {
  if (m_packed.empty() || m_packedCount >= kKnownWords) {
    m_packed.assign(kFirstPackedSlots, Packed());
    m_packedCount = 0;
  } else if (2 * (m_packedCount + 1) > m_packed.size() &&
             m_packed.size() < kPackedSlots) {
    std::vector<Packed> old(2 * m_packed.size());
    old.swap(m_packed);
    for (const Packed& entry : old) {
      if (entry.front != 0) Place(entry);
    }
  }
  Place({key.front | (static_cast<std::uint64_t>(kind) + 1) << 60, key.back});
  ++m_packedCount;
}

bool EnglishRuns::IsProperName(std::u32string_view core) const {
  // A capital first and small letters after it; English knows the word
  // only so (Tsvetaeva, Pamela), not in lower case (Lord, Wind).
  if (core.size() < 2 || core.front() < U'A' || core.front() > U'Z' ||
      std::none_of(core.begin() + 1, core.end(),
                   [](char32_t c) { return c >= U'a' && c <= U'z'; }))
    return false;
  std::u32string lower(core);
  lower.front() = lower.front() - U'A' + U'a';
  return !m_english.KnowsOnce(lower);
}

void EnglishRuns::Place(const Packed& entry) {
  const std::size_t mask = m_packed.size() - 1;
  std::size_t slot =
      PackedSlot((entry.front & kPackedKey) ^ entry.back * 31, m_packed.size());
  while (m_packed[slot].front != 0) slot = (slot + 1) & mask;
  m_packed[slot] = entry;
}

EnglishRuns::Kind EnglishRuns::ClassifyLetters(std::u32string_view core,
                                               std::uint64_t hash) {
  // Most words of a Russian text are known to the English dictionary in no
  // case: the filter tells them without the table.
  if (!m_english.MayKnowHash(hash)) return Kind::kRussian;
  const Packed key = Pack(core);
  Kind kind = Kind::kRussian;
  if (key.front != 0) {
    if (FindPacked(key, kind)) return kind;
  } else if (const auto found = m_known.find(core); found != m_known.end()) {
    return found->second;
  }
  if (m_english.KnowsOnce(core)) {
    const std::u32string reading =
        TranslateText(m_rules, m_alone, &m_stage, core);
    kind = m_stage.Knows(reading) || IsProperName(core) ? Kind::kBoth
                                                        : Kind::kEnglish;
  }
  if (key.front != 0) {
    AddPacked(key, kind);
    return kind;
  }
  if (m_known.size() >= kKnownWords) m_known.clear();
  m_known.emplace(core, kind);
  return kind;
}

void EnglishRuns::Run(std::u32string_view piece, std::u32string& out,
                      SpanQueue& kept, bool last) {
  m_text.append(piece);
  const std::size_t n = m_text.size();
  // A gap this wide parts the line as a line end does.
  const auto widen = [&](std::size_t by) {
    m_gap += by;
    if (m_gap > kMaxGap && (m_runLength > 0 || m_lineWords > 0)) {
      CloseRun(true, out, kept);
      m_lineWords = 0;
    }
  };
  std::size_t i = m_parsed;
  while (i < n) {
    if (m_inLongWord) {
      Lead lead;
      i = WordEnd(i, n, lead);
      if (i == n) break;
      m_inLongWord = false;
      continue;
    }
    // Spaces part the words of most lines.
    if (m_text[i] == U' ') {
      widen(1);
      ++i;
      continue;
    }
    Lead lead;
    const std::size_t j = WordEnd(i, n, lead);
    if (j == i) {
      const char32_t c = m_text[i];
      if (IsLineEnd(c)) {
        CloseRun(true, out, kept);
        m_lineWords = 0;
        m_gap = 0;
        m_sentenceStart = true;
      } else {
        if (c == U'!' || c == U'?') m_sentenceStart = true;
        widen(1);
      }
      ++i;
      continue;
    }
    if (j == n && !last) {
      if (j - i <= kMaxWord) break;  // the word may go on
      AddWord(i, j, Kind::kRussian, false, out, kept);
      m_inLongWord = true;
      m_sentenceStart = false;
      i = j;
      break;
    }
    const std::u32string_view word =
        std::u32string_view(m_text).substr(i, j - i);
    const bool sentenceStart = m_sentenceStart;
    const Kind kind = Classify(word, lead);
    m_sentenceStart = word.back() == U'.';
    if (kind == Kind::kNone) {
      widen(j - i);
    } else {
      AddWord(i, j, kind, sentenceStart, out, kept);
    }
    i = j;
  }
  m_parsed = i;
  if (last) CloseRun(true, out, kept);
  EmitTo(m_run.empty() ? m_parsed : m_run.front().start, out, kept);
  // Forget what was written.
  const std::size_t written = m_written;
  m_text.erase(0, written);
  m_parsed -= written;
  m_written = 0;
  for (Word& word : m_run) {
    word.start -= written;
    word.end -= written;
  }
  // All that was read is written: what is left is read again.
  if (m_run.empty()) m_beyond = false;
}

void EnglishRuns::AddWord(std::size_t start, std::size_t end, Kind kind,
                          bool sentenceStart, std::u32string& out,
                          SpanQueue& kept) {
  m_gap = 0;
  if (kind == Kind::kRussian) {
    CloseRun(false, out, kept);
    ++m_lineWords;
    return;
  }
  if (m_runLength == 0) {
    m_runAfterRussian = m_lineWords > 0;
    m_lastKept = false;
  }
  Word word;
  word.start = start;
  word.end = end;
  word.english = kind == Kind::kEnglish;
  std::size_t first = start;
  while (first < end && !IsAsciiLetter(m_text[first])) ++first;
  word.capital = !sentenceStart && first < end && m_text[first] <= U'Z';
  const auto letters = std::count_if(m_text.begin() + start,
                                     m_text.begin() + end, IsAsciiLetter);
  word.longer = letters > 1;
  word.shortWord = letters < 3;
  word.wordsBefore = m_recent.size();
  for (const Word& recent : m_recent) {
    word.englishBefore += recent.english ? 1 : 0;
    word.longerBefore += recent.longer ? 1 : 0;
  }
  m_recent.push_back(word);
  if (m_recent.size() > kReach) m_recent.pop_front();
  m_runEnglish = m_runEnglish || word.english || kind == Kind::kName;
  m_run.push_back(word);
  ++m_runLength;
  // A word with kReach words of the run after it sees all it depends on.
  while (m_run.size() > kReach)
    DecideFront(KeepsFront(false, false), out, kept);
}

bool EnglishRuns::KeepsFront(bool closing, bool lineEnd) const {
  const Word& word = m_run.front();
  // A run alone on its line with an English word or a name in it.
  if (closing && lineEnd && m_lineWords == 0 && m_runEnglish) return true;
  // The English words and the words of two letters or more within reach.
  std::size_t after = 0;
  std::size_t longer = word.longerBefore + (word.longer ? 1 : 0);
  const std::size_t wordsAfter = std::min(kReach, m_run.size() - 1);
  for (std::size_t k = 1; k <= wordsAfter; ++k) {
    after += m_run[k].english ? 1 : 0;
    longer += m_run[k].longer ? 1 : 0;
  }
  const std::size_t english =
      word.englishBefore + after + (word.english ? 1 : 0);
  const std::size_t words = word.wordsBefore + 1 + wordsAfter;
  if (english == 0 || (english == 1 && (words < 3 || longer < 2))) return false;
  if (word.english) return true;
  if (word.englishBefore > 0 && after > 0) return true;
  if (word.capital || !word.shortWord) return true;
  // A short word (i, no, on) with English words on one side only: the
  // other side decides.
  if (after > 0) return !m_runAfterRussian || m_lastKept;
  return !closing || lineEnd;
}

void EnglishRuns::CloseRun(bool lineEnd, std::u32string& out, SpanQueue& kept) {
  if (m_runLength == 0 && m_recent.empty()) return;
  while (!m_run.empty()) DecideFront(KeepsFront(true, lineEnd), out, kept);
  m_lineWords += m_runLength;
  m_runLength = 0;
  m_runEnglish = false;
  m_recent.clear();
}

void EnglishRuns::DecideFront(bool keep, std::u32string& out, SpanQueue& kept) {
  const Word word = m_run.front();
  m_run.pop_front();
  m_lastKept = keep;
  EmitTo(word.start, out, kept);
  if (keep) {
    out += m_mark;
    kept.emplace_back(m_text, word.start, word.end - word.start);
    m_written = word.end;
  } else {
    EmitTo(word.end, out, kept);
  }
}

void EnglishRuns::EmitTo(std::size_t end, std::u32string& out,
                         SpanQueue& kept) {
  // Characters beyond Unicode are rare: the words read tell whether there
  // may be one.
  if (!m_beyond) {
    if (end > m_written) {
      out.append(m_text, m_written, end - m_written);
      m_written = end;
    }
    return;
  }
  std::size_t from = m_written;
  for (std::size_t i = m_written; i < end; ++i) {
    const char32_t c = m_text[i];
    if (c < kFirstBeyondUnicode) continue;
    out.append(m_text, from, i - from);
    out += m_mark;
    kept.emplace_back(1, c);
    from = i + 1;
  }
  if (end > from) out.append(m_text, from, end - from);
  m_written = std::max(m_written, end);
}

}  // namespace lirno
