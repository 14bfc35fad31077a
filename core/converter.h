// The converter: Latin spellings to Cyrillic letters and Cyrillic letters to
// their spellings, in one left-to-right pass and both directions at once.
#pragma once

#include <string>
#include <string_view>

#include "core/rule_table.h"

namespace lirno {

// Returns the text converted by the rule table: the longest Latin spelling at
// each position becomes its letter, each Cyrillic letter becomes its spelling,
// a passage from "<" up to the next ">" is copied, and every other character
// is copied unchanged. The table must have been filled (SetDefaultRules(0)).
std::u32string Transliterate(const RuleTable& rules, std::u32string_view text);

// The same conversion, appending to out. The passthrough flag carries the
// state of an open "<" passage into and out of the call, so that a text may
// be converted in pieces cut at line breaks.
void TransliterateInto(const RuleTable& rules, std::u32string_view text,
                       std::u32string& out, bool& passthrough);

// Transliterate of one text that arrives in pieces cut anywhere. A position
// is converted once the three characters of its window have arrived; the
// last two characters of the input wait for the next piece, and the "<"
// passage flag is carried.
class PieceConverter {
 public:
  // The table must outlive the converter.
  explicit PieceConverter(const RuleTable& rules);

  // Converts what can be decided of the text so far and appends it to out.
  void Feed(std::u32string_view piece, std::u32string& out);

  // The text ends: appends the rest.
  void Finish(std::u32string& out);

  // For a converter that takes up a text where a "<" passage is open (or
  // not), before its first piece.
  void StartInPassage(bool passage) { m_passthrough = passage; }

 private:
  void Run(std::u32string_view piece, std::u32string& out, bool last);

  const RuleTable& m_rules;
  bool m_passthrough = false;
  std::u32string m_pending;  // the characters not yet converted
};

}  // namespace lirno
