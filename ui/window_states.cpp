#include "ui/window_states.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <utility>

namespace lirno {
namespace {

// Whether the window is on Qt's Wayland platform, where the compositor
// places the windows and never tells a program whether it is minimized.
bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

WindowStates::WindowStates(QWidget* window, std::function<bool()> canHide,
                           QObject* parent)
    : QObject(parent), m_window(window), m_canHide(std::move(canHide)) {}

double WindowStates::dpiX() const {
  const QScreen* s = m_window->screen();
  return s != nullptr ? s->logicalDotsPerInchX() : 96.0;
}

double WindowStates::dpiY() const {
  const QScreen* s = m_window->screen();
  return s != nullptr ? s->logicalDotsPerInchY() : 96.0;
}

void WindowStates::startMaximized(const StoredPlacement& placement) {
  m_storedPlacement = placement;
  m_window->setWindowState(Qt::WindowMaximized);
  m_restorePending = true;
}

void WindowStates::applyPlacement(const StoredPlacement& placement) {
  QWidget& w = *m_window;
  if (placement.top) {
    if (const auto top = PlaceablePosition(*placement.top, dpiY())) {
      w.move(w.x(), *top);
    }
  }
  if (placement.left) {
    if (const auto left = PlaceablePosition(*placement.left, dpiX())) {
      w.move(*left, w.y());
    }
  }
  if (placement.height) {
    if (const auto height = PlaceableExtent(*placement.height, dpiY())) {
      w.resize(w.width(), *height);
    }
  }
  if (placement.width) {
    if (const auto width = PlaceableExtent(*placement.width, dpiX())) {
      w.resize(*width, w.height());
    }
  }
}

bool WindowStates::isOffScreen() const {
  // A Wayland compositor places the window where it likes and keeps it on
  // the screen; the position a program has is not the window's.
  if (OnWayland()) return false;
  const QScreen* s = m_window->screen();
  if (s == nullptr) return false;
  const QRect desktop = s->virtualGeometry();
  const double bottom = PixelsToTwips(desktop.y() + desktop.height(), dpiY());
  const double right = PixelsToTwips(desktop.x() + desktop.width(), dpiX());
  return PixelsToTwips(m_window->y(), dpiY()) > bottom ||
         PixelsToTwips(m_window->x(), dpiX()) > right;
}

// Top and left at the screen's corner, width and height half the screen's,
// in this order (the screen without its panels).
void WindowStates::placeInScreenQuarter() {
  QWidget& w = *m_window;
  const QScreen* s = w.screen();
  if (s == nullptr) return;
  const QRect area = s->availableGeometry();
  w.move(w.x(), area.y());
  w.move(area.x(), w.y());
  w.resize(area.width() / 2, w.height());
  w.resize(w.width(), area.height() / 2);
}

// A window larger than the screen's free area (the screen without its
// panels) shrinks to it, and one that crosses an edge moves in, so that
// the whole window and its title bar are on the screen. Only in the normal
// state; the frame counts once the window manager has put one around it.
void WindowStates::fitToScreen() {
  QWidget& w = *m_window;
  const QScreen* s = w.screen();
  if (s == nullptr ||
      (w.windowState() &
       (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    return;
  }
  const QRect outer = w.frameGeometry();
  const QRect inner = w.geometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  const WindowPlace place{w.pos(), w.size()};
  const WindowPlace fitted = FitToArea(place, frame, s->availableGeometry());
  if (fitted == place) return;
  w.resize(fitted.size);
  w.move(fitted.framePos);
}

bool WindowStates::minimizedHere() const {
  return m_window->isMinimized() || m_waylandMinimized;
}

// The window manager's frame is known from the first move after it framed
// the window: the window is fitted again with the frame.
void WindowStates::moved() {
  if (!m_frameFitted && m_window->frameGeometry() != m_window->geometry()) {
    m_frameFitted = true;
    fitToScreen();
  }
}

bool WindowStates::stateChanged() {
  if (falseRestore()) return false;
  if (OnWayland() && m_window->isMinimized()) m_waylandMinimized = true;
  return true;
}

// Wayland has no minimized state that a program can read back: once the
// event loop runs after a minimize, Qt changes the state back to the one
// before, though the window stays minimized (or in the tray). That change
// is no restore: it must not show the window again or forget its state.
// Only the window's Restore and Maximize commands end the minimized state.
bool WindowStates::falseRestore() const {
  return m_waylandMinimized && !m_window->isMinimized();
}

// On Wayland a window that the compositor has minimized comes back only as
// a new window: it is hidden and shown again.
void WindowStates::leaveWaylandMinimized() {
  if (!m_waylandMinimized) return;
  m_waylandMinimized = false;
  if (m_window->isVisible()) m_window->hide();
}

void WindowStates::minimize() {
  m_wasMaximized = m_window->windowState().testFlag(Qt::WindowMaximized);
  m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
}

void WindowStates::resized() {
  QWidget& w = *m_window;
  if (w.isMinimized()) {
    // Without a tray icon the window stays in the task bar, the one way
    // back.
    if (m_canHide()) w.hide();
    m_restorePending = false;
  } else if (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    m_wasMaximized = true;
    if (w.isHidden()) w.show();
  } else {
    m_wasMaximized = false;
    if (m_restorePending) {
      applyPlacement(m_storedPlacement);
      m_restorePending = false;
      fitToScreen();
    }
    if (w.isHidden()) w.show();
  }
}

// The position is not known to the program on Wayland (the compositor
// places the window and says nowhere where): the stored one stays as it was.
void WindowStates::storePlacement(SettingsStore& store) const {
  StoredState state = StoredState::kNormal;
  if (minimizedHere()) {
    state = StoredState::kMinimized;
  } else if (m_window->windowState() &
             (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    state = StoredState::kMaximized;
  }
  const TwipsPlacement placement{PixelsToTwips(m_window->y(), dpiY()),
                                 PixelsToTwips(m_window->x(), dpiX()),
                                 PixelsToTwips(m_window->width(), dpiX()),
                                 PixelsToTwips(m_window->height(), dpiY())};
  StorePlacement(store, state, placement, !OnWayland());
}

}  // namespace lirno
