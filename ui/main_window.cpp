#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "core/rule_table.h"
#include "dictionary/english_words.h"
#include "dictionary/lexicon.h"
#include "settings/settings_store.h"
#include "settings/stored_rules.h"
#include "ui/output_marks.h"
#include "ui/pane_text.h"
#include "ui/placement.h"
#include "ui/reading_menu.h"
#include "ui/text_file.h"
#include "ui/translation_controller.h"
#include "ui/tray_controller.h"
#include "ui/window_states.h"
#include "windows/about_window.h"
#include "windows/app_icon.h"
#include "windows/hidden_phrase.h"
#include "windows/rules_editor.h"

namespace lirno {
namespace {

// Built-in placement of the window and its panes, in twips.
constexpr int kDesignLeft = 60;
constexpr int kDesignTop = 630;
constexpr int kDesignWidth = 15240;
constexpr int kDesignHeight = 10830;
constexpr int kPaneHeight = 5160;
constexpr int kOutputTop = 5565;

// The layout: the panes end this far from the window's right edge; the
// input pane takes half the window's height less this; the output pane
// starts this far below it and is as much shorter.
constexpr double kRightGap = 120.0;
constexpr double kHeightLess = 355.0;
constexpr double kPaneGap = 50.0;

// Both panes start in this font.
QFont DesignPaneFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(12);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

QString FileFilter() { return MainWindow::tr("Text files (*.txt)"); }

// What a window frame and a panel may take of the screen's free area.
const QSize kFrameRoom(16, 48);

// A message too large for the screen: its text scrolls, and the OK button
// stays in view.
class ScrolledMessage : public QDialog {
 public:
  ScrolledMessage(QWidget* parent, const QString& title, const QString& text,
                  const QSize& room)
      : QDialog(parent) {
    setObjectName(QStringLiteral("message"));
    setWindowTitle(title);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setContentsMargins(12, 12, 12, 12);
    auto* scroll = new QScrollArea;
    scroll->setWidget(label);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    resize(room.boundedTo(QSize(std::min(room.width(), 640), room.height())));
  }
};

}  // namespace

MainWindowDialogs StandardDialogs() {
  MainWindowDialogs dialogs;
  dialogs.askOpenFileName = [](QWidget* parent, const QString& last) {
    return QFileDialog::getOpenFileName(parent, QString(), last, FileFilter());
  };
  // One filter per encoding, the chosen one first; the filter the user
  // leaves chosen names the encoding.
  dialogs.askSaveFileName = [](QWidget* parent, const QString& proposed,
                               QByteArray& encoding) {
    QStringList filters;
    QString chosen;
    for (const char* name : kReopenEncodings) {
      const QString filter =
          MainWindow::tr("Text files, %1 (*.txt)").arg(EncodingCaption(name));
      filters << filter;
      if (encoding == name) chosen = filter;
    }
    const QString fileName = QFileDialog::getSaveFileName(
        parent, QString(), proposed, filters.join(QStringLiteral(";;")),
        &chosen);
    const qsizetype index = filters.indexOf(chosen);
    if (index >= 0) encoding = kReopenEncodings[std::size_t(index)];
    return fileName;
  };
  // Qt's own dialog, which every desktop shows alike, without the effects
  // (underline, strikeout) that the panes do not keep.
  dialogs.askFont = [](QWidget* parent,
                       const QFont& shown) -> std::optional<QFont> {
    // The family the pane really shows, so that the list has it chosen.
    QFont start = shown;
    start.setFamily(QFontInfo(shown).family());
    QFontDialog dialog(start, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    for (QCheckBox* effect : dialog.findChildren<QCheckBox*>()) {
      effect->hide();
      auto* group = qobject_cast<QGroupBox*>(effect->parentWidget());
      if (group != nullptr) group->hide();
    }
    // The Sample box shared its rows with the effects: without them it
    // keeps room for its text.
    for (QLineEdit* sample : dialog.findChildren<QLineEdit*>()) {
      auto* group = qobject_cast<QGroupBox*>(sample->parentWidget());
      if (group == nullptr) continue;
      const int line = dialog.fontMetrics().height();
      sample->setMinimumHeight(3 * line);
      group->setMinimumHeight(5 * line);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QFont font = dialog.selectedFont();
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
  };
  dialogs.ask = [](QWidget* parent, const QString& title,
                   const QString& question) {
    QMessageBox box(QMessageBox::NoIcon, title, question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
  };
  dialogs.tell = [](QWidget* parent, QMessageBox::Icon icon,
                    const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("message"));
    const QScreen* screen =
        parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen->availableGeometry().size() - kFrameRoom;
    const QSize wanted = box.sizeHint();
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
      box.exec();
      return;
    }
    ScrolledMessage(parent, title, text, room).exec();
  };
  dialogs.trayAvailable = [] {
    return QSystemTrayIcon::isSystemTrayAvailable();
  };
  return dialogs;
}

MainWindow::MainWindow(RuleTable& rules, SettingsStore& store,
                       Autostart& autostart, QWidget* parent)
    : QMainWindow(parent),
      m_rules(rules),
      m_store(store),
      m_autostart(autostart),
      m_dialogs(StandardDialogs()) {
  m_states = new WindowStates(
      this, [this] { return m_tray->hasIcon() && isTrayAvailable(); }, this);
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(tr("Velmor's Lirno"));
  setWindowIcon(LirnoIcon());

  createPanes();
  createControllers();
  createMenus();
  createReopenMenu();
  createConversionCommands();
  createStatusBar();
  createEditCommands();

  move(TwipsToPixels(kDesignLeft, dpiX()), TwipsToPixels(kDesignTop, dpiY()));
  resize(TwipsToPixels(kDesignWidth, dpiX()),
         TwipsToPixels(kDesignHeight, dpiY()));

  startSession();

  // A settings file that cannot be used, or a later write of it that fails,
  // is told once a run, once the window is up.
  m_store.SetProblemHandler([this] { reportSettingsProblem(); });
  QTimer::singleShot(0, this, &MainWindow::reportSettingsProblem);
}

// The windows opened from this one have no parent; they go with it.
MainWindow::~MainWindow() {
  // A file read under way posts to this window: it ends first, unseen.
  dropFileRead();
  m_fileReading.waitForDone();
  m_store.SetProblemHandler(nullptr);
  delete m_aboutWindow.data();
  delete m_rulesEditor.data();
}

void MainWindow::createPanes() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("centralWidget"));
  setCentralWidget(central);

