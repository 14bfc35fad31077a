// Undo and Redo of an editable pane, large texts included.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "ui/kept_text.h"

class QPlainTextEdit;
class QTimer;

namespace lirno {

// The history of a pane: its document's own undo stack for the edits the
// user types, and beside it a record of the whole-text replacements of
// large texts (Clear, Paste, Open of a text longer than kPanePiece, or of
// one while the pane holds such a text). Such a replacement keeps the text
// it replaced once, as a KeptText made compact in the turns of the event
// loop that follow, and sets the new one as SetPaneText does,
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

  // Where a string that may hold the pane's text already comes from (the
  // translation under way reads one): when it does, a replacement keeps
  // that string instead of another copy of the pane's text.
  void setHeldText(std::function<QString()> held);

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
  QString currentText() const;
  void keepSteps(bool back, std::vector<KeptText>& into);
  void step(std::vector<KeptText>& from, std::vector<KeptText>& to, bool back);
  void compactLater(int delay);
  void compact();
  void setText(QString text);
  void tell();

  QPlainTextEdit* m_pane;
  std::function<QString()> m_held;
  // The texts before (m_undo) and after (m_redo) the large replacements,
  // the latest last; a large one is made compact a piece for each turn of
  // the event loop.
  std::vector<KeptText> m_undo;
  std::vector<KeptText> m_redo;
  QTimer* m_compacting = nullptr;
  bool m_canUndo = false;
  bool m_canRedo = false;
};

}  // namespace lirno
