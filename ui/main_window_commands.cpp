// The main window's file, clipboard and font commands, the auto start
// toggle and the key handling of the two panes.
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <iterator>

#include "settings/autostart.h"
#include "settings/settings_store.h"
#include "textio/atomic_write.h"
#include "ui/main_window.h"
#include "ui/pane_history.h"
#include "ui/pane_text.h"
#include "ui/session.h"
#include "ui/text_file.h"
#include "ui/translation_controller.h"

namespace lirno {
namespace {

bool IsCtrlC(const QKeyEvent* key) {
  return key->key() == Qt::Key_C &&
         (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// A file up to this size is read on the GUI thread: that takes no longer
// than a piece of text going into a pane.
constexpr qint64 kFileReadAtOnce = qint64{1} << 20;

// A key that types a character: no Ctrl, Alt or Meta (Ctrl+A and the like
// keep their meaning in the pane).
bool TypesCharacter(const QKeyEvent* key) {
  constexpr Qt::KeyboardModifiers kCommand =
      Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  return !key->text().isEmpty() && (key->modifiers() & kCommand) == 0;
}

}  // namespace

void MainWindow::reportFileError(const QString& fileName, const QString& reason,
                                 bool reading) {
  const QString name = QDir::toNativeSeparators(fileName);
  const QString text =
      reading ? tr("The file \"%1\" could not be read: %2.").arg(name, reason)
              : tr("The file \"%1\" could not be saved: %2.").arg(name, reason);
  m_dialogs.tell(this, QMessageBox::Warning, tr("Lirno"), text);
}

// Open: the chosen file's text replaces the input pane, which is an edit
// that Undo takes back.
void MainWindow::openFile() {
  const QString fileName = m_dialogs.askOpenFileName(this, m_lastFileName);
  if (fileName.isEmpty()) return;
  m_lastFileName = fileName;
  readInputFile(fileName, QByteArray());
}

// File > Reopen with Encoding: one item per encoding, each reading the file
// last opened again in it; the menu waits for a first file.
void MainWindow::createReopenMenu() {
  m_reopenMenu = menuBar()->findChild<QMenu*>(QStringLiteral("mnuReopen"));
  if (m_reopenMenu == nullptr) return;
  struct Item {
    const char* name;
    const char* caption;
  };
  static constexpr Item kItems[] = {
      {"mnuReopenUtf8", QT_TR_NOOP("&UTF-8")},
      {"mnuReopenUtf16", QT_TR_NOOP("UTF-1&6")},
      {"mnuReopen1251", QT_TR_NOOP("&Windows-1251")},
      {"mnuReopenKoi8", QT_TR_NOOP("&KOI8-R")},
      {"mnuReopen866", QT_TR_NOOP("&CP866")},
  };
  static_assert(std::size(kItems) == kReopenEncodings.size());
  for (std::size_t i = 0; i < std::size(kItems); ++i) {
    QAction* action = m_reopenMenu->addAction(tr(kItems[i].caption));
    action->setObjectName(QString::fromLatin1(kItems[i].name));
    const QByteArray encoding(kReopenEncodings[i]);
    connect(action, &QAction::triggered, this, [this, encoding] {
      if (!m_openedFileName.isEmpty()) {
        readInputFile(m_openedFileName, encoding);
      }
    });
  }
  m_reopenMenu->setEnabled(false);
}

// Reads the file into the input pane, in the given encoding or (when none
// is given) the one its bytes show. A file that does not look like text is
// read only when the user says so; bytes that could not be read are
// counted in a message.
void MainWindow::readInputFile(const QString& fileName,
                               const QByteArray& encoding) {
  dropFileRead();
  // A small file is read at once; a larger one on a worker, and its text
  // goes in when it is read, unless a later command dropped it.
  if (QFileInfo(fileName).size() <= kFileReadAtOnce) {
    showReadFile(fileName, encoding, ReadTextFile(fileName, encoding));
    return;
  }
  auto dropped = std::make_shared<std::atomic<bool>>(false);
  m_fileReadDropped = dropped;
  m_fileReading.start([this, dropped, fileName, encoding] {
    auto read = std::make_shared<ReadFile>(
        ReadTextFile(fileName, encoding, dropped.get()));
    QMetaObject::invokeMethod(
        this,
        [this, dropped, fileName, encoding, read] {
          if (dropped->load()) return;
          m_fileReadDropped = nullptr;
          showReadFile(fileName, encoding, *read);
        },
        Qt::QueuedConnection);
  });
}

// A read under way is given up: its text never goes in.
void MainWindow::dropFileRead() {
  if (m_fileReadDropped == nullptr) return;
  m_fileReadDropped->store(true);
  m_fileReadDropped = nullptr;
}

void MainWindow::showReadFile(const QString& fileName,
                              const QByteArray& encoding,
                              const ReadFile& read) {
  if (!read.error.isEmpty()) {
    reportFileError(fileName, read.error, true);
    return;
  }
  const DecodedText& decoded = read.decoded;
  const QString name = QDir::toNativeSeparators(fileName);
  if (encoding.isEmpty() && !decoded.looksLikeText &&
      !m_dialogs.ask(
          this, tr("Lirno"),
          tr("\"%1\" does not look like a text file. Open it anyway?")
              .arg(name))) {
    return;
  }
  m_openedFileName = fileName;
  if (m_reopenMenu != nullptr) m_reopenMenu->setEnabled(true);
  ReplacePaneText(m_input, decoded.text);
  showOpenedFile(fileName, decoded.encoding);
  if (decoded.unreadBytes > 0) {
    m_dialogs.tell(
        this, QMessageBox::Warning, tr("Lirno"),
        tr("%n byte(s) of \"%1\" could not be read as %2 and show as \u00AB"
           "\uFFFD\u00BB.",
           nullptr, int(decoded.unreadBytes))
            .arg(name, QString::fromLatin1(decoded.encoding)));
  }
}

// Save: the output pane's text replaces the chosen file. The file is
// written beside it and put in its place only when all of it was written,
// so a failed write (a full disk among them) leaves an existing file as it
// was. Only a regular file is replaced, never a device or a pipe. The
// dialog never offers the file the input was read from, and offers the
// encodings of Reopen with Encoding, UTF-8 first.
void MainWindow::saveFile() {
  QByteArray encoding = kReopenEncodings[0];
  const QString fileName = m_dialogs.askSaveFileName(
      this,
      ProposedSaveName(m_lastFileName, m_openedFileName,
                       m_translation->options().direction),
      encoding);
  if (fileName.isEmpty()) return;
  m_lastFileName = fileName;
  qsizetype unwritable = 0;
  const QByteArray bytes =
      EncodeTextFile(PaneText(m_output), encoding, unwritable);
  if (unwritable > 0 &&
      !m_dialogs.ask(this, tr("Lirno"),
                     tr("%n character(s) cannot be written in %1 and would "
                        "become \"?\". Save anyway?",
                        nullptr, int(unwritable))
                         .arg(EncodingCaption(encoding)))) {
    return;
  }
  const WriteResult result = WriteFileAtomically(fileName, bytes);
  if (!result.ok) reportFileError(fileName, result.error, false);
}

// Copy: the output pane's selection, or its whole text, to the clipboard.
void MainWindow::copyOutput() {
  const QString all = PaneText(m_output);
  if (all.isEmpty()) {
    m_dialogs.tell(this, QMessageBox::Warning, tr("Lirno"),
                   tr("Введите текст для перевода и копирования."));
    return;
  }
  const QString selected = SelectedPaneText(m_output);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(selected.isEmpty() ? all : selected);
}

// Paste: clipboard text replaces the whole input pane.
void MainWindow::pasteInput() {
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty()) return;
  dropFileRead();
  ReplacePaneText(m_input, text);
}

// Clear: Undo in the input pane brings its text back. The output goes
// first: a large input is kept for Undo once the output's memory is free.
void MainWindow::clearPanes() {
  dropFileRead();
  setOutputText(QString());
  ReplacePaneText(m_input, QString());
  showOpenedFile(QString(), QByteArray());
  m_input->setFocus(Qt::OtherFocusReason);
}

void MainWindow::createEditCommands() {
  m_undoAction->setEnabled(false);
  m_redoAction->setEnabled(false);
  m_inputHistory = new PaneHistory(m_input);
  m_inputHistory->setHeldText(
      [this] { return m_translation->inputUnderWay(); });
  m_input->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_input, &QWidget::customContextMenuRequested, this,
          &MainWindow::showInputMenu);
  connect(m_inputHistory, &PaneHistory::undoAvailable, m_undoAction,
          &QAction::setEnabled);
  connect(m_inputHistory, &PaneHistory::redoAvailable, m_redoAction,
          &QAction::setEnabled);
}

// The input pane's own menu: its Undo and Redo are those of the Edit menu.
void MainWindow::showInputMenu(const QPoint& at) {
  QMenu* menu = m_input->createStandardContextMenu(at);
  menu->setParent(m_input, menu->windowFlags());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : menu->actions()) {
    const bool undo = action->objectName() == QLatin1String("edit-undo");
    if (!undo && action->objectName() != QLatin1String("edit-redo")) continue;
    action->disconnect();
    action->setEnabled(undo ? m_inputHistory->isUndoAvailable()
                            : m_inputHistory->isRedoAvailable());
    connect(action, &QAction::triggered, this,
            undo ? &MainWindow::undoInput : &MainWindow::redoInput);
  }
  menu->popup(m_input->mapToGlobal(at));
}

