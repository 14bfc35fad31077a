#include "ui/text_file.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace lirno {
namespace {

// The decoded text when the bytes are valid in the encoding.
std::optional<QString> DecodeStrict(const QByteArray& bytes,
                                    QStringDecoder decoder) {
  if (!decoder.isValid()) return std::nullopt;
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// Russian text is mostly small letters: the code page under which more of
// the bytes are small letters is the one the text was written in.
const char* LegacyCodePage(const QByteArray& bytes) {
  qsizetype koiSmall = 0;  // KOI8-R а..ъ lie at 0xC0-0xDF
  qsizetype winSmall = 0;  // Windows-1251 а..я lie at 0xE0-0xFF
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0xC0 && code <= 0xDF) ++koiSmall;
    if (code >= 0xE0) ++winSmall;
  }
  return koiSmall > winSmall ? "koi8-r" : "windows-1251";
}

QString Decode(const QByteArray& bytes) {
  if (const auto bom = QStringConverter::encodingForData(bytes)) {
    // The decoder skips the byte-order mark itself.
    QStringDecoder decoder(*bom);
    return decoder.decode(bytes);
  }
  if (auto utf8 = DecodeStrict(bytes, QStringDecoder(QStringDecoder::Utf8))) {
    return *std::move(utf8);
  }
  QStringDecoder legacy(LegacyCodePage(bytes));
  if (legacy.isValid()) return legacy.decode(bytes);
  // Without the legacy code pages, nothing is lost that UTF-8 can show.
  return QString::fromUtf8(bytes);
}

// CR LF and a lone CR become LF.
QString UnifyLineEnds(QString text) {
  if (!text.contains(u'\r')) return text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace

QString DecodeTextFile(const QByteArray& bytes) {
  QString text = UnifyLineEnds(Decode(bytes));
  if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
  return text;
}

QByteArray EncodeTextFile(const QString& text) {
#ifdef Q_OS_WIN
  QString withLineEnds = text;
  withLineEnds.replace(u'\n', QStringLiteral("\r\n"));
  return withLineEnds.toUtf8();
#else
  return text.toUtf8();
#endif
}

}  // namespace lirno
