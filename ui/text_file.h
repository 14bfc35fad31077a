// Text files as the panes read and write them.
#pragma once

#include <QByteArray>
#include <QString>

namespace lirno {

// Returns the file's bytes as text: a UTF-8, UTF-16 or UTF-32 byte-order mark
// names the encoding; else valid UTF-8 is read as such; else the bytes are
// Russian in a legacy code page, KOI8-R when they hold more of its small
// letters (0xC0-0xDF) than Windows-1251's (0xE0-0xFF), Windows-1251
// otherwise. CR LF, CR and LF all become LF, and a text that does not end
// with a line break gets one; empty bytes give the empty text.
QString DecodeTextFile(const QByteArray& bytes);

// Returns the text as the bytes of a saved file: UTF-8 without a byte-order
// mark, with this platform's line end (LF; CR LF on Windows).
QByteArray EncodeTextFile(const QString& text);

}  // namespace lirno
