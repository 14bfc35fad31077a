#include "ui/shortcuts_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirno {
namespace {

// The rows of the dialog, in the order of the commands.
struct FieldRow {
  const char* caption;
  const char* field;
  const char* clear;
};
constexpr std::array<FieldRow, GlobalShortcuts::kCommandCount> kRows = {{
    {QT_TRANSLATE_NOOP("lirno::ShortcutsDialog", "Convert &Clipboard:"),
     "keyConvClip", "cmdClearConvClip"},
    {QT_TRANSLATE_NOOP("lirno::ShortcutsDialog", "Convert &Selection:"),
     "keyConvSel", "cmdClearConvSel"},
}};

// A global shortcut is one combination: the field keeps the first.
void KeepFirstCombination(QKeySequenceEdit* field) {
  const QKeySequence keys = field->keySequence();
  if (keys.count() > 1) field->setKeySequence(QKeySequence(keys[0]));
}

}  // namespace

ShortcutsDialog::ShortcutsDialog(const ClipboardCommands::Shortcuts& current,
                                 const QString& unofferedReason, Apply apply,
                                 QWidget* parent)
    : QDialog(parent), m_current(current), m_apply(std::move(apply)) {
  setObjectName(QStringLiteral("ShortcutsDialog"));
  setWindowTitle(tr("Shortcuts"));

  auto* intro = new QLabel(
      tr("These keys convert from any program, also while Lirno waits in "
         "the tray."),
      this);
  intro->setWordWrap(true);

  auto* grid = new QGridLayout;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const int row = static_cast<int>(i);
    auto* field = new QKeySequenceEdit(current[i], this);
    field->setObjectName(QString::fromLatin1(kRows[i].field));
    connect(field, &QKeySequenceEdit::editingFinished, field,
            [field] { KeepFirstCombination(field); });
    field->installEventFilter(this);
    auto* label = new QLabel(tr(kRows[i].caption), this);
    label->setBuddy(field);
    auto* clear = new QPushButton(tr("Clear"), this);
    clear->setObjectName(QString::fromLatin1(kRows[i].clear));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, field, &QKeySequenceEdit::clear);
    const bool offered = unofferedReason.isEmpty();
    field->setEnabled(offered);
    clear->setEnabled(offered);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(clear, row, 2);
    m_fields[i] = field;
  }

  m_note = new QLabel(unofferedReason, this);
  m_note->setObjectName(QStringLiteral("lblShortcutsNote"));
  m_note->setWordWrap(true);
  m_note->setVisible(!unofferedReason.isEmpty());

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("shortcutButtons"));
  m_ok = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &ShortcutsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ShortcutsDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(grid);
  layout->addWidget(m_note);
  layout->addWidget(buttons);
}

ClipboardCommands::Shortcuts ShortcutsDialog::chosen() const {
  ClipboardCommands::Shortcuts keys;
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    KeepFirstCombination(m_fields[i]);
    keys[i] = m_fields[i]->keySequence();
  }
  return keys;
}

bool ShortcutsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress &&
      event->type() != QEvent::ShortcutOverride) {
    return QDialog::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers =
      key->modifiers() & ~Qt::KeypadModifier;
  const bool enter =
      key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (modifiers != Qt::NoModifier || (!enter && key->key() != Qt::Key_Escape)) {
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyPress) {
    if (enter) {
      m_ok->click();
    } else {
      reject();
    }
  }
  return true;
}

void ShortcutsDialog::accept() {
  const ClipboardCommands::Shortcuts keys = chosen();
  if (keys != m_current && m_apply) {
    const QString error = m_apply(keys);
    if (!error.isEmpty()) {
      for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i]->setKeySequence(m_current[i]);
      }
      m_note->setText(error);
      m_note->show();
      // The dialog grows to hold the whole sentence, so that the fields
      // keep their height.
      layout()->activate();
      const int needed = layout()->hasHeightForWidth()
                             ? layout()->totalHeightForWidth(width())
                             : layout()->totalSizeHint().height();
      if (needed > height()) resize(width(), needed);
      return;
    }
  }
  QDialog::accept();
}

}  // namespace lirno
