// Placeholder until the About window is built.
#include "windows/about_window.h"

namespace lirno {

AboutWindow::AboutWindow(SettingsStore&, QWidget*, QAction*, QAction*) {
  setAttribute(Qt::WA_DeleteOnClose);
}
AboutWindow::~AboutWindow() = default;

QString HelpText() { return {}; }
qint32 AscSum(const QString&) { return 0; }
bool IsHiddenPhrase(const QString&) { return false; }
QString HiddenMessage() { return {}; }

}  // namespace lirno
