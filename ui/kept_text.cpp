#include "ui/kept_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ui/pane_text.h"

namespace lirno {
namespace {

constexpr int kTableSize = 128;

}  // namespace

KeptText::KeptText(QString text) : m_text(std::move(text)) {
  m_size = m_text.size();
}

bool KeptText::compactable() const { return m_text.size() > kPanePiece; }

bool KeptText::compactPiece() {
  if (!compactable()) return true;
  // Shared, the string keeps its memory whatever this record does.
  if (!m_text.isDetached()) return false;
  const qsizetype start = m_text.size() - kPanePiece;
  const QStringView units = QStringView(m_text).sliced(start);

  Piece piece;
  // The place in the table of each unit beyond ASCII, plus one.
  std::array<quint8, 0x10000> place{};
  QByteArray bytes(units.size(), Qt::Uninitialized);
  char* out = bytes.data();
  for (const QChar c : units) {
    const char16_t unit = c.unicode();
    if (unit < 0x80) {
      *out++ = char(unit);
      continue;
    }
    if (place[unit] == 0) {
      if (piece.table.size() == kTableSize) {
        piece = Piece{QByteArray(), QString(), units.toString()};
        break;
      }
      piece.table.append(c);
      place[unit] = quint8(piece.table.size());
    }
    *out++ = char(0x80 + place[unit] - 1);
  }
  if (piece.units.isNull()) {
    // Packed quickly (zlib's fastest level), and of the exact size: the
    // packer leaves room to grow.
    const QByteArray packed = qCompress(bytes, 1);
    piece.bytes = QByteArray(packed.constData(), packed.size());
  }
  m_pieces.push_back(std::move(piece));
  // Unshared, the string gives its memory back from the end.
  m_text.truncate(start);
  m_text.squeeze();
  return true;
}

QString KeptText::take() {
  if (m_pieces.empty()) {
    m_size = 0;
    return std::exchange(m_text, QString());
  }
  QString text;
  text.reserve(m_size);
  text.append(m_text);
  m_text = QString();
  while (!m_pieces.empty()) {
    const Piece& piece = m_pieces.back();
    if (!piece.units.isNull()) {
      text.append(piece.units);
    } else {
      std::array<char16_t, 0x100> units{};
      for (char16_t unit = 0; unit < 0x80; ++unit) units[unit] = unit;
      for (qsizetype i = 0; i < piece.table.size(); ++i)
        units[0x80 + i] = piece.table[i].unicode();
      const QByteArray bytes = qUncompress(piece.bytes);
      const qsizetype at = text.size();
      text.resize(at + bytes.size());
      char16_t* out = reinterpret_cast<char16_t*>(text.data()) + at;
      for (const char byte : bytes) *out++ = units[quint8(byte)];
    }
    m_pieces.pop_back();
  }
  m_size = 0;
  return text;
}

}  // namespace lirno
