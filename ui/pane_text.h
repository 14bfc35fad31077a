// The text of a pane as the commands and the translation see it.
#pragma once

#include <QString>
#include <functional>

class QPlainTextEdit;

namespace lirno {

// A text longer than this many UTF-16 units goes into a pane in pieces of
// this size, one for each turn of the event loop, so that the window goes
// on answering while a large text goes in.
inline constexpr qsizetype kPanePiece = qsizetype{1} << 18;

// Returns the pane's whole text with LF line breaks, every other character
// (a no-break space among them) kept as it is; while a text is going in,
// the whole of it.
QString PaneText(const QPlainTextEdit* pane);

// Whether a text is still going into the pane in pieces.
bool PaneFilling(const QPlainTextEdit* pane);

// Whether a text with LF line breaks comes back from a pane as it went in:
// the document makes a line break of a CR, a line or paragraph separator
// and the two frame marks U+FDD0 and U+FDD1, which PaneText gives as LF.
bool KeptAsIs(QStringView text);

// Returns the pane's selected text with LF line breaks; "" without a
// selection.
QString SelectedPaneText(const QPlainTextEdit* pane);

// Replaces the pane's whole text by one edit, which Undo takes back, and
// puts the cursor at the start as setPlainText does (which would empty the
// undo history instead). A text longer than kPanePiece goes in piece by
// piece, and a pane that holds one is emptied piece by piece first, all
// joined into that one edit, with the pane read-only meanwhile. A pane
// with a PaneHistory has such a large replacement recorded there instead.
void ReplacePaneText(QPlainTextEdit* pane, const QString& text);

// Sets the pane's text as setPlainText does (the undo history emptied),
// then runs `done`: at once, or for a text longer than kPanePiece, once its
// last piece is in. Emptying the pane at once takes little time even for
// a large text: only an emptying that Undo could take back is slow.
void SetPaneText(QPlainTextEdit* pane, const QString& text,
                 std::function<void()> done);

// The same with the pieces going in from the end. The text lets go of
// each piece once it is in, so that a large text is not held twice (whole,
// and in the pane) while it goes in; until it is all in, PaneText puts the
// whole of it together.
void SetPaneTextFromEnd(QPlainTextEdit* pane, const QString& text,
                        std::function<void()> done);

}  // namespace lirno
