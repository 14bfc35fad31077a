/*
 * Translates between the conversion switches and the forms in which they are stored and shown.
 * Directions and schemes pass as text through the lookups of the translation code, so no second
 * list of ids is kept here. Reading the switches goes from the store through the options to the
 * window's structure.
 */
#include "ui/conversion_options.h"

#include <QCoreApplication>
#include <string>

#include "romanize/romanize.h"
#include "settings/settings_store.h"
#include "settings/stored_switches.h"

namespace lirno {
namespace {

// The schemes' names as the menu shows them, listed here for the
// translations; the names themselves come with the schemes.
constexpr char kSchemeContext[] = "lirno::LatinScheme";
// The array is there for Qt's translation tool, which collects the marked literals from the
// source; their context must equal kSchemeContext for the lookup at run time to find them.
[[maybe_unused]] constexpr const char* kSchemeNames[] = {
    QT_TRANSLATE_NOOP("lirno::LatinScheme", "Passport (ICAO Doc 9303)"),
    QT_TRANSLATE_NOOP("lirno::LatinScheme", "GOST 7.79-2000, system B"),
    QT_TRANSLATE_NOOP("lirno::LatinScheme", "BGN/PCGN"),
    QT_TRANSLATE_NOOP("lirno::LatinScheme", "Wikipedia style"),
    QT_TRANSLATE_NOOP("lirno::LatinScheme", "ISO 9 (with diacritics)"),
    QT_TRANSLATE_NOOP("lirno::LatinScheme", "Chat style"),
};

}  // namespace

QString DirectionName(Direction direction) {
  const std::string_view name = DirectionText(direction);
  return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

Direction DirectionNamed(const QString& name) {
  return DirectionFromText(name.toStdString());
}

QList<LatinSchemeChoice> LatinSchemeChoices() {
  QList<LatinSchemeChoice> choices;
  choices.append(
      {QString::fromLatin1(kLirnoSchemeId), QStringLiteral("Lirno"), nullptr});
  for (const LatinScheme* scheme : LatinSchemes()) {
    // The copy ends in a null character, which translate() needs and a string view does not
    // promise.
    const QByteArray name(scheme->name.data(), qsizetype(scheme->name.size()));
    choices.append(
        {QString::fromUtf8(scheme->id.data(), qsizetype(scheme->id.size())),
         QCoreApplication::translate(kSchemeContext, name.constData()),
         scheme});
  }
  return choices;
}

const LatinScheme* LatinSchemeWithId(const QString& id) {
  return FindLatinScheme(id.toStdString());
}

ConversionSwitches ReadConversionSwitches(const SettingsStore& store) {
  const StoredSwitches stored = ReadStoredSwitches(store);
  const Options options = OptionsFromStored(stored);
  ConversionSwitches switches;
  switches.direction = options.direction;
  switches.keepLinks = options.keepLinks;
  switches.keepLoneBrackets = options.keepLoneBrackets;
  // Without a scheme the default id stays, and the stored id is not dereferenced.
  if (options.latinScheme != nullptr) {
    switches.latinScheme = QString::fromStdString(*stored.latinScheme);
  }
  return switches;
}

}  // namespace lirno
