// The main window: the input pane `Text1`, the output pane `Text2` and the
// menus, over the translation controller, the session and the tray icon.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "settings/settings_table.h"
#include "ui/conversion_options.h"
#include "ui/session.h"
#include "ui/window_states.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace lirno {

class AboutWindow;
class ClipboardCommands;
class OutputMarks;
class PaneHistory;
class ReadingMenu;
class WordCounter;
struct DictionaryMark;
struct ReadFile;
class Autostart;
class RuleTable;
class RulesEditor;
class SettingsStore;
class TranslationController;
class TrayController;

// What the window asks the user and the desktop. The standard ones show
// Qt's dialogs; tests put in their own answers so that no modal dialog
// opens.
struct MainWindowDialogs {
  // The file to open or to save to, or "" when the user cancels; `last` is
  // the name chosen in the previous file dialog, `proposed` the name that
  // Save offers. Save also offers the encodings of kReopenEncodings, with
  // `encoding` chosen at first, and sets it to the user's choice.
  std::function<QString(QWidget* parent, const QString& last)> askOpenFileName;
  std::function<QString(QWidget* parent, const QString& proposed,
                        QByteArray& encoding)>
      askSaveFileName;
  // The chosen font, or nothing when the user cancels; the dialog starts
  // with `shown`, the pane's font.
  std::function<std::optional<QFont>(QWidget* parent, const QFont& shown)>
      askFont;
  // True when the user answers Yes to the question.
  std::function<bool(QWidget* parent, const QString& title,
                     const QString& question)>
      ask;
  // A message with an OK button.
  std::function<void(QWidget* parent, QMessageBox::Icon icon,
                     const QString& title, const QString& text)>
      tell;
  // Whether the desktop shows tray icons, so that a minimized window can
  // hide and come back through the icon.
  std::function<bool()> trayAvailable;
};

// Qt's file, font and message dialogs, and the desktop's tray.
MainWindowDialogs StandardDialogs();

