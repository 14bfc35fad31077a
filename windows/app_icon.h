// The program's own icon, for the windows and the tray.
#pragma once

#include <QIcon>

namespace lirno {

// The Lirno icon, drawn for this program (built into the executable).
QIcon LirnoIcon();

}  // namespace lirno
