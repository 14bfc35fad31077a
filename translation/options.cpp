/*
 * Turns stored switches into Options, and Options into the TranslateOptions of the rule chain. The
 * direction names are read and written through one table, so both ways agree.
 */
#include "translation/options.h"

#include <array>

#include "romanize/romanize.h"

namespace lirno {
namespace {

struct DirectionRow {
  Direction direction;
  std::string_view name;
};
// kBoth stays first: DirectionText falls back on row 0 for a value without a row.
constexpr std::array<DirectionRow, 3> kDirections = {{
    {Direction::kBoth, "both"},
    {Direction::kToCyrillic, "cyrillic"},
    {Direction::kToLatin, "latin"},
}};

}  // namespace

TranslateOptions ChainOptions(const Options& options) {
  TranslateOptions chain;
  chain.spellOn = options.checkSpelling;
  chain.direction = options.direction;
  chain.keepLinks = options.keepLinks;
  chain.keepLoneBrackets = options.keepLoneBrackets;
  chain.scheme = options.latinScheme;
  chain.keepForeign = options.keepForeign;
  return chain;
}

TranslateOptions ChainOptionsBeforeStage(const Options& options) {
  TranslateOptions chain = ChainOptions(options);
  // Set after the copy, so it holds even when options.keepForeign is false.
  chain.keepForeign = true;
  return chain;
}

std::string_view DirectionText(Direction direction) {
  for (const DirectionRow& row : kDirections) {
    if (row.direction == direction) return row.name;
  }
  return kDirections[0].name;
}

// The comparison is exact, so "Latin" with a capital matches no row and gives kBoth.
Direction DirectionFromText(std::string_view name) {
  for (const DirectionRow& row : kDirections) {
    if (name == row.name) return row.direction;
  }
  return Direction::kBoth;
}

// These defaults are not those of Options itself: with nothing stored, keepLinks, keepLoneBrackets
// and keepEnglish become true here, while a plain Options has them false.
Options OptionsFromStored(const StoredSwitches& stored) {
  Options options;
  options.checkSpelling = stored.spell.value_or(true);
  options.dictionaryOn = stored.dictionary.value_or(true);
  options.direction = DirectionFromText(stored.direction.value_or(""));
  options.keepLinks = stored.keepLinks.value_or(true);
  options.keepLoneBrackets = stored.keepLoneBrackets.value_or(true);
  options.fixLayout = stored.fixLayout.value_or(false);
  options.keepEnglish = stored.keepEnglish.value_or(true);
  options.latinScheme = FindLatinScheme(stored.latinScheme.value_or(""));
  return options;
}

}  // namespace lirno
