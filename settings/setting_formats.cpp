#include "settings/setting_formats.h"

#include <cmath>

namespace lirno {

QString FormatBool(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> ParseBool(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
    return true;
  }
  if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
    return false;
  }
  if (const auto number = ParseNumber(trimmed)) return *number != 0.0;
  return std::nullopt;
}

std::optional<qint16> ParseInt16(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok || value < -32768 || value > 32767) return std::nullopt;
  return static_cast<qint16>(value);
}

std::optional<double> ParseNumber(const QString& text, const QLocale& locale) {
  bool ok = false;
  const double value = locale.toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

QString FormatPlacement(double twips, const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  if (twips == std::floor(twips)) {
    return plain.toString(static_cast<qlonglong>(twips));
  }
  return plain.toString(twips, 'g', 9);
}

QString FormatFontSize(double points, const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  const double rounded = std::round(points * 10000.0) / 10000.0;
  // 'f' with four decimals, then the trailing zeros and a bare separator go.
  QString text = plain.toString(rounded, 'f', 4);
  const QString point = plain.decimalPoint();
  if (text.contains(point)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text;
}

}  // namespace lirno
