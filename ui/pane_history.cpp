#include "ui/pane_history.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <utility>

#include "ui/pane_text.h"

namespace lirno {
namespace {

constexpr char kHistoryName[] = "lirnoPaneHistory";

// The most UTF-16 units of a small text's own steps kept as whole texts.
constexpr qsizetype kKeptStepUnits = 4 * kPanePiece;

// How long a kept text that is shared waits before it is looked at again,
// in milliseconds.
constexpr int kSharedWait = 100;

}  // namespace

PaneHistory::PaneHistory(QPlainTextEdit* pane) : QObject(pane), m_pane(pane) {
  setObjectName(QString::fromLatin1(kHistoryName));
  m_compacting = new QTimer(this);
  m_compacting->setSingleShot(true);
  connect(m_compacting, &QTimer::timeout, this, &PaneHistory::compact);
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
  QString before = currentText();
  keepSteps(true, m_undo);
  m_undo.emplace_back(std::move(before));
  m_redo.clear();
  setText(text);
  compactLater(0);
}

void PaneHistory::setHeldText(std::function<QString()> held) {
  m_held = std::move(held);
}

// The pane's text, shared with the held string when that is it.
QString PaneHistory::currentText() const {
  QString held = m_held ? m_held() : QString();
  // The held string is the pane's text as given to it; the document gives
  // back the same when its line breaks are all LF.
  if (!held.isNull() && !PaneFilling(m_pane) &&
      held.size() == m_pane->document()->characterCount() - 1 && KeptAsIs(held))
    return held;
  return PaneText(m_pane);
}

void PaneHistory::undo() { step(m_undo, m_redo, true); }

void PaneHistory::redo() { step(m_redo, m_undo, false); }

// The document's own steps all came after the latest large replacement
// (setting a text empties its history), so they go first. Those the other
// way are kept as texts on the way out.
void PaneHistory::step(std::vector<KeptText>& from, std::vector<KeptText>& to,
                       bool back) {
  QTextDocument* document = m_pane->document();
  if (back ? document->isUndoAvailable() : document->isRedoAvailable()) {
    back ? m_pane->undo() : m_pane->redo();
    return;
  }
  if (from.empty()) return;
  QString now = currentText();
  keepSteps(!back, to);
  to.emplace_back(std::move(now));
  QString text = from.back().take();
  from.pop_back();
  setText(std::move(text));
  compactLater(0);
}

// Setting a text empties the document's own history. A small text's steps
// (back, or forth after an Undo) are kept first, as the text after each,
// so that Undo and Redo still go through them one by one: the document is
// taken through them, which is quick for a small text, and each text on
// the way recorded, the nearest last.
void PaneHistory::keepSteps(bool back, std::vector<KeptText>& into) {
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
  for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    into.emplace_back(std::move(*it));
}

void PaneHistory::compactLater(int delay) { m_compacting->start(delay); }

// A piece of one kept text for each turn of the event loop. A text still
// shared (the translation under way reads it) is looked at again a while
// later.
void PaneHistory::compact() {
  bool shared = false;
  for (std::vector<KeptText>* texts : {&m_undo, &m_redo}) {
    for (KeptText& text : *texts) {
      if (!text.compactable()) continue;
      if (text.compactPiece()) {
        compactLater(0);
        return;
      }
      shared = true;
    }
  }
  if (shared) compactLater(kSharedWait);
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
