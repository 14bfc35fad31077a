#include "cli/text_codec.h"

#include <unicode/ucnv.h>

#include <QString>
#include <QSysInfo>
#include <optional>

#include "core/utf8.h"
#include "textio/qstring_utf16.h"

namespace lirno::cli {
namespace {

// Runs the converter over the UTF-16 text into out (appended), to its end
// or to the first character it cannot write; `flush` ends the text. Returns
// the index of the UTF-16 unit where that character starts, or -1.
qsizetype FromUnicode(UConverter* converter, const char16_t* text,
                      qsizetype size, bool flush, std::string& out) {
  const UChar* source = reinterpret_cast<const UChar*>(text);
  const UChar* const begin = source;
  const UChar* const limit = source + size;
  std::size_t written = out.size();
  for (;;) {
    out.resize(written + std::size_t(limit - source) * 4 + 32);
    char* target = out.data() + written;
    UErrorCode error = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, out.data() + out.size(), &source,
                     limit, nullptr, flush, &error);
    written = std::size_t(target - out.data());
    out.resize(written);
    if (error == U_BUFFER_OVERFLOW_ERROR) continue;
    if (!U_FAILURE(error)) return -1;
    UChar invalid[8];
    int8_t length = 8;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidUChars(converter, invalid, &length, &ignored);
    return qsizetype(source - begin) - (U_FAILURE(ignored) ? 1 : length);
  }
}

unsigned Unit16(std::string_view bytes, std::size_t i, bool big) {
  const auto hi = static_cast<unsigned char>(bytes[big ? i : i + 1]);
  const auto lo = static_cast<unsigned char>(bytes[big ? i + 1 : i]);
  return hi << 8 | lo;
}

}  // namespace

std::size_t FindInvalidUtf16(std::string_view bytes, bool bigEndian) {
  const std::size_t units = bytes.size() / 2 * 2;
  for (std::size_t i = 0; i < units; i += 2) {
    const unsigned u = Unit16(bytes, i, bigEndian);
    if (u >= 0xDC00 && u <= 0xDFFF) return i;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 2 >= units) return i;
      const unsigned next = Unit16(bytes, i + 2, bigEndian);
      if (next < 0xDC00 || next > 0xDFFF) return i;
      i += 2;
    }
  }
  return units == bytes.size() ? kNoFault : units;
}

std::size_t FindInvalidUtf32(std::string_view bytes, bool bigEndian) {
  const std::size_t units = bytes.size() / 4 * 4;
  for (std::size_t i = 0; i < units; i += 4) {
    char32_t c = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t at = bigEndian ? i + k : i + 3 - k;
      c = c << 8 | static_cast<unsigned char>(bytes[at]);
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return i;
  }
  return units == bytes.size() ? kNoFault : units;
}

void TextCodec::ConverterCloser::operator()(UConverter* converter) const {
  ucnv_close(converter);
}

bool TextCodec::open(const std::string& name) {
  m_name = name;
  m_qtName.clear();
  m_state.converter.reset();
  const std::optional<QStringConverter::Encoding> builtin =
      QStringConverter::encodingForName(name.c_str());
  if (builtin) {
    m_encoding = *builtin;
    switch (*builtin) {
      case QStringConverter::Utf8:
        m_form = Form::kUtf8;
        return true;
      case QStringConverter::Utf16:
        m_form = Form::kUtf16;
        break;
      case QStringConverter::Utf16LE:
      case QStringConverter::Utf16BE:
        m_form = Form::kUtf16Ordered;
        break;
      case QStringConverter::Utf32:
        m_form = Form::kUtf32;
        break;
      case QStringConverter::Utf32LE:
      case QStringConverter::Utf32BE:
        m_form = Form::kUtf32Ordered;
        break;
      default:
        m_form = Form::kOther;
        break;
    }
  } else {
    m_form = Form::kOther;
    m_qtName = QByteArray::fromStdString(name);
    if (!decoder().isValid() || !encoder().isValid()) return false;
    // Other names of UTF-16 and UTF-32 become Qt's own codecs, so that the
    // byte order and the mark are kept as with "UTF-16".
    if (const std::optional<QStringConverter::Encoding> same = unicodeForm()) {
      m_qtName.clear();
      return open(QStringConverter::nameForEncoding(*same), name);
    }
  }
  return decoder().isValid() && encoder().isValid();
}

bool TextCodec::open(const char* builtinName, const std::string& shownName) {
  const bool known = open(builtinName);
  m_name = shownName;
  return known;
}

