// What the input method asks of the translation: the reading of the Latin
// typed so far, and what the lexicon knows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/rule_table.h"
#include "dictionary/dictionary_stage.h"

namespace lirno::ime {

class Reader {
 public:
  virtual ~Reader() = default;

  // Returns the text read as Cyrillic, as the window reads it (the rules,
  // the corrector, the dictionary, Keep Links); Cyrillic stays as it is.
  virtual std::u32string Read(std::u32string_view latin) = 0;

  // Returns the text read as Read reads it when it follows words that
  // showed `before` of the writer's habits (the words typed before it in
  // the session).
  virtual std::u32string ReadAfter(std::u32string_view latin,
                                   const WordsBefore& /*before*/) {
    return Read(latin);
  }

  // Returns what the words `before` and then the text show of the
  // writer's habits; nothing more than before without a dictionary.
  virtual WordsBefore ShownAfter(std::u32string_view /*latin*/,
                                 const WordsBefore& before) {
    return before;
  }

  // Returns the reading of the rules and the corrector alone.
  virtual std::u32string ReadByRules(std::u32string_view latin) = 0;

  // Returns the text converted both ways, as Convert Selection does.
  virtual std::u32string Convert(std::u32string_view text) = 0;

  // Returns the other readings of a Latin word that the list of candidates
  // offers, as the window's menu on a word lists them (translation/
  // other_readings.h): the dictionary's, the rules' own and the Latin; none
  // by default.
  virtual std::vector<std::u32string> OtherReadings(std::u32string_view latin) {
    (void)latin;
    return {};
  }

  // True when the lexicon knows the word as written; false without one.
  virtual bool Knows(std::u32string_view word) = 0;

  // Whether an English dictionary is loaded, and whether it knows the word
  // as typed; without one no word is English.
  virtual bool HasEnglish() { return false; }
  virtual bool KnowsEnglish(std::u32string_view /*word*/) { return false; }

  // The rule table the readings use.
  virtual const RuleTable& Rules() const = 0;
};

}  // namespace lirno::ime
