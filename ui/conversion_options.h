// The switches that choose how a text is converted besides the rules and
// Check Spelling: the direction, links left as they are, and the scheme
// that writes Cyrillic in Latin letters; and their stored form.
#pragma once

#include <QList>
#include <QString>

#include "translation/options.h"

namespace lirno {

class SettingsStore;

// Returns the stored name of the direction: "both", "cyrillic" or "latin".
QString DirectionName(Direction direction);

// Returns the direction that the stored name stands for; any other text
// (nothing stored among it) is both ways.
Direction DirectionNamed(const QString& name);

// One item of Rules > Latin Scheme: the stored id, the caption and the
// scheme (nullptr for Lirno's own spellings).
struct LatinSchemeChoice {
  QString id;
  QString name;
  const LatinScheme* scheme = nullptr;
};

// Returns Lirno's own spellings first, then every built-in scheme in the
// order a menu lists them.
QList<LatinSchemeChoice> LatinSchemeChoices();

// Returns the built-in scheme with the id; nullptr for Lirno's own
// spellings and for an id that no scheme has.
const LatinScheme* LatinSchemeWithId(const QString& id);

// The three switches as the settings hold them.
struct ConversionSwitches {
  Direction direction = Direction::kBoth;
  bool keepLinks = true;
  bool keepLoneBrackets = true;
  // The id of a built-in scheme, or kLirnoSchemeId.
  QString latinScheme = QString::fromLatin1(kLirnoSchemeId);
};

// Returns the stored switches; a value that is not set or cannot be read
// gives the default (both ways, links and lone brackets kept, Lirno's
// spellings).
ConversionSwitches ReadConversionSwitches(const SettingsStore& store);

}  // namespace lirno
