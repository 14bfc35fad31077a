// The main window's states and placement: where it opens, how it fits the
// screen, when it hides into the tray and comes back, and what Wayland
// does not tell a program.
#pragma once

#include <QObject>
#include <functional>

#include "ui/placement.h"
#include "ui/session.h"

class QWidget;

namespace lirno {

class SettingsStore;

// Follows one window's state changes and places it on its screen. The
// window hands on its move, state and resize events; the panes inside it
// are its own business. A minimized window hides only when `canHide` says
// that something (the tray icon) can bring it back.
class WindowStates : public QObject {
  Q_OBJECT

 public:
  // The window must outlive this object.
  WindowStates(QWidget* window, std::function<bool()> canHide,
               QObject* parent = nullptr);

  // The screen's logical dots per inch, 96 without a screen.
  double dpiX() const;
  double dpiY() const;

  // Starts in the maximized state; the placement is applied at the first
  // change to the normal state.
  void startMaximized(const StoredPlacement& placement);
  // Top, left, height and width, each skipped when it could not be read or
  // lies beyond what a window can take.
  void applyPlacement(const StoredPlacement& placement);
  // Whether the window's top lies below the desktop or its left beyond it;
  // never on Wayland, whose compositor keeps windows on the screen.
  bool isOffScreen() const;
  // Moves the window to its screen's top-left quarter, half its size.
  void placeInScreenQuarter();
  // In the normal state, shrinks and moves the window, its frame included,
  // into its screen's free area.
  void fitToScreen();

  // The window was last shown maximized.
  bool wasMaximized() const { return m_wasMaximized; }
  // The stored normal placement waits for the first normal state.
  bool restorePending() const { return m_restorePending; }
  // Minimized, as this window asked for; on Wayland also after Qt has
  // taken the state back, since the compositor never says.
  bool minimizedHere() const;

  // The window has moved.
  void moved();
  // The window's state has changed; false when the change is none to act
  // on (Wayland taking the minimized state back).
  bool stateChanged();
  // After every change of the window's size or state, once the panes have
  // their places.
  void resized();
  // Ends the minimized state that Wayland does not report.
  void leaveWaylandMinimized();
  // Minimizes the window, remembering whether it was maximized, also before
  // it was ever shown (a start in the tray).
  void minimize();

  // Stores the state, and the placement in the normal state (on Wayland
  // without the position, which the program does not know).
  void storePlacement(SettingsStore& store) const;

 private:
  bool falseRestore() const;

  QWidget* m_window;
  std::function<bool()> m_canHide;

  // The normal placement stored at the last exit, for a start in the
  // maximized state.
  StoredPlacement m_storedPlacement;
  bool m_wasMaximized = false;
  bool m_restorePending = false;
  // On Wayland: this window asked to be minimized and has not been
  // restored since.
  bool m_waylandMinimized = false;
  // The window was fitted to the screen with the window manager's frame.
  bool m_frameFitted = false;
};

}  // namespace lirno
