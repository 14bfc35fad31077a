// The About window `Form2` and the help texts of the Help menu.
#pragma once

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
};

// The text of the help message (Help > Translation Rules).
QString HelpText();

// The sum of the character codes of the text in the Russian code page
// (`ASCSUM`); 0 for the empty text.
qint32 AscSum(const QString& text);

// Whether the input pane holds the hidden phrase.
bool IsHiddenPhrase(const QString& text);

// The hidden message that replaces the output pane for the hidden phrase.
QString HiddenMessage();

}  // namespace lirno
