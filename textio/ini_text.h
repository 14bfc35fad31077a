// The text of an INI file, byte for byte as Qt's settings write the format,
// so that the program can write it through an all-or-nothing file write.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

namespace lirno {

// Returns the INI text of the values, keyed by their paths as
// QSettings::allKeys() names them ("Section/Key"; a key without a section
// goes under [General]): the sections by name, in each its keys by name.
// Text and lists of text are written as QSettings writes them; other values
// by their text.
QByteArray IniText(const QMap<QString, QVariant>& values);

// Changes to the keys of an INI file by their paths ("Section/Key"): a new
// value, or nothing for a key that goes.
using IniChanges = QMap<QString, std::optional<QVariant>>;

// Returns the INI text with the changes made and every other line as it
// is, byte for byte: comments, blank lines, the order of the file and the
// values of the other keys (typed ones such as @Rect(...) included). A
// changed key's line is written in place of its first line (another line
// of the same key goes); a new key goes into the first part of its
// section, in the order of the keys there when they are in order, else
// after its last key; a new section goes among the sections the same way.
// A section whose every line goes goes with its header. A file that
// Qt's settings wrote comes out as IniText of its values with the changes.
QByteArray MergeIniText(const QByteArray& file, const IniChanges& changes);

}  // namespace lirno
