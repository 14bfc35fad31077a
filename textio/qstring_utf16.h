// QString and code points, character for character (textio/utf16.h): unlike
// QString's own UCS-4 conversions, a leading U+FEFF is kept.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

#include "textio/utf16.h"

namespace lirno {

// Appends the code points to out as UTF-16.
inline void AppendUtf16(std::u32string_view text, QString& out) {
  const qsizetype old = out.size();
  out.resize(old + static_cast<qsizetype>(utf16::Length(text)));
  utf16::Write(text, reinterpret_cast<char16_t*>(out.data()) + old);
}

inline QString ToQString(std::u32string_view text) {
  QString out;
  AppendUtf16(text, out);
  return out;
}

// Appends the UTF-16 text to out as code points.
inline void AppendCodePoints(QStringView text, std::u32string& out) {
  utf16::AppendCodePoints(
      std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())),
      out);
}

inline std::u32string ToCodePoints(QStringView text) {
  std::u32string out;
  AppendCodePoints(text, out);
  return out;
}

}  // namespace lirno
