// A main window over a temporary settings file and a fake autostart layer,
// with every dialog answered by the test.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "core/rule_table.h"
#include "settings/autostart.h"
#include "settings/settings_store.h"
#include "ui/form1.h"

namespace lirno::testing {

// Records the calls; each answers with `works`.
class FakeAutostart : public Autostart {
 public:
  bool Enable(const QString& executablePath) override {
    calls << QStringLiteral("Enable ") + executablePath;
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
  Harness()
      : m_store(std::make_unique<SettingsStore>(
            m_dir.filePath(QStringLiteral("VelmorLirno.conf")))) {}

  ~Harness() { stop(); }

  // Stores a value before the window starts (or while it runs).
  void set(const SettingKey& key, const QString& value) {
    m_store->WriteSetting(key, value);
  }
  void setRule(int letter, const QString& spelling) {
    m_store->WriteSetting(QString::fromLatin1(keys::kRules),
                          keys::RuleKey(letter), spelling);
  }
  QString get(const SettingKey& key) const { return m_store->ReadSetting(key); }

  // Builds the window, which runs its startup, and answers its dialogs.
  Form1& start() {
    m_form = std::make_unique<Form1>(rules, *m_store, autostart);
    Form1Dialogs& dialogs = m_form->dialogs();
    dialogs.askOpenFileName = [this](QWidget*, const QString& last) {
      offeredNames << last;
      return openName;
    };
    dialogs.askSaveFileName = [this](QWidget*, const QString& last) {
      offeredNames << last;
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

  Form1& form() { return *m_form; }
  QString dirPath(const QString& name) const { return m_dir.filePath(name); }

  template <typename T = QAction>
  T* find(const char* name) {
    T* object = m_form->findChild<T*>(QString::fromLatin1(name));
    if (object == nullptr) qWarning("no child %s", name);
    return object;
  }
  QPlainTextEdit* text1() { return find<QPlainTextEdit>("Text1"); }
  QPlainTextEdit* text2() { return find<QPlainTextEdit>("Text2"); }
  QTimer* timer1() { return find<QTimer>("Timer1"); }

  // One tick of Timer1 while it runs, without waiting for it.
  void tick() {
    if (timer1()->isActive()) QMetaObject::invokeMethod(timer1(), "timeout");
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) tick();
  }

  RuleTable rules;
  FakeAutostart autostart;

  // Answers of the dialogs and what the window showed.
  QString openName;
  QString saveName;
  std::optional<QFont> font;
  bool answer = true;
  bool trayAvailable = false;
  QStringList offeredNames;
  QStringList asked;
  std::vector<Told> told;

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<SettingsStore> m_store;
  std::unique_ptr<Form1> m_form;
};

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
