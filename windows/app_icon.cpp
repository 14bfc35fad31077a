// Placeholder until the icon is drawn.
#include "windows/app_icon.h"

namespace lirno {

QIcon LirnoIcon() { return {}; }

}  // namespace lirno
