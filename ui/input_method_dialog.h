// Options > Input Method: whether the input method is installed and
// running, how to turn it on, and its switches.
#pragma once

#include <QDialog>

class QCheckBox;
class QKeySequenceEdit;

namespace lirno {

class SettingsStore;

// What the desktop has of the input method.
struct InputMethodStatus {
  bool ibusInstalled = false;   // the IBus component is in a data folder
  bool fcitxInstalled = false;  // the Fcitx 5 input method file is
  bool ibusRunning = false;     // ibus-daemon runs
  bool fcitxRunning = false;    // fcitx5 runs
};

// Looks for the frameworks' files of Lirno in the data folders (and in
// IBUS_COMPONENT_PATH) and for the frameworks' processes.
InputMethodStatus ProbeInputMethod();

// Says what the status is and how to turn the input method on; Fix Wrong
// Layout and the key of Convert in place are stored on OK.
class InputMethodDialog : public QDialog {
  Q_OBJECT

 public:
  InputMethodDialog(SettingsStore& store, const InputMethodStatus& status,
                    QWidget* parent = nullptr);

  void accept() override;

 private:
  SettingsStore& m_store;
  QCheckBox* m_fixLayout = nullptr;
  QKeySequenceEdit* m_convertKey = nullptr;
};

}  // namespace lirno
