#include "app/lirno-convert/convert.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/converter.h"
#include "core/guard.h"
#include "core/rule_table.h"
#include "core/utf8.h"
#include "corrector/corrector.h"
#include "corrector/translate.h"
#include "settings/settings_store.h"
#include "settings/stored_rules.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace lirno::convert {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr char32_t kByteOrderMark = 0xFEFF;

// Text to Qt's form and back, character for character. (QString's own UCS-4
// conversions drop a leading U+FEFF as a byte-order mark.)
QString ToQString(std::u32string_view text) {
  QString result;
  result.reserve(qsizetype(text.size()));
  for (const char32_t c : text) {
    if (QChar::requiresSurrogates(c)) {
      result += QChar(QChar::highSurrogate(c));
      result += QChar(QChar::lowSurrogate(c));
    } else {
      result += QChar(char16_t(c));
    }
  }
  return result;
}

void AppendText(const QString& text, std::u32string& out) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
      out += QChar::surrogateToUcs4(c, text[i + 1].unicode());
      ++i;
    } else {
      out += c;
    }
  }
}

// The encoding of input and output. UTF-8 is decoded and encoded by the
// engine's own codec; every other encoding goes through Qt. UTF-16 and UTF-32
// are checked here first, since Qt passes their faults through unreported.
class TextCodec {
 public:
  // Returns false when no such encoding is known.
  bool open(const std::string& name) {
    m_name = name;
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
    }
    return decoder().isValid() && encoder().isValid();
  }

  // The name as the user gave it, for messages.
  const std::string& name() const { return m_name; }

  // The codec for one input. UTF-16 and UTF-32 without a stated byte order
  // take the order of the input's byte-order mark, and the machine's without
  // one, so that the output keeps the input's order.
  TextCodec forInput(std::string_view bytes) const {
    TextCodec codec = *this;
    const bool big = QSysInfo::ByteOrder == QSysInfo::BigEndian;
    if (m_form == Form::kUtf16) {
      codec.m_form = Form::kUtf16Ordered;
      if (bytes.starts_with("\xFE\xFF")) {
        codec.m_encoding = QStringConverter::Utf16BE;
      } else if (bytes.starts_with("\xFF\xFE")) {
        codec.m_encoding = QStringConverter::Utf16LE;
      } else {
        codec.m_encoding =
            big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
      }
    } else if (m_form == Form::kUtf32) {
      codec.m_form = Form::kUtf32Ordered;
      if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        codec.m_encoding = QStringConverter::Utf32BE;
      } else if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) {
        codec.m_encoding = QStringConverter::Utf32LE;
      } else {
        codec.m_encoding =
            big ? QStringConverter::Utf32BE : QStringConverter::Utf32LE;
      }
    }
    return codec;
  }

  // Appends the characters of the bytes to out; returns kNone, or the byte
  // offset of the first sequence that is not valid in the encoding. A
  // byte-order mark becomes the character U+FEFF. UTF-16 and UTF-32 must
  // have passed through forInput.
  std::size_t decode(std::string_view bytes, std::u32string& out) const {
    if (m_form == Form::kUtf8) {
      const std::size_t bad = DecodeUtf8(bytes, out);
      return bad == kUtf8Ok ? kNone : bad;
    }
    const bool big = m_encoding == QStringConverter::Utf16BE ||
                     m_encoding == QStringConverter::Utf32BE;
    if (m_form == Form::kUtf16Ordered) {
      if (std::size_t bad = FindInvalidUtf16(bytes, big); bad != kNone) {
        return bad;
      }
    } else if (m_form == Form::kUtf32Ordered) {
      if (std::size_t bad = FindInvalidUtf32(bytes, big); bad != kNone) {
        return bad;
      }
    }
    QStringDecoder whole = decoder(QStringConverter::Flag::Stateless);
    const QString text =
        whole.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (whole.hasError()) return locateDecodeError(bytes);
    AppendText(text, out);
    return kNone;
  }

  // Appends the text in the encoding to out; returns kNone, or the index of
  // the first character that the encoding cannot represent.
  std::size_t encode(std::u32string_view text, std::string& out) const {
    if (m_form == Form::kUtf8) {
      const std::size_t bad = EncodeUtf8(text, out);
      return bad == kUtf8Ok ? kNone : bad;
    }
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
    return kNone;
  }

 private:
  enum class Form {
    kUtf8,
    kUtf16,         // UTF-16, byte order from the mark
    kUtf16Ordered,  // UTF-16LE or UTF-16BE
    kUtf32,
    kUtf32Ordered,
    kOther,  // any other encoding that Qt knows
  };

  QStringDecoder decoder(QStringConverter::Flags flags = {}) const {
    flags |= QStringConverter::Flag::ConvertInitialBom;
    return m_qtName.isEmpty() ? QStringDecoder(m_encoding, flags)
                              : QStringDecoder(m_qtName.constData(), flags);
  }

  // A whole text at a time: the encoder ends in its initial state. Qt's own
  // Latin-1 encoder counts unencodable characters only when it keeps state,
  // and it has no state to end.
  QStringEncoder encoder() const {
    const QStringConverter::Flags flags =
        m_qtName.isEmpty() && m_encoding == QStringConverter::Latin1
            ? QStringConverter::Flag::Default
            : QStringConverter::Flag::Stateless;
    return m_qtName.isEmpty() ? QStringEncoder(m_encoding, flags)
                              : QStringEncoder(m_qtName.constData(), flags);
  }

  static unsigned Unit16(std::string_view bytes, std::size_t i, bool big) {
    const auto hi = static_cast<unsigned char>(bytes[big ? i : i + 1]);
    const auto lo = static_cast<unsigned char>(bytes[big ? i + 1 : i]);
    return hi << 8 | lo;
  }

  // The offset of the first unpaired surrogate or of a last byte that is
  // not a whole unit, or kNone.
  static std::size_t FindInvalidUtf16(std::string_view bytes, bool big) {
    const std::size_t units = bytes.size() / 2 * 2;
    for (std::size_t i = 0; i < units; i += 2) {
      const unsigned u = Unit16(bytes, i, big);
      if (u >= 0xDC00 && u <= 0xDFFF) return i;
      if (u >= 0xD800 && u <= 0xDBFF) {
        if (i + 2 >= units) return i;
        const unsigned next = Unit16(bytes, i + 2, big);
        if (next < 0xDC00 || next > 0xDFFF) return i;
        i += 2;
      }
    }
    return units == bytes.size() ? kNone : units;
  }

  // The offset of the first unit that is a surrogate or above U+10FFFF, or
  // of a tail that is not a whole unit, or kNone.
  static std::size_t FindInvalidUtf32(std::string_view bytes, bool big) {
    const std::size_t units = bytes.size() / 4 * 4;
    for (std::size_t i = 0; i < units; i += 4) {
      char32_t c = 0;
      for (int k = 0; k < 4; ++k) {
        const std::size_t at = big ? i + k : i + 3 - k;
        c = c << 8 | static_cast<unsigned char>(bytes[at]);
      }
      if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return i;
    }
    return units == bytes.size() ? kNone : units;
  }

  // Where the decoder finds the fault: the bytes are fed one at a time, and
  // the sequence at fault starts after the last byte that completed a
  // character.
  std::size_t locateDecodeError(std::string_view bytes) const {
    QStringDecoder stepwise = decoder();
    std::size_t sequenceStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const QString piece = stepwise.decode(QByteArrayView(&bytes[i], 1));
      if (stepwise.hasError()) return sequenceStart;
      if (!piece.isEmpty()) sequenceStart = i + 1;
    }
    return sequenceStart;  // a sequence cut short by the end of the input
  }

  std::string m_name;
  Form m_form = Form::kUtf8;
  QStringConverter::Encoding m_encoding = QStringConverter::Utf8;
  QByteArray m_qtName;  // set for the encodings that Qt knows by name only
};

