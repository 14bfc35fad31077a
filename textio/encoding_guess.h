// Which encoding the bytes of a text file are in, and whether they are text.
#pragma once

#include <QByteArray>
#include <QString>

namespace lirno {

// The encoding of some bytes as GuessEncoding finds it.
struct EncodingGuess {
  // A name that Qt's decoders know ("UTF-8", "UTF-16LE", "WINDOWS-1251",
  // "KOI8-R", "IBM866" ...), or empty when no encoding could be named.
  QByteArray encoding;
  // False when the bytes hold a NUL byte, or more control bytes than
  // others, outside a UTF-16 or UTF-32 text with its byte-order mark.
  bool isText = true;
};

// Fewer bytes beyond ASCII than this make a text too short for uchardet.
inline constexpr qsizetype kShortText = 64;

// Returns the encoding of the bytes (the start of a file or all of it): the
// byte-order mark's (UTF-8, UTF-16LE/BE, UTF-32LE/BE) when one leads, else
// UTF-8 when the bytes are valid UTF-8 (a sequence cut short by their end
// counts as valid), else the one uchardet names, or for a short text (fewer
// than kShortText bytes beyond ASCII) and for a name that Qt cannot decode
// the Russian code page the bytes read best in (RussianCodePage). Empty
// bytes are UTF-8 text.
EncodingGuess GuessEncoding(const QByteArray& bytes);

// Returns whether the bytes look like text: no NUL byte, and control bytes
// (below 0x20 or 0x7F, except tab, line feed, vertical tab, form feed,
// carriage return and escape) are at most half of them.
bool LooksLikeText(const QByteArray& bytes);

// How the bytes fare as UTF-8: how many belong to valid sequences of two
// to four bytes, and how many to no valid sequence (a sequence cut short
// by the end of the bytes among them).
struct Utf8Count {
  qsizetype multiByte = 0;
  qsizetype invalid = 0;
};
Utf8Count CountUtf8(const QByteArray& bytes);

// Returns whether bytes that are not all valid UTF-8 are still UTF-8 with a
// few bad bytes: at most one bad byte for every ten bytes of valid
// multi-byte characters, and in a short text (fewer than kShortText bytes
// beyond ASCII) one for every two. A text in a legacy code page hardly ever
// holds valid multi-byte sequences at all.
bool MostlyUtf8(const QByteArray& bytes);

// Returns the bytes read as UTF-8, each byte that belongs to no valid
// sequence shown as U+FFFD.
QString DecodeUtf8Replacing(const QByteArray& bytes);

// Returns the Russian code page, "windows-1251", "KOI8-R" or "IBM866", in
// which the bytes read most like Russian text: the one whose letters are
// the most frequent in Russian, with the fewest capitals inside words and
// the fewest characters that are not letters. Short texts, which uchardet
// often misnames, need this.
QByteArray RussianCodePage(const QByteArray& bytes);

}  // namespace lirno
