// The whole translation of one text, as the window and the command-line
// converter run it, with its options in one place.
#pragma once

#include <string>
#include <string_view>

#include "core/rule_table.h"
#include "romanize/latin_scheme.h"

namespace lirno {

// Which script the translation writes.
enum class Direction {
  kBoth,        // Latin becomes Cyrillic and Cyrillic Latin, both at once
  kToCyrillic,  // only Latin is read; Cyrillic letters stay as they are
  kToLatin,     // only Cyrillic is written in Latin; Latin stays as it is
};

class WordSpans;

// The options of the translation. The defaults are the translation as it
// has always been: both ways, links read like any text, Lirno's spellings.
struct TranslateOptions {
  // GuardSh and CorrectSpelling around Transliterate; without it,
  // Transliterate alone, escape markers kept.
  bool spellOn = true;
  Direction direction = Direction::kBoth;
  // Web and e-mail addresses and file paths come out as they went in.
  bool keepLinks = false;
  // The standard scheme that writes the Cyrillic words in Latin letters
  // (romanize/romanize.h), or nullptr for the rule table's spellings.
  const LatinScheme* scheme = nullptr;
  // What is not Russian comes out as it went in: emoticons (:-D, ;), XD,
  // <3, ^_^) and identifiers (snake_case, python3). The dictionary stage's
  // chain turns it on.
  bool keepForeign = false;
  // A "<" or ">" that opens or closes no passage, and markup tags, come out
  // as typed (corrector/spans.h tells which); a "<...>" pair is a passage
  // as ever.
  bool keepLoneBrackets = false;
  // Words that come out as another text, decided by the word alone
  // (corrector/spans.h), or nullptr for none. It must outlive the
  // translation.
  const WordSpans* words = nullptr;
  // With keepForeign, the text that a Latin word with inner capitals
  // (HasInnerCapitals in corrector/spans.h) comes out as, or nullptr: such
  // a word is translated as any other. It must outlive the translation.
  const WordSpans* innerCapitals = nullptr;
};

// Returns the translation of the text: with spelling on, GuardSh, then
// Transliterate, then CorrectSpelling; with spelling off, Transliterate alone.
std::u32string Translate(const RuleTable& rules, std::u32string_view text,
                         bool spellOn);

// The same translation with the options: the spans that must come out as
// given (links, the words of the script that the direction keeps, the
// Cyrillic words that a standard scheme writes) are taken out before the
// chain and put back after it. With the default options it is
// Translate(rules, text, options.spellOn).
std::u32string Translate(const RuleTable& rules, std::u32string_view text,
                         const TranslateOptions& options);

}  // namespace lirno
