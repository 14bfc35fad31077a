/*
 * Converts the text of the clipboard or of the primary selection and leaves the result on the
 * clipboard. Both commands pass their text to the converter with a callback, and the clipboard is
 * written and success reported only when that callback runs. A global shortcut reaches the same
 * two methods through onActivated. The stored combinations are applied when a shortcut backend is
 * put in, and are changed only after that backend has accepted the whole new set.
 */
#include "ui/clipboard_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "desktop/primary_selection.h"
#include "settings/settings_store.h"

namespace lirno {
namespace {

// The stored combination of each command, in the order of Command.
constexpr std::array<Setting<QString>, GlobalShortcuts::kCommandCount>
    kStoredShortcuts = {settings::kShortcutConvertClipboard,
                        settings::kShortcutConvertSelection};

// Relies on the commands being numbered from 0 in the order of kStoredShortcuts, since one index
// picks both the command and its setting.
constexpr GlobalShortcuts::Command CommandAt(std::size_t index) {
  return static_cast<GlobalShortcuts::Command>(index);
}

}  // namespace

ClipboardCommands::ClipboardCommands(SettingsStore& store, Converter convert,
                                     QObject* parent)
    : QObject(parent), m_store(store), m_convert(std::move(convert)) {
  setShortcutBackend(CreateGlobalShortcuts());
}

ClipboardCommands::~ClipboardCommands() = default;

void ClipboardCommands::convertClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QString text = clipboard->text(QClipboard::Clipboard);
  if (text.isEmpty()) {
    // Only the wording of the report depends on this; the clipboard stays untouched either way.
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    const bool other = data != nullptr && !data->formats().isEmpty();
    emit reported(true, other ? tr("The clipboard holds no text to convert, "
                                   "only other data such as a picture.")
                              : tr("The clipboard holds no text to convert."));
    return;
  }
  m_convert(text, this, [this](const QString& converted) {
    QGuiApplication::clipboard()->setText(converted, QClipboard::Clipboard);
    emit reported(false,
                  tr("Converted on the clipboard: %1").arg(preview(converted)));
  });
}

void ClipboardCommands::convertSelection() {
  const PrimarySelection selection = ReadPrimarySelection();
  if (selection.state != PrimarySelection::State::kText) {
    emit reported(true, selection.message);
    return;
  }
  m_convert(selection.text, this, [this](const QString& converted) {
    // The result goes to the clipboard, not to the primary selection, so the user can paste it
    // over the text still selected.
    QGuiApplication::clipboard()->setText(converted, QClipboard::Clipboard);
    emit reported(false, tr("The selection, converted, is on the clipboard, "
                            "ready to paste over it: %1")
                             .arg(preview(converted)));
  });
}

bool ClipboardCommands::selectionOffered() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard != nullptr && clipboard->supportsSelection();
}

QString ClipboardCommands::selectionMissingReason() {
  if (selectionOffered()) return QString();
  // Without a selection nothing is read: only the reason comes back.
  return ReadPrimarySelection().message;
}

// Asks the backend, not the store: the two differ when a stored combination was refused.
ClipboardCommands::Shortcuts ClipboardCommands::currentShortcuts() const {
  Shortcuts current;
  for (std::size_t i = 0; i < current.size(); ++i) {
    current[i] = m_shortcuts->shortcut(CommandAt(i));
  }
  return current;
}

void ClipboardCommands::setShortcutBackend(
    std::unique_ptr<GlobalShortcuts> shortcuts) {
  // The former backend is destroyed here and its connections go with it, so the new one is
  // connected afresh, before it is given any combination.
  m_shortcuts = std::move(shortcuts);
  connect(m_shortcuts.get(), &GlobalShortcuts::activated, this,
          &ClipboardCommands::onActivated);
  connect(m_shortcuts.get(), &GlobalShortcuts::shortcutLost, this,
          [this](GlobalShortcuts::Command, const QString& message) {
            emit reported(true, message);
          });
  applyStoredShortcuts();
}

// A stored combination that cannot be had now (another program holds it)
// is told and stays stored, for the next start.
void ClipboardCommands::applyStoredShortcuts() {
  if (!m_shortcuts->isOffered()) return;
  for (std::size_t i = 0; i < kStoredShortcuts.size(); ++i) {
    const QKeySequence keys = QKeySequence::fromString(
        m_store.Read(kStoredShortcuts[i]).value_or(QString()),
        QKeySequence::PortableText);
    if (keys.isEmpty()) continue;
    QString error;
    if (!m_shortcuts->setShortcut(CommandAt(i), keys, &error)) {
      emit reported(true, error);
    }
  }
}

// The commands that change give up their combinations first, so that two
// commands can swap theirs.
QString ClipboardCommands::changeShortcuts(const Shortcuts& wanted) {
  const Shortcuts before = currentShortcuts();
  Shortcuts chosen;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // Only the first chord is kept: "Ctrl+K, Ctrl+L" becomes "Ctrl+K". This comes before the
    // comparison, so that what is compared is what would be set.
    chosen[i] =
        wanted[i].isEmpty() ? QKeySequence() : QKeySequence(wanted[i][0]);
  }
  if (chosen == before) return QString();
  QString error;
  bool done = true;
  for (std::size_t i = 0; i < chosen.size() && done; ++i) {
    if (chosen[i] != before[i]) {
      done = m_shortcuts->setShortcut(CommandAt(i), QKeySequence(), &error);
    }
  }
  // With A and B held and B and A wanted, both are free by now and each can be taken. Either loop
  // stops at the first failure, so error keeps that failure's reason.
  for (std::size_t i = 0; i < chosen.size() && done; ++i) {
    if (chosen[i] != before[i] && !chosen[i].isEmpty()) {
      done = m_shortcuts->setShortcut(CommandAt(i), chosen[i], &error);
    }
  }
  if (!done) {
    // Everything is released before anything is given back, because a command may already hold
    // what another had before. No error is asked for here, which leaves the original reason to
    // return.
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      m_shortcuts->setShortcut(CommandAt(i), QKeySequence());
    }
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      m_shortcuts->setShortcut(CommandAt(i), before[i]);
    }
    return error;
  }
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    // An empty choice removes the entry, so the next start finds nothing to apply for that
    // command.
    if (chosen[i].isEmpty()) {
      m_store.Remove(kStoredShortcuts[i].id);
    } else {
      m_store.Write(kStoredShortcuts[i],
                    chosen[i].toString(QKeySequence::PortableText));
    }
  }
  return QString();
}

QString ClipboardCommands::preview(const QString& text) {
  QString shown = text.left(kPreviewLength);
  for (QChar& c : shown) {
    if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
  }
  // A pair of surrogates is not cut in two.
  if (text.size() > kPreviewLength) {
    // The text is longer than the limit, so shown has 60 UTF-16 units and a last one to look at.
    // If that is the first half of a pair, 59 units and the ellipsis remain; a text of exactly 60
    // units is returned without one.
    if (shown.back().isHighSurrogate()) shown.chop(1);
    shown += QChar(0x2026);
  }
  return shown;
}

void ClipboardCommands::onActivated(GlobalShortcuts::Command command) {
  switch (command) {
    case Command::ConvertClipboard:
      convertClipboard();
      break;
    case Command::ConvertSelection:
      convertSelection();
      break;
  }
}

}  // namespace lirno
