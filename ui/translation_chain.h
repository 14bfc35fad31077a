// One translation of the input pane's text: the options it runs with and
// the chain of stages it runs.
#pragma once

#include <QList>
#include <QString>
#include <atomic>

#include "translation/options.h"
#include "ui/conversion_options.h"

namespace lirno {

class DictionaryStage;
class RuleTable;

// The choices one translation runs with; a copy travels with the text, so
// that a translation never reads switches that change while it runs. The
// window's default keeps links, as the stored switches do.
using TranslationOptions = Options;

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
// engine's copies of it are a block long, a long text's blocks on the
// threads of the shared pool, and every character the chain leaves alone
// (a U+FEFF among them) is kept. When `cancel` becomes true the
// translation stops within its block (between two pieces of the chain or
// two words of the dictionary stage) and returns nothing. May run on any
// thread while the rules stay unchanged. After each block `done` (when
// given) holds how much of the text is translated, in UTF-16 units.
Translation RunTranslationChain(const RuleTable& rules,
                                const TranslationOptions& options,
                                const QString& text, DictionaryStage* stage,
                                const std::atomic<bool>* cancel = nullptr,
                                std::atomic<qsizetype>* done = nullptr);

}  // namespace lirno
