// Which of Qt's platforms a GUI test runs on.
#pragma once

#include <QGuiApplication>
#include <QLatin1String>

namespace lirno::testing {

// Whether the test runs on Qt's Wayland platform, where the compositor
// places the windows and Qt takes a minimized state back by itself.
inline bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace lirno::testing