// An encoding that Qt knows by name only may be UTF-16 or UTF-32 under
// another name ("ucs-2", "unicode", "UnicodeBig", "ibm-1232" ...). Its
// encoder tells which, by the bytes it writes for "a": one unit in a stated
// order, or a byte-order mark first. With a mark, a name that reads both
// marks leaves the order to the input, as "UTF-16" does; one that reads only
// its own mark states that order.
std::optional<QStringConverter::Encoding> TextCodec::unicodeForm() const {
  struct Form {
    std::string_view bytes;  // "a" in this form
    std::string_view mark;   // the mark that leads it, or ""
    QStringConverter::Encoding encoding;
  };
  using E = QStringConverter::Encoding;
  static constexpr std::string_view k16Le("a\0", 2);
  static constexpr std::string_view k16Be("\0a", 2);
  static constexpr std::string_view k32Le("a\0\0\0", 4);
  static constexpr std::string_view k32Be("\0\0\0a", 4);
  static constexpr std::string_view kMark16Le("\xFF\xFE", 2);
  static constexpr std::string_view kMark16Be("\xFE\xFF", 2);
  static constexpr std::string_view kMark32Le("\xFF\xFE\0\0", 4);
  static constexpr std::string_view kMark32Be("\0\0\xFE\xFF", 4);
  static constexpr Form kForms[] = {
      {k16Le, "", E::Utf16LE},        {k16Be, "", E::Utf16BE},
      {k32Le, "", E::Utf32LE},        {k32Be, "", E::Utf32BE},
      {k16Le, kMark16Le, E::Utf16LE}, {k16Be, kMark16Be, E::Utf16BE},
      {k32Le, kMark32Le, E::Utf32LE}, {k32Be, kMark32Be, E::Utf32BE},
  };
  QStringEncoder writer = encoder();
  const QByteArray written = writer.encode(QStringLiteral("a"));
  const std::string_view a(written.constData(), std::size_t(written.size()));
  // Whether the decoder reads the marked "a" as "a", the mark dropped.
  const auto reads = [this](std::string_view mark, std::string_view unit) {
    const std::string bytes = std::string(mark) + std::string(unit);
    QStringDecoder reader = decoder(QStringConverter::Flag::Stateless);
    const QString text =
        reader.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !reader.hasError() && (text == u"a" || text == u"\uFEFFa");
  };
  for (const Form& form : kForms) {
    if (a != std::string(form.mark) + std::string(form.bytes)) continue;
    if (form.mark.empty()) return form.encoding;
    const bool wide = form.bytes.size() == 4;
    const bool readsLe =
        reads(wide ? kMark32Le : kMark16Le, wide ? k32Le : k16Le);
    const bool readsBe =
        reads(wide ? kMark32Be : kMark16Be, wide ? k32Be : k16Be);
    if (readsLe && readsBe) return wide ? E::Utf32 : E::Utf16;
    return form.encoding;
  }
  return std::nullopt;
}

TextCodec TextCodec::forInput(std::string_view firstBytes) const {
  TextCodec codec = *this;
  const bool big = QSysInfo::ByteOrder == QSysInfo::BigEndian;
  if (m_form == Form::kUtf16) {
    codec.m_form = Form::kUtf16Ordered;
    if (firstBytes.starts_with("\xFE\xFF")) {
      codec.m_encoding = QStringConverter::Utf16BE;
    } else if (firstBytes.starts_with("\xFF\xFE")) {
      codec.m_encoding = QStringConverter::Utf16LE;
    } else {
      codec.m_encoding =
          big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
    }
  } else if (m_form == Form::kUtf32) {
    codec.m_form = Form::kUtf32Ordered;
    if (firstBytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
      codec.m_encoding = QStringConverter::Utf32BE;
    } else if (firstBytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) {
      codec.m_encoding = QStringConverter::Utf32LE;
    } else {
      codec.m_encoding =
          big ? QStringConverter::Utf32BE : QStringConverter::Utf32LE;
    }
  }
  return codec;
}

TextCodec TextCodec::forOutput(const TextCodec& input) const {
  if (m_form != Form::kUtf16 && m_form != Form::kUtf32) return *this;
  bool big = QSysInfo::ByteOrder == QSysInfo::BigEndian;
  if (input.m_form == Form::kUtf16Ordered ||
      input.m_form == Form::kUtf32Ordered) {
    big = input.m_encoding == QStringConverter::Utf16BE ||
          input.m_encoding == QStringConverter::Utf32BE;
  }
  TextCodec codec = *this;
  if (m_form == Form::kUtf16) {
    codec.m_form = Form::kUtf16Ordered;
    codec.m_encoding =
        big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
  } else {
    codec.m_form = Form::kUtf32Ordered;
    codec.m_encoding =
        big ? QStringConverter::Utf32BE : QStringConverter::Utf32LE;
  }
  return codec;
}

std::size_t TextCodec::decode(std::string_view bytes,
                              std::u32string& out) const {
  if (m_form == Form::kUtf8) {
    const std::size_t bad = DecodeUtf8(bytes, out);
    return bad == kUtf8Ok ? kNoFault : bad;
  }
  const bool big = m_encoding == QStringConverter::Utf16BE ||
                   m_encoding == QStringConverter::Utf32BE;
  std::size_t bad = kNoFault;
  if (m_form == Form::kUtf16Ordered) {
    bad = FindInvalidUtf16(bytes, big);
  } else if (m_form == Form::kUtf32Ordered) {
    bad = FindInvalidUtf32(bytes, big);
  }
  QStringDecoder whole = decoder(QStringConverter::Flag::Stateless);
  QString text = whole.decode(QByteArrayView(
      bytes.data(), qsizetype(bad == kNoFault ? bytes.size() : bad)));
  if (bad == kNoFault && whole.hasError()) {
    bad = locateDecodeError(bytes);
    QStringDecoder before = decoder(QStringConverter::Flag::Stateless);
    text = before.decode(QByteArrayView(bytes.data(), qsizetype(bad)));
  }
  AppendCodePoints(text, out);
  return bad;
}

