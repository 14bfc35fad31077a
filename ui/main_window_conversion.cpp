// The main window's commands that convert where the user writes (the
// clipboard, the selection of any program) and their global shortcuts, and
// the switches of the conversion: Direction, Keep Links, Keep Lone Brackets,
// Latin Scheme.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "desktop/clipboard_handover.h"
#include "romanize/latin_scheme.h"
#include "settings/settings_store.h"
#include "ui/clipboard_commands.h"
#include "ui/input_method_dialog.h"
#include "ui/main_window.h"
#include "ui/shortcuts_dialog.h"
#include "ui/translation_controller.h"
#include "ui/tray_controller.h"

namespace lirno {
namespace {

QString FromUcs4(std::u32string_view text) {
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// The caption with an access key: its first letter that no earlier item
// of the menu has taken.
QString WithAccessKey(const QString& caption, QString& taken) {
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar key = caption[i].toLower();
    if (!key.isLetterOrNumber() || taken.contains(key)) continue;
    taken += key;
    QString keyed = caption;
    keyed.insert(i, u'&');
    return keyed;
  }
  return caption;
}

}  // namespace

// The switches come from the store; the commands and their shortcuts work
// from the start, also while the window waits in the tray. What a command
// reports reaches the user once control is back in the event loop.
void MainWindow::createConversionCommands() {
  const ConversionSwitches switches = ReadConversionSwitches(m_store);
  createDirectionMenu(switches.direction);
  m_keepLinksAction->setChecked(switches.keepLinks);
  m_translation->setKeepLinks(switches.keepLinks);
  m_keepBracketsAction->setChecked(switches.keepLoneBrackets);
  m_startInTrayAction->setChecked(
      m_store.Read(settings::kStartInTray).value_or(false));
  m_translation->setKeepLoneBrackets(switches.keepLoneBrackets);
  createLatinSchemeMenu(switches.latinScheme);

  m_clipboardCommands = new ClipboardCommands(
      m_store,
      [this](const QString& text, QObject* context,
             std::function<void(const QString&)> done) {
        m_translation->translateText(
            text, context,
            [done = std::move(done)](const Translation& translation) {
              done(translation.text);
            });
      },
      this);
  connect(m_clipboardCommands, &ClipboardCommands::reported, this,
          &MainWindow::showConversionReport, Qt::QueuedConnection);

  // Without a primary selection the command is disabled, and its tip says
  // why.
  const bool selection = ClipboardCommands::selectionOffered();
  const QString reason = ClipboardCommands::selectionMissingReason();
  for (const char* name : {"mnuConvSel", "mnuTrayConvSel"}) {
    auto* action = findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr) continue;
    action->setEnabled(selection);
    if (!selection) action->setToolTip(reason);
  }
  if (auto* edit = menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit"))) {
    edit->setToolTipsVisible(true);
  }
  m_trayMenu->setToolTipsVisible(true);
}

