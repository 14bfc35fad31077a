// The whole translation with the dictionary stage: the rule chain, then the
// stage, on one text that arrives in pieces cut anywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rule_table.h"
#include "corrector/chunked.h"
#include "corrector/translate.h"
#include "dictionary/dictionary_stage.h"

namespace lirno {

// The options of the rule chain that the dictionary stage follows: those
// given, and what is not Russian (emoticons, words with inner capitals,
// identifiers) kept as it is.
TranslateOptions ChainOptionsBeforeStage(const TranslateOptions& options);

// The rule chain and then the dictionary stage over one text. The chain
// stops before removing the escape markers and putting back the spans it
// took out (the links that Keep Links keeps, the Cyrillic words that To
// Cyrillic keeps, the words a Latin scheme writes, and with a dictionary
// loaded what is not Russian): the stage leaves the words they touch alone
// and finishes the text itself. Without a stage, or with spelling off, the
// result is the rule chain's alone.
class DictionaryTranslator {
 public:
  // The table and the stage must outlive the translator; stage may be null.
  DictionaryTranslator(const RuleTable& rules, const TranslateOptions& options,
                       DictionaryStage* stage);

  // Translates what can be decided of the text so far and appends it to
  // out; with changes, each changed word is appended to it (positions count
  // from the start of the whole result).
  void Feed(std::u32string_view piece, std::u32string& out,
            std::vector<DictionaryChange>* changes = nullptr);

  // The text ends: appends the rest.
  void Finish(std::u32string& out,
              std::vector<DictionaryChange>* changes = nullptr);

 private:
  void Run(std::u32string_view piece, std::u32string& out,
           std::vector<DictionaryChange>* changes, bool last);

  PieceTranslator m_chain;
  std::optional<DictionaryPieces> m_stage;
  std::u32string m_ruled;
};

// Returns the translation of the whole text by a DictionaryTranslator.
std::u32string TranslateWithDictionary(
    const RuleTable& rules, std::u32string_view text,
    const TranslateOptions& options, DictionaryStage* stage,
    std::vector<DictionaryChange>* changes = nullptr);

}  // namespace lirno
