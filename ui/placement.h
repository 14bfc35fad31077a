// Window placement in twips (1/1440 inch), the unit of the stored placement
// and of the pane layout; 15 twips to a pixel at 96 dots per inch.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "settings/settings_keys.h"
#include "windows/twips.h"

namespace lirno {

// The window states as "Size" stores them.
enum class StoredState { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// The window's placement in twips.
struct TwipsPlacement {
  double top = 0;
  double left = 0;
  double width = 0;
  double height = 0;
};

struct StoredValue {
  SettingKey key;
  QString value;
};

// Returns what the shutdown stores, in the order it is written: "Top",
// "Left", "Width", "Height" (in whole twips) and "Size" in the normal
// state, only "Size" in the others.
std::vector<StoredValue> ShutdownValues(StoredState state,
                                        const TwipsPlacement& placement);

// A stored coordinate (top or left) as pixels, or nothing when it lies
// beyond what a window system can place (X11 coordinates are 16 bits).
std::optional<int> PlaceablePosition(double twips, double dotsPerInch);

// A stored width or height as pixels, or nothing when it is negative or too
// large for any window.
std::optional<int> PlaceableExtent(double twips, double dotsPerInch);

}  // namespace lirno
