// Shortcuts and menu access keys by the physical key, as users of
// two-layout desktops expect: with a layout whose letters are not Latin
// (the Russian one among them), Ctrl+C, Ctrl+V, Alt+F and the rest work on
// the keys that carry those letters on a Latin keyboard.
#pragma once

#include <QObject>
#include <optional>

class QKeyEvent;
class QWidget;

namespace lirno {

// The Latin key (Qt::Key_A to Qt::Key_Z, the digits and the punctuation of
// the letter rows) of the physical key that typed `key`; nothing when the
// key is Latin already, is no character or has no such place. With
// `keyCodes` true, `scanCode` is the window system's key code (X11 and
// Wayland number the keys of a PC keyboard alike, whatever the layout);
// without it, or for a code off the letter rows, a letter of the standard
// Russian layout maps to the key it sits on.
std::optional<Qt::Key> LatinKeyOf(int key, quint32 scanCode, bool keyCodes);

// The key of the Russian letter (its capital, as Qt names keys) that the
// standard Russian layout puts on the Latin key; nothing for a key that
// carries no Russian letter there.
std::optional<Qt::Key> RussianKeyOf(int key);

// An application-wide event filter. A key press with Ctrl or Alt whose key
// is not Latin is tried as the Latin combination of the same physical key:
// first by the focus widget's own keys (Ctrl+V in a text pane), then by the
// shortcuts of the active window's actions (Ctrl+L), then by the menu bar's
// access keys (Alt+F). In an open menu a letter picks the item with the
// Latin access key. A press that none of them takes goes on as it came.
class PhysicalShortcuts : public QObject {
  Q_OBJECT

 public:
  explicit PhysicalShortcuts(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<Qt::Key> latinKey(const QKeyEvent& key) const;
  bool pressRussianAccessKey(QWidget* receiver, const QKeyEvent& key);
  bool pressInMenu(QWidget* menu, const QKeyEvent& key);
  bool pressCommand(QWidget* receiver, const QKeyEvent& key);

  bool m_keyCodes = false;
};

}  // namespace lirno
