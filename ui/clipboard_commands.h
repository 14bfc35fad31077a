// Converting where the user writes: the text on the clipboard or the text
// selected in any program, run by a menu item or by a global shortcut.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "desktop/global_shortcuts.h"

namespace lirno {

class SettingsStore;

// Runs Convert Clipboard and Convert Selection through a converter it is
// given (the window's chain with its switches, on its worker), puts the
// result on the clipboard once it comes and reports what it did as a
// sentence for the user. Holds the global shortcuts of the two commands and
// their stored combinations. No widgets.
class ClipboardCommands : public QObject {
  Q_OBJECT

 public:
  using Command = GlobalShortcuts::Command;
  // Converts the text and hands the result to `done` later, on this
  // thread, unless the commands have gone by then (`context`).
  using Converter =
      std::function<void(const QString& text, QObject* context,
                         std::function<void(const QString&)> done)>;
  // One combination per command, in the order of Command.
  using Shortcuts = std::array<QKeySequence, GlobalShortcuts::kCommandCount>;

  // A report shows at most this many characters of the converted text.
  static constexpr qsizetype kPreviewLength = 60;

  // Takes the platform's global shortcuts and the stored combinations. The
  // store must outlive the commands.
  ClipboardCommands(SettingsStore& store, Converter convert,
                    QObject* parent = nullptr);
  ~ClipboardCommands() override;

  // Converts the clipboard's text and puts the result back on it, once the
  // converter hands it back.
  void convertClipboard();
  // Converts the primary selection and puts the result on the clipboard,
  // once the converter hands it back.
  void convertSelection();

  // Whether this desktop has a primary selection, and when it has none, a
  // sentence that says so.
  static bool selectionOffered();
  static QString selectionMissingReason();

  GlobalShortcuts& shortcuts() { return *m_shortcuts; }
  // The combinations the commands have now.
  Shortcuts currentShortcuts() const;

  // Puts other global shortcuts in place of the platform's (tests fake a
  // desktop) and gives them the stored combinations.
  void setShortcutBackend(std::unique_ptr<GlobalShortcuts> shortcuts);

  // Gives both commands their combinations (empty: none) and stores them;
  // all or nothing: when one cannot be had, every command keeps its
  // previous combination, nothing is stored, and the returned sentence
  // (the desktop's reason, naming the combination) says why. Returns ""
  // when done.
  QString changeShortcuts(const Shortcuts& wanted);

  // Returns the start of the text as a report shows it: line breaks and
  // tabs as spaces, at most kPreviewLength characters, "…" when cut.
  static QString preview(const QString& text);

 signals:
  // A command has run (`problem` false) or could not (true); `message`
  // says what happened.
  void reported(bool problem, const QString& message);

 private:
  void applyStoredShortcuts();
  void onActivated(GlobalShortcuts::Command command);

  SettingsStore& m_store;
  Converter m_convert;
  std::unique_ptr<GlobalShortcuts> m_shortcuts;
};

}  // namespace lirno
