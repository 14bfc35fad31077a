// Undo and Redo of an editable pane, large texts included.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QPlainTextEdit;

namespace lirno {

// The history of a pane: its document's own undo stack for the edits the
// user types, and beside it a record of the whole-text replacements of
// large texts (Clear, Paste, Open of a text longer than kPanePiece, or of
// one while the pane holds such a text). Such a replacement keeps the text
// it replaced once, as a string, and sets the new one as SetPaneText does,
// a piece for each turn of the event loop; Undo and Redo set the kept text
// back the same way. The typed steps of a small text stay steps of their
// own across a large replacement (as whole texts, up to a few pieces'
// worth); those of a large text are in the text it kept. A child of the
// pane; ReplacePaneText finds it there.
class PaneHistory : public QObject {
  Q_OBJECT

 public:
  explicit PaneHistory(QPlainTextEdit* pane);

  // The pane's history, or nullptr when it has none.
  static PaneHistory* of(const QPlainTextEdit* pane);

  // Whether replacing the pane's text by `text` goes through the record:
  // either text is large, or a text is still going in.
  bool takes(const QString& text) const;

  // Replaces the pane's whole text as one step that Undo takes back.
  void replace(const QString& text);

  // The latest step back or forth: a typed edit through the document, a
  // large replacement through the record.
  void undo();
  void redo();
  bool isUndoAvailable() const;
  bool isRedoAvailable() const;

 signals:
  void undoAvailable(bool available);
  void redoAvailable(bool available);

 private:
  void keepSteps(bool back, std::vector<QString>& into);
  void step(std::vector<QString>& from, std::vector<QString>& to, bool back);
  void setText(QString text);
  void tell();

  QPlainTextEdit* m_pane;
  // The texts before (m_undo) and after (m_redo) the large replacements,
  // the latest last.
  std::vector<QString> m_undo;
  std::vector<QString> m_redo;
  bool m_canUndo = false;
  bool m_canRedo = false;
};

}  // namespace lirno