// The window builds its panes and menus, starts the session and reacts to
// the commands, the window states, the tray icon's clicks and the windows
// it opens (it hides while the About window or the Rules editor is open).
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and starts the session: the stored settings, the
  // start count, the tray icon and the rules (LoadRules, then
  // SetDefaultRules(0)). The rules, the store and the autostart layer must
  // outlive the window.
  MainWindow(RuleTable& rules, SettingsStore& store, Autostart& autostart,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  MainWindowDialogs& dialogs() { return m_dialogs; }
  // Whether a file being opened is still being read off the GUI thread.
  bool isReadingFile() const { return m_fileReadDropped != nullptr; }
  TranslationController& translation() { return *m_translation; }
  TrayController& tray() { return *m_tray; }
  ClipboardCommands& clipboardCommands() { return *m_clipboardCommands; }

  // The window-state fields of the resize handling: the window was last
  // shown maximized; the stored normal placement waits for the first
  // normal state.
  bool wasMaximized() const { return m_states->wasMaximized(); }
  bool restorePending() const { return m_states->restorePending(); }
  // Minimized, as this window asked for; on Wayland also after Qt has
  // taken the state back, since the compositor never says.
  bool minimizedHere() const { return m_states->minimizedHere(); }

  // Brings the program to the user, as a second start asks: the window
  // comes out of the tray or the task bar in its last state (an open Rules
  // editor instead) and goes to the front with the keyboard focus.
  void bringToFront();

  // Starts in the tray instead of showing the window (--minimized): the
  // window waits there minimized, as if the user had minimized it; without
  // a tray it is shown minimized.
  void startInTray();

 signals:
  // The window has closed and its shutdown has run.
  void closed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building the window.
  void createPanes();
  void createMenus();
  void createControllers();

  // The session: its start and its end.
  void startSession();
  void endSession();

  // Translation.
  void onBusyChanged(bool busy);
  void toggleSpelling(bool checked);
  void toggleDictionary(bool checked);
  void toggleKeepEnglish(bool checked);
  void showKeepEnglish();
  void onDictionaryLoaded(bool found, const QString& error);
  void toggleAutoTranslation(bool checked);
  void translateNow();
  void showTranslateCommand();
  void setOutputText(const QString& text, std::function<void()> then = {});
  void showTranslation(const QString& text, const QList<DictionaryMark>& marks);

  // Resize handling, window states and Exit.
  void onResized();
  void layoutPanes();
  void exitCommand();
  bool isTrayAvailable() const;
  double dpiX() const;
  double dpiY() const;

  // File, clipboard and font commands, and auto start.
  void openFile();
  void createReopenMenu();
  void readInputFile(const QString& fileName, const QByteArray& encoding);
  void showReadFile(const QString& fileName, const QByteArray& encoding,
                    const ReadFile& read);
  void dropFileRead();
  void saveFile();
  void copyOutput();
  void pasteInput();
  void clearPanes();
  // Edit > Undo and Redo act on the input pane; Select All on the pane
  // with the focus.
  void createEditCommands();
  void showInputMenu(const QPoint& at);
  void undoInput();
  void redoInput();
  void selectAllInPane();
  void chooseInputFont();
  void chooseOutputFont();
  void chooseFont(QPlainTextEdit* pane, const settings::FontSettings& setting);
  void toggleAutoStart(bool checked);
  void toggleStartInTray(bool checked);
  bool filterPaneKey(QPlainTextEdit* pane, QEvent* event);
  void reportFileError(const QString& fileName, const QString& reason,
                       bool reading);
  void reportSettingsProblem();

  // The status bar: the file read and its encoding (none: ""), the word
  // count, the progress of a long translation.
  void createStatusBar();
  void showOpenedFile(const QString& fileName, const QByteArray& encoding);
  void showWordCount();
  void showProgress();

  // Scroll Together: the output pane shows the line the input pane shows.
  void toggleScrollTogether(bool checked);
  void scrollOutputToInput();

  // Tray icon, About window, Rules editor and help.
  void onTrayLeftClicked();
  void onTrayRightClicked();
  void maximizeCommand();
  void restoreCommand();
  void showOpenDialogs();
  AboutWindow* openAbout();
  void closeAbout();
  void onAboutOpened();
  void onAboutClosed();
  void showAboutModal();
  void showAboutFromTray();
  void openRulesEditor();
  void showHelp();
  void onInputClicked();

  // Converting where the user writes: the clipboard and selection
  // commands, their global shortcuts, and the switches of the conversion.
  void createConversionCommands();
  void createDirectionMenu(Direction stored);
  void createLatinSchemeMenu(const QString& stored);
  void convertClipboard();
  void convertSelection();
  void showConversionReport(bool problem, const QString& message);
  void openShortcutsDialog();
  void openInputMethodDialog();
  void toggleKeepLinks(bool checked);
  void toggleKeepLoneBrackets(bool checked);
  void toggleFixLayout(bool checked);
  // A switch of the conversion changed: the input is translated again at
  // once, unless Auto Translation is off or there is no input.
  void retranslate();
  QString exitQuestion() const;

  RuleTable& m_rules;
  SettingsStore& m_store;
  Autostart& m_autostart;
  MainWindowDialogs m_dialogs;

  QPlainTextEdit* m_input = nullptr;
  QPlainTextEdit* m_output = nullptr;
  TranslationController* m_translation = nullptr;
  TrayController* m_tray = nullptr;
  QPointer<AboutWindow> m_aboutWindow;
  QPointer<RulesEditor> m_rulesEditor;

  // The tray icon's popup menu, which the menu bar does not show.
  QMenu* m_trayMenu = nullptr;
  QAction* m_autoStartAction = nullptr;
  QAction* m_autoTranslateAction = nullptr;
  QAction* m_spellingAction = nullptr;
  QAction* m_dictionaryAction = nullptr;
  QAction* m_keepEnglishAction = nullptr;
  OutputMarks* m_marks = nullptr;
  ReadingMenu* m_readingMenu = nullptr;
  QAction* m_translateAction = nullptr;
  QAction* m_maximizeAction = nullptr;
  QAction* m_restoreAction = nullptr;
  QAction* m_trayAboutAction = nullptr;
  QAction* m_keepLinksAction = nullptr;
  QAction* m_keepBracketsAction = nullptr;
  QAction* m_fixLayoutAction = nullptr;
  QAction* m_startInTrayAction = nullptr;
  QAction* m_scrollTogetherAction = nullptr;
  QAction* m_undoAction = nullptr;
  QAction* m_redoAction = nullptr;
  PaneHistory* m_inputHistory = nullptr;
  WordCounter* m_wordCounter = nullptr;
  QLabel* m_fileLabel = nullptr;
  QLabel* m_progressLabel = nullptr;
  QLabel* m_wordsLabel = nullptr;
  ClipboardCommands* m_clipboardCommands = nullptr;

  // The window's states and placement.
  WindowStates* m_states = nullptr;

  // The file dialogs offer the name chosen last.
  QString m_lastFileName;
  // The file last opened, which File > Reopen with Encoding reads again.
  QString m_openedFileName;
  QMenu* m_reopenMenu = nullptr;
  // A large file is read and decoded here, off the GUI thread. The flag of
  // the read under way: a later Open, Paste or Clear sets it, and the read
  // ends unseen.
  QThreadPool m_fileReading;
  std::shared_ptr<std::atomic<bool>> m_fileReadDropped;

  bool m_autoStartWarned = false;
  bool m_settingsWarned = false;
  bool m_shutDown = false;
};

}  // namespace lirno
