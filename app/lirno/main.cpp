// The desktop program: the main window over the user's settings.
#include <QApplication>

#include "build_info.h"
#include "command_line.h"
#include "core/rule_table.h"
#include "settings/autostart.h"
#include "settings/settings_store.h"
#include "ui/main_window.h"
#include "ui/physical_shortcuts.h"
#include "ui/single_instance.h"
#include "ui/translations.h"
#include "ui/unix_signals.h"
#include "windows/app_icon.h"

int main(int argc, char* argv[]) {
  // Help and version need no display.
  const lirno::WindowCommandLine line =
      lirno::ReadWindowCommandLine(argc, argv);
  if (line.showHelp || line.showVersion) {
    const std::string text =
        line.showHelp ? lirno::WindowHelpText()
                      : std::string("lirno ") + lirno::build::kVersion + "\n";
    return lirno::PrintText(text);
  }
  // The build lists the menus for the manual, on no display and in
  // English, with settings of its own.
  if (line.listMenus) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Lirno"));
  QCoreApplication::setApplicationVersion(
      QString::fromLatin1(lirno::build::kVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.velmor.Lirno"));
  QApplication::setWindowIcon(lirno::LirnoIcon());
  if (line.listMenus) {
    lirno::RuleTable rules;
    lirno::SettingsStore store;
    const auto autostart = lirno::CreateAutostart();
    const lirno::MainWindow window(rules, store, *autostart);
    return lirno::PrintText(lirno::MenusAsRoff(window));
  }
  // The texts in the user's language, before any window is built.
  lirno::InstallSystemTranslations();
  // The main window hides while the other windows are open, and into the
  // tray when minimized: the program ends when the main window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  // Shortcuts and access keys work on their keys under any layout.
  app.installEventFilter(new lirno::PhysicalShortcuts(&app));

  // SIGTERM, SIGINT and SIGHUP run the same shutdown as the close box. The
  // handler is in place before anyone can find this program, so a signal
  // that comes while the window is still being built waits for the event
  // loop instead of ending the program at once.
  lirno::UnixSignals endSignals;

  // One program per user: a second start brings the running one's window
  // to the front and ends before it touches the settings.
  lirno::SingleInstance instance(lirno::SingleInstance::userSocketPath());
  if (instance.start() == lirno::SingleInstance::Start::kHandedOver) return 0;

  lirno::RuleTable rules;
  lirno::SettingsStore store;
  const auto autostart = lirno::CreateAutostart();
  lirno::MainWindow window(rules, store, *autostart);
  QObject::connect(&window, &lirno::MainWindow::closed, &app,
                   &QCoreApplication::quit, Qt::QueuedConnection);
  QObject::connect(&instance, &lirno::SingleInstance::showRequested, &window,
                   &lirno::MainWindow::bringToFront);
  // Logging off ends the program without closing its windows: store the
  // placement all the same.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                   &QWidget::close);
  // So do the signals.
  QObject::connect(&endSignals, &lirno::UnixSignals::received, &window,
                   &QWidget::close);
  if (line.minimized) {
    window.startInTray();
  } else {
    window.show();
  }
  return app.exec();
}