void MainWindow::undoInput() { m_inputHistory->undo(); }

void MainWindow::redoInput() { m_inputHistory->redo(); }

void MainWindow::selectAllInPane() {
  QPlainTextEdit* pane = m_output->hasFocus() ? m_output : m_input;
  pane->selectAll();
  pane->setFocus(Qt::OtherFocusReason);
}

void MainWindow::chooseInputFont() {
  chooseFont(m_input, settings::kInputFont);
}

void MainWindow::chooseOutputFont() {
  chooseFont(m_output, settings::kOutputFont);
}

// A font for one pane: the dialog opens with the pane's font, its choice
// of name, size, bold and italic goes into the pane, and the pane's font
// as it then is goes into the store.
void MainWindow::chooseFont(QPlainTextEdit* pane,
                            const settings::FontSettings& setting) {
  const auto chosen = m_dialogs.askFont(this, pane->font());
  if (!chosen) return;
  double points = chosen->pointSizeF();
  if (points <= 0) points = QFontInfo(*chosen).pointSizeF();
  QFont font = pane->font();
  font.setFamily(chosen->family());
  if (points > 0) font.setPointSizeF(static_cast<float>(points));
  font.setItalic(chosen->italic());
  font.setBold(chosen->bold());
  pane->setFont(font);
  StoreFont(m_store, setting, pane->font());
}

