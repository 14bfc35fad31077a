// The menu of a word of the output pane: the word's other readings, one of
// which the user may put in its place for the session, and the commands
// that teach the word for good ("Always Read It So", "Keep It As Typed").
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "ui/word_choices.h"

class QMenu;
class QPlainTextEdit;
class QPoint;

namespace lirno {

class OutputMarks;
class RuleTable;
class TranslationController;

// Answers the context menu events of the output pane. A word of the output
// is found in the input by its place among the words of both panes, and
// taken as its Latin when the Latin reads as the word. A reading picked
// replaces the word in the pane as an edit that Ctrl+Z in the pane (or the
// menu's Undo) takes back, and lasts for the session: the next translation
// keeps it. Teaching writes the personal word list and translates the input
// again.
class ReadingMenu : public QObject {
  Q_OBJECT

 public:
  // The panes, the marks and the controller must outlive the menu; `file`
  // is the personal word list.
  ReadingMenu(QPlainTextEdit* input, QPlainTextEdit* output, OutputMarks* marks,
              TranslationController* translation, const RuleTable& rules,
              const QString& file);

  // A word of the output and the Latin it was read from.
  struct Word {
    int start = 0;
    int length = 0;
    QString text;
    std::u32string latin;
  };
  // The word of the output that holds the position (or ends right before
  // it), when its Latin is found.
  std::optional<Word> wordAt(int position) const;

  // Opens the menu of the word at the position of the output's document
  // (the standard entries when there is no such word), at globalPos; the
  // menu is a child of the output pane that deletes itself once closed.
  QMenu* openMenu(int position, const QPoint& globalPos);

  // The pane's text has been replaced: the edits can no longer be taken
  // back.
  void forgetEdits();

  WordChoices& choices() { return m_choices; }

 signals:
  // The word list could not be written, for the reason given.
  void teachFailed(const QString& reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Edit {
    int start = 0;
    int length = 0;
    QString before;
    std::u32string latin;
    std::optional<std::optional<std::u32string>> choice;
  };

  // Puts the text in place of the word, as the session's choice (nothing:
  // as typed).
  void pick(const Word& word, const QString& text,
            std::optional<std::u32string> choice);
  void teach(const Word& word, const std::optional<std::u32string>& reading);
  bool undo();
  void replace(int start, int length, const QString& text);

  QPlainTextEdit* m_input;
  QPlainTextEdit* m_output;
  OutputMarks* m_marks;
  TranslationController* m_translation;
  const RuleTable& m_rules;
  WordChoices m_choices;
  QList<Edit> m_edits;
};

}  // namespace lirno
