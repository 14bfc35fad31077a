// Design sizes in twips (1/1440 inch) turned into device-independent pixels
// through the screen's logical DPI (15 twips to a pixel at 96 DPI).
#pragma once

#include <QRect>

class QWidget;

namespace lirno {

inline constexpr qreal kTwipsPerInch = 1440.0;

// Returns the twips as pixels at the given dots per inch, rounded.
int TwipsToPixels(double twips, qreal dotsPerInch);

// Returns the pixels as twips at the given dots per inch.
double PixelsToTwips(int pixels, qreal dotsPerInch);

// Returns a design rectangle (left, top, width, height in twips) in pixels,
// at the logical DPI of the widget's screen (the primary screen when the
// widget has none yet).
QRect TwipsRect(const QWidget* widget, int left, int top, int width,
                int height);

}  // namespace lirno
