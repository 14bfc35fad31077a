// The main window `Form1`: the input pane `Text1`, the output pane `Text2`,
// the menus, the translation controller, the startup and shutdown, the file,
// clipboard and font commands, and the tray icon.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <optional>

#include "settings/settings_keys.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QTimer;

namespace lirno {

class AboutWindow;
class Autostart;
class RuleTable;
class RulesEditor;
class SettingsStore;

// What the window asks the user and the desktop. The standard ones show
// Qt's dialogs; tests put in their own answers so that no modal dialog
// opens.
struct Form1Dialogs {
  // The file to open or to save to, or "" when the user cancels; `last` is
  // the name chosen in the previous file dialog.
  std::function<QString(QWidget* parent, const QString& last)> askOpenFileName;
  std::function<QString(QWidget* parent, const QString& last)> askSaveFileName;
  // The chosen font, or nothing when the user cancels; the dialog starts
  // with `shown`, the font it held last.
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
Form1Dialogs StandardDialogs();

class Form1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs the startup: the stored settings, the start
  // count, the tray icon and the rules (LoadRules, then SetDefaultRules(0)).
  // The rules, the store and the autostart layer must outlive the window.
  Form1(RuleTable& rules, SettingsStore& store, Autostart& autostart,
        QWidget* parent = nullptr);
  ~Form1() override;

  Form1Dialogs& dialogs() { return m_dialogs; }

  // Adds the tray icon with the tip "Velmor's Lirno"; nothing when it
  // exists already.
  void CreateIcon();
  // Removes the tray icon.
  void DeleteIcon();
  bool hasTrayIcon() const { return m_trayIcon != nullptr; }

  // The translation controller's state.
  bool spellOn() const { return m_spellOn; }
  bool autoOn() const { return m_autoOn; }
  int tickCount() const { return m_tickCount; }

  // The window-state fields of the resize handling.
  bool wasMaximized() const { return m_wasMaximized; }
  bool restorePending() const { return m_restorePending; }

 public slots:
  // A mouse action on the tray icon: a left click hides or brings back the
  // window, a right click shows the "Action" menu; others are ignored.
  void trayActivated(QSystemTrayIcon::ActivationReason reason);

 signals:
  // The window has closed and its shutdown has run.
  void closed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building the window.
  void createPanes();
  void createActions();
  void createMenus();
  void createTrayIcon();
  QAction* createAction(const char* name, const QString& caption);

  // Translation controller.
  void text1Change();
  void timer1Timer();
  void translateNow();
  void runTranslation();
  void toggleSpelling(bool checked);
  void toggleAutoTranslation(bool checked);
  void setOutputText(const QString& text);
  void followOutput();

  // Resize handling, window states and Exit.
  void formResize();
  void layoutPanes();
  void applyStoredPlacement();
  void exitCommand();
  bool isTrayAvailable() const;
  double dpiX() const;
  double dpiY() const;

  // Startup and shutdown; each step is false when it fails.
  void startup();
  bool restoreStored(bool& offScreen);
  void restoreFallback();
  bool refreshAutoStart();
  bool countStartAndPlace();
  enum class PlacementSide { Top, Left, Height, Width };
  bool restorePlacement(PlacementSide side);
  bool restoreFont(QPlainTextEdit* pane, const keys::FontKeys& keys);
  bool restoreSpelling();
  bool restoreAutoTranslation();
  void showTranslateMenu();
  bool isOffScreen() const;
  void placeInScreenQuarter();
  void loadRules();
  void shutdown();

  // File, clipboard and font commands, and auto start.
  void openFile();
  void saveFile();
  void copyOutput();
  void pasteInput();
  void clearPanes();
  void chooseFont(QPlainTextEdit* pane, const keys::FontKeys& keys);
  void toggleAutoStart(bool checked);
  bool filterPaneKey(QPlainTextEdit* pane, QEvent* event);
  void reportFileError(const QString& fileName, const QString& reason,
                       bool reading);

  // Tray icon, About window, Rules editor and help.
  void trayLeftClick();
  void trayRightClick();
  void maximizeCommand();
  void restoreCommand();
  AboutWindow* openAbout();
  void closeAbout();
  void showAboutModal();
  void showAboutFromTray();
  void openRulesEditor();
  void showHelp();
  void text1Click();

  RuleTable& m_rules;
  SettingsStore& m_store;
  Autostart& m_autostart;
  Form1Dialogs m_dialogs;

  QPlainTextEdit* m_text1 = nullptr;
  QPlainTextEdit* m_text2 = nullptr;
  QTimer* m_timer1 = nullptr;
  QSystemTrayIcon* m_trayIcon = nullptr;
  QPointer<AboutWindow> m_aboutWindow;
  QPointer<RulesEditor> m_rulesEditor;

  // Menus of the menu bar, and the tray's "Action" menu outside it.
  QMenu* m_mnuFile = nullptr;
  QMenu* m_mnuEdit = nullptr;
  QMenu* m_mnuOptions = nullptr;
  QMenu* m_mnuAUT = nullptr;
  QMenu* m_mnuOpt = nullptr;
  QMenu* m_mnuAUTOtrans = nullptr;
  QMenu* m_mnuRules1 = nullptr;
  QMenu* m_mnuSpelling = nullptr;
  QMenu* m_mnuHelp = nullptr;
  QMenu* m_mnuAc = nullptr;

  QAction* m_mnuOpen = nullptr;
  QAction* m_mnuSave = nullptr;
  QAction* m_command1 = nullptr;  // File > Exit
  QAction* m_mnuCo = nullptr;
  QAction* m_mnuPaste = nullptr;
  QAction* m_command3 = nullptr;  // Edit > Clear
  QAction* m_mnuEn = nullptr;
  QAction* m_mnuIn = nullptr;
  QAction* m_mnuOut = nullptr;
  QAction* m_mnuAUEN = nullptr;
  QAction* m_mnuRules = nullptr;
  QAction* m_mnuSEn = nullptr;
  QAction* m_mnuSrazu = nullptr;
  QAction* m_mnuTrans = nullptr;
  QAction* m_command2 = nullptr;  // Help > About
  QAction* m_mnuMax = nullptr;
  QAction* m_mnuRes = nullptr;
  QAction* m_mnuAb = nullptr;
  QAction* m_mnuE = nullptr;

  // Translation controller (`SpellOn`, `AutoOn`, `TickCount`).
  bool m_spellOn = false;
  bool m_autoOn = false;
  qint16 m_tickCount = 0;

  // Resize handling (`WasMaximized`, `RestorePending`).
  bool m_wasMaximized = false;
  bool m_restorePending = false;

  // The file dialogs offer the name chosen last; the font dialog shows the
  // font it held last.
  QString m_lastFileName;
  QFont m_fontDialogFont;

  bool m_autoStartWarned = false;
  bool m_shutDown = false;
};

}  // namespace lirno
