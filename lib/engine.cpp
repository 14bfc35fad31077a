// The one file of the library that calls the translation: the rule table
// filled as lirno-convert fills it, the dictionary loaded once, and each
// text through the pipeline.
#include "lib/engine.h"

#include "dictionary/english_words.h"
#include "dictionary/lexicon.h"
#include "translation/pipeline.h"

namespace lirno::lib {

struct Engine::State {
  RuleTable rules;
  Options options;
  // The stage's answers are shared by every text; DictionaryStage may be
  // used from many threads at once.
  mutable DictionaryStage dictionary;
};

namespace {

// One text through the pipeline, its results appended where the caller
// says.
class PipelineText final : public TextTranslation {
 public:
  PipelineText(const RuleTable& rules, const Options& options,
               DictionaryStage& dictionary)
      : m_pipeline(rules, options, &dictionary) {}
  void Feed(std::u32string_view piece, std::u32string& out,
            std::vector<DictionaryChange>* changes) override {
    TextSink sink(out, changes);
    m_pipeline.Feed(piece, sink);
  }
  void Finish(std::u32string& out,
              std::vector<DictionaryChange>* changes) override {
    TextSink sink(out, changes);
    m_pipeline.Finish(sink);
  }

 private:
  Pipeline m_pipeline;
};

}  // namespace

Engine::Engine(std::unique_ptr<State> state) : m_state(std::move(state)) {}

Engine::~Engine() = default;

std::unique_ptr<Engine> Engine::Make(const EngineOptions& options,
                                     std::string& error) {
  auto state = std::make_unique<State>();
  // The spellings asked for, then the built-in ones, as lirno-convert's
  // --default-rules and --rule fill the table.
  for (int k = 1; k <= kLetterCount; ++k) {
    if (options.letters[k - 1])
      state->rules.SetLatinRule(k, *options.letters[k - 1]);
  }
  state->rules.SetDefaultRules(0);
  state->options = options.translation;
  const Options& o = state->options;
  const bool wanted =
      (o.stage == Stage::kFull && o.checkSpelling && o.dictionaryOn) ||
      o.stage == Stage::kDictionary;
  if (wanted) {
    state->options.taught = LoadTaughtWords(PersonalWordsFile());
    // A dictionary that is named must load; without one named, the system's
    // is used when there is one.
    std::string message;
    if (!state->dictionary.Load(options.dictionaryPath, message) &&
        !options.dictionaryPath.empty()) {
      error = "the dictionary '" + options.dictionaryPath +
              "' cannot be loaded: " + message;
      return nullptr;
    }
  }
  // With Fix Wrong Layout, where en_US is installed.
  if (o.fixLayout) state->options.englishWords = InstalledEnglishWords();
  return std::unique_ptr<Engine>(new Engine(std::move(state)));
}

bool Engine::HasDictionary() const { return m_state->dictionary.Loaded(); }

std::unique_ptr<TextTranslation> Engine::Start() const {
  return std::make_unique<PipelineText>(m_state->rules, m_state->options,
                                        m_state->dictionary);
}

std::u32string Engine::Translate(std::u32string_view text,
                                 std::vector<DictionaryChange>* changes) const {
  return TranslateText(m_state->rules, m_state->options, &m_state->dictionary,
                       text, changes);
}

}  // namespace lirno::lib
