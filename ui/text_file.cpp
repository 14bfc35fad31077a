#include "ui/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include "textio/encoding_guess.h"

namespace lirno {
namespace {

qsizetype BeyondAscii(const QByteArray& bytes) {
  qsizetype count = 0;
  for (const char byte : bytes) {
    if (static_cast<unsigned char>(byte) >= 0x80) ++count;
  }
  return count;
}

// CR LF and a lone CR become LF, and the text ends with a line break.
QString AsLines(QString text) {
  if (text.contains(u'\r')) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
  }
  if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
  return text;
}

}  // namespace

DecodedText DecodeTextFile(const QByteArray& bytes,
                           const QByteArray& encoding) {
  DecodedText decoded;
  decoded.encoding = encoding;
  // UTF-16 and UTF-32 hold NUL bytes in every text.
  const QByteArray name = encoding.toUpper();
  decoded.looksLikeText = name.startsWith("UTF-16") ||
                          name.startsWith("UTF-32") || LooksLikeText(bytes);
  if (encoding.compare("UTF-8", Qt::CaseInsensitive) == 0) {
    const QByteArray body =
        bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    decoded.unreadBytes = CountUtf8(body).invalid;
    decoded.text = AsLines(DecodeUtf8Replacing(body));
    return decoded;
  }
  QStringDecoder decoder(encoding.constData());
  if (!decoder.isValid()) {
    decoded.encoding = "UTF-8";
    decoded.unreadBytes = CountUtf8(bytes).invalid;
    decoded.text = AsLines(DecodeUtf8Replacing(bytes));
    return decoded;
  }
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) {
    decoded.unreadBytes = text.count(QChar::ReplacementCharacter);
  }
  decoded.text = AsLines(text);
  return decoded;
}

DecodedText DecodeTextFile(const QByteArray& bytes) {
  if (const auto bom = QStringConverter::encodingForData(bytes)) {
    // The decoder skips the byte-order mark itself.
    DecodedText decoded;
    decoded.encoding = QStringConverter::nameForEncoding(*bom);
    QStringDecoder decoder(*bom);
    decoded.text = AsLines(decoder.decode(bytes));
    if (decoder.hasError()) {
      decoded.unreadBytes = decoded.text.count(QChar::ReplacementCharacter);
    }
    return decoded;
  }
  if (MostlyUtf8(bytes) || BeyondAscii(bytes) == 0) {
    return DecodeTextFile(bytes, "UTF-8");
  }
  QByteArray encoding = GuessEncoding(bytes).encoding;
  if (encoding.isEmpty()) encoding = RussianCodePage(bytes);
  return DecodeTextFile(bytes, encoding);
}

namespace {

// The text with this platform's line ends.
QString WithLineEnds(const QString& text) {
#ifdef Q_OS_WIN
  QString withLineEnds = text;
  withLineEnds.replace(u'\n', QStringLiteral("\r\n"));
  return withLineEnds;
#else
  return text;
#endif
}

}  // namespace

QString EncodingCaption(const QByteArray& encoding) {
  const QByteArray name = encoding.toUpper();
  if (name == "WINDOWS-1251") return QStringLiteral("Windows-1251");
  if (name == "IBM866") return QStringLiteral("CP866");
  return QString::fromLatin1(name);
}

QByteArray EncodeTextFile(const QString& text) {
  return WithLineEnds(text).toUtf8();
}

QByteArray EncodeTextFile(const QString& text, const QByteArray& encoding,
                          qsizetype& unwritable) {
  unwritable = 0;
  if (encoding == "UTF-8") return EncodeTextFile(text);
  const QString lines = WithLineEnds(text);
  QStringEncoder encoder(encoding.constData(),
                         encoding == "UTF-16"
                             ? QStringEncoder::Flag::WriteBom
                             : QStringEncoder::Flag::Stateless);
  if (!encoder.isValid()) return EncodeTextFile(text);
  const QByteArray bytes = encoder.encode(lines);
  // A character the encoding lacks comes back from its bytes as another.
  QStringDecoder decoder(encoding.constData());
  if (QString(decoder.decode(bytes)) == lines) return bytes;
  // Only single-byte code pages lose characters: each is written alone.
  QByteArray written;
  written.reserve(bytes.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const qsizetype length =
        lines[i].isHighSurrogate() && i + 1 < lines.size() ? 2 : 1;
    const QStringView character = QStringView(lines).mid(i, length);
    QStringEncoder one(encoding.constData(), QStringEncoder::Flag::Stateless);
    QStringDecoder back(encoding.constData());
    const QByteArray encoded = one.encode(character);
    if (QString(back.decode(encoded)) == character) {
      written += encoded;
    } else {
      written += '?';
      ++unwritable;
    }
    i += length - 1;
  }
  return written;
}

QString ProposedSaveName(const QString& last, const QString& source,
                         Direction direction) {
  if (last.isEmpty() || source.isEmpty() ||
      QFileInfo(last).absoluteFilePath() !=
          QFileInfo(source).absoluteFilePath()) {
    return last;
  }
  const QFileInfo info(last);
  const char* tag = direction == Direction::kToCyrillic ? "-cyrillic"
                    : direction == Direction::kToLatin  ? "-latin"
                                                        : "-converted";
  QString name = info.completeBaseName() + QLatin1String(tag);
  if (!info.suffix().isEmpty()) name += u'.' + info.suffix();
  return info.dir().filePath(name);
}

ReadFile ReadTextFile(const QString& fileName, const QByteArray& encoding,
                      const std::atomic<bool>* stop) {
  ReadFile result;
  const auto stopped = [&] {
    result.stopped = stop != nullptr && stop->load();
    return result.stopped;
  };
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = file.errorString();
    return result;
  }
  // In pieces, so that a read given up ends soon. A regular file's size
  // is known: its bytes go into one buffer of that size, never copied. A
  // file without one (a pipe, most of /proc) is read to its end.
  constexpr qint64 kPiece = qint64{1} << 22;
  const qint64 size = file.isSequential() ? 0 : file.size();
  QByteArray bytes;
  if (size > 0) bytes.reserve(size);
  while (!stopped()) {
    const qsizetype at = bytes.size();
    if (size > 0 && at >= size) break;
    const qint64 want = size > 0 ? std::min(kPiece, size - at) : kPiece;
    bytes.resize(at + want);
    const qint64 got = file.read(bytes.data() + at, want);
    bytes.resize(at + std::max<qint64>(got, 0));
    if (got < 0 || file.error() != QFileDevice::NoError) {
      result.error = file.errorString();
      return result;
    }
    if (got == 0) break;
  }
  file.close();
  if (result.stopped) return result;
  result.decoded = encoding.isEmpty() ? DecodeTextFile(bytes)
                                      : DecodeTextFile(bytes, encoding);
  return result;
}

}  // namespace lirno
