// The route of one text through the translation, in pieces cut anywhere:
// the rule half (the spans taken out, the guard, the converter and the
// corrector), then the dictionary half. Every face translates through it;
// a face sees only the results, through the sink it hands in.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/converter.h"
#include "core/guard.h"
#include "core/rule_table.h"
#include "corrector/chunked.h"
#include "corrector/spans.h"
#include "dictionary/dictionary_stage.h"
#include "translation/blocks.h"
#include "translation/options.h"

namespace lirno {

class EnglishRuns;

// Whether the options run the dictionary stage after the rules with this
// stage (which may be null): with kFull, Check Spelling and the dictionary
// on, a loaded dictionary, and a direction that leaves Cyrillic words of
// the rules to it; with kDictionary, whenever a stage is given.
bool RunsDictionary(const Options& options, const DictionaryStage* stage);

// Whether the options ask for the dictionary stage after the rules: the
// whole translation (kFull) with Check Spelling and the dictionary on, in a
// direction that reads Latin; whether a dictionary is loaded or not.
bool WantsDictionary(const Options& options);

// Whether the options' taught words come out as taught: they hold some, and
// the options want the dictionary stage. Those words are taken out as spans
// before the rules, so that the rules and the stage leave them alone.
bool TeachesWords(const Options& options);

// Whether the options repair the words typed on the wrong layout with this
// lexicon (which may be null): with Fix Wrong Layout, the whole translation
// (kFull) in a direction that reads Latin, and a loaded dictionary. A word
// is a run of the layout's letter keys between spaces or signs; it becomes
// the Russian word when the shared decision takes it (translation/
// wrong_layout.h) with the lexicon and the word's own readings under the
// same options, and the rules leave it alone as a span of its own. With
// the options' English dictionary loaded, a run of Cyrillic letters (and
// the signs at its ends) is such a word as well, and becomes the English
// word its keys type when the decision takes it the other way round.
bool RepairsLayout(const Options& options, const DictionaryStage* lexicon);

// What the dictionary stage reads besides words when it follows the rule
// half under these options (with the rule half's lexicon): the escape
// markers that the chain leaves to it with kFull, and the mark of the
// spans taken out.
DictionaryInput DictionaryInputFor(const RuleTable& rules,
                                   const Options& options,
                                   const DictionaryStage* lexicon = nullptr);

// Where the results of a translation go, in the order of the text.
class Sink {
 public:
  virtual ~Sink() = default;
  // The next characters of the result, and the words in them that the
  // dictionary changed (their positions count code points from the start
  // of the whole result).
  virtual void Write(std::u32string_view text,
                     std::span<const DictionaryChange> changes) = 0;
};

// A sink that appends the text and the changes to the ones it is given.
class TextSink : public Sink {
 public:
  explicit TextSink(std::u32string& text,
                    std::vector<DictionaryChange>* changes = nullptr)
      : m_text(text), m_changes(changes) {}

  void Write(std::u32string_view text,
             std::span<const DictionaryChange> changes) override;

 private:
  std::u32string& m_text;
  std::vector<DictionaryChange>* m_changes;
};

// The rule half of one text that arrives in pieces cut anywhere: the stage
// of the options up to the dictionary. Before the dictionary (with kFull)
// its chain keeps what is not Russian (ChainOptionsBeforeStage) and, with
// Keep English Words, the English words (translation/english_runs.h); its
// result still holds the escape markers and a mark for each span taken
// out, whose texts wait in Spans().
class RuleHalf {
 public:
  // The table and the lexicon (which may be null; the dictionary that
  // repairs the wrong layout's words, RepairsLayout, and tells the English
  // words to keep, KeptEnglishWords) must outlive the half.
  RuleHalf(const RuleTable& rules, const Options& options,
           bool beforeDictionary, DictionaryStage* lexicon = nullptr);

  // The rule half of a text from one of its blocks on (translation/
  // blocks.h), with options that allow it (TranslatesInBlocks): it takes
  // up the text where the block starts.
  RuleHalf(const RuleTable& rules, const Options& options,
           bool beforeDictionary, const BlockStart& start,
           DictionaryStage* lexicon = nullptr);

