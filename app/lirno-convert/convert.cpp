#include "app/lirno-convert/convert.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/converter.h"
#include "core/guard.h"
#include "core/rule_table.h"
#include "core/utf8.h"
#include "corrector/chunked.h"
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
  // offset of the first sequence that is not valid in the encoding, and
  // then out holds the characters before it. A byte-order mark becomes the
  // character U+FEFF. UTF-16 and UTF-32 must have passed through forInput.
  std::size_t decode(std::string_view bytes, std::u32string& out) const {
    if (m_form == Form::kUtf8) {
      const std::size_t bad = DecodeUtf8(bytes, out);
      return bad == kUtf8Ok ? kNone : bad;
    }
    const bool big = m_encoding == QStringConverter::Utf16BE ||
                     m_encoding == QStringConverter::Utf32BE;
    std::size_t bad = kNone;
    if (m_form == Form::kUtf16Ordered) {
      bad = FindInvalidUtf16(bytes, big);
    } else if (m_form == Form::kUtf32Ordered) {
      bad = FindInvalidUtf32(bytes, big);
    }
    QStringDecoder whole = decoder(QStringConverter::Flag::Stateless);
    QString text = whole.decode(QByteArrayView(
        bytes.data(), qsizetype(bad == kNone ? bytes.size() : bad)));
    if (bad == kNone && whole.hasError()) {
      bad = locateDecodeError(bytes);
      QStringDecoder before = decoder(QStringConverter::Flag::Stateless);
      text = before.decode(QByteArrayView(bytes.data(), qsizetype(bad)));
    }
    AppendText(text, out);
    return bad;
  }

  // The bytes of a unit of the encoding: 2 for UTF-16, 4 for UTF-32, else
  // 1. Characters start at multiples of it.
  std::size_t unit() const {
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

  // The bytes of the one character c, or "" when the encoding cannot write
  // it.
  std::string encodedChar(char32_t c) const {
    std::string bytes;
    if (encode(std::u32string(1, c), bytes) != kNone) bytes.clear();
    return bytes;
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

void Report(const std::string& name, const std::string& message) {
  std::fprintf(stderr, "lirno-convert: %s: %s\n", name.c_str(),
               message.c_str());
}

std::string CodePoint(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// Finds where the bytes of an input may be cut: right after a line feed (or,
// with -z, a NUL) of the input's encoding that starts at a character
// boundary. In the encodings that keep ASCII, a line feed byte never lies
// inside another character.
class Cutter {
 public:
  Cutter() = default;
  Cutter(const TextCodec& codec, bool nullData, bool enabled)
      : m_unit(codec.unit()), m_lineFeed(codec.encodedChar(U'\n')) {
    if (nullData) m_nul = codec.encodedChar(U'\0');
    // A mark that is not one unit long cannot be found by its bytes alone;
    // then the input is converted whole.
    m_enabled = enabled && m_lineFeed.size() == m_unit &&
                (!nullData || m_nul.size() == m_unit);
  }

  // The end of the last mark in the bytes, or 0 when there is none. The
  // first `searched` bytes are known to hold none.
  std::size_t lastCut(std::string_view bytes, std::size_t searched) const {
    if (!m_enabled) return 0;
    if (m_unit == 1) {
      const char marks[2] = {m_lineFeed[0],
                             m_nul.empty() ? m_lineFeed[0] : m_nul[0]};
      const std::size_t at =
          bytes.substr(searched).find_last_of(std::string_view(marks, 2));
      return at == std::string_view::npos ? 0 : searched + at + 1;
    }
    const std::size_t first = searched / m_unit * m_unit;
    for (std::size_t at = bytes.size() / m_unit * m_unit; at > first;) {
      at -= m_unit;
      const std::string_view unit = bytes.substr(at, m_unit);
      if (unit == m_lineFeed || unit == m_nul) return at + m_unit;
    }
    return 0;
  }

 private:
  std::size_t m_unit = 1;
  std::string m_lineFeed;
  std::string m_nul;
  bool m_enabled = false;
};

// The text of one input on its way through the chosen stage, in pieces cut
// after line breaks: the byte-order mark, the records of -z, and the scan
// state that crosses each cut.
class InputText {
 public:
  // A new input begins.
  void reset(const Options& options, const RuleTable& rules) {
    m_options = &options;
    m_rules = &rules;
    m_first = true;
    m_recordOpen = false;
    startText();
  }

  // Whether the input may be cut after line breaks: always, unless a
  // spelling that the stage reads holds a line feed.
  bool inPieces() const {
    return m_options->stage == Stage::kGuard ||
           m_options->stage == Stage::kCorrect ||
           CanTranslateInPieces(*m_rules);
  }

  // Translates the next characters of the input and appends the result.
  // They end right after a line feed (or a NUL with -z), unless `end` says
  // that the input ends with them.
  void translate(std::u32string_view chars, bool end, std::u32string& out) {
    if (m_first) {
      // A byte-order mark is no part of the text; it goes out first as it
      // is.
      m_first = false;
      if (!chars.empty() && chars.front() == kByteOrderMark) {
        out += kByteOrderMark;
        chars.remove_prefix(1);
      }
    }
    if (m_options->nullData) {
      // Each record is a text of its own, written followed by a NUL; so is
      // a last record without one.
      for (std::size_t nul = chars.find(U'\0');
           nul != std::u32string_view::npos; nul = chars.find(U'\0')) {
        piece(chars.substr(0, nul), out);
        out += U'\0';
        startText();
        m_recordOpen = false;
        chars.remove_prefix(nul + 1);
      }
      m_recordOpen = m_recordOpen || !chars.empty();
    }
    piece(chars, out);
    if (end && m_recordOpen) out += U'\0';
  }

 private:
  void startText() {
    m_passthrough = false;
    m_translator.emplace(*m_rules, m_options->spellOn);
    m_corrector.emplace();
  }

  void piece(std::u32string_view text, std::u32string& out) {
    switch (m_options->stage) {
      case Stage::kGuard:
        out += GuardSh(text);
        break;
      case Stage::kTransliterate:
        TransliterateInto(*m_rules, text, out, m_passthrough);
        break;
      case Stage::kCorrect:
        m_corrector->Correct(text, out);
        break;
      case Stage::kAll:
        m_translator->Translate(text, out);
        break;
    }
  }

  const Options* m_options = nullptr;
  const RuleTable* m_rules = nullptr;
  bool m_first = true;
  bool m_recordOpen = false;
  bool m_passthrough = false;
  std::optional<PieceTranslator> m_translator;
  std::optional<PieceCorrector> m_corrector;
};

// Converts the inputs one after another to standard output.
class Converter {
 public:
  Converter(const Options& options, const RuleTable& rules,
            const TextCodec& codec, std::size_t block)
      : m_options(options), m_rules(rules), m_codec(codec), m_block(block) {}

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

  Outcome convertInput(const std::string& file) {
    const bool standardInput = file == "-";
    const std::string name = standardInput ? "standard input" : file;
    errno = 0;
    std::FILE* stream = standardInput ? stdin : std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
      Report(name, std::strerror(errno));
      return Outcome::kInputFailed;
    }
    const Outcome outcome = convertStream(stream, name);
    if (!standardInput) std::fclose(stream);
    return outcome;
  }

  // Reads, converts and writes one input, a block of bytes at a time: the
  // bytes are cut right after the last line break of the block (and, with
  // -z, the last NUL), decoded, translated as the next piece of the text and
  // written. Memory stays bounded by the block and the longest line, and
  // the result is the one of converting the whole input at once.
  //
  // A fault (a byte that is not valid in the encoding, a character that it
  // cannot write, a read error) ends the input: the lines before the one
  // that holds the fault have been written, that line and the rest are not.
  Outcome convertStream(std::FILE* stream, const std::string& name) {
    m_pending.clear();
    m_text.reset(m_options, m_rules);
    std::size_t offset = 0;    // bytes of the input before m_pending
    std::size_t searched = 0;  // bytes of m_pending that hold no cut
    bool started = false;
    TextCodec codec;
    Cutter cutter;
    for (;;) {
      const std::size_t old = m_pending.size();
      m_pending.resize(old + m_block);
      errno = 0;
      const std::size_t got =
          std::fread(m_pending.data() + old, 1, m_block, stream);
      m_pending.resize(old + got);
      const bool end = got < m_block;
      if (end && std::ferror(stream)) {
        Report(name, std::strerror(errno != 0 ? errno : EIO));
        return Outcome::kInputFailed;
      }
      if (!started) {
        // A byte-order mark of UTF-16 or UTF-32 takes up to four bytes.
        if (!end && m_pending.size() < 4) continue;
        codec = m_codec.forInput(m_pending);
        cutter = Cutter(codec, m_options.nullData, m_text.inPieces());
        started = true;
      }
      const std::size_t cut =
          end ? m_pending.size() : cutter.lastCut(m_pending, searched);
      if (cut == 0 && !end) {
        searched = m_pending.size();
        continue;
      }
      m_chars.clear();
      const std::size_t bad =
          codec.decode(std::string_view(m_pending.data(), cut), m_chars);
      if (bad != kNone) {
        // The lines before the fault still go out.
        m_chars.resize(lastLineEnd(m_chars));
        const Outcome written = convertChars(codec, name, false);
        if (written != Outcome::kDone) return written;
        Report(name, "invalid " + codec.name() + " at byte offset " +
                         std::to_string(offset + bad));
        return Outcome::kInputFailed;
      }
      const Outcome written = convertChars(codec, name, end);
      if (written != Outcome::kDone || end) return written;
      m_pending.erase(0, cut);
      offset += cut;
      searched = m_pending.size();
    }
  }

  // Translates m_chars as the next piece of the input and writes the result.
  Outcome convertChars(const TextCodec& codec, const std::string& name,
                       bool end) {
    m_result.clear();
    m_text.translate(m_chars, end, m_result);
    m_output.clear();
    const std::size_t bad = codec.encode(m_result, m_output);
    if (bad == kNone) {
      return write(m_output) ? Outcome::kDone : Outcome::kWriteFailed;
    }
    // The lines before the character still go out.
    const char32_t c = m_result[bad];
    m_result.resize(lastLineEnd(std::u32string_view(m_result).substr(0, bad)));
    m_output.clear();
    codec.encode(m_result, m_output);
    if (!write(m_output)) return Outcome::kWriteFailed;
    Report(name, "the result holds " + CodePoint(c) + ", which " +
                     codec.name() + " cannot represent");
    return Outcome::kInputFailed;
  }

  // The length of the text up to and with its last line feed (or NUL with
  // -z); 0 when it holds none.
  std::size_t lastLineEnd(std::u32string_view text) const {
    const std::size_t at =
        m_options.nullData ? text.find_last_of(std::u32string_view(U"\n\0", 2))
                           : text.rfind(U'\n');
    return at == std::u32string_view::npos ? 0 : at + 1;
  }

  bool write(std::string_view bytes) {
    if (bytes.empty()) return true;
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
  const std::size_t m_block;
  InputText m_text;
  // Buffers kept from one block and one input to the next.
  std::string m_pending;  // read, not yet converted
  std::u32string m_chars;
  std::u32string m_result;
  std::string m_output;
};

// The bytes read at a time. LIRNO_CONVERT_CHUNK sets another number, for
// the tests: 1 converts one line at a time.
std::size_t BlockSize() {
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  const char* setting = std::getenv("LIRNO_CONVERT_CHUNK");
  if (setting == nullptr) return kBlock;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(setting, &end, 10);
  return end != setting && *end == '\0' && value > 0
             ? static_cast<std::size_t>(value)
             : kBlock;
}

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

  Converter converter(options, rules, codec, BlockSize());
  return converter.run();
}

}  // namespace lirno::convert