// Options > Direction: one of three, both ways at the first start.
void MainWindow::createDirectionMenu(Direction stored) {
  auto* menu = menuBar()->findChild<QMenu*>(QStringLiteral("mnuDirection"));
  if (menu == nullptr) return;
  struct Item {
    const char* name;
    const char* caption;
    Direction direction;
  };
  static constexpr Item kItems[] = {
      {"mnuDirBoth", QT_TR_NOOP("&Both ways"), Direction::kBoth},
      {"mnuDirCyr", QT_TR_NOOP("To &Cyrillic"), Direction::kToCyrillic},
      {"mnuDirLat", QT_TR_NOOP("To &Latin"), Direction::kToLatin},
  };
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  for (const Item& item : kItems) {
    QAction* action = menu->addAction(tr(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setCheckable(true);
    action->setChecked(item.direction == stored);
    group->addAction(action);
    const Direction direction = item.direction;
    connect(action, &QAction::triggered, this, [this, direction] {
      m_store.Write(settings::kDirection, DirectionName(direction));
      m_translation->setDirection(direction);
      retranslate();
    });
  }
  m_translation->setDirection(stored);
}

// Rules > Latin Scheme: Lirno's own spellings first, then the standard
// schemes, each with its example line as its tip.
void MainWindow::createLatinSchemeMenu(const QString& stored) {
  auto* menu = menuBar()->findChild<QMenu*>(QStringLiteral("mnuLatinScheme"));
  if (menu == nullptr) return;
  menu->setToolTipsVisible(true);
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  QString taken;
  for (const LatinSchemeChoice& choice : LatinSchemeChoices()) {
    QAction* action = menu->addAction(WithAccessKey(choice.name, taken));
    action->setObjectName(QStringLiteral("mnuScheme_") + choice.id);
    action->setCheckable(true);
    action->setChecked(choice.id == stored);
    action->setData(choice.id);
    if (choice.scheme != nullptr) {
      action->setToolTip(FromUcs4(choice.scheme->sample) +
                         QStringLiteral(" \u2192 ") +
                         FromUcs4(choice.scheme->example));
    } else {
      action->setToolTip(tr("The spellings of the Rules editor"));
    }
    group->addAction(action);
    const QString id = choice.id;
    const LatinScheme* scheme = choice.scheme;
    connect(action, &QAction::triggered, this, [this, id, scheme] {
      m_store.Write(settings::kLatinScheme, id);
      m_translation->setLatinScheme(scheme);
      retranslate();
    });
  }
  m_translation->setLatinScheme(LatinSchemeWithId(stored));
}

void MainWindow::toggleKeepLinks(bool checked) {
  m_store.Write(settings::kKeepLinks, checked);
  m_translation->setKeepLinks(checked);
  retranslate();
}

void MainWindow::toggleKeepLoneBrackets(bool checked) {
  m_store.Write(settings::kKeepLoneBrackets, checked);
  m_translation->setKeepLoneBrackets(checked);
  retranslate();
}

void MainWindow::retranslate() {
  if (m_translation->autoTranslate() && !m_input->document()->isEmpty()) {
    m_translation->translateNow();
  }
}

void MainWindow::convertClipboard() { m_clipboardCommands->convertClipboard(); }

void MainWindow::convertSelection() { m_clipboardCommands->convertSelection(); }

// From the tray icon when there is one (the window may be hidden in the
// tray), else in a message box.
void MainWindow::showConversionReport(bool problem, const QString& message) {
  if (m_tray->hasIcon() && isTrayAvailable() &&
      m_tray->showMessage(tr("Lirno"), message, problem)) {
    return;
  }
  m_dialogs.tell(this,
                 problem ? QMessageBox::Warning : QMessageBox::Information,
                 tr("Lirno"), message);
}

// One dialog at a time; it changes the shortcuts only through OK.
void MainWindow::openShortcutsDialog() {
  if (auto* open = findChild<ShortcutsDialog*>()) {
    open->raise();
    open->activateWindow();
    return;
  }
  GlobalShortcuts& shortcuts = m_clipboardCommands->shortcuts();
  auto* dialog = new ShortcutsDialog(
      m_clipboardCommands->currentShortcuts(),
      shortcuts.isOffered() ? QString() : shortcuts.notOfferedReason(),
      [this](const ClipboardCommands::Shortcuts& wanted) {
        return m_clipboardCommands->changeShortcuts(wanted);
      },
      this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

// Options > Input Method: its switches are stored on OK.
void MainWindow::openInputMethodDialog() {
  auto* dialog = new InputMethodDialog(m_store, ProbeInputMethod(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

// The question before Exit keeps its words whoever holds the clipboard: at
// the end of the program a clipboard manager takes over the text this
// program put on the clipboard, and without one the text goes with the
// program, as with any X11 program (the manual says so).
QString MainWindow::exitQuestion() const { return tr("Do you want to quit?"); }

}  // namespace lirno
