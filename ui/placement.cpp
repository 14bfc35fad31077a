#include "ui/placement.h"

#include <cmath>

#include "settings/setting_formats.h"

namespace lirno {
namespace {

// The largest coordinate or size a window system accepts for a window.
constexpr double kMaxPixels = 32767.0;

}  // namespace

std::optional<int> PlaceablePosition(double twips, double dotsPerInch) {
  const double pixels = twips * dotsPerInch / kTwipsPerInch;
  if (!std::isfinite(pixels) || std::fabs(pixels) > kMaxPixels) {
    return std::nullopt;
  }
  return static_cast<int>(std::lround(pixels));
}

std::optional<int> PlaceableExtent(double twips, double dotsPerInch) {
  const double pixels = twips * dotsPerInch / kTwipsPerInch;
  if (!std::isfinite(pixels) || pixels < 0.0 || pixels > kMaxPixels) {
    return std::nullopt;
  }
  return static_cast<int>(std::lround(pixels));
}

std::vector<StoredValue> ShutdownValues(StoredState state,
                                        const TwipsPlacement& placement) {
  std::vector<StoredValue> values;
  if (state == StoredState::kNormal) {
    auto whole = [](double twips) {
      return FormatPlacement(std::round(twips));
    };
    values.push_back({keys::kTop, whole(placement.top)});
    values.push_back({keys::kLeft, whole(placement.left)});
    values.push_back({keys::kWidth, whole(placement.width)});
    values.push_back({keys::kHeight, whole(placement.height)});
  }
  values.push_back({keys::kSize, QString::number(static_cast<int>(state))});
  return values;
}

}  // namespace lirno
