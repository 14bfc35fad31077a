// The About window `Form2` and the help texts of the Help menu.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;

namespace lirno {

class SettingsStore;

// A borderless black panel with the product name, the author, the version
// and a link to the home page. While it exists the main window is hidden and
// the tray menu's Maximize and About are disabled; closing it (any click or
// key) shows the main window again and enables them. It deletes itself when
// it closes.
class AboutWindow : public QWidget {
  Q_OBJECT

 public:
  AboutWindow(SettingsStore& store, QWidget* mainWindow, QAction* maximize,
              QAction* about);
  ~AboutWindow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* createLabel(const char* name, int left, int top, int width,
                      int height);
  void createLabels();
  void load();
  void unload();
  void labelClicked(QLabel* label);
  void hover(QObject* over);
  void openHomePage();
  void mailAuthor();

  SettingsStore& m_store;
  QPointer<QWidget> m_mainWindow;
  QPointer<QAction> m_maximize;
  QPointer<QAction> m_about;
  QLabel* m_label1 = nullptr;
  QLabel* m_label2 = nullptr;
  QLabel* m_label3 = nullptr;
  QLabel* m_label4 = nullptr;
  bool m_unloaded = false;
};

// The text of the help message (Help > Translation Rules).
QString HelpText();

// The sum of the character codes of the text in the Russian code page
// Windows-1251 (`ASCSUM`), wrapping at 32 bits; a character outside the code
// page counts as "?" (63). 0 for the empty text.
qint32 AscSum(const QString& text);

// Whether the input pane holds the hidden phrase: exactly 33 characters with
// the phrase's code sums and letters at fixed places.
bool IsHiddenPhrase(const QString& text);

// The hidden message that replaces the output pane for the hidden phrase.
QString HiddenMessage();

}  // namespace lirno
