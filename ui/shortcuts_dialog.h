// Options > Shortcuts: the global shortcuts of Convert Clipboard and
// Convert Selection.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "ui/clipboard_commands.h"

class QKeySequenceEdit;
class QLabel;
class QPushButton;

namespace lirno {

// Two key fields with a Clear button each, and OK and Cancel. OK hands the
// chosen combinations to `apply`; the dialog closes when it returns "" and
// otherwise stays open with the returned sentence under the fields and the
// combinations in use back in them. Where the desktop offers no global
// shortcuts the fields are disabled and the dialog says why.
class ShortcutsDialog : public QDialog {
  Q_OBJECT

 public:
  using Apply =
      std::function<QString(const ClipboardCommands::Shortcuts& wanted)>;

  // `current` is what the fields start with; `unofferedReason` is "" where
  // the desktop offers global shortcuts.
  ShortcutsDialog(const ClipboardCommands::Shortcuts& current,
                  const QString& unofferedReason, Apply apply,
                  QWidget* parent = nullptr);

  // The combinations in the fields.
  ClipboardCommands::Shortcuts chosen() const;

  void accept() override;

 protected:
  // Enter and Escape in a key field press OK and Cancel: they are never
  // recorded as a shortcut.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QKeySequenceEdit*, GlobalShortcuts::kCommandCount> m_fields{};
  QLabel* m_note = nullptr;
  QPushButton* m_ok = nullptr;
  ClipboardCommands::Shortcuts m_current;
  Apply m_apply;
};

}  // namespace lirno