std::size_t TextCodec::unit() const {
  switch (m_form) {
    case Form::kUtf16:
    case Form::kUtf16Ordered:
      return 2;
    case Form::kUtf32:
    case Form::kUtf32Ordered:
      return 4;
    default:
      return 1;
  }
}

std::string TextCodec::encodedChar(char32_t c) const {
  TextCodec fresh = *this;
  std::string bytes;
  if (fresh.encode(std::u32string(1, c), bytes) != kNoFault) return {};
  fresh.finishText(bytes);
  return bytes;
}

std::size_t TextCodec::encode(std::u32string_view text, std::string& out) {
  if (m_form == Form::kUtf8) {
    const std::size_t bad = EncodeUtf8(text, out);
    return bad == kUtf8Ok ? kNoFault : bad;
  }
  if (!m_qtName.isEmpty()) return encodeByName(text, out);
  // Qt's own encoders keep no state between texts.
  QStringEncoder whole = encoder();
  const QByteArray bytes = whole.encode(ToQString(text));
  if (whole.hasError()) {
    // Find the character that failed, one at a time.
    QStringEncoder single = encoder();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const QByteArray piece = single.encode(ToQString(text.substr(i, 1)));
      if (single.hasError()) return i;
    }
    return 0;
  }
  out.append(bytes.constData(), std::size_t(bytes.size()));
  return kNoFault;
}

// ICU's converter stops at the first character it cannot write; the state
// before the piece is kept aside until the piece has gone through, so that
// a refused piece leaves the encoder as it was.
std::size_t TextCodec::encodeByName(std::u32string_view text,
                                    std::string& out) {
  if (!m_state.converter) {
    UErrorCode error = U_ZERO_ERROR;
    m_state.converter.reset(ucnv_open(m_qtName.constData(), &error));
    if (U_FAILURE(error) || !m_state.converter) {
      m_state.converter.reset();
      return 0;
    }
    error = U_ZERO_ERROR;
    ucnv_setFromUCallBack(m_state.converter.get(), UCNV_FROM_U_CALLBACK_STOP,
                          nullptr, nullptr, nullptr, &error);
  }
  UErrorCode error = U_ZERO_ERROR;
  Converter before(ucnv_clone(m_state.converter.get(), &error));
  if (U_FAILURE(error)) before.reset();
  const QString utf16 = ToQString(text);
  const std::size_t start = out.size();
  const qsizetype bad = FromUnicode(
      m_state.converter.get(), reinterpret_cast<const char16_t*>(utf16.utf16()),
      utf16.size(), false, out);
  if (bad < 0) return kNoFault;
  out.resize(start);
  m_state.converter = std::move(before);
  // The index in characters: the pairs of surrogates before it count once.
  std::size_t index = 0;
  for (qsizetype i = 0; i < bad; ++i) {
    if (!utf16[i].isLowSurrogate()) ++index;
  }
  return index;
}

void TextCodec::finishText(std::string& out) {
  if (!m_state.converter) return;
  static constexpr char16_t kNothing[1] = {};
  FromUnicode(m_state.converter.get(), kNothing, 0, true, out);
  ucnv_resetFromUnicode(m_state.converter.get());
}

QStringDecoder TextCodec::decoder(QStringConverter::Flags flags) const {
  flags |= QStringConverter::Flag::ConvertInitialBom;
  return m_qtName.isEmpty() ? QStringDecoder(m_encoding, flags)
                            : QStringDecoder(m_qtName.constData(), flags);
}

// A whole text at a time: the encoder ends in its initial state. Qt's own
// Latin-1 encoder counts unencodable characters only when it keeps state,
// and it has no state to end.
QStringEncoder TextCodec::encoder() const {
  const QStringConverter::Flags flags =
      m_qtName.isEmpty() && m_encoding == QStringConverter::Latin1
          ? QStringConverter::Flag::Default
          : QStringConverter::Flag::Stateless;
  return m_qtName.isEmpty() ? QStringEncoder(m_encoding, flags)
                            : QStringEncoder(m_qtName.constData(), flags);
}

// Where the decoder finds the fault: the bytes are fed one at a time, and
// the sequence at fault starts after the last byte that completed a
// character.
std::size_t TextCodec::locateDecodeError(std::string_view bytes) const {
  QStringDecoder stepwise = decoder();
  std::size_t sequenceStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const QString piece = stepwise.decode(QByteArrayView(&bytes[i], 1));
    if (stepwise.hasError()) return sequenceStart;
    if (!piece.isEmpty()) sequenceStart = i + 1;
  }
  return sequenceStart;  // a sequence cut short by the end of the input
}

}  // namespace lirno::cli
