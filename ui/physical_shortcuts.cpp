#include "ui/physical_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringView>
#include <optional>
#include <string>

#include "translation/wrong_layout.h"

namespace lirno {
namespace {

// The key codes of the rows of a PC keyboard as X11 and Wayland number them
// (the kernel's codes plus 8), with the character of a US keyboard.
struct KeyRow {
  quint32 first;
  const char* latin;
};
constexpr KeyRow kKeyRows[] = {
    {10, "1234567890-="},
    {24, "qwertyuiop[]"},
    {38, "asdfghjkl;'`"},
    {52, "zxcvbnm,./"},
};

// The lowercase Russian letter on the same key as the Latin character of
// the US layout, or 0 (translation/wrong_layout.h holds the layout).
char32_t RussianLetterOnKey(char latin) {
  const std::optional<std::u32string> letter =
      RussianLayoutReading(std::u32string(1, char32_t(uchar(latin))));
  if (!letter || letter->size() != 1) return 0;
  const char32_t c = letter->front();
  return QChar::isLower(c) ? c : 0;
}

// The Latin character on the same key as the lowercase Russian letter, or 0.
char LatinKeyOfLetter(char16_t letter) {
  const std::optional<std::u32string> key =
      EnglishLayoutKeys(std::u32string(1, char32_t(letter)));
  if (!key || key->size() != 1 || key->front() >= 0x80) return 0;
  return char(key->front());
}

Qt::Key KeyOfLatin(char latin) {
  return Qt::Key(QChar::fromLatin1(latin).toUpper().unicode());
}

// Whether the key is a character beyond Latin-1 (a Cyrillic letter, say):
// Qt names every character key by its character.
bool IsOtherScript(int key) { return key >= 0x100 && key < Qt::Key_Escape; }

constexpr Qt::KeyboardModifiers kCommandModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The items of a menu or a menu bar whose access key is the combination.
QAction* ItemWithAccessKey(const QWidget* menu, const QKeySequence& key) {
  for (QAction* action : menu->actions()) {
    if (action->isVisible() && action->isEnabled() &&
        QKeySequence::mnemonic(action->text()) == key) {
      return action;
    }
  }
  return nullptr;
}

// Opens the menu-bar item whose access key is the combination, or triggers
// it when it is no menu; false when the window's menu bar has none.
bool OpenMenuBarItem(QWidget* window, const QKeySequence& key) {
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    if (!bar->isVisible()) continue;
    QAction* item = ItemWithAccessKey(bar, key);
    if (item == nullptr) continue;
    if (item->menu() != nullptr) {
      bar->setActiveAction(item);
    } else {
      item->trigger();
    }
    return true;
  }
  return false;
}

}  // namespace

std::optional<Qt::Key> RussianKeyOf(int key) {
  if (key <= 0 || key >= 0x80) return std::nullopt;
  const char latin = QChar(char16_t(key)).toLower().toLatin1();
  const char32_t letter = RussianLetterOnKey(latin);
  if (letter == 0) return std::nullopt;
  return Qt::Key(QChar(char16_t(letter)).toUpper().unicode());
}

std::optional<Qt::Key> LatinKeyOf(int key, quint32 scanCode, bool keyCodes) {
  if (!IsOtherScript(key)) return std::nullopt;
  if (keyCodes) {
    for (const KeyRow& row : kKeyRows) {
      const std::string_view latin(row.latin);
      if (scanCode >= row.first && scanCode < row.first + latin.size()) {
        return KeyOfLatin(latin[scanCode - row.first]);
      }
    }
  }
  const char16_t letter = QChar(char16_t(key)).toLower().unicode();
  const char latin = LatinKeyOfLetter(letter);
  if (latin == 0 || !QChar::isLower(letter)) return std::nullopt;
  return KeyOfLatin(latin);
}

PhysicalShortcuts::PhysicalShortcuts(QObject* parent)
    : QObject(parent),
      m_keyCodes(QGuiApplication::platformName() == QLatin1String("xcb") ||
                 QGuiApplication::platformName().startsWith(
                     QLatin1String("wayland"))) {}