  const QFont font = DesignPaneFont();
  const int width = TwipsToPixels(kDesignWidth, dpiX());
  const int height = TwipsToPixels(kPaneHeight, dpiY());

  m_input = new QPlainTextEdit(central);
  m_input->setObjectName(QStringLiteral("Text1"));
  m_input->setFont(font);
  m_input->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_input->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_input->setGeometry(0, 0, width, height);

  m_output = new QPlainTextEdit(central);
  m_output->setObjectName(QStringLiteral("Text2"));
  m_output->setReadOnly(true);
  m_output->setFont(font);
  m_output->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_output->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_output->setGeometry(0, TwipsToPixels(kOutputTop, dpiY()), width, height);
  // The read-only pane shows the window's colour behind its text.
  QPalette palette = m_output->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  m_output->setPalette(palette);

  m_input->installEventFilter(this);
  m_input->viewport()->installEventFilter(this);
  m_output->installEventFilter(this);
}

void MainWindow::createControllers() {
  // One file at a time: a read dropped for a later one ends first.
  m_fileReading.setMaxThreadCount(1);
  m_translation = new TranslationController(
      m_rules, [this] { return PaneText(m_input); }, this);
  // The pieces of a large text after its first are no new edits: the text
  // the translation reads is already the whole of it.
  connect(m_input, &QPlainTextEdit::textChanged, m_translation, [this] {
    if (!PaneFilling(m_input)) m_translation->inputChanged();
  });
  connect(m_translation, &TranslationController::translated, this,
          &MainWindow::showTranslation);
  connect(m_translation, &TranslationController::dictionaryLoaded, this,
          &MainWindow::onDictionaryLoaded);
  m_marks = new OutputMarks(m_output);
  // The words the user taught, and the menu of a word of the output.
  m_readingMenu =
      new ReadingMenu(m_input, m_output, m_marks, m_translation, m_rules,
                      QString::fromStdString(PersonalWordsFile().string()));
  connect(m_readingMenu, &ReadingMenu::teachFailed, this,
          [this](const QString& reason) {
            m_dialogs.tell(
                this, QMessageBox::Warning, tr("Lirno"),
                tr("The word list \"%1\" could not be saved: %2.")
                    .arg(QString::fromStdString(PersonalWordsFile().string()),
                         reason));
          });
  connect(m_translation, &TranslationController::busyChanged, this,
          &MainWindow::onBusyChanged);

  m_trayMenu = new QMenu(tr("Action"), this);
  m_tray = new TrayController(m_trayMenu, this);
  connect(m_tray, &TrayController::leftClicked, this,
          &MainWindow::onTrayLeftClicked);
  connect(m_tray, &TrayController::rightClicked, this,
          &MainWindow::onTrayRightClicked);
}

