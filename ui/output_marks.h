// The marks of the output pane: each word that the dictionary changed is
// underlined with dots, and its tooltip shows what the rules alone gave.
#pragma once

#include <QList>
#include <QObject>

#include "ui/translation_chain.h"

class QPlainTextEdit;

namespace lirno {

// Marks the words of the pane's text and answers the tooltip events of its
// viewport. The marks are character formats of the pane's document, so the
// pane lays out only the lines it shows; the pane's text itself is
// unchanged.
class OutputMarks : public QObject {
  Q_OBJECT

 public:
  explicit OutputMarks(QPlainTextEdit* pane);

  // Marks the words; the pane already holds the text that they belong to.
  void show(const QList<DictionaryMark>& marks);
  // Forgets the marks (the pane's new text has none).
  void clear();

  // The text [start, start + oldLength) of the pane became newLength long:
  // the mark it was in takes the new length, the marks after it move.
  void replaced(int start, int oldLength, int newLength);

  const QList<DictionaryMark>& marks() const { return m_marks; }
  // The mark that holds the pane's position, or nullptr.
  const DictionaryMark* markAt(int position) const;

  // The tooltip of a mark: "Rules alone: ден".
  static QString toolTip(const DictionaryMark& mark);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* m_pane;
  QList<DictionaryMark> m_marks;
};

}  // namespace lirno