// Reads the whole stream; returns 0 or the error number of the failure.
int ReadAll(std::FILE* stream, std::string& bytes) {
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  bytes.clear();
  for (;;) {
    const std::size_t old = bytes.size();
    bytes.resize(old + kBlock);
    const std::size_t got = std::fread(bytes.data() + old, 1, kBlock, stream);
    bytes.resize(old + got);
    if (got < kBlock) {
      if (std::ferror(stream)) return errno != 0 ? errno : EIO;
      return 0;
    }
  }
}

void Report(const std::string& name, const std::string& message) {
  std::fprintf(stderr, "lirno-convert: %s: %s\n", name.c_str(),
               message.c_str());
}

std::string CodePoint(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// Converts the inputs one after another to standard output.
class Converter {
 public:
  Converter(const Options& options, const RuleTable& rules,
            const TextCodec& codec)
      : m_options(options), m_rules(rules), m_codec(codec) {}

  int run() {
    std::vector<std::string> files = m_options.files;
    if (files.empty()) files.emplace_back("-");
    int status = kExitOk;
    for (const std::string& file : files) {
      switch (convertInput(file)) {
        case Outcome::kDone:
          break;
        case Outcome::kInputFailed:
          status = kExitFailure;
          break;
        case Outcome::kWriteFailed:
          return kExitFailure;
      }
    }
    return status;
  }

 private:
  enum class Outcome { kDone, kInputFailed, kWriteFailed };

  // Reads, converts and writes one input: the one loop over the data. A
  // failed input writes nothing.
  Outcome convertInput(const std::string& file) {
    const bool standardInput = file == "-";
    const std::string name = standardInput ? "standard input" : file;
    errno = 0;
    std::FILE* stream = standardInput ? stdin : std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
      Report(name, std::strerror(errno));
      return Outcome::kInputFailed;
    }
    errno = 0;
    const int readError = ReadAll(stream, m_bytes);
    if (!standardInput) std::fclose(stream);
    if (readError != 0) {
      Report(name, std::strerror(readError));
      return Outcome::kInputFailed;
    }

    const TextCodec codec = m_codec.forInput(m_bytes);
    m_text.clear();
    if (const std::size_t bad = codec.decode(m_bytes, m_text); bad != kNone) {
      Report(name, "invalid " + codec.name() + " at byte offset " +
                       std::to_string(bad));
      return Outcome::kInputFailed;
    }

    // A byte-order mark is no part of the text; it goes out first as it is.
    std::u32string_view text = m_text;
    m_result.clear();
    if (!text.empty() && text.front() == kByteOrderMark) {
      m_result += kByteOrderMark;
      text.remove_prefix(1);
    }
    if (m_options.nullData) {
      while (!text.empty()) {
        const std::size_t end = text.find(U'\0');
        m_result += convertText(text.substr(0, end));
        m_result += U'\0';
        if (end == std::u32string_view::npos) break;
        text.remove_prefix(end + 1);
      }
    } else if (m_result.empty()) {
      m_result = convertText(text);
    } else {
      m_result += convertText(text);
    }

    m_output.clear();
    if (const std::size_t bad = codec.encode(m_result, m_output);
        bad != kNone) {
      Report(name, "the result holds " + CodePoint(m_result[bad]) + ", which " +
                       codec.name() + " cannot represent");
      return Outcome::kInputFailed;
    }
    return write(m_output) ? Outcome::kDone : Outcome::kWriteFailed;
  }

  // One text through the chosen stage.
  std::u32string convertText(std::u32string_view text) const {
    switch (m_options.stage) {
      case Stage::kGuard:
        return GuardSh(text);
      case Stage::kTransliterate:
        return Transliterate(m_rules, text);
      case Stage::kCorrect:
        return CorrectSpelling(text);
      case Stage::kAll:
        break;
    }
    return Translate(m_rules, text, m_options.spellOn);
  }

  bool write(std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      std::fprintf(stderr, "lirno-convert: write error: %s\n",
                   std::strerror(errno != 0 ? errno : EIO));
      return false;
    }
    return true;
  }

  const Options& m_options;
  const RuleTable& m_rules;
  const TextCodec& m_codec;
  // Buffers kept from one input to the next.
  std::string m_bytes;
  std::u32string m_text;
  std::u32string m_result;
  std::string m_output;
};

}  // namespace

int RunConverter(const Options& options) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  TextCodec codec;
  if (!codec.open(options.encoding)) {
    return ReportUsageError("unknown encoding '" + options.encoding + "'");
  }

  // The same table as the window's startup: the saved spellings, then the
  // defaults; the store is only read.
  RuleTable rules;
  if (!options.defaultRules) LoadRules(rules, SettingsStore());
  rules.SetDefaultRules(0);
  for (const RuleOption& rule : options.rules) {
    std::u32string spelling;
    if (codec.forInput(rule.spelling).decode(rule.spelling, spelling) !=
        kNone) {
      return ReportUsageError("the spelling of rule " +
                              std::to_string(rule.letter) + " is not valid " +
                              codec.name());
    }
    rules.SetLatinRule(rule.letter, spelling);
  }

  Converter converter(options, rules, codec);
  return converter.run();
}

}  // namespace lirno::convert
