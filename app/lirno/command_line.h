// The window program's own command line, read before any display is
// opened: --help and --version print and end, --minimized starts in the
// tray. Every other argument is left to Qt (-platform and the like).
#pragma once

#include <string>

class QWidget;

namespace lirno {

struct WindowCommandLine {
  bool showHelp = false;
  bool showVersion = false;
  bool minimized = false;
  // For the build: print the menus as the manual lists them and end.
  bool listMenus = false;
};

// Reads the arguments after the program's name.
WindowCommandLine ReadWindowCommandLine(int argc, const char* const* argv);

// Writes the text to standard output; returns the exit status: 0, or 1
// when it could not be written.
int PrintText(const std::string& text);

// The --help text.
std::string WindowHelpText();

// Returns the window's menus, and the tray icon's, as the lirno(1) manual
// lists them: one roff paragraph per menu, its items in order with their
// shortcuts, a submenu's items after its caption.
std::string MenusAsRoff(const QWidget& window);

}  // namespace lirno