// The stored choice and the check mark follow the user even when the entry
// cannot be written; the user hears of that once a run.
void MainWindow::toggleAutoStart(bool checked) {
  m_store.Write(settings::kAutoStart, checked);
  const bool done =
      checked ? m_autostart.Enable(QCoreApplication::applicationFilePath(),
                                   AutostartArguments(m_store))
              : m_autostart.Disable();
  if (done || m_autoStartWarned) return;
  m_autoStartWarned = true;
  m_dialogs.tell(this, QMessageBox::Warning, tr("Lirno"),
                 tr("Start at logon could not be set."));
}

// Start in the Tray changes the entry at once when Auto Start is on.
void MainWindow::toggleStartInTray(bool checked) {
  m_store.Write(settings::kStartInTray, checked);
  if (m_autoStartAction->isChecked()) toggleAutoStart(true);
}

// A settings file that is not a regular file is never used, and a write
// that fails leaves the file as it was; the user hears of either once a
// run.
void MainWindow::reportSettingsProblem() {
  const SettingsStore::Problem problem = m_store.LastProblem();
  if (problem == SettingsStore::Problem::kNone || m_settingsWarned) return;
  m_settingsWarned = true;
  const QString name = QDir::toNativeSeparators(m_store.FileName());
  const QString text =
      problem == SettingsStore::Problem::kNotAFile
          ? tr("The settings file \"%1\" cannot be used: %2. Lirno starts "
               "with its default settings and keeps changes for this run "
               "only.")
          : tr("The settings could not be saved to \"%1\": %2. The file "
               "keeps the settings it had.");
  m_dialogs.tell(this, QMessageBox::Warning, tr("Lirno"),
                 text.arg(name, m_store.ProblemReason()));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_input || watched == m_output) {
    if (filterPaneKey(static_cast<QPlainTextEdit*>(watched), event)) {
      return true;
    }
  } else if (watched == m_input->viewport() &&
             event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    onInputClicked();
  }
  return QMainWindow::eventFilter(watched, event);
}

// Ctrl+C in either pane runs Copy once: the pane claims the key before the
// menu's shortcut sees it, and runs the command instead of its own copy.
// Undo and Redo keys in the input pane go the same way to the input's
// history, which holds more than the pane's own. A character typed in the
// output pane sends the focus to the input pane.
bool MainWindow::filterPaneKey(QPlainTextEdit* pane, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride &&
      event->type() != QEvent::KeyPress) {
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  const bool undo = pane == m_input && key->matches(QKeySequence::Undo);
  const bool redo = pane == m_input && key->matches(QKeySequence::Redo);
  if (IsCtrlC(key) || undo || redo) {
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    if (undo) {
      undoInput();
    } else if (redo) {
      redoInput();
    } else {
      copyOutput();
    }
  } else if (pane != m_output || event->type() != QEvent::KeyPress ||
             !TypesCharacter(key)) {
    return false;
  }
  if (pane == m_output) m_input->setFocus(Qt::OtherFocusReason);
  return true;
}

}  // namespace lirno
