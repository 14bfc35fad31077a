// The encoding of lirno-convert's input and output: bytes to engine text and
// back, with the byte offset of the first fault.
#pragma once

#include <QByteArray>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct UConverter;

namespace lirno::cli {

// Returned by the searches and the codec when the bytes or the text hold no
// fault.
inline constexpr std::size_t kNoFault = static_cast<std::size_t>(-1);

// Returns the byte offset of the first unpaired surrogate in the UTF-16 bytes
// (big- or little-endian), or of a last byte that is not a whole unit, or
// kNoFault.
std::size_t FindInvalidUtf16(std::string_view bytes, bool bigEndian);

// Returns the byte offset of the first unit of the UTF-32 bytes that is a
// surrogate or above U+10FFFF, or of a tail that is not a whole unit, or
// kNoFault.
std::size_t FindInvalidUtf32(std::string_view bytes, bool bigEndian);

// One encoding by name. UTF-8 is decoded and encoded by the engine's own
// codec; every other encoding goes through Qt. UTF-16 and UTF-32 are checked
// here first, since Qt passes their faults through unreported.
class TextCodec {
 public:
  // Opens the encoding of that name; returns false when none is known.
  // Other names of UTF-16 and UTF-32 ("ucs-2", "unicode", "UnicodeBig" ...)
  // read and write as Qt's own UTF-16 and UTF-32 of the same byte order,
  // or, for a name that reads either mark, as "UTF-16" and "UTF-32".
  bool open(const std::string& name);

  // Returns the name as the user gave it, for messages.
  const std::string& name() const { return m_name; }

  // Returns the codec for one input whose first bytes are given. UTF-16 and
  // UTF-32 without a stated byte order take the order of the input's
  // byte-order mark, and the machine's without one, so that the output
  // keeps the input's order.
  TextCodec forInput(std::string_view firstBytes) const;

  // Returns the codec for the output of an input read with `input` (after
  // forInput): UTF-16 and UTF-32 without a stated byte order write the
  // input's order when it has one, else the machine's.
  TextCodec forOutput(const TextCodec& input) const;

  // Returns whether this is UTF-8.
  bool isUtf8() const { return m_form == Form::kUtf8; }

  // Appends the characters of the bytes to out and returns kNoFault, or
  // returns the byte offset of the first sequence that is not valid in the
  // encoding; then out holds the characters before it. A byte-order mark
  // becomes the character U+FEFF. UTF-16 and UTF-32 without a stated order
  // must have passed through forInput.
  std::size_t decode(std::string_view bytes, std::u32string& out) const;

  // Returns the bytes of a unit of the encoding: 2 for UTF-16, 4 for
  // UTF-32, else 1. Characters start at multiples of it.
  std::size_t unit() const;

  // Returns the bytes of the one character c, or "" when the encoding
  // cannot write it.
  std::string encodedChar(char32_t c) const;

  // Appends the text in the encoding to out and returns kNoFault, or
  // returns the index of the first character that the encoding cannot
  // represent; then nothing is appended. A text may come in pieces: a
  // stateful encoding (UTF-7, ISO-2022-JP) keeps its state from one piece
  // to the next, and finishText ends the text. A copy of the codec starts
  // in the initial state.
  std::size_t encode(std::u32string_view text, std::string& out);

  // Appends what brings the encoder back to its initial state at the end of
  // a text (UTF-7's last digits and its "-", ISO-2022-JP's switch back to
  // ASCII); nothing for a stateless encoding.
  void finishText(std::string& out);

 private:
  enum class Form {
    kUtf8,
    kUtf16,         // UTF-16, byte order from the mark
    kUtf16Ordered,  // UTF-16LE or UTF-16BE
    kUtf32,
    kUtf32Ordered,
    kOther,  // any other encoding that Qt knows
  };

  bool open(const char* builtinName, const std::string& shownName);
  std::optional<QStringConverter::Encoding> unicodeForm() const;
  QStringDecoder decoder(QStringConverter::Flags flags = {}) const;
  QStringEncoder encoder() const;
  std::size_t locateDecodeError(std::string_view bytes) const;
  std::size_t encodeByName(std::u32string_view text, std::string& out);

  // The state of an encoding that Qt knows by name only, kept by ICU (whose
  // converters Qt uses for them, but never flushes). Opened at the first
  // use; a copy starts afresh.
  struct ConverterCloser {
    void operator()(UConverter* converter) const;
  };
  using Converter = std::unique_ptr<UConverter, ConverterCloser>;
  class EncoderState {
   public:
    EncoderState() = default;
    EncoderState(const EncoderState&) {}
    EncoderState& operator=(const EncoderState&) {
      converter.reset();
      return *this;
    }
    EncoderState(EncoderState&&) = default;
    EncoderState& operator=(EncoderState&&) = default;
    ~EncoderState() = default;
    Converter converter;
  };

  std::string m_name;
  Form m_form = Form::kUtf8;
  QStringConverter::Encoding m_encoding = QStringConverter::Utf8;
  QByteArray m_qtName;  // set for the encodings that Qt knows by name only
  EncoderState m_state;
};

}  // namespace lirno::cli
