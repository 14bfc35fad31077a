// A main window over a temporary settings store and a fake autostart
// layer, with every dialog answered by the test.
#pragma once

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "core/rule_table.h"
#include "settings/autostart.h"
#include "settings/settings_store.h"
#include "tests/support/platform.h"
#include "tests/support/temporary_store.h"
#include "ui/main_window.h"
#include "ui/translation_controller.h"
#include "ui/tray_controller.h"

namespace lirno::testing {

// Records the calls; each answers with `works`.
class FakeAutostart : public Autostart {
 public:
  using Autostart::Enable;
  bool Enable(const QString& executablePath,
              const QStringList& arguments) override {
    calls << (QStringList{QStringLiteral("Enable"), executablePath} + arguments)
                 .join(u' ');
    return works;
  }
  bool Disable() override {
    calls << QStringLiteral("Disable");
    return works;
  }

  QStringList calls;
  bool works = true;
};

// One message box the window showed.
struct Told {
  QMessageBox::Icon icon;
  QString title;
  QString text;
};

class Harness {
 public:
  ~Harness() { stop(); }

  // Stores a value before the window starts (or while it runs).
  void set(SettingId id, const QString& value) {
    m_temporary.store().WriteText(id, value);
  }
  void setRule(int letter, const QString& spelling) {
    m_temporary.store().WriteRule(letter, spelling);
  }
  QString get(SettingId id) const { return m_temporary.store().ReadText(id); }

  // Builds the window, which runs its startup, and answers its dialogs.
  MainWindow& start() {
    m_form =
        std::make_unique<MainWindow>(rules, m_temporary.store(), autostart);
    MainWindowDialogs& dialogs = m_form->dialogs();
    dialogs.askOpenFileName = [this](QWidget*, const QString& last) {
      offeredNames << last;
      return openName;
    };
    dialogs.askSaveFileName = [this](QWidget*, const QString& proposed,
                                     QByteArray& encoding) {
      offeredNames << proposed;
      offeredEncoding = encoding;
      encoding = saveEncoding;
      return saveName;
    };
    dialogs.askFont = [this](QWidget*, const QFont&) { return font; };
    dialogs.ask = [this](QWidget*, const QString& title,
                         const QString& question) {
      asked << title + QLatin1Char('|') + question;
      return answer;
    };
    dialogs.tell = [this](QWidget*, QMessageBox::Icon icon,
                          const QString& title, const QString& text) {
      told.push_back({icon, title, text});
    };
    dialogs.trayAvailable = [this] { return trayAvailable; };
    return *m_form;
  }

  // Closes the window the way its close box does, running the shutdown.
  void close() {
    if (m_form) m_form->close();
  }

  // Ends the window without a shutdown, as a new start would find it.
  void stop() {
    m_form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  MainWindow& form() { return *m_form; }
  QString dirPath(const QString& name) const { return m_temporary.path(name); }

  template <typename T = QAction>
  T* find(const char* name) {
    T* object = m_form->findChild<T*>(QString::fromLatin1(name));
    if (object == nullptr) qWarning("no child %s", name);
    return object;
  }
  QPlainTextEdit* input() { return find<QPlainTextEdit>("Text1"); }
  QPlainTextEdit* output() { return find<QPlainTextEdit>("Text2"); }
  QTimer* pauseTimer() { return find<QTimer>("Timer1"); }

  // One tick of Timer1 while it runs, without waiting for it; then the
  // result of a translation that it started.
  void tick() {
    ticksWithoutWaiting(1);
    settle();
  }
  void ticksWithoutWaiting(int count) {
    for (int i = 0; i < count && pauseTimer()->isActive(); ++i)
      QMetaObject::invokeMethod(pauseTimer(), "timeout");
  }
  // Waits for a file being read and the translations under way on the
  // workers to end.
  void settle() {
    if (!QTest::qWaitFor([this] { return !m_form->isReadingFile(); })) {
      qWarning("a file read did not end");
    }
    if (!QTest::qWaitFor(
            [this] { return !m_form->translation().isTranslating(); })) {
      qWarning("a translation did not end");
    }
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) tick();
  }

  RuleTable rules;
  FakeAutostart autostart;

  // Answers of the dialogs and what the window showed.
  QString openName;
  QString saveName;
  QByteArray saveEncoding = "UTF-8";
  QByteArray offeredEncoding;
  std::optional<QFont> font;
  bool answer = true;
  bool trayAvailable = false;
  QStringList offeredNames;
  QStringList asked;
  std::vector<Told> told;

 private:
  TemporaryStore m_temporary;
  std::unique_ptr<MainWindow> m_form;
};

// Starts the window and waits for its dictionary to load or to fail.
inline MainWindow& StartAndLoad(Harness& harness) {
  MainWindow& form = harness.start();
  QSignalSpy loaded(&form.translation(),
                    &TranslationController::dictionaryLoaded);
  if (!loaded.wait(10000)) qWarning("the dictionary never reported");
  return form;
}

// Types the text into the input pane and lets the pause run out.
inline void TypeAndPause(Harness& harness, const QString& text) {
  harness.input()->setPlainText(text);
  harness.ticks(10);
}

// Shows the window and makes it the active one, as the desktop does with a
// window the user opens. On Wayland only the compositor gives a window the
// keyboard, and the tests' compositor has no seat and never does; until a
// window is active no widget has the focus and no shortcut reaches it, so
// the test activates it in Qt itself.
inline bool ShowActive(QWidget& window) {
  window.show();
  if (!OnWayland()) return QTest::qWaitForWindowActive(&window);
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(&window);
  QT_WARNING_POP
  return window.isActiveWindow();
}

// Whether the session's clipboard keeps the text a program puts on it. A
// Wayland compositor without a seat, as the tests' headless one, drops it:
// a client offers its clipboard for the seat that has the keyboard.
inline bool ClipboardKeepsText() {
  if (!OnWayland()) return true;
  static const bool keeps = [] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString probe = QStringLiteral("lirno clipboard probe");
    clipboard->setText(probe);
    QCoreApplication::processEvents();
    const bool kept = clipboard->text() == probe;
    clipboard->clear();
    return kept;
  }();
  return keeps;
}

}  // namespace lirno::testing

// Skips the rest of a test that needs the clipboard where the session has
// none; what the test checked before it still counts.
#define LIRNO_NEEDS_CLIPBOARD()                                           \
  do {                                                                    \
    if (!lirno::testing::ClipboardKeepsText()) {                          \
      QSKIP(                                                              \
          "this Wayland session has no seat, and a compositor without a " \
          "seat drops what a program puts on the clipboard");             \
    }                                                                     \
  } while (false)

namespace lirno::testing {

// The visible top-level windows with the object name.
inline int OpenWindows(const QString& name) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == name && widget->isVisible()) ++count;
  }
  return count;
}

}  // namespace lirno::testing
