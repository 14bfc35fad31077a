#include "ui/pane_history.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <utility>

#include "ui/pane_text.h"

namespace lirno {
namespace {

constexpr char kHistoryName[] = "lirnoPaneHistory";

// The most UTF-16 units of a small text's own steps kept as whole texts.
constexpr qsizetype kKeptStepUnits = 4 * kPanePiece;

}  // namespace

PaneHistory::PaneHistory(QPlainTextEdit* pane) : QObject(pane), m_pane(pane) {
  setObjectName(QString::fromLatin1(kHistoryName));
  QTextDocument* document = pane->document();
  connect(document, &QTextDocument::undoAvailable, this, &PaneHistory::tell);
  connect(document, &QTextDocument::redoAvailable, this, &PaneHistory::tell);
  // An edit after an Undo starts afresh from there: what was undone can no
  // longer come back.
  connect(document, &QTextDocument::undoCommandAdded, this, [this] {
    m_redo.clear();
    tell();
  });
}

PaneHistory* PaneHistory::of(const QPlainTextEdit* pane) {
  return pane->findChild<PaneHistory*>(QString::fromLatin1(kHistoryName),
                                       Qt::FindDirectChildrenOnly);
}

bool PaneHistory::takes(const QString& text) const {
  return text.size() > kPanePiece ||
         m_pane->document()->characterCount() > kPanePiece ||
         PaneFilling(m_pane);
}

void PaneHistory::replace(const QString& text) {
  QString before = PaneText(m_pane);
  keepSteps(true, m_undo);
  m_undo.push_back(std::move(before));
  m_redo.clear();
  setText(text);
}

void PaneHistory::undo() { step(m_undo, m_redo, true); }

void PaneHistory::redo() { step(m_redo, m_undo, false); }

// The document's own steps all came after the latest large replacement
// (setting a text empties its history), so they go first. Those the other
// way are kept as texts on the way out.
void PaneHistory::step(std::vector<QString>& from, std::vector<QString>& to,
                       bool back) {
  QTextDocument* document = m_pane->document();
  if (back ? document->isUndoAvailable() : document->isRedoAvailable()) {
    back ? m_pane->undo() : m_pane->redo();
    return;
  }
  if (from.empty()) return;
  QString now = PaneText(m_pane);
  keepSteps(!back, to);
  to.push_back(std::move(now));
  QString text = std::move(from.back());
  from.pop_back();
  setText(std::move(text));
}

// Setting a text empties the document's own history. A small text's steps
// (back, or forth after an Undo) are kept first, as the text after each,
// so that Undo and Redo still go through them one by one: the document is
// taken through them, which is quick for a small text, and each text on
// the way recorded, the nearest last.
void PaneHistory::keepSteps(bool back, std::vector<QString>& into) {
  QTextDocument* document = m_pane->document();
  if (PaneFilling(m_pane) || document->characterCount() > kPanePiece) return;
  std::vector<QString> steps;
  qsizetype units = 0;
  while ((back ? document->isUndoAvailable() : document->isRedoAvailable()) &&
         units < kKeptStepUnits) {
    back ? document->undo() : document->redo();
    steps.push_back(PaneText(m_pane));
    units += steps.back().size();
  }
  into.insert(into.end(), steps.rbegin(), steps.rend());
}

bool PaneHistory::isUndoAvailable() const {
  return !m_undo.empty() || m_pane->document()->isUndoAvailable();
}

bool PaneHistory::isRedoAvailable() const {
  return !m_redo.empty() || m_pane->document()->isRedoAvailable();
}

void PaneHistory::setText(QString text) {
  SetPaneText(m_pane, std::move(text), [this] { tell(); });
  tell();
}

void PaneHistory::tell() {
  const bool canUndo = isUndoAvailable();
  const bool canRedo = isRedoAvailable();
  if (canUndo != m_canUndo) {
    m_canUndo = canUndo;
    emit undoAvailable(canUndo);
  }
  if (canRedo != m_canRedo) {
    m_canRedo = canRedo;
    emit redoAvailable(canRedo);
  }
}

}  // namespace lirno
