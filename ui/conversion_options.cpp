#include "ui/conversion_options.h"

#include <QCoreApplication>
#include <array>
#include <string>

#include "romanize/romanize.h"
#include "settings/settings_store.h"

namespace lirno {
namespace {

struct DirectionRow {
  Direction direction;
  const char* name;
};
constexpr std::array<DirectionRow, 3> kDirections = {{
    {Direction::kBoth, "both"},
    {Direction::kToCyrillic, "cyrillic"},
    {Direction::kToLatin, "latin"},
}};

// The schemes' names as the menu shows them, listed here for the
// translations; the names themselves come with the schemes.
constexpr char kSchemeContext[] = "lirno::LatinScheme";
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
  for (const DirectionRow& row : kDirections) {
    if (row.direction == direction) return QString::fromLatin1(row.name);
  }
  return QString::fromLatin1(kDirections[0].name);
}

Direction DirectionNamed(const QString& name) {
  for (const DirectionRow& row : kDirections) {
    if (name == QLatin1String(row.name)) return row.direction;
  }
  return Direction::kBoth;
}

QList<LatinSchemeChoice> LatinSchemeChoices() {
  QList<LatinSchemeChoice> choices;
  choices.append(
      {QString::fromLatin1(kLirnoSchemeId), QStringLiteral("Lirno"), nullptr});
  for (const LatinScheme* scheme : LatinSchemes()) {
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
  ConversionSwitches switches;
  switches.direction =
      DirectionNamed(store.Read(settings::kDirection).value_or(QString()));
  switches.keepLinks = store.Read(settings::kKeepLinks).value_or(true);
  switches.keepLoneBrackets =
      store.Read(settings::kKeepLoneBrackets).value_or(true);
  const QString scheme = store.Read(settings::kLatinScheme).value_or(QString());
  if (LatinSchemeWithId(scheme) != nullptr) switches.latinScheme = scheme;
  return switches;
}

}  // namespace lirno