// Every menu and menu item, in the order they appear. A checkable item's
// check mark starts as its setting's fallback; the startup then sets it.
void MainWindow::createMenus() {
  enum class Kind { kMenu, kItem, kSeparator };
  struct Row {
    // The object name of the menu it is in: "" for the menu bar, nullptr
    // for the tray icon's popup menu.
    const char* in;
    const char* name;
    const char* caption;
    Kind kind;
    QKeyCombination shortcut;
    const Setting<bool>* checkable;
    void (MainWindow::*command)();
    void (MainWindow::*toggle)(bool);
    QAction* MainWindow::*keep;
  };
  static constexpr Setting<bool> kAutoStart = settings::kAutoStart;
  static constexpr Setting<bool> kStartInTray = settings::kStartInTray;
  static constexpr Setting<bool> kAutoTranslate = settings::kAutoTranslate;
  static constexpr Setting<bool> kSpell = settings::kSpell;
  static constexpr Setting<bool> kKeepLinks = settings::kKeepLinks;
  static constexpr Setting<bool> kKeepBrackets = settings::kKeepLoneBrackets;
  static constexpr Setting<bool> kFixLayout = settings::kFixLayout;
  static constexpr Setting<bool> kScrollTogether = settings::kScrollTogether;
  static constexpr Setting<bool> kDictionary = settings::kDictionary;
  static constexpr Setting<bool> kKeepEnglish = settings::kKeepEnglish;
  constexpr QKeyCombination kNone{};
  using M = MainWindow;
  // clang-format off
  static constexpr Row kRows[] = {
    {"",             "mnuFile",      QT_TR_NOOP("&File"),              Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuFile",      "mnuOpen",      QT_TR_NOOP("&Open..."),           Kind::kItem,      Qt::CTRL | Qt::Key_O,             nullptr,         &M::openFile,           nullptr,                  nullptr},
    {"mnuFile",      "mnuReopen",    QT_TR_NOOP("Reopen with &Encoding"), Kind::kMenu,   kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuFile",      "mnuSave",      QT_TR_NOOP("&Save..."),           Kind::kItem,      Qt::CTRL | Qt::Key_S,             nullptr,         &M::saveFile,           nullptr,                  nullptr},
    {"mnuFile",      "mnusep2",      "",                               Kind::kSeparator, kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuFile",      "Command1",     QT_TR_NOOP("E&xit"),              Kind::kItem,      Qt::CTRL | Qt::Key_Q,             nullptr,         &M::exitCommand,        nullptr,                  nullptr},
    {"",             "mnuEdit",      QT_TR_NOOP("&Edit"),              Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuEdit",      "mnuUndo",      QT_TR_NOOP("&Undo"),              Kind::kItem,      Qt::CTRL | Qt::Key_Z, nullptr,        &M::undoInput,          nullptr,                  &M::m_undoAction},
    {"mnuEdit",      "mnuRedo",      QT_TR_NOOP("&Redo"),              Kind::kItem,      Qt::CTRL | Qt::SHIFT | Qt::Key_Z, nullptr, &M::redoInput,      nullptr,                  &M::m_redoAction},
    {"mnuEdit",      "mnusepUndo",   "",                               Kind::kSeparator, kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuEdit",      "mnuCo",        QT_TR_NOOP("&Copy"),              Kind::kItem,      Qt::CTRL | Qt::Key_C, nullptr,        &M::copyOutput,         nullptr,                  nullptr},
    {"mnuEdit",      "mnuPaste",     QT_TR_NOOP("&Paste"),             Kind::kItem,      kNone,               nullptr,         &M::pasteInput,         nullptr,                  nullptr},
    {"mnuEdit",      "Command3",     QT_TR_NOOP("C&lear"),             Kind::kItem,      Qt::CTRL | Qt::Key_L, nullptr,        &M::clearPanes,         nullptr,                  nullptr},
    {"mnuEdit",      "mnuSelAll",    QT_TR_NOOP("Select &All"),        Kind::kItem,      Qt::CTRL | Qt::Key_A, nullptr,        &M::selectAllInPane,    nullptr,                  nullptr},
    {"mnuEdit",      "mnusepConv",   "",                               Kind::kSeparator, kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuEdit",      "mnuConvClip",  QT_TR_NOOP("Convert Clip&board"), Kind::kItem,      kNone,               nullptr,         &M::convertClipboard,   nullptr,                  nullptr},
    {"mnuEdit",      "mnuConvSel",   QT_TR_NOOP("Convert &Selection"), Kind::kItem,      kNone,               nullptr,         &M::convertSelection,   nullptr,                  nullptr},
    {"",             "mnuOptions",   QT_TR_NOOP("&Options"),           Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuOptions",   "mnuAUT",       QT_TR_NOOP("&Auto Start"),        Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuAUT",       "mnuEn",        QT_TR_NOOP("&Enabled"),           Kind::kItem,      kNone,               &kAutoStart,     nullptr,                &M::toggleAutoStart,      &M::m_autoStartAction},
    {"mnuAUT",       "mnuStartTray", QT_TR_NOOP("Start in the &Tray"), Kind::kItem,      kNone,               &kStartInTray,   nullptr,                &M::toggleStartInTray,    &M::m_startInTrayAction},
    {"mnuOptions",   "mnuOpt",       QT_TR_NOOP("&Select Font"),       Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuOpt",       "mnuIn",        QT_TR_NOOP("&Input text..."),      Kind::kItem,      kNone,               nullptr,         &M::chooseInputFont,    nullptr,                  nullptr},
    {"mnuOpt",       "mnuOut",       QT_TR_NOOP("&Output text..."),      Kind::kItem,      kNone,               nullptr,         &M::chooseOutputFont,   nullptr,                  nullptr},
    {"mnuOptions",   "mnuAUTOtrans", QT_TR_NOOP("A&uto Translation"),  Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuAUTOtrans", "mnuAUEN",      QT_TR_NOOP("&Enabled"),           Kind::kItem,      kNone,               &kAutoTranslate, nullptr,                &M::toggleAutoTranslation, &M::m_autoTranslateAction},
    {"mnuOptions",   "mnuDirection", QT_TR_NOOP("&Direction"),         Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuOptions",   "mnuKeepLinks", QT_TR_NOOP("Keep &Links"),        Kind::kItem,      kNone,               &kKeepLinks,     nullptr,                &M::toggleKeepLinks,      &M::m_keepLinksAction},
    {"mnuOptions",   "mnuKeepBrackets", QT_TR_NOOP("Keep Lone &Brackets"), Kind::kItem,  kNone,               &kKeepBrackets,  nullptr,                &M::toggleKeepLoneBrackets, &M::m_keepBracketsAction},
    {"mnuOptions",   "mnuFixLayout", QT_TR_NOOP("&Fix Wrong Layout"),  Kind::kItem,      kNone,               &kFixLayout,     nullptr,                &M::toggleFixLayout,      &M::m_fixLayoutAction},
    {"mnuOptions",   "mnuScrollTogether", QT_TR_NOOP("Scroll To&gether"), Kind::kItem,   kNone,               &kScrollTogether, nullptr,               &M::toggleScrollTogether, &M::m_scrollTogetherAction},
    {"mnuOptions",   "mnuShortcuts", QT_TR_NOOP("Shor&tcuts..."),      Kind::kItem,      kNone,               nullptr,         &M::openShortcutsDialog, nullptr,                 nullptr},
    {"mnuOptions",   "mnuInputMethod", QT_TR_NOOP("&Input Method..."), Kind::kItem,      kNone,               nullptr,         &M::openInputMethodDialog, nullptr,                 nullptr},
    {"",             "mnuRules1",    QT_TR_NOOP("&Rules"),             Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuRules1",    "mnuRules",     QT_TR_NOOP("&Rules..."),          Kind::kItem,      kNone,               nullptr,         &M::openRulesEditor,    nullptr,                  nullptr},
    {"mnuRules1",    "mnuSpelling",  QT_TR_NOOP("Check &Spelling"),    Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuSpelling",  "mnuSEn",       QT_TR_NOOP("&Enabled"),           Kind::kItem,      kNone,               &kSpell,         nullptr,                &M::toggleSpelling,       &M::m_spellingAction},
    {"mnuSpelling",  "mnuDict",      QT_TR_NOOP("&Dictionary"),        Kind::kItem,      kNone,               &kDictionary,    nullptr,                &M::toggleDictionary,     &M::m_dictionaryAction},
    {"mnuSpelling",  "mnuKeepEnglish", QT_TR_NOOP("Keep English &Words"), Kind::kItem,   kNone,               &kKeepEnglish,   nullptr,                &M::toggleKeepEnglish,    &M::m_keepEnglishAction},
    {"mnuRules1",    "mnuLatinScheme", QT_TR_NOOP("&Latin Scheme"),    Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"",             "mnuSrazu",     QT_TR_NOOP("&Translate"),         Kind::kItem,      kNone,               nullptr,         &M::translateNow,       nullptr,                  &M::m_translateAction},
    {"",             "mnuHelp",      QT_TR_NOOP("&Help"),              Kind::kMenu,      kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {"mnuHelp",      "mnuTrans",     QT_TR_NOOP("&Translation Rules"), Kind::kItem,      Qt::Key_F1,          nullptr,         &M::showHelp,           nullptr,                  nullptr},
    {"mnuHelp",      "Command2",     QT_TR_NOOP("&About..."),          Kind::kItem,      kNone,               nullptr,         &M::showAboutModal,     nullptr,                  nullptr},
    {nullptr,        "mnuMax",       QT_TR_NOOP("&Maximize"),          Kind::kItem,      kNone,               nullptr,         &M::maximizeCommand,    nullptr,                  &M::m_maximizeAction},
    {nullptr,        "mnuRes",       QT_TR_NOOP("&Restore"),           Kind::kItem,      kNone,               nullptr,         &M::restoreCommand,     nullptr,                  &M::m_restoreAction},
    {nullptr,        "mnusep1",      "",                               Kind::kSeparator, kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {nullptr,        "mnuAb",        QT_TR_NOOP("&About..."),          Kind::kItem,      kNone,               nullptr,         &M::showAboutFromTray,  nullptr,                  &M::m_trayAboutAction},
    {nullptr,        "mnusep",       "",                               Kind::kSeparator, kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {nullptr,        "mnuTrayConvClip", QT_TR_NOOP("Convert Clip&board"),Kind::kItem,    kNone,               nullptr,         &M::convertClipboard,   nullptr,                  nullptr},
    {nullptr,        "mnuTrayConvSel", QT_TR_NOOP("Convert &Selection"),Kind::kItem,     kNone,               nullptr,         &M::convertSelection,   nullptr,                  nullptr},
    {nullptr,        "mnusep3",      "",                               Kind::kSeparator, kNone,               nullptr,         nullptr,                nullptr,                  nullptr},
    {nullptr,        "mnuE",         QT_TR_NOOP("E&xit"),              Kind::kItem,      kNone,               nullptr,         &M::exitCommand,        nullptr,                  nullptr},
  };
  // clang-format on

  m_trayMenu->setObjectName(QStringLiteral("mnuAc"));
  QHash<QString, QMenu*> menus;
  for (const Row& row : kRows) {
    const QString name = QString::fromLatin1(row.name);
    QMenu* in = row.in == nullptr ? m_trayMenu
                                  : menus.value(QString::fromLatin1(row.in));
    switch (row.kind) {
      case Kind::kMenu: {
        QMenu* menu = in != nullptr ? in->addMenu(tr(row.caption))
                                    : menuBar()->addMenu(tr(row.caption));
        menu->setObjectName(name);
        menus.insert(name, menu);
        break;
      }
      case Kind::kSeparator:
        in->addSeparator()->setObjectName(name);
        break;
      case Kind::kItem: {
        auto* action = new QAction(tr(row.caption), this);
        action->setObjectName(name);
        if (row.shortcut != kNone) action->setShortcut(row.shortcut);
        if (row.checkable != nullptr) {
          action->setCheckable(true);
          action->setChecked(
              SettingsStore::Fallback(*row.checkable).value_or(false));
          connect(action, &QAction::triggered, this, row.toggle);
        } else {
          connect(action, &QAction::triggered, this, row.command);
        }
        if (row.keep != nullptr) this->*row.keep = action;
        if (in != nullptr) {
          in->addAction(action);
        } else {
          menuBar()->addAction(action);
        }
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The session.

// A stored value that fails to restore moves the window to the screen's
// top-left quarter, and so does a window restored off the screen; the tray
// icon and the rules come in either way. Nothing is reported.
void MainWindow::startSession() {
  const Session session = StartSession(m_store, m_autostart,
                                       QCoreApplication::applicationFilePath(),
                                       ScreenDpi{dpiX(), dpiY()});
  m_autoStartAction->setChecked(session.autoStart);
  if (session.maximized) m_states->startMaximized(session.placement);
  if (session.openAt == OpenAt::kStored) {
    m_states->applyPlacement(session.placement);
  }

  // A family that is not installed shows as the system's fixed-width font;
  // the stored family stays until the user picks another.
  QFont font = m_input->font();
  ApplyStoredFont(session.inputFont, font);
  m_input->setFont(InstalledPaneFont(font));
  font = m_output->font();
  if (session.outputFont) ApplyStoredFont(*session.outputFont, font);
  m_output->setFont(InstalledPaneFont(font));

  m_spellingAction->setChecked(session.checkSpelling);
  m_translation->setCheckSpelling(session.checkSpelling);
  // The dictionary loads on a worker thread; translations run without it
  // until it is there.
  const bool dictionary = m_store.Read(settings::kDictionary).value_or(true);
  m_dictionaryAction->setChecked(dictionary);
  m_translation->setUseDictionary(dictionary);
  // The item's tip says where a missing dictionary comes from.
  findChild<QMenu*>(QStringLiteral("mnuSpelling"))->setToolTipsVisible(true);
  showKeepEnglish();
  m_translation->loadDictionary(
      m_store.Read(settings::kDictionaryPath).value_or(QString()));
  m_autoTranslateAction->setChecked(session.autoTranslate);
  m_translation->setAutoTranslate(session.autoTranslate);
  showTranslateCommand();
  m_tray->createIcon();
  if (session.openAt == OpenAt::kScreenQuarter || m_states->isOffScreen()) {
    m_states->placeInScreenQuarter();
  }
  m_states->fitToScreen();

  LoadRules(m_rules, m_store);
  m_rules.SetDefaultRules(0);
}

// Stores the placement (only in the normal state) and the state, then
// removes the tray icon. Runs once, whatever closes the window.
void MainWindow::endSession() {
  if (m_shutDown) return;
  m_shutDown = true;
  // A file still being read never goes in.
  dropFileRead();
  m_states->storePlacement(m_store);
  m_store.Sync();
  m_tray->deleteIcon();
}

// ---------------------------------------------------------------------------
// Translation.

void MainWindow::onBusyChanged(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void MainWindow::toggleSpelling(bool checked) {
  m_store.Write(settings::kSpell, checked);
  m_translation->setCheckSpelling(checked);
}

void MainWindow::toggleDictionary(bool checked) {
  m_store.Write(settings::kDictionary, checked);
  m_translation->setUseDictionary(checked);
  retranslate();
}

// Without a dictionary the item is disabled and says where one comes from,
// or, for the one the user chose, why it cannot be used. Disabled, it shows
// no check mark; the switch keeps its stored value.
void MainWindow::onDictionaryLoaded(bool found, const QString& error) {
  m_dictionaryAction->setEnabled(found);
  m_dictionaryAction->setChecked(found && m_translation->useDictionary());
  if (found) {
    m_dictionaryAction->setToolTip(
        tr("Put right the words that the rules alone get wrong, with the "
           "Russian dictionary."));
  } else if (m_store.IsSet(SettingId::kDictionaryPath)) {
    m_dictionaryAction->setToolTip(
        tr("The dictionary cannot be used: %1.").arg(error));
  } else {
    m_dictionaryAction->setToolTip(
        tr("No Russian dictionary was found. Install the hunspell-ru "
           "package for the Russian dictionary."));
  }
}

void MainWindow::toggleKeepEnglish(bool checked) {
  m_store.Write(settings::kKeepEnglish, checked);
  m_translation->setKeepEnglish(checked);
  retranslate();
}

// Without the English dictionary the item is disabled, shows no check mark
// and names the package; the switch keeps its stored value.
void MainWindow::showKeepEnglish() {
  const bool stored = m_store.Read(settings::kKeepEnglish).value_or(true);
  const bool found = !DefaultAff("en_US").empty();
  m_translation->setKeepEnglish(stored);
  m_keepEnglishAction->setEnabled(found);
  m_keepEnglishAction->setChecked(found && stored);
  m_keepEnglishAction->setToolTip(
      found ? tr("Leave English words as typed where the words beside them "
                 "are English too.")
            : tr("No English dictionary was found. Install the "
                 "hunspell-en-us package to keep English words as typed."));
}

void MainWindow::toggleAutoTranslation(bool checked) {
  m_translation->setAutoTranslate(checked);
  m_store.Write(settings::kAutoTranslate, checked);
  showTranslateCommand();
}

void MainWindow::translateNow() { m_translation->translateNow(); }

// The Translate command shows while automatic translation is off.
void MainWindow::showTranslateCommand() {
  m_translateAction->setVisible(!m_translation->autoTranslate());
}

// Every new text of the output pane is followed by its end coming into
// view and the focus going back to the input pane.
// A large text goes in piece by piece; its end comes into view, and `then`
// runs, once all of it is in.
void MainWindow::setOutputText(const QString& text,
                               std::function<void()> then) {
  m_marks->clear();
  m_readingMenu->forgetEdits();
  SetPaneTextFromEnd(m_output, text, [this, then = std::move(then)] {
    QTextCursor cursor = m_output->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_output->setTextCursor(cursor);
    m_output->ensureCursorVisible();
    if (then) then();
  });
  m_input->setFocus(Qt::OtherFocusReason);
}

// A translation's text, with the words that the dictionary changed marked.
void MainWindow::showTranslation(const QString& text,
                                 const QList<DictionaryMark>& marks) {
  setOutputText(text, [this, marks] { m_marks->show(marks); });
}

// ---------------------------------------------------------------------------
// Resize handling and window states.

double MainWindow::dpiX() const { return m_states->dpiX(); }

double MainWindow::dpiY() const { return m_states->dpiY(); }

bool MainWindow::isTrayAvailable() const {
  return m_dialogs.trayAvailable && m_dialogs.trayAvailable();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  onResized();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  m_states->moved();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !m_states->stateChanged()) {
    return;
  }
  onResized();
}

// Runs after every change of the window's size or state.
void MainWindow::onResized() {
  if (!isMinimized()) layoutPanes();
  m_states->resized();
}

// The panes follow the window's size (its outer size as this window knows
// it: the menu bar included, the window manager's frame not). A step whose
// result is negative is skipped; the next one still runs.
void MainWindow::layoutPanes() {
  const double width = PixelsToTwips(this->width(), dpiX());
  const double height = PixelsToTwips(this->height(), dpiY());
  auto pixelsY = [this](double twips) { return TwipsToPixels(twips, dpiY()); };

  const double inputWidth =
      width - PixelsToTwips(m_input->x(), dpiX()) - kRightGap;
  if (inputWidth >= 0) {
    m_input->resize(TwipsToPixels(inputWidth, dpiX()), m_input->height());
  }
  const double outputWidth =
      width - PixelsToTwips(m_output->x(), dpiX()) - kRightGap;
  if (outputWidth >= 0) {
    m_output->resize(TwipsToPixels(outputWidth, dpiX()), m_output->height());
  }
  const double inputHeight = height / 2 - kHeightLess;
  if (inputHeight >= 0) m_input->resize(m_input->width(), pixelsY(inputHeight));
  const double inputNow = PixelsToTwips(m_input->height(), dpiY());
  m_output->move(m_output->x(), pixelsY(inputNow + kPaneGap));
  const double outputHeight = inputNow - kPaneGap;
  if (outputHeight >= 0) {
    m_output->resize(m_output->width(), pixelsY(outputHeight));
  }
}

void MainWindow::exitCommand() {
  if (!m_dialogs.ask(this, tr("Quit?"), exitQuestion())) return;
  hide();
  close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  endSession();
  delete m_aboutWindow.data();
  delete m_rulesEditor.data();
  event->accept();
  emit closed();
}

// ---------------------------------------------------------------------------
// Tray icon and its menu.

// A visible window hides by being minimized; a hidden one comes back in its
// last visible state, closing an open About window.
void MainWindow::onTrayLeftClicked() {
  if (!minimizedHere()) {
    if (m_tray->hasIcon() && isTrayAvailable()) {
      // Into the tray: minimized for this window only, and hidden by the
      // resize handling. The desktop is not asked to minimize a window
      // that leaves the screen anyway: on X11 the window manager answers
      // such a request late and can take the window out of the maximized
      // state, or minimize it again after the next click has brought it
      // back.
      overrideWindowState(windowState() | Qt::WindowMinimized);
    } else {
      setWindowState(windowState() | Qt::WindowMinimized);
    }
  } else if (wasMaximized()) {
    maximizeCommand();
  } else {
    closeAbout();
    restoreCommand();
  }
}

// Restore is offered exactly when the window is minimized.
void MainWindow::onTrayRightClicked() {
  m_restoreAction->setEnabled(minimizedHere());
  m_tray->showMenu();
}

void MainWindow::maximizeCommand() {
  if (m_aboutWindow && m_aboutWindow->isVisible()) closeAbout();
  m_states->leaveWaylandMinimized();
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  show();
  raise();
  activateWindow();
  showOpenDialogs();
}

void MainWindow::restoreCommand() {
  m_states->leaveWaylandMinimized();
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized |
                                   Qt::WindowFullScreen));
  show();
  raise();
  activateWindow();
  showOpenDialogs();
}

// A modal dialog that went into the tray with the window (the window
// manager minimizes it with its window) comes back with it: else the
// window would wait for a dialog that nobody can see.
void MainWindow::showOpenDialogs() {
  for (QDialog* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    if (!dialog->isVisible() || !dialog->isModal()) continue;
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
  }
}

void MainWindow::bringToFront() {
  if (m_rulesEditor) {
    m_rulesEditor->show();
    m_rulesEditor->raise();
    m_rulesEditor->activateWindow();
    return;
  }
  closeAbout();
  if (minimizedHere() || isHidden()) {
    if (wasMaximized()) {
      maximizeCommand();
    } else {
      restoreCommand();
    }
  } else {
    raise();
    activateWindow();
  }
  // The window system's activation request, which a desktop honours for a
  // window that was already on the screen.
  if (QWindow* window = windowHandle()) window->requestActivate();
}

void MainWindow::startInTray() {
  if (!isTrayAvailable()) {
    showMinimized();
    return;
  }
  m_states->minimize();
}

// ---------------------------------------------------------------------------
// About window, Rules editor and help.

// There is at most one About window: a new one replaces an open one. While
// it is open this window is hidden, and the tray menu's Maximize and About
// are disabled.
AboutWindow* MainWindow::openAbout() {
  closeAbout();
  m_aboutWindow = new AboutWindow(m_store, screen());
  connect(m_aboutWindow, &AboutWindow::opened, this,
          &MainWindow::onAboutOpened);
  connect(m_aboutWindow, &AboutWindow::closed, this,
          &MainWindow::onAboutClosed);
  return m_aboutWindow;
}

void MainWindow::closeAbout() {
  if (!m_aboutWindow) return;
  m_aboutWindow->close();
  m_aboutWindow = nullptr;
}

void MainWindow::onAboutOpened() {
  hide();
  m_maximizeAction->setEnabled(false);
  m_trayAboutAction->setEnabled(false);
}

void MainWindow::onAboutClosed() {
  show();
  m_maximizeAction->setEnabled(true);
  m_trayAboutAction->setEnabled(true);
}

// Help > About: modal for the whole program.
void MainWindow::showAboutModal() {
  AboutWindow* about = openAbout();
  about->setWindowModality(Qt::ApplicationModal);
  about->show();
}

void MainWindow::showAboutFromTray() { openAbout()->show(); }

// One Rules editor at a time; this window hides while it is open.
void MainWindow::openRulesEditor() {
  if (m_rulesEditor) {
    m_rulesEditor->raise();
    m_rulesEditor->activateWindow();
    return;
  }
  m_rulesEditor = new RulesEditor(m_rules, m_store);
  m_rulesEditor->setWindowIcon(windowIcon());
  connect(m_rulesEditor, &RulesEditor::opened, this, &QWidget::hide);
  connect(m_rulesEditor, &RulesEditor::closed, this, &QWidget::show);
  connect(m_rulesEditor, &RulesEditor::rulesChanged, this,
          &MainWindow::retranslate);
  m_rulesEditor->show();
}

void MainWindow::showHelp() {
  m_dialogs.tell(this, QMessageBox::NoIcon, tr("Lirno"), HelpText());
}

// A click in the input pane gives it the focus; the hidden phrase shows its
// message in the output pane.
void MainWindow::onInputClicked() {
  m_input->setFocus(Qt::MouseFocusReason);
  if (IsHiddenPhrase(PaneText(m_input))) setOutputText(HiddenMessage());
}

}  // namespace lirno
