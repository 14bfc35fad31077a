// One translation of the input pane's text: the options it runs with and
// the chain of stages it runs.
#pragma once

#include <QList>
#include <QString>
#include <atomic>

#include "ui/conversion_options.h"

namespace lirno {

class DictionaryStage;
class RuleTable;

// The choices one translation runs with; a copy travels with the text, so
// that a translation never reads switches that change while it runs.
struct TranslationOptions {
  // Check Spelling: the guard and the corrector around the converter.
  bool checkSpelling = true;
  // The dictionary stage after the rules; it runs only with Check Spelling
  // on and a dictionary loaded.
  bool dictionary = true;
  // Which letters are converted, whether links stay as they are, and the
  // scheme that writes Cyrillic in Latin letters (nullptr: the rules).
  Direction direction = Direction::kBoth;
  bool keepLinks = true;
  // Lone "<" and ">" and markup tags stay as typed.
  bool keepLoneBrackets = true;
  const LatinScheme* latinScheme = nullptr;
};

// A word that the dictionary stage changed: where it stands in the result,
// in UTF-16 units as the output pane counts them, and what the rules alone
// gave in its place.
struct DictionaryMark {
  int start = 0;
  int length = 0;
  QString rules;
};

// A translation's text and the words that the dictionary changed in it, in
// the order of the text.
struct Translation {
  QString text;
  QList<DictionaryMark> marks;
};

// Returns the translation of the text under the options without the
// dictionary stage: the rule chain, in its order. Reads the rules and
// nothing else, so it may run on any thread while the rules stay
// unchanged.
QString RunTranslationChain(const RuleTable& rules,
                            const TranslationOptions& options,
                            const QString& text);

// Returns the translation of the text under the options: the rule chain,
// then the dictionary stage when the options ask for it and `stage` is not
// null. The text goes through in blocks cut after line feeds, so that the
// engine's copies of it are a block long, and every character the chain
// leaves alone (a U+FEFF among them) is kept. When `cancel` becomes true
// the translation stops between two blocks and returns nothing. After each
// block `done` (when given) holds how much of the text is translated, in
// UTF-16 units. May run on any thread while the rules stay unchanged.
Translation RunTranslationChain(const RuleTable& rules,
                                const TranslationOptions& options,
                                const QString& text, DictionaryStage* stage,
                                const std::atomic<bool>* cancel = nullptr,
                                std::atomic<qsizetype>* done = nullptr);

}  // namespace lirno
