// The About window `Form2` and the help text of the Help menu.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QScreen;

namespace lirno {

class SettingsStore;

// A borderless black panel with the product name, the author, the version
// and a link to the home page, centred on the screen. Any click or key
// closes it; it reports when it opens and when it closes, and deletes
// itself when it closes.
class AboutWindow : public QWidget {
  Q_OBJECT

 public:
  // The store must outlive the window; the screen is the one it opens on
  // (the primary screen when null).
  AboutWindow(SettingsStore& store, QScreen* screen);
  ~AboutWindow() override;

 signals:
  // The window is shown for the first time.
  void opened();
  // The window closes, by any means; reported once.
  void closed();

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
  QPointer<QScreen> m_screen;
  QLabel* m_versionLabel = nullptr;
  QLabel* m_titleLabel = nullptr;
  QLabel* m_homePageLabel = nullptr;
  QLabel* m_authorLabel = nullptr;
  bool m_opened = false;
  bool m_unloaded = false;
};

// The text of the help message (Help > Translation Rules).
QString HelpText();

}  // namespace lirno
