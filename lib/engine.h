// The library's engine: one translator's options, rule table and dictionary,
// and the translation of one text in pieces. The C interface (lirno.cpp) is
// written over this header alone; engine.cpp is the one file that calls the
// translation itself.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rule_table.h"
#include "dictionary/dictionary_stage.h"
#include "translation/options.h"

namespace lirno::lib {

// Everything a translator is made from; the defaults are lirno-convert's.
struct EngineOptions {
  Options translation;
  // Empty: ru_RU from the system's folders, and no dictionary when there is
  // none; otherwise a dictionary that must load.
  std::string dictionaryPath;
  // The spellings set in place of the built-in ones, by letter number - 1.
  std::array<std::optional<std::u32string>, kLetterCount> letters;
};

// One text on its way through the engine, in pieces cut anywhere.
class TextTranslation {
 public:
  virtual ~TextTranslation() = default;
  // Appends what can be decided of the text so far to out; with changes,
  // each word the dictionary changed (positions count from the start of the
  // whole result).
  virtual void Feed(std::u32string_view piece, std::u32string& out,
                    std::vector<DictionaryChange>* changes) = 0;
  // The text ends: appends the rest.
  virtual void Finish(std::u32string& out,
                      std::vector<DictionaryChange>* changes) = 0;
};

// A translator: made once, then only read, so that any number of threads
// may translate with it at the same time.
class Engine {
 public:
  ~Engine();

  // Returns the engine, or nullptr with a message in error when the
  // dictionary that the options name cannot be loaded.
  static std::unique_ptr<Engine> Make(const EngineOptions& options,
                                      std::string& error);

  // True when the dictionary stage has a dictionary.
  bool HasDictionary() const;

  // Starts one text.
  std::unique_ptr<TextTranslation> Start() const;

  // Returns the translation of a whole text.
  std::u32string Translate(std::u32string_view text,
                           std::vector<DictionaryChange>* changes) const;

 private:
  struct State;
  explicit Engine(std::unique_ptr<State> state);
  std::unique_ptr<State> m_state;
};

}  // namespace lirno::lib
