// A whole text kept aside for Undo, in as little memory as it can take.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace lirno {

// A text kept whole, then made compact a piece at a time from its end: a
// piece of kPanePiece UTF-16 units that takes at most 128 values beyond
// ASCII becomes one byte a unit and a table of those values (Russian text,
// translit and the two mixed take half the memory then), those bytes
// packed by zlib at its fastest level; any other piece stays as it is. A
// text that is shared is left whole, as compacting it would free nothing.
// Every unit comes back as it went in.
class KeptText {
 public:
  KeptText() = default;
  explicit KeptText(QString text);

  // Whether a piece is left to compact.
  bool compactable() const;
  // Compacts the last piece still whole; false when the text is shared now
  // (nothing is done then).
  bool compactPiece();

  // Returns the whole text and empties the record, letting go of each piece
  // once it is out.
  QString take();

 private:
  struct Piece {
    // One a unit, ASCII or 0x80 + its place in `table`, packed.
    QByteArray bytes;
    QString table;
    QString units;  // the piece as it was, when it does not fit in bytes
  };

  QString m_text;  // the start, still whole
  // The compacted pieces after it, the last first.
  std::vector<Piece> m_pieces;
  qsizetype m_size = 0;
};

}  // namespace lirno
