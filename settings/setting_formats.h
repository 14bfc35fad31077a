// The text formats of stored values: booleans, counts, placements and font
// sizes. The store holds text only; these helpers convert both ways.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace lirno {

// "True" or "False", the same in every locale.
QString FormatBool(bool value);

// "True" or "False" in any letter case, or a number (0 is false, any other
// number true); nothing for any other text.
std::optional<bool> ParseBool(const QString& text);

// A signed 16-bit decimal integer; nothing for other text.
std::optional<qint16> ParseInt16(const QString& text);

// A number in the given locale's format (window placement in twips, the
// window state, a font size); nothing for other text.
std::optional<double> ParseNumber(const QString& text,
                                  const QLocale& locale = QLocale());

// A placement in twips in the locale's number format (whole numbers carry no
// decimals).
QString FormatPlacement(double twips, const QLocale& locale = QLocale());

// A font size rounded to four decimal places, in the locale's number format,
// without trailing zeros (12, 9.75 or 9,75).
QString FormatFontSize(double points, const QLocale& locale = QLocale());

}  // namespace lirno
