#include "ui/pane_text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "ui/pane_history.h"

namespace lirno {
namespace {

// The document separates its lines (blocks) by the paragraph separator;
// Shift+Enter puts a line separator inside one. Both are line breaks.
QString WithLineFeeds(QString text) {
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

constexpr char kFillName[] = "lirnoPaneFill";

// The end of the next piece of the text from `at`: kPanePiece units on, not
// between the two halves of a surrogate pair.
qsizetype PieceEnd(const QString& text, qsizetype at) {
  qsizetype end = std::min(text.size(), at + kPanePiece);
  if (end < text.size() && text[end].isLowSurrogate()) --end;
  return end;
}

// The start of the piece before `end`, the same way.
qsizetype PieceStart(const QString& text, qsizetype end) {
  qsizetype start = std::max(qsizetype{0}, end - kPanePiece);
  if (start > 0 && text[start].isLowSurrogate()) --start;
  return start;
}

// Removes the last piece of the document's text, in an edit of its own or
// joined to the one before; returns whether text is left.
bool RemoveLastPiece(QTextDocument* document, bool join) {
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  int from = std::max(0, cursor.position() - int(kPanePiece));
  if (from > 0 && document->characterAt(from).isLowSurrogate()) --from;
  cursor.setPosition(from, QTextCursor::KeepAnchor);
  if (join) {
    cursor.joinPreviousEditBlock();
  } else {
    cursor.beginEditBlock();
  }
  cursor.removeSelectedText();
  cursor.endEditBlock();
  return from > 0;
}

// The rest of a text going into a pane, a piece for each turn of the event
// loop: first what is left of the old text goes from the end (`emptying`),
// then the new text goes in. Going in from the end (`fromEnd`), the text
// is in the pane from `at` on, and lets go of each piece once it is in. A
// child of the pane: it goes with the pane, and a new text for the pane
// replaces it.
class PaneFill : public QObject {
 public:
  PaneFill(QPlainTextEdit* pane, QString text, qsizetype at, bool emptying,
           bool undoable, std::function<void()> done, bool fromEnd = false)
      : QObject(pane),
        m_pane(pane),
        m_text(std::move(text)),
        m_size(m_text.size()),
        m_at(at),
        m_emptying(emptying),
        m_undoable(undoable),
        m_fromEnd(fromEnd),
        m_readOnly(pane->isReadOnly()),
        m_done(std::move(done)) {
    setObjectName(QString::fromLatin1(kFillName));
    pane->setReadOnly(true);
    if (!m_undoable) pane->document()->setUndoRedoEnabled(false);
    QTimer::singleShot(0, this, [this] { next(); });
  }

  // The whole text, also once pieces of it were let go.
  QString text() const {
    if (m_text.size() == m_size) return m_text;
    return m_text.first(m_at) + WithLineFeeds(m_pane->document()->toRawText());
  }

  // Stops it where it is: the pieces in stay.
  void stop() {
    restore();
    finish();
  }

 private:
  void next() {
    if (m_ended) return;
    if (m_emptying) {
      m_emptying = RemoveLastPiece(m_pane->document(), m_undoable);
    } else if (m_fromEnd) {
      if (m_at > 0) {
        const qsizetype start = PieceStart(m_text, m_at);
        QTextCursor(m_pane->document())
            .insertText(
                QStringView(m_text).sliced(start, m_at - start).toString());
        m_at = start;
        // Unshared, the text gives its memory back from the end; a copy
        // would take more.
        if (m_text.isDetached()) {
          m_text.truncate(m_at);
          m_text.squeeze();
        }
      }
    } else if (m_at < m_text.size()) {
      const qsizetype end = PieceEnd(m_text, m_at);
      QTextCursor cursor(m_pane->document());
      cursor.movePosition(QTextCursor::End);
      if (m_undoable) cursor.joinPreviousEditBlock();
      cursor.insertText(
          QStringView(m_text).sliced(m_at, end - m_at).toString());
      if (m_undoable) cursor.endEditBlock();
      m_at = end;
    }
    if (m_emptying || (m_fromEnd ? m_at > 0 : m_at < m_text.size())) {
      QTimer::singleShot(0, this, [this] { next(); });
      return;
    }
    // The cursor at the start, as after a text set at once.
    if (m_undoable) m_pane->setTextCursor(QTextCursor(m_pane->document()));
    restore();
    finish();
    if (m_done) m_done();
  }

  // No longer found as the pane's fill; deleted once control is back in
  // the event loop.
  void finish() {
    m_ended = true;
    setObjectName(QString());
    deleteLater();
  }

  void restore() {
    m_pane->setReadOnly(m_readOnly);
    if (!m_undoable) m_pane->document()->setUndoRedoEnabled(true);
  }

  QPlainTextEdit* m_pane;
  QString m_text;
  qsizetype m_size;
  qsizetype m_at;
  bool m_emptying;
  bool m_undoable;
  bool m_fromEnd;
  bool m_readOnly;
  bool m_ended = false;
  std::function<void()> m_done;
};

PaneFill* FillOf(const QPlainTextEdit* pane) {
  return dynamic_cast<PaneFill*>(pane->findChild<QObject*>(
      QString::fromLatin1(kFillName), Qt::FindDirectChildrenOnly));
}

// A text that was going into the pane stops: a new one replaces it.
void StopFill(QPlainTextEdit* pane) {
  if (PaneFill* fill = FillOf(pane)) fill->stop();
}

}  // namespace

QString PaneText(const QPlainTextEdit* pane) {
  if (const PaneFill* fill = FillOf(pane)) return fill->text();
  return WithLineFeeds(pane->document()->toRawText());
}

bool PaneFilling(const QPlainTextEdit* pane) { return FillOf(pane) != nullptr; }

bool KeptAsIs(QStringView text) {
  return std::none_of(text.begin(), text.end(), [](QChar c) {
    return c == u'\r' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);
  });
}

QString SelectedPaneText(const QPlainTextEdit* pane) {
  return WithLineFeeds(pane->textCursor().selectedText());
}

void ReplacePaneText(QPlainTextEdit* pane, const QString& text) {
  if (PaneHistory* history = PaneHistory::of(pane);
      history != nullptr && history->takes(text)) {
    history->replace(text);
    return;
  }
  StopFill(pane);
  // A large text goes from the end a piece at a time first; the first
  // piece goes now, as the edit that the others join.
  if (pane->document()->characterCount() > kPanePiece) {
    const bool left = RemoveLastPiece(pane->document(), false);
    new PaneFill(pane, text, 0, left, true, nullptr);
    return;
  }
  const qsizetype first = PieceEnd(text, 0);
  QTextCursor cursor(pane->document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  if (text.isEmpty()) {
    cursor.removeSelectedText();
  } else {
    cursor.insertText(first == text.size() ? text : text.first(first));
  }
  cursor.endEditBlock();
  cursor.movePosition(QTextCursor::Start);
  pane->setTextCursor(cursor);
  if (first < text.size())
    new PaneFill(pane, text, first, false, true, nullptr);
}

void SetPaneText(QPlainTextEdit* pane, const QString& text,
                 std::function<void()> done) {
  StopFill(pane);
  const qsizetype first = PieceEnd(text, 0);
  if (first == text.size()) {
    pane->setPlainText(text);
    if (done) done();
    return;
  }
  pane->setPlainText(text.first(first));
  new PaneFill(pane, text, first, false, false, std::move(done));
}

void SetPaneTextFromEnd(QPlainTextEdit* pane, const QString& text,
                        std::function<void()> done) {
  StopFill(pane);
  const qsizetype start = PieceStart(text, text.size());
  if (start == 0) {
    pane->setPlainText(text);
    if (done) done();
    return;
  }
  pane->setPlainText(text.sliced(start));
  new PaneFill(pane, text, start, false, false, std::move(done), true);
}

}  // namespace lirno
