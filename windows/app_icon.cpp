#include "windows/app_icon.h"

#include <QImageReader>

namespace lirno {
namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

}  // namespace

QIcon LirnoIcon() {
  // The drawing scales to any size when Qt's SVG support is installed; the
  // PNG renderings stand in for it where it is not.
  if (QImageReader::supportedImageFormats().contains("svg")) {
    QIcon icon(QStringLiteral(":/icons/lirno.svg"));
    if (!icon.pixmap(32).isNull()) return icon;
  }
  QIcon icon;
  for (const int size : kIconSizes) {
    icon.addFile(QStringLiteral(":/icons/%1x%1/lirno.png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

}  // namespace lirno