  ~RuleHalf();

  // Translates what can be decided of the text so far and appends it.
  void Feed(std::u32string_view piece, std::u32string& out);

  // The text ends: appends the rest.
  void Finish(std::u32string& out);

  // The texts of the spans whose marks the result holds, in order.
  SpanQueue& Spans();

 private:
  void Translate(std::u32string_view piece, std::u32string& out);
  void PutBackEnglish(std::size_t from);

  Stage m_stage;
  std::unique_ptr<WordSpans> m_layout;  // before the translator that uses it
  std::unique_ptr<WordSpans> m_innerCapitals;  // as m_layout
  std::unique_ptr<WordSpans> m_taught;  // likewise; it hands words to m_layout
  std::unique_ptr<EnglishRuns> m_english;  // with Keep English Words
  char32_t m_englishMark = 0;
  std::u32string m_marked;  // the piece with the English words taken out
  SpanQueue m_kept;         // the texts of the English words taken out
  std::optional<PieceTranslator> m_translator;
  std::optional<PieceGuard> m_guard;
  std::optional<PieceConverter> m_converter;
  std::optional<PieceCorrector> m_corrector;
  SpanQueue m_spans;
};

// The dictionary half of one text: the stage over the rule half's result,
// which also finishes it (removes the markers, puts the spans back).
class DictionaryHalf {
 public:
  // The stage must outlive the half.
  DictionaryHalf(DictionaryStage& stage, DictionaryInput input);

  // Resolves what can be decided so far of the rule half's result and
  // appends it; each span put back is removed from spans.
  void Feed(std::u32string_view ruled, std::u32string& out,
            std::vector<DictionaryChange>* changes, SpanQueue* spans);

  // The text ends: appends the rest.
  void Finish(std::u32string& out, std::vector<DictionaryChange>* changes,
              SpanQueue* spans);

  // The stage stops between two words once *cancel is true.
  void SetCancel(const std::atomic<bool>* cancel) {
    m_pieces.SetCancel(cancel);
  }

  // What the words resolved so far showed of the writer's habits.
  WordsBefore Shown() const { return m_pieces.Shown(); }

 private:
  DictionaryPieces m_pieces;
};

// One text through the whole route, in pieces cut anywhere; the result
// goes to the sink and equals that of the whole text at once.
class Pipeline {
 public:
  // The table and the stage (which may be null) must outlive the pipeline.
  Pipeline(const RuleTable& rules, const Options& options,
           DictionaryStage* stage);

  // Translates what can be decided of the text so far and writes it.
  // Returns false, writing nothing more, once the work is cancelled.
  bool Feed(std::u32string_view piece, Sink& sink);

  // The text ends: writes the rest; false once the work is cancelled.
  bool Finish(Sink& sink);

  // The work stops, between two pieces of the chain or two words of the
  // dictionary stage, once *cancel is true (checked as it goes; it may be
  // set from any thread). The flag must outlive the pipeline.
  void SetCancel(const std::atomic<bool>* cancel);

  // Whether the work was stopped.
  bool Cancelled() const;

  // What the words so far show of the writer's habits, those before the
  // text (Options::wordsBefore) included; nothing without the dictionary
  // stage.
  WordsBefore Shown() const;

 private:
  bool Run(std::u32string_view piece, Sink& sink, bool last);

  RuleHalf m_rules;
  std::optional<DictionaryHalf> m_dictionary;
  const std::atomic<bool>* m_cancel = nullptr;
  std::u32string m_ruled;
  std::u32string m_out;
  std::vector<DictionaryChange> m_changes;
};

// The translation of the whole text, and with changes the words that the
// dictionary changed in it.
std::u32string TranslateText(const RuleTable& rules, const Options& options,
                             DictionaryStage* stage, std::u32string_view text,
                             std::vector<DictionaryChange>* changes = nullptr);

}  // namespace lirno
