#include "translation/pipeline.h"

#include <algorithm>
#include <utility>

#include "dictionary/english_words.h"
#include "translation/english_runs.h"
#include "translation/inner_capitals.h"
#include "translation/wrong_layout.h"

namespace lirno {
namespace {

// The characters that the dictionary half takes at a time: large enough
// that the stage finds the words of a piece on all cores, small against a
// long text.
constexpr std::size_t kDictionaryPiece = std::size_t{1} << 19;

// The letters of the Russian layout.
bool IsCyrillic(char32_t c) {
  return (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё';
}

bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Where the Latin letters of a word of the layout's keys start and end:
// the signs before and after them stay as typed.
std::pair<std::size_t, std::size_t> LettersOf(std::u32string_view word) {
  const auto letter = [](char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  };
  std::size_t from = 0;
  std::size_t to = word.size();
  while (from < to && !letter(word[from])) ++from;
  while (to > from && !letter(word[to - 1])) --to;
  return {from, to};
}

// The words typed on the wrong layout, taken out of the text by the spans
// (corrector/spans.h) as the Russian words.
class LayoutWords : public WordSpans {
 public:
  LayoutWords(const RuleTable& rules, const Options& options,
              DictionaryStage& lexicon)
      : m_rules(rules), m_lexicon(lexicon) {
    m_read = options;
    m_read.fixLayout = false;
    m_read.englishWords = nullptr;
    m_byRules = m_read;
    m_byRules.dictionaryOn = false;
    if (options.englishWords != nullptr && options.englishWords->Loaded())
      m_english = options.englishWords;
  }

  // With the English dictionary, Cyrillic words are such words too.
  bool InWord(char32_t c) const override {
    return IsLayoutLetterKey(c) || (m_english != nullptr && IsCyrillic(c));
  }

  // The whole run, else the run without the signs at its ends, which stay
  // as typed ("ghbdtn," is привет and a comma). Either way the translit
  // readings are those of the run without its signs, which a quotation
  // mark or a comma around a translit word does not make a word.
  std::optional<std::u32string> Replace(
      std::u32string_view word) const override {
    if (m_english != nullptr &&
        std::any_of(word.begin(), word.end(), IsCyrillic)) {
      return RepairEnglishLayout(
          word,
          [this](std::u32string_view known) { return m_lexicon.Knows(known); },
          [this](std::u32string_view known) {
            return m_english->Knows(known);
          });
    }
    const auto [from, to] = LettersOf(word);
    if (from == to) return std::nullopt;  // signs alone
    const std::u32string_view core = word.substr(from, to - from);
    if (std::optional<std::u32string> whole = Repair(word, core)) return whole;
    if (from == 0 && to == word.size()) return std::nullopt;
    std::optional<std::u32string> repaired = Repair(core, core);
    if (!repaired) return std::nullopt;
    std::u32string text(word.substr(0, from));
    text += *repaired;
    text += word.substr(to);
    return text;
  }

 private:
  std::optional<std::u32string> Repair(std::u32string_view word,
                                       std::u32string_view core) const {
    return RepairWrongLayout(
        word,
        [this](std::u32string_view known) { return m_lexicon.Knows(known); },
        [&] { return TranslateText(m_rules, m_read, &m_lexicon, core); },
        [&] { return TranslateText(m_rules, m_byRules, nullptr, core); });
  }

  const RuleTable& m_rules;
  DictionaryStage& m_lexicon;
  Options m_read;     // the word's whole translation
  Options m_byRules;  // the rules' alone
  const EnglishWords* m_english = nullptr;
};

// The words the user taught, taken out of the text by the spans as what
// they were taught to be; any other word goes to the next words' spans.
// The words are those of the wrong layout's keys (and whatever else the next
// spans take as a word), so that both split a text alike.
class TaughtSpans : public WordSpans {
 public:
  TaughtSpans(std::shared_ptr<const TaughtWords> taught, const WordSpans* next)
      : m_taught(std::move(taught)), m_next(next) {}

  bool InWord(char32_t c) const override {
    return IsLayoutLetterKey(c) || (m_next != nullptr && m_next->InWord(c));
  }

  // The longest part of the word from its letters out that is taught; the
  // signs around it stay as typed ("Gorky," is the reading and a comma,
  // "den'," may be taught with its sign).
  std::optional<std::u32string> Replace(
      std::u32string_view word) const override {
    const auto [first, last] = LettersOf(word);
    for (std::size_t from = 0; from <= first && first < last; ++from) {
      for (std::size_t to = word.size(); to >= last; --to) {
        std::optional<std::u32string> taught =
            m_taught->Find(word.substr(from, to - from));
        if (!taught) continue;
        std::u32string text(word.substr(0, from));
        text += *taught;
        text += word.substr(to);
        return text;
      }
    }
    return m_next != nullptr ? m_next->Replace(word) : std::nullopt;
  }

 private:
  std::shared_ptr<const TaughtWords> m_taught;
  const WordSpans* m_next;
};

}  // namespace

bool WantsDictionary(const Options& options) {
  return options.stage == Stage::kFull && options.checkSpelling &&
         options.dictionaryOn && options.direction != Direction::kToLatin;
}

bool TeachesWords(const Options& options) {
  return options.taught != nullptr && !options.taught->Empty() &&
         WantsDictionary(options);
}

void TextSink::Write(std::u32string_view text,
                     std::span<const DictionaryChange> changes) {
  m_text += text;
  if (m_changes != nullptr)
    m_changes->insert(m_changes->end(), changes.begin(), changes.end());
}

bool RunsDictionary(const Options& options, const DictionaryStage* stage) {
  if (stage == nullptr) return false;
  if (options.stage == Stage::kDictionary) return true;
  // To Latin leaves no Cyrillic word of the rules for the dictionary.
  return WantsDictionary(options) && stage->Loaded();
}

bool RepairsLayout(const Options& options, const DictionaryStage* lexicon) {
  return options.fixLayout && options.stage == Stage::kFull &&
         options.direction != Direction::kToLatin && lexicon != nullptr &&
         lexicon->Loaded();
}

DictionaryInput DictionaryInputFor(const RuleTable& rules,
                                   const Options& options,
                                   const DictionaryStage* lexicon) {
  // Alone, the stage reads the text as it is. After the chain it sees the
  // escape markers (with spelling on) and the marks of the spans.
  DictionaryInput input;
  if (options.wordsBefore != nullptr) input.before = *options.wordsBefore;
  if (options.stage != Stage::kFull) return input;
  const TranslateOptions chain = ChainOptionsBeforeStage(options);
  input.markers = chain.spellOn;
  input.mark = UsesSpans(chain) || RepairsLayout(options, lexicon) ||
                       TeachesWords(options)
                   ? SpanMark(rules)
                   : 0;
  return input;
}

RuleHalf::RuleHalf(const RuleTable& rules, const Options& options,
                   bool beforeDictionary, DictionaryStage* lexicon)
    : m_stage(options.stage) {
  // The chain that the dictionary follows keeps what the stage must not
  // read (ChainOptionsBeforeStage).
  const bool before = beforeDictionary && m_stage == Stage::kFull;
  TranslateOptions chain =
      before ? ChainOptionsBeforeStage(options) : ChainOptions(options);
  if (RepairsLayout(options, lexicon)) {
    m_layout = std::make_unique<LayoutWords>(rules, options, *lexicon);
    chain.words = m_layout.get();
  }
  if (TeachesWords(options)) {
    m_taught = std::make_unique<TaughtSpans>(options.taught, chain.words);
    chain.words = m_taught.get();
  }
  if (before) {
    if (const EnglishWords* english = KeptEnglishWords(options, lexicon)) {
      m_english =
          std::make_unique<EnglishRuns>(rules, options, *lexicon, *english);
      m_englishMark = EnglishRuns::Mark(rules);
    }
  }
  // Latin words with inner capitals wait for the stage, which keeps them
  // as typed unless they read as Russian; a word taught or typed on the
  // wrong layout goes as those spans say.
  if (before && options.direction != Direction::kToLatin) {
    m_innerCapitals =
        std::make_unique<InnerCapitalWords>(rules, options, chain.words);
    chain.innerCapitals = m_innerCapitals.get();
  }
  switch (m_stage) {
    case Stage::kFull:
    case Stage::kAll:
      // Before the dictionary the chain leaves the escape markers and the
      // spans' marks in its result; the stage finishes the text.
      m_translator.emplace(
          rules, chain, before ? ChainEnd::kBeforeMarkers : ChainEnd::kFinal);
      return;
    case Stage::kGuard:
      m_guard.emplace();
      return;
    case Stage::kTransliterate:
      m_converter.emplace(rules);
      return;
    case Stage::kCorrect:
      m_corrector.emplace();
      return;
    case Stage::kDictionary:
      return;
  }
}

RuleHalf::RuleHalf(const RuleTable& rules, const Options& options,
                   bool beforeDictionary, const BlockStart& start,
                   DictionaryStage* lexicon)
    : RuleHalf(rules, options, beforeDictionary, lexicon) {
  if (start.textStart || !m_translator) return;
  if (m_english) {
    // The words before the block as the whole text's pass leaves them: the
    // block starts a line, and the pass decides each line apart.
    EnglishRuns before(rules, options, *lexicon, *InstalledEnglishWords());
    SpanQueue kept;
    std::u32string marked;
    before.Feed(start.before, marked, kept);
    before.Finish(marked, kept);
    m_translator->Resume(start.passage, marked);
    return;
  }
  m_translator->Resume(start.passage, start.before);
}

RuleHalf::~RuleHalf() = default;

void RuleHalf::Translate(std::u32string_view piece, std::u32string& out) {
  // The chain in pieces of the size that stays in the processor's cache,
  // however large the piece.
  for (std::size_t start = 0; start < piece.size();) {
    const std::size_t end = FeedPieceEnd(piece, start);
    m_translator->Feed(piece.substr(start, end - start), out);
    start = end;
  }
}

void RuleHalf::PutBackEnglish(std::size_t from) {
  // The chain took each of the pass's marks as a span of its own, or as a
  // part of a longer one (a link), in the order of the text.
  SpanQueue& spans = m_translator->Spans();
  for (std::size_t k = from; k < spans.size(); ++k) {
    std::u32string& span = spans[k];
    if (span.find(m_englishMark) == std::u32string::npos) continue;
    std::u32string text;
    for (const char32_t c : span) {
      if (c == m_englishMark && !m_kept.empty()) {
        text += m_kept.front();
        m_kept.pop_front();
      } else {
        text += c;
      }
    }
    span = std::move(text);
  }
}

void RuleHalf::Feed(std::u32string_view piece, std::u32string& out) {
  if (m_english) {
    m_marked.clear();
    m_english->Feed(piece, m_marked, m_kept);
    const std::size_t from = m_translator->Spans().size();
    Translate(m_marked, out);
    PutBackEnglish(from);
  } else if (m_translator) {
    Translate(piece, out);
  } else if (m_guard) {
    m_guard->Feed(piece, out);
  } else if (m_converter) {
    m_converter->Feed(piece, out);
  } else if (m_corrector) {
    m_corrector->Feed(piece, out);
  } else {
    out += piece;
  }
}

void RuleHalf::Finish(std::u32string& out) {
  if (m_english) {
    m_marked.clear();
    m_english->Finish(m_marked, m_kept);
    const std::size_t from = m_translator->Spans().size();
    Translate(m_marked, out);
    m_translator->Finish(out);
    PutBackEnglish(from);
  } else if (m_translator) {
    m_translator->Finish(out);
  } else if (m_guard) {
    m_guard->Finish(out);
  } else if (m_converter) {
    m_converter->Finish(out);
  } else if (m_corrector) {
    m_corrector->Finish(out);
  }
}

SpanQueue& RuleHalf::Spans() {
  return m_translator ? m_translator->Spans() : m_spans;
}

DictionaryHalf::DictionaryHalf(DictionaryStage& stage, DictionaryInput input)
    : m_pieces(stage, input) {}

void DictionaryHalf::Feed(std::u32string_view ruled, std::u32string& out,
                          std::vector<DictionaryChange>* changes,
                          SpanQueue* spans) {
  m_pieces.Feed(ruled, out, changes, spans);
}

void DictionaryHalf::Finish(std::u32string& out,
                            std::vector<DictionaryChange>* changes,
                            SpanQueue* spans) {
  m_pieces.Finish(out, changes, spans);
}

Pipeline::Pipeline(const RuleTable& rules, const Options& options,
                   DictionaryStage* stage)
    : m_rules(rules, options, RunsDictionary(options, stage), stage) {
  if (RunsDictionary(options, stage))
    m_dictionary.emplace(*stage, DictionaryInputFor(rules, options, stage));
}

bool Pipeline::Feed(std::u32string_view piece, Sink& sink) {
  return Run(piece, sink, false);
}

bool Pipeline::Finish(Sink& sink) { return Run({}, sink, true); }

void Pipeline::SetCancel(const std::atomic<bool>* cancel) {
  m_cancel = cancel;
  if (m_dictionary) m_dictionary->SetCancel(cancel);
}

bool Pipeline::Cancelled() const { return lirno::Cancelled(m_cancel); }

WordsBefore Pipeline::Shown() const {
  return m_dictionary ? m_dictionary->Shown() : WordsBefore();
}

bool Pipeline::Run(std::u32string_view piece, Sink& sink, bool last) {
  // The piece goes through both halves a part at a time, so that the
  // copies of it stay a part long.
  std::size_t start = 0;
  do {
    const std::size_t end = std::min(piece.size(), start + kDictionaryPiece);
    const bool final = last && end == piece.size();
    std::u32string& ruled = m_dictionary ? m_ruled : m_out;
    m_ruled.clear();
    m_out.clear();
    m_changes.clear();
    for (std::size_t from = start; from < end;) {
      if (Cancelled()) return false;
      const std::size_t to =
          start + FeedPieceEnd(piece.substr(start, end - start), from - start);
      m_rules.Feed(piece.substr(from, to - from), ruled);
      from = to;
    }
    if (final) m_rules.Finish(ruled);
    if (m_dictionary) {
      m_dictionary->Feed(m_ruled, m_out, &m_changes, &m_rules.Spans());
      if (final) m_dictionary->Finish(m_out, &m_changes, &m_rules.Spans());
    }
    if (Cancelled()) return false;
    if (!m_out.empty() || !m_changes.empty()) sink.Write(m_out, m_changes);
    start = end;
  } while (start < piece.size());
  return true;
}

std::u32string TranslateText(const RuleTable& rules, const Options& options,
                             DictionaryStage* stage, std::u32string_view text,
                             std::vector<DictionaryChange>* changes) {
  std::u32string out;
  out.reserve(text.size() + text.size() / 8);
  TextSink sink(out, changes);
  Pipeline pipeline(rules, options, stage);
  pipeline.Feed(text, sink);
  pipeline.Finish(sink);
  return out;
}

}  // namespace lirno
