/*
 * Detects whether the IBus and Fcitx 5 files of Lirno are present and whether either framework
 * runs, then shows the result beside two stored settings. The probe and the dialog are separate:
 * the constructor turns the status it is given into text once and never probes again, so a
 * framework started while the dialog is open does not change the label. The settings store is read
 * in the constructor and written in accept() alone. It is held by reference and must outlive the
 * dialog.
 */
#include "ui/input_method_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "settings/settings_store.h"

namespace lirno {
namespace {

// How to turn the input method on, for each kind of desktop.
constexpr char kTurnOn[] = QT_TRANSLATE_NOOP(
    "lirno::InputMethodDialog",
    R"(<p><b>GNOME:</b> Settings › Keyboard › Input Sources › + › Russian › Lirno.</p>
<p><b>KDE Plasma:</b> System Settings › Keyboard › Virtual Keyboard: choose Fcitx 5; then add Lirno in fcitx5-configtool.</p>
<p><b>Any desktop with IBus:</b> run <code>ibus engine lirno</code>, or add Lirno in ibus-setup.</p>
<p>Type translit as usual: the word shows as Lirno reads it and goes in with Space, punctuation or Enter. Tab shows the other readings, Escape keeps the Latin, Shift+Space turns Lirno off and on. The input method reads these settings when it starts.</p>)");

// Compares the name with /proc/<pid>/comm of each entry. Entries without a readable comm, such as
// /proc/sys or a process that has just ended, are skipped. Linux cuts comm to 15 characters, so a
// longer name would never match; "ibus-daemon" has 11.
bool Running(const QString& name) {
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
    if (comm.open(QIODevice::ReadOnly) &&
        QString::fromUtf8(comm.readAll()).trimmed() == name) {
      return true;
    }
  }
  return false;
}

}  // namespace

InputMethodStatus ProbeInputMethod() {
  InputMethodStatus status;
  const QString component = QStringLiteral("ibus/component/lirno.xml");
  status.ibusInstalled =
      !QStandardPaths::locate(QStandardPaths::GenericDataLocation, component)
           .isEmpty();
  const QString componentPath = qEnvironmentVariable("IBUS_COMPONENT_PATH");
  // Empty parts are skipped, as they would otherwise test "/lirno.xml" in the root folder:
  // "/a::/b" tries only /a and /b. An unset variable gives no parts and leaves the result above as
  // it is.
  for (const QString& dir : componentPath.split(u':', Qt::SkipEmptyParts)) {
    status.ibusInstalled = status.ibusInstalled ||
                           QFile::exists(dir + QStringLiteral("/lirno.xml"));
  }
  status.fcitxInstalled =
      !QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                              QStringLiteral("fcitx5/inputmethod/lirno.conf"))
           .isEmpty();
  status.ibusRunning = Running(QStringLiteral("ibus-daemon"));
  status.fcitxRunning = Running(QStringLiteral("fcitx5"));
  return status;
}

InputMethodDialog::InputMethodDialog(SettingsStore& store,
                                     const InputMethodStatus& status,
                                     QWidget* parent)
    : QDialog(parent), m_store(store) {
  setObjectName(QStringLiteral("InputMethodDialog"));
  setWindowTitle(tr("Input Method"));

  QString installed;
  if (status.ibusInstalled && status.fcitxInstalled) {
    installed = tr("The Lirno input method is installed for IBus and Fcitx 5.");
  } else if (status.ibusInstalled || status.fcitxInstalled) {
    installed = tr("The Lirno input method is installed for %1.")
                    .arg(status.ibusInstalled ? QStringLiteral("IBus")
                                              : QStringLiteral("Fcitx 5"));
  } else {
    installed = tr("The Lirno input method is not installed.");
  }
  QString running;
  if (status.ibusRunning || status.fcitxRunning) {
    running = tr("%1 is running.")
                  .arg(status.ibusRunning ? QStringLiteral("IBus")
                                          : QStringLiteral("Fcitx 5"));
  } else {
    running = tr("Neither IBus nor Fcitx 5 is running.");
  }
  auto* state = new QLabel(installed + u' ' + running, this);
  state->setObjectName(QStringLiteral("InputMethodState"));
  state->setWordWrap(true);
  // tr() finds the translation only while the context named at kTurnOn matches this class,
  // namespace included.
  auto* howTo = new QLabel(tr(kTurnOn), this);
  howTo->setWordWrap(true);
  howTo->setTextFormat(Qt::RichText);

  m_fixLayout = new QCheckBox(tr("Fix Wrong &Layout"), this);
  m_fixLayout->setObjectName(QStringLiteral("ImeFixLayout"));
  m_fixLayout->setChecked(m_store.Read(settings::kImeFixLayout).value_or(true));
  // With no stored key the string is empty, which gives an empty sequence and a blank field.
  m_convertKey = new QKeySequenceEdit(
      QKeySequence::fromString(
          m_store.Read(settings::kImeConvertKey).value_or(QString()),
          QKeySequence::PortableText),
      this);
  m_convertKey->setObjectName(QStringLiteral("ImeConvertKey"));
  auto* form = new QFormLayout;
  form->addRow(m_fixLayout);
  form->addRow(tr("&Convert in place:"), m_convertKey);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept() is virtual, so this connection to the base slot runs the override below, which does
  // the storing. Cancel goes to reject() and writes nothing.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(state);
  layout->addWidget(howTo);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void InputMethodDialog::accept() {
  m_store.Write(settings::kImeFixLayout, m_fixLayout->isChecked());
  const QKeySequence key = m_convertKey->keySequence();
  // A cleared field removes the setting instead of storing an empty string, so the next dialog
  // starts blank again.
  if (key.isEmpty()) {
    m_store.Remove(settings::kImeConvertKey.id);
  } else {
    // The field can record several chords, but only the first is stored: "Ctrl+K, Ctrl+L" becomes
    // "Ctrl+K". PortableText matches the format the constructor parses and does not vary with the
    // language.
    m_store.Write(settings::kImeConvertKey,
                  QKeySequence(key[0]).toString(QKeySequence::PortableText));
  }
  QDialog::accept();
}

}  // namespace lirno
