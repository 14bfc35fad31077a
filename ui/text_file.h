// Text files as the panes read and write them.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>

#include "corrector/translate.h"

namespace lirno {

// A text file's bytes read as text.
struct DecodedText {
  // CR LF, CR and LF all become LF, and a text that does not end with a
  // line break gets one; empty bytes give the empty text.
  QString text;
  // The encoding it was read in, by the name Qt's decoders know.
  QByteArray encoding;
  // The bytes that could not be read, each shown as U+FFFD.
  qsizetype unreadBytes = 0;
  // False for bytes that are plainly not text: a NUL byte, or mostly
  // control bytes, without a UTF-16 or UTF-32 byte-order mark.
  bool looksLikeText = true;
};

// Returns the file's bytes as text. A byte-order mark names the encoding;
// else valid UTF-8 is read as such, and so is UTF-8 with a few bad bytes
// (at most one for every ten bytes of its valid multi-byte characters);
// else the legacy code page that uchardet names for a longer text, and for
// a short one (or when uchardet names none) the Russian code page in which
// the bytes read most like Russian (RussianCodePage).
DecodedText DecodeTextFile(const QByteArray& bytes);

// Returns the bytes read in the given encoding (a byte-order mark of it is
// skipped); bytes it cannot read are counted and shown as U+FFFD.
DecodedText DecodeTextFile(const QByteArray& bytes, const QByteArray& encoding);

// A file read and decoded: `error` is empty when it could be read.
struct ReadFile {
  DecodedText decoded;
  QString error;
  // The read was given up because `stop` was set.
  bool stopped = false;
};

// Reads the file and decodes it as DecodeTextFile does, in the given
// encoding or (when it is empty) the one its bytes show. Safe on any
// thread; `stop`, when given, is looked at between pieces of the read and
// before the decoding.
ReadFile ReadTextFile(const QString& fileName, const QByteArray& encoding,
                      const std::atomic<bool>* stop = nullptr);

// The encodings a file can be read again in, by Qt's names.
inline constexpr std::array<const char*, 5> kReopenEncodings = {
    "UTF-8", "UTF-16", "windows-1251", "KOI8-R", "IBM866"};

// Returns the name that menus and dialogs show for one of
// kReopenEncodings ("Windows-1251" for "windows-1251", "CP866" for
// "IBM866").
QString EncodingCaption(const QByteArray& encoding);

// Returns the text as the bytes of a saved file: UTF-8 without a byte-order
// mark, with this platform's line end (LF; CR LF on Windows).
QByteArray EncodeTextFile(const QString& text);

// The same in another encoding (UTF-16 with its byte-order mark); each
// character it cannot write becomes "?" and is counted in `unwritable`.
QByteArray EncodeTextFile(const QString& text, const QByteArray& encoding,
                          qsizetype& unwritable);

// Returns the name that Save offers after `last`, the name of the previous
// file dialog: `last` itself, unless it is `source`, the file that the
// input was read from; then the same name with "-converted" ("-cyrillic",
// "-latin" for one direction) before its extension.
QString ProposedSaveName(const QString& last, const QString& source,
                         Direction direction);

}  // namespace lirno
