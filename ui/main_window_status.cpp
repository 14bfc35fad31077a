// The main window's status bar: the file the input was read from and its
// encoding, the input's word count, and the progress of a long
// translation; and Scroll Together, which keeps the output pane at the
// line the input pane shows.
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <functional>
#include <utility>

#include "settings/settings_store.h"
#include "ui/main_window.h"
#include "ui/pane_text.h"
#include "ui/text_file.h"
#include "ui/translation_controller.h"

namespace lirno {
namespace {

// Words are runs of letters, digits and the marks inside words.
qsizetype CountWords(QStringView text) {
  qsizetype words = 0;
  bool inWord = false;
  for (const QChar c : text) {
    const bool wordChar = c.isLetterOrNumber() || c.isMark();
    if (wordChar && !inWord) ++words;
    inWord = wordChar;
  }
  return words;
}

// The item of Reopen with Encoding that reads the encoding, or -1: UTF-16
// in either byte order is the UTF-16 item.
int ReopenIndex(const QByteArray& encoding) {
  const QByteArray name =
      encoding.toUpper().startsWith("UTF-16") ? "UTF-16" : encoding;
  for (std::size_t i = 0; i < kReopenEncodings.size(); ++i) {
    if (name.compare(kReopenEncodings[i], Qt::CaseInsensitive) == 0) {
      return int(i);
    }
  }
  return -1;
}

}  // namespace

// Counts the words of a pane line by line (line breaks end words), about
// a piece of text for each turn of the event loop, so that a large text is
// neither copied whole for the count nor counted in one go; any change of
// the text drops a count under way.
class WordCounter : public QObject {
 public:
  WordCounter(QPlainTextEdit* pane, std::function<void(qsizetype)> show)
      : QObject(pane), m_pane(pane), m_show(std::move(show)) {
    connect(pane, &QPlainTextEdit::textChanged, this, [this] { ++m_run; });
  }

  void start() {
    ++m_run;
    m_words = 0;
    m_line = 0;
    step(m_run);
  }

 private:
  void step(quint64 run) {
    if (run != m_run) return;
    QTextBlock block = m_pane->document()->findBlockByNumber(m_line);
    for (qsizetype units = 0; block.isValid() && units < kPanePiece;
         block = block.next(), ++m_line) {
      const QString line = block.text();
      m_words += CountWords(line);
      units += line.size() + 1;
    }
    if (block.isValid()) {
      QTimer::singleShot(0, this, [this, run] { step(run); });
      return;
    }
    m_show(m_words);
  }

  QPlainTextEdit* m_pane;
  std::function<void(qsizetype)> m_show;
  quint64 m_run = 0;
  qsizetype m_words = 0;
  int m_line = 0;
};

void MainWindow::createStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("statusBar"));
  bar->setSizeGripEnabled(false);
  m_fileLabel = new QLabel(bar);
  m_fileLabel->setObjectName(QStringLiteral("statusFile"));
  m_progressLabel = new QLabel(bar);
  m_progressLabel->setObjectName(QStringLiteral("statusProgress"));
  m_wordsLabel = new QLabel(bar);
  m_wordsLabel->setObjectName(QStringLiteral("statusWords"));
  bar->addWidget(m_fileLabel, 1);
  bar->addPermanentWidget(m_progressLabel);
  bar->addPermanentWidget(m_wordsLabel);

  // A long text is counted once the typing pauses.
  auto* count = new QTimer(this);
  count->setSingleShot(true);
  count->setInterval(300);
  connect(m_input, &QPlainTextEdit::textChanged, count,
          qOverload<>(&QTimer::start));
  m_wordCounter = new WordCounter(m_input, [this](qsizetype words) {
    m_wordsLabel->setText(tr("%n word(s)", nullptr, int(words)));
  });
  connect(count, &QTimer::timeout, this, &MainWindow::showWordCount);
  showWordCount();

  auto* progress = new QTimer(this);
  progress->setInterval(200);
  connect(progress, &QTimer::timeout, this, &MainWindow::showProgress);
  connect(m_translation, &TranslationController::busyChanged, this,
          [this, progress](bool busy) {
            if (busy) {
              progress->start();
            } else {
              progress->stop();
            }
            showProgress();
          });

  // After the output pane has moved to its end, and whenever the input
  // pane scrolls.
  m_scrollTogetherAction->setChecked(
      m_store.Read(settings::kScrollTogether).value_or(true));
  connect(m_translation, &TranslationController::translated, this,
          &MainWindow::scrollOutputToInput);
  connect(m_input->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &MainWindow::scrollOutputToInput);

  if (m_reopenMenu != nullptr) {
    auto* group = new QActionGroup(m_reopenMenu);
    group->setExclusive(true);
    for (QAction* action : m_reopenMenu->actions()) {
      action->setCheckable(true);
      group->addAction(action);
    }
  }
}

void MainWindow::toggleScrollTogether(bool checked) {
  m_store.Write(settings::kScrollTogether, checked);
  scrollOutputToInput();
}

// The output's lines follow the input's: the block at the top of the input
// pane goes to the top of the output pane.
void MainWindow::scrollOutputToInput() {
  if (!m_scrollTogetherAction->isChecked()) return;
  const int top = m_input->cursorForPosition(QPoint(0, 0)).blockNumber();
  const QTextBlock block = m_output->document()->findBlockByNumber(top);
  if (!block.isValid()) return;
  m_output->verticalScrollBar()->setValue(block.firstLineNumber());
}

void MainWindow::showOpenedFile(const QString& fileName,
                                const QByteArray& encoding) {
  if (fileName.isEmpty()) {
    m_fileLabel->clear();
    m_fileLabel->setToolTip(QString());
  } else {
    m_fileLabel->setText(
        tr("%1 \u00B7 %2")
            .arg(QFileInfo(fileName).fileName(), EncodingCaption(encoding)));
    m_fileLabel->setToolTip(QDir::toNativeSeparators(fileName));
  }
  if (m_reopenMenu == nullptr) return;
  const QList<QAction*> items = m_reopenMenu->actions();
  const int index = fileName.isEmpty() ? -1 : ReopenIndex(encoding);
  for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == index);
}

// The count of a text that is no longer going in; a new edit drops a count
// under way.
void MainWindow::showWordCount() {
  if (!PaneFilling(m_input)) m_wordCounter->start();
}

void MainWindow::showProgress() {
  const int percent = m_translation->progress();
  m_progressLabel->setText(
      percent >= 0 ? tr("Converting\u2026 %1%").arg(percent) : QString());
}

}  // namespace lirno
