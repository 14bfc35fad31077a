// The one file of the library that calls the translation: the rule table
// filled as lirno-convert fills it, the dictionary loaded once, and each
// stage's translator in pieces.
#include "lib/engine.h"

#include "core/converter.h"
#include "core/guard.h"
#include "core/rule_table.h"
#include "corrector/chunked.h"
#include "dictionary/dictionary_translation.h"

namespace lirno::lib {

struct Engine::State {
  RuleTable rules;
  TranslateOptions translate;
  Stage stage = Stage::kFull;
  // The stage's answers are shared by every text; DictionaryStage may be
  // used from many threads at once.
  mutable DictionaryStage dictionary;
};

namespace {

// A translation that reports the words the dictionary changed: the whole
// chain (DictionaryTranslator) or the dictionary stage alone
// (DictionaryPieces).
template <typename Pieces>
class ChangingText final : public TextTranslation {
 public:
  template <typename... Args>
  explicit ChangingText(Args&&... args)
      : m_pieces(std::forward<Args>(args)...) {}
  void Feed(std::u32string_view piece, std::u32string& out,
            std::vector<DictionaryChange>* changes) override {
    m_pieces.Feed(piece, out, changes);
  }
  void Finish(std::u32string& out,
              std::vector<DictionaryChange>* changes) override {
    m_pieces.Finish(out, changes);
  }

 private:
  Pieces m_pieces;
};

// One stage of the chain alone; it changes no dictionary word.
template <typename Piece>
class StageText final : public TextTranslation {
 public:
  template <typename... Args>
  explicit StageText(Args&&... args) : m_piece(std::forward<Args>(args)...) {}
  void Feed(std::u32string_view piece, std::u32string& out,
            std::vector<DictionaryChange>*) override {
    m_piece.Feed(piece, out);
  }
  void Finish(std::u32string& out, std::vector<DictionaryChange>*) override {
    m_piece.Finish(out);
  }

 private:
  Piece m_piece;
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
  state->translate.spellOn = options.spellOn;
  state->translate.direction = options.direction;
  state->translate.keepLinks = options.keepLinks;
  state->translate.scheme = options.scheme;
  state->stage = options.stage;
  if (state->stage == Stage::kFull &&
      (!options.spellOn || !options.dictionaryOn))
    state->stage = Stage::kAll;
  if (state->stage == Stage::kFull || state->stage == Stage::kDictionary) {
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
  return std::unique_ptr<Engine>(new Engine(std::move(state)));
}

bool Engine::HasDictionary() const { return m_state->dictionary.Loaded(); }

std::unique_ptr<TextTranslation> Engine::Start() const {
  const State& s = *m_state;
  switch (s.stage) {
    case Stage::kFull:
      return std::make_unique<ChangingText<DictionaryTranslator>>(
          s.rules, s.translate,
          s.dictionary.Loaded() ? &s.dictionary : nullptr);
    case Stage::kAll:
      return std::make_unique<ChangingText<DictionaryTranslator>>(
          s.rules, s.translate, nullptr);
    case Stage::kGuard:
      return std::make_unique<StageText<PieceGuard>>();
    case Stage::kTransliterate:
      return std::make_unique<StageText<PieceConverter>>(s.rules);
    case Stage::kCorrect:
      return std::make_unique<StageText<PieceCorrector>>();
    case Stage::kDictionary:
      // The stage alone reads the text as it is.
      return std::make_unique<ChangingText<DictionaryPieces>>(s.dictionary);
  }
  return nullptr;
}

std::u32string Engine::Translate(std::u32string_view text,
                                 std::vector<DictionaryChange>* changes) const {
  std::u32string out;
  out.reserve(text.size() + text.size() / 8);
  const std::unique_ptr<TextTranslation> translation = Start();
  translation->Feed(text, out, changes);
  translation->Finish(out, changes);
  return out;
}

}  // namespace lirno::lib
