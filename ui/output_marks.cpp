#include "ui/output_marks.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolTip>
#include <algorithm>

namespace lirno {

OutputMarks::OutputMarks(QPlainTextEdit* pane) : QObject(pane), m_pane(pane) {
  m_pane->viewport()->installEventFilter(this);
}

// One edit block for all the marks: the document is laid out again once.
void OutputMarks::show(const QList<DictionaryMark>& marks) {
  m_marks = marks;
  if (m_marks.isEmpty()) return;
  QTextCharFormat dotted;
  dotted.setUnderlineStyle(QTextCharFormat::DotLine);
  QTextCursor cursor(m_pane->document());
  cursor.beginEditBlock();
  for (const DictionaryMark& mark : m_marks) {
    cursor.setPosition(mark.start);
    cursor.setPosition(mark.start + mark.length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(dotted);
  }
  cursor.endEditBlock();
}

void OutputMarks::clear() { m_marks.clear(); }

void OutputMarks::replaced(int start, int oldLength, int newLength) {
  for (DictionaryMark& mark : m_marks) {
    if (mark.start >= start + oldLength) {
      mark.start += newLength - oldLength;
    } else if (mark.start <= start && start < mark.start + mark.length) {
      mark.length += newLength - oldLength;
    }
  }
}

const DictionaryMark* OutputMarks::markAt(int position) const {
  // The first mark that ends after the position, if it starts at or before
  // it.
  const auto at = std::upper_bound(
      m_marks.begin(), m_marks.end(), position,
      [](int p, const DictionaryMark& m) { return p < m.start + m.length; });
  if (at == m_marks.end() || at->start > position) return nullptr;
  return &*at;
}

QString OutputMarks::toolTip(const DictionaryMark& mark) {
  return tr("Rules alone: %1").arg(mark.rules);
}

bool OutputMarks::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pane->viewport() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const DictionaryMark* mark =
        markAt(m_pane->cursorForPosition(help->pos()).position());
    // The cursor stands between two characters: the one to its left counts
    // when the position is past the mark's first character.
    if (mark == nullptr) {
      const int left = m_pane->cursorForPosition(help->pos()).position() - 1;
      if (left >= 0) mark = markAt(left);
    }
    if (mark != nullptr) {
      QToolTip::showText(help->globalPos(), toolTip(*mark), m_pane->viewport());
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace lirno