std::optional<Qt::Key> PhysicalShortcuts::latinKey(const QKeyEvent& key) const {
  return LatinKeyOf(key.key(), key.nativeScanCode(), m_keyCodes);
}

bool PhysicalShortcuts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
    return false;
  }
  auto* widget = static_cast<QWidget*>(watched);
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (qobject_cast<QMenu*>(widget) != nullptr) return pressInMenu(widget, key);
  // A press goes up from the focus widget to its window; it is tried once,
  // at the first of them.
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr ? widget != focus : !widget->isWindow()) return false;
  if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
    return false;
  }
  return pressCommand(widget, key) || pressRussianAccessKey(widget, key);
}

// Alt and a Latin key, where the menu bar's captions are Russian: the item
// whose access key is the Russian letter on that key, unless an item has
// the Latin letter itself.
bool PhysicalShortcuts::pressRussianAccessKey(QWidget* receiver,
                                              const QKeyEvent& key) {
  if ((key.modifiers() & kCommandModifiers) != Qt::AltModifier) return false;
  const auto russian = RussianKeyOf(key.key());
  if (!russian) return false;
  QWidget* window = receiver->window();
  const QKeySequence typed(
      QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    if (ItemWithAccessKey(bar, typed) != nullptr) return false;
  }
  return OpenMenuBarItem(
      window, QKeySequence(QKeyCombination(Qt::AltModifier, *russian)));
}

// A letter in an open menu: the item whose access key sits on that key,
// unless an item has the typed letter itself as its access key.
bool PhysicalShortcuts::pressInMenu(QWidget* menu, const QKeyEvent& key) {
  if ((key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0) {
    return false;
  }
  const QKeySequence typed(
      QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
  if (ItemWithAccessKey(menu, typed) != nullptr) return false;
  // The other script's letter on the same key: Latin for a Russian letter,
  // Russian for a Latin one, when an item has it as its access key.
  auto other = latinKey(key);
  if (!other) other = RussianKeyOf(key.key());
  if (!other) return false;
  if (ItemWithAccessKey(menu, QKeySequence(QKeyCombination(
                                  Qt::AltModifier, *other))) == nullptr) {
    return false;
  }
  QKeyEvent press(QEvent::KeyPress, *other, key.modifiers(),
                  QString(QChar(char16_t(*other)).toLower()));
  QCoreApplication::sendEvent(menu, &press);
  return true;
}

bool PhysicalShortcuts::pressCommand(QWidget* receiver, const QKeyEvent& key) {
  const auto latin = latinKey(key);
  if (!latin) return false;
  const Qt::KeyboardModifiers modifiers =
      key.modifiers() & (kCommandModifiers | Qt::ShiftModifier);

  // The widget's own keys: it claims them before any shortcut.
  QKeyEvent override(QEvent::ShortcutOverride, *latin, modifiers);
  override.ignore();
  QCoreApplication::sendEvent(receiver, &override);
  if (override.isAccepted()) {
    QKeyEvent press(QEvent::KeyPress, *latin, modifiers);
    QCoreApplication::sendEvent(receiver, &press);
    return true;
  }

  // The shortcuts of the window's actions that can be chosen now.
  QWidget* window = receiver->window();
  const QKeySequence combination(QKeyCombination(modifiers, *latin));
  for (QAction* action : window->findChildren<QAction*>()) {
    if (action->isEnabled() && action->isVisible() &&
        action->shortcutContext() != Qt::WidgetShortcut &&
        action->shortcuts().contains(combination)) {
      action->trigger();
      return true;
    }
  }

  // The menu bar's access keys.
  if ((modifiers & kCommandModifiers) != Qt::AltModifier) return false;
  return OpenMenuBarItem(
      window, QKeySequence(QKeyCombination(Qt::AltModifier, *latin)));
}

}  // namespace lirno
