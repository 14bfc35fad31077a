#include "ui/reading_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/rule_table.h"
#include "core/text.h"
#include "translation/other_readings.h"
#include "translation/pipeline.h"
#include "ui/output_marks.h"
#include "ui/pane_text.h"
#include "ui/translation_controller.h"

namespace lirno {
namespace {

// How far from its own place among the words the Latin of a word is looked
// for: the rules may join or split a word or two (markers, passages).
constexpr int kMaxShift = 20;
// The dictionary's readings the menu offers.
constexpr std::size_t kReadings = 5;

QString FromU32(std::u32string_view text) {
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// A run of the characters of words: letters, digits and the characters
// that the rules spell letters with (' for ь).
struct Run {
  int start = 0;
  int length = 0;
};

class WordRuns {
 public:
  explicit WordRuns(const RuleTable& rules) {
    for (int k = 1; k <= kLetterCount; ++k) {
      for (const char32_t c : rules.LatinRule(k)) {
        if (c < 0x80 && !QChar::isLetterOrNumber(c)) m_signs += QChar(c);
      }
    }
  }

  bool inWord(QChar c) const {
    return c.isLetterOrNumber() || m_signs.contains(c);
  }

  std::vector<Run> runs(const QString& text) const {
    std::vector<Run> found;
    for (int i = 0; i < text.size();) {
      if (!inWord(text[i])) {
        ++i;
        continue;
      }
      const int start = i;
      while (i < text.size() && inWord(text[i])) ++i;
      found.push_back({start, i - start});
    }
    return found;
  }

 private:
  QString m_signs;
};

// The reading as it is stored for the Latin: in lowercase when it has its
// capitals from the Latin's (a capitalised or all-capital word), which
// the taught words give it back wherever the Latin has them.
std::u32string StoredReading(std::u32string_view latin,
                             std::u32string_view shown) {
  const std::u32string lower = ToLower(shown);
  if (lower.empty() || latin.empty()) return std::u32string(shown);
  const bool capital = IsUpper(latin[0]);
  const bool allCapitals = ToUpper(latin) == latin && latin.size() > 1;
  std::u32string capitalised = lower;
  capitalised[0] = ToUpper(capitalised[0]);
  if ((allCapitals && shown == ToUpper(lower)) ||
      (capital && shown == capitalised)) {
    return lower;
  }
  return std::u32string(shown);
}

}  // namespace

ReadingMenu::ReadingMenu(QPlainTextEdit* input, QPlainTextEdit* output,
                         OutputMarks* marks, TranslationController* translation,
                         const RuleTable& rules, const QString& file)
    : QObject(output),
      m_input(input),
      m_output(output),
      m_marks(marks),
      m_translation(translation),
      m_rules(rules),
      m_choices(file) {
  m_translation->setTaughtWords(m_choices.taught());
  m_output->installEventFilter(this);
  m_output->viewport()->installEventFilter(this);
}

std::optional<ReadingMenu::Word> ReadingMenu::wordAt(int position) const {
  if (PaneFilling(m_output) || PaneFilling(m_input)) return std::nullopt;
  const WordRuns words(m_rules);
  const QString output = m_output->toPlainText();
  const std::vector<Run> outRuns = words.runs(output);
  // The run that holds the position, or the one that ends right before it.
  const auto at =
      std::find_if(outRuns.begin(), outRuns.end(), [&](const Run& r) {
        return position >= r.start && position <= r.start + r.length;
      });
  if (at == outRuns.end()) return std::nullopt;
  Word word;
  word.start = at->start;
  word.length = at->length;
  word.text = output.mid(at->start, at->length);
  const DictionaryMark* mark = m_marks->markAt(word.start);
  const QString input = PaneText(m_input);
  const std::vector<Run> inRuns = words.runs(input);
  const TranslationOptions options = m_translation->options();
  const std::u32string shown = word.text.toStdU32String();
  // The Latin reads as the word when the word is one of its readings (the
  // rules', the dictionary's, the taught one) or the rules gave the mark's.
  const auto readsAs = [&](const std::u32string& latin) {
    if (!TaughtWords::Key(latin)) return false;
    for (const OtherReading& reading : OtherReadings(
             m_rules, options, m_translation->dictionary(), latin, kReadings)) {
      if (reading.kind == ReadingKind::kTyped) continue;
      if (reading.text == shown) return true;
      if (mark != nullptr && reading.kind == ReadingKind::kRules &&
          FromU32(reading.text) == mark->rules) {
        return true;
      }
    }
    return TranslateText(m_rules, options, m_translation->dictionary(),
                         latin) == shown;
  };
  const int index = int(at - outRuns.begin());
  for (int shift = 0; shift <= kMaxShift; ++shift) {
    for (const int k : {index - shift, index + shift}) {
      if (k < 0 || k >= int(inRuns.size())) continue;
      std::u32string latin =
          input.mid(inRuns[k].start, inRuns[k].length).toStdU32String();
      if (readsAs(latin)) {
        word.latin = std::move(latin);
        return word;
      }
      if (shift == 0) break;
    }
  }
  return std::nullopt;
}

QMenu* ReadingMenu::openMenu(int position, const QPoint& globalPos) {
  QMenu* menu = m_output->createStandardContextMenu();
  menu->setObjectName(QStringLiteral("mnuWord"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* standard = menu->actions().value(0);
  const auto insert = [&](QAction* action, const char* name) {
    action->setObjectName(QString::fromLatin1(name));
    menu->insertAction(standard, action);
    return action;
  };
  if (const std::optional<Word> word = wordAt(position)) {
    const std::vector<OtherReading> readings =
        OtherReadings(m_rules, m_translation->options(),
                      m_translation->dictionary(), word->latin, kReadings);
    int count = 0;
    for (const OtherReading& reading : readings) {
      const QString text = FromU32(reading.text);
      QString caption = text;
      QString name = QStringLiteral("mnuReading%1").arg(++count);
      std::optional<std::u32string> choice =
          StoredReading(word->latin, reading.text);
      if (reading.kind == ReadingKind::kRules) {
        caption = OutputMarks::toolTip({0, 0, text});
        name = QStringLiteral("mnuReadingRules");
      } else if (reading.kind == ReadingKind::kTyped) {
        caption = tr("As typed: %1").arg(text);
        name = QStringLiteral("mnuReadingTyped");
        choice.reset();
      }
      auto* action = new QAction(caption, menu);
      action->setCheckable(true);
      action->setChecked(text == word->text);
      action->setData(text);
      action->setObjectName(name);
      menu->insertAction(standard, action);
      connect(action, &QAction::triggered, this,
              [this, word = *word, text, choice] { pick(word, text, choice); });
    }
    menu->insertSeparator(standard);
    const std::u32string shown = word->text.toStdU32String();
    connect(
        insert(new QAction(tr("&Always Read It So"), menu), "mnuAlwaysRead"),
        &QAction::triggered, this, [this, word = *word, shown] {
          teach(word, shown == word.latin
                          ? std::nullopt
                          : std::optional(StoredReading(word.latin, shown)));
        });
    connect(insert(new QAction(tr("&Keep It As Typed"), menu), "mnuKeepTyped"),
            &QAction::triggered, this,
            [this, word = *word] { teach(word, std::nullopt); });
  }
  if (!m_edits.isEmpty()) {
    connect(insert(new QAction(tr("&Undo"), menu), "mnuUndoReading"),
            &QAction::triggered, this, [this] { undo(); });
  }
  if (menu->actions().value(0) != standard) menu->insertSeparator(standard);
  menu->popup(globalPos);
  return menu;
}

void ReadingMenu::pick(const Word& word, const QString& text,
                       std::optional<std::u32string> choice) {
  m_edits.push_back({word.start, int(text.size()), word.text, word.latin,
                     m_choices.choice(word.latin)});
  replace(word.start, word.length, text);
  m_choices.choose(word.latin, std::move(choice));
  m_translation->setTaughtWords(m_choices.taught());
}

bool ReadingMenu::undo() {
  if (m_edits.isEmpty()) return false;
  const Edit edit = m_edits.takeLast();
  replace(edit.start, edit.length, edit.before);
  m_choices.restore(edit.latin, edit.choice);
  m_translation->setTaughtWords(m_choices.taught());
  return true;
}

// The new text takes the format of the word it replaces (its dotted mark).
void ReadingMenu::replace(int start, int length, const QString& text) {
  QTextCursor cursor(m_output->document());
  cursor.setPosition(start + 1);
  const QTextCharFormat format = cursor.charFormat();
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  cursor.insertText(text, format);
  m_marks->replaced(start, length, int(text.size()));
}

void ReadingMenu::teach(const Word& word,
                        const std::optional<std::u32string>& reading) {
  const QString problem = m_choices.teach(word.latin, reading);
  if (!problem.isEmpty()) {
    emit teachFailed(problem);
    return;
  }
  m_translation->setTaughtWords(m_choices.taught());
  if (!m_input->document()->isEmpty()) m_translation->translateNow();
}

void ReadingMenu::forgetEdits() { m_edits.clear(); }

bool ReadingMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    // From the keyboard, the word at the text cursor; from the mouse, the
    // word under it, if the mouse is on the text (the nearest position
    // then lies within a character's width of it, on the same line).
    int position = m_output->textCursor().position();
    if (menuEvent->reason() == QContextMenuEvent::Mouse ||
        watched != m_output) {
      const QPoint at = watched == m_output ? m_output->viewport()->mapFrom(
                                                  m_output, menuEvent->pos())
                                            : menuEvent->pos();
      const QTextCursor cursor = m_output->cursorForPosition(at);
      const QRect caret = m_output->cursorRect(cursor);
      const bool onText = at.y() >= caret.top() && at.y() <= caret.bottom() &&
                          std::abs(at.x() - caret.x()) <=
                              m_output->fontMetrics().averageCharWidth();
      position = onText ? cursor.position() : -1;
    }
    openMenu(position, menuEvent->globalPos());
    return true;
  }
  if (watched == m_output && !m_edits.isEmpty() &&
      (event->type() == QEvent::ShortcutOverride ||
       event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
    if (event->type() == QEvent::KeyPress) undo();
    event->accept();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace lirno
