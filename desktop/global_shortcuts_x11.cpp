// Global shortcuts on X11: a passive grab of the key on every root window,
// through the application's own XCB connection, and a native event filter
// that turns the grabbed key presses into commands.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <vector>

#include "desktop/global_shortcuts_backends.h"
#include "desktop/key_symbols.h"
#include "desktop/x11_keyboard.h"

namespace lirno {
namespace {

// The X protocol's error code for a grab that another client holds.
constexpr std::uint8_t kBadAccess = 10;

// One command's grab: the physical key and the modifier bits it needs.
struct KeyGrab {
  xcb_keycode_t keycode = 0;
  std::uint16_t modifiers = 0;
  std::uint16_t numLock = 0;  // The NumLock bit when the key was grabbed.
  bool pressed = false;  // Held down: the key's auto-repeat is no new press.
};

class X11GlobalShortcuts final : public GlobalShortcuts,
                                 public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  X11GlobalShortcuts() {
    if (auto* x11 =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
      m_connection = x11->connection();
    }
    if (m_connection != nullptr) {
      for (auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
           it.rem > 0; xcb_screen_next(&it)) {
        m_roots.push_back(it.data->root);
      }
    }
    qApp->installNativeEventFilter(this);
  }

  ~X11GlobalShortcuts() override {
    // After the application has gone its connection is closed, and the
    // server has dropped the grabs with it.
    if (QCoreApplication::instance() == nullptr) return;
    qApp->removeNativeEventFilter(this);
    for (const KeyGrab& grab : m_grabs) Release(grab);
    if (m_connection != nullptr) xcb_flush(m_connection);
  }

  bool isOffered() const override { return m_connection != nullptr; }

  QString notOfferedReason() const override {
    if (isOffered()) return QString();
    return tr(
        "The program has no connection to the X11 display, so it "
        "cannot have global shortcuts.");
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message,
                         qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // The grabs report to the root window; a release may still reach one
    // of our windows (the key went down before the grab took it), and it
    // ends the press all the same.
    if (type == XCB_KEY_PRESS && !IsRoot(key->event)) return false;
    const std::uint16_t modifiers = key->state & m_relevant;
    bool ours = false;
    for (std::size_t i = 0; i < m_grabs.size(); ++i) {
      KeyGrab& grab = m_grabs[i];
      if (grab.keycode == 0 || grab.keycode != key->detail) continue;
      if (type == XCB_KEY_RELEASE) {
        grab.pressed = false;
        ours = IsRoot(key->event);
      } else if (modifiers == grab.modifiers) {
        if (!grab.pressed) activateLater(Command(i));
        grab.pressed = true;
        return true;
      }
    }
    return ours;
  }

 protected:
  bool bind(Command command, const QKeySequence& keys,
            QString* error) override {
    KeyGrab& current = m_grabs[std::size_t(command)];
    if (keys.isEmpty()) {
      Release(current);
      xcb_flush(m_connection);
      current = KeyGrab();
      return true;
    }
    const QKeyCombination combination = keys[0];
    const QString name = keys.toString(QKeySequence::NativeText);
    if (!MayBeGlobal(combination)) {
      *error = tr("%1 cannot be a global shortcut: it needs Ctrl, Alt or "
                  "the logo key, or a function key.")
                   .arg(name);
      return false;
    }
    KeyGrab grab;
    grab.keycode = KeycodeOf(m_connection, KeySymOf(combination.key()));
    if (grab.keycode == 0) {
      *error = tr("%1 cannot be a global shortcut: the keyboard has no such "
                  "key.")
                   .arg(name);
      return false;
    }
    const X11Modifiers bits = ReadModifiers(m_connection);
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier) grab.modifiers |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier) {
      grab.modifiers |= XCB_MOD_MASK_CONTROL;
    }
    if (modifiers & Qt::AltModifier) grab.modifiers |= bits.alt;
    if (modifiers & Qt::MetaModifier) grab.modifiers |= bits.logo;
    grab.numLock = bits.numLock;
    m_relevant =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | bits.alt | bits.logo;

    switch (Grab(grab)) {
      case GrabResult::kGrabbed:
        break;
      case GrabResult::kTaken:
        *error = tr("%1 is taken by another program.").arg(name);
        return false;
      case GrabResult::kFailed:
        *error = tr("%1 could not be made a global shortcut: the X server "
                    "refused it.")
                     .arg(name);
        return false;
    }
    Release(current);
    xcb_flush(m_connection);
    current = grab;
    return true;
  }

 private:
  // The grab's modifiers with every state of CapsLock and NumLock, which
  // must not stop the shortcut.
  static std::array<std::uint16_t, 4> Variants(const KeyGrab& grab) {
    const auto lock = std::uint16_t(XCB_MOD_MASK_LOCK);
    return {grab.modifiers, std::uint16_t(grab.modifiers | lock),
            std::uint16_t(grab.modifiers | grab.numLock),
            std::uint16_t(grab.modifiers | lock | grab.numLock)};
  }

  enum class GrabResult { kGrabbed, kTaken, kFailed };

  // Grabs the key on every root window; with nothing left grabbed when
  // another client holds any of the combinations (kTaken) or the server
  // refuses one for another reason.
  GrabResult Grab(const KeyGrab& grab) {
    std::vector<xcb_void_cookie_t> cookies;
    for (const xcb_window_t root : m_roots) {
      for (const std::uint16_t modifiers : Variants(grab)) {
        // Without owner events every event of the grab goes to the root
        // window, also while one of our windows has the focus.
        cookies.push_back(
            xcb_grab_key_checked(m_connection, 0, root, modifiers, grab.keycode,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
      }
    }
    GrabResult result = GrabResult::kGrabbed;
    for (const xcb_void_cookie_t cookie : cookies) {
      if (xcb_generic_error_t* failure =
              xcb_request_check(m_connection, cookie)) {
        if (result != GrabResult::kTaken) {
          result = failure->error_code == kBadAccess ? GrabResult::kTaken
                                                     : GrabResult::kFailed;
        }
        std::free(failure);
      }
    }
    if (result != GrabResult::kGrabbed) {
      // Ungrabbing releases only this client's grabs: a variant that
      // another client holds stays theirs.
      Release(grab);
      xcb_flush(m_connection);
    }
    return result;
  }

  void Release(const KeyGrab& grab) const {
    if (grab.keycode == 0 || m_connection == nullptr) return;
    for (const xcb_window_t root : m_roots) {
      for (const std::uint16_t modifiers : Variants(grab)) {
        xcb_ungrab_key(m_connection, grab.keycode, root, modifiers);
      }
    }
  }

  bool IsRoot(xcb_window_t window) const {
    for (const xcb_window_t root : m_roots) {
      if (root == window) return true;
    }
    return false;
  }

  xcb_connection_t* m_connection = nullptr;
  std::vector<xcb_window_t> m_roots;
  std::array<KeyGrab, kCommandCount> m_grabs;
  std::uint16_t m_relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL |
                             XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
};

}  // namespace

std::unique_ptr<GlobalShortcuts> CreateX11GlobalShortcuts() {
  return std::make_unique<X11GlobalShortcuts>();
}

}  // namespace lirno

#include "global_shortcuts_x11.moc"
