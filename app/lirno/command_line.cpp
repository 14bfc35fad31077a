/*
 * Turns the arguments into flags, writes text to standard output and renders a window's menus as
 * roff. The flag reader only records what it finds, so acting on the flags is left to the caller.
 * For the menus, MenusAsRoff walks the menu bar and then the tray menu, Items lists each menu
 * recursively, Roff cleans every caption, and Sentence closes the paragraph. No state is kept
 * between calls.
 */
#include "command_line.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <cstdio>
#include <string_view>

namespace lirno {

WindowCommandLine ReadWindowCommandLine(int argc, const char* const* argv) {
  WindowCommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Arguments after a bare "--" are not examined; before it, unknown ones are skipped without an
    // error.
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") line.showHelp = true;
    if (arg == "--version") line.showVersion = true;
    if (arg == "--minimized") line.minimized = true;
    if (arg == "--list-menus") line.listMenus = true;
  }
  return line;
}

int PrintText(const std::string& text) {
  // The flush pushes buffered text out now, so a failed write shows in the exit status.
  return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1
                                                                          : 0;
}

std::string WindowHelpText() {
  return R"(Usage: lirno [--minimized] [QT-OPTION]...
Converts Russian text between translit and Cyrillic in a window: type, paste
or open a text in the upper pane, and the lower pane shows it converted.

  --minimized  start in the system tray (without a tray: minimized); a
               second start shows the running program's window instead
  --list-menus print the menus as the manual lists them and exit
  -h, --help   show this help and exit
  --version    show the version and exit

The usual options of Qt programs, such as -platform, are accepted. The
converter for scripts is lirno-convert(1).
)";
}

namespace {

// A caption as roff text: without its access key, "-" and "\\" escaped, and
// never a control line.
QString Roff(QString caption) {
  // The doubled ampersand is parked as \x01 while single ones are removed: "A && &B" becomes "A &
  // B". Backslashes must be escaped before hyphens, or the backslash added in "\-" would itself be
  // escaped.
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(u'&');
  caption.replace(u'\x01', u'&');
  caption.replace(u'\\', QStringLiteral("\\e"));
  caption.replace(u'-', QStringLiteral("\\-"));
  return caption;
}

// The items of a menu, "Open... (Ctrl+O)", separated by `separator`; a
// submenu is its caption with its items after " \\(fc ", separated by
// commas.
QString Items(const QMenu& menu, const QString& separator) {
  QStringList items;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    QString item = Roff(action->text());
    if (!action->shortcut().isEmpty()) {
      // PortableText keeps key names the same in every locale.
      item += QStringLiteral(" (") +
              action->shortcut().toString(QKeySequence::PortableText) + u')';
    }
    if (action->menu() != nullptr) {
      // The recursive call joins with commas at every depth, whatever separator the outer menu
      // uses.
      item += QStringLiteral(" \\(fc ") +
              Items(*action->menu(), QStringLiteral(", "));
    }
    items << item;
  }
  return items.join(separator);
}

// Ends the paragraph with a full stop, unless it has one.
QString Sentence(const QString& text) {
  return text.endsWith(u'.') ? text + u'\n' : text + QStringLiteral(".\n");
}

}  // namespace

std::string MenusAsRoff(const QWidget& window) {
  QString roff;
  const auto* bar = window.findChild<QMenuBar*>();
  for (const QAction* action :
       bar != nullptr ? bar->actions() : QList<QAction*>()) {
    roff += QStringLiteral(".TP\n.B ") + Roff(action->text()) + u'\n';
    // An entry without a menu gets this fixed description, whichever action it is.
    roff += Sentence(action->menu() != nullptr
                         ? Items(*action->menu(), QStringLiteral("; "))
                         : QStringLiteral("Shown only while Auto Translation "
                                          "is off: translates the input at "
                                          "once"));
  }
  // The lookup goes by object name; if no menu bears it, the tray paragraph is silently left out.
  if (const auto* tray = window.findChild<QMenu*>(QStringLiteral("mnuAc"))) {
    roff += QStringLiteral(".TP\n.B The tray icon's menu\n") +
            Sentence(Items(*tray, QStringLiteral("; ")));
  }
  return roff.toStdString();
}

}  // namespace lirno
