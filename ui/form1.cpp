#include "ui/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "settings/autostart.h"
#include "settings/settings_store.h"
#include "ui/pane_text.h"
#include "ui/placement.h"
#include "windows/about_window.h"
#include "windows/app_icon.h"
#include "windows/rules_editor.h"

namespace lirno {
namespace {

// Design placement of the window and its panes, in twips.
constexpr int kDesignLeft = 60;
constexpr int kDesignTop = 630;
constexpr int kDesignWidth = 15240;
constexpr int kDesignHeight = 10830;
constexpr int kPaneHeight = 5160;
constexpr int kText2Top = 5565;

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

QString FileFilter() { return Form1::tr("Text files (*.txt)"); }

}  // namespace

Form1Dialogs StandardDialogs() {
  Form1Dialogs dialogs;
  dialogs.askOpenFileName = [](QWidget* parent, const QString& last) {
    return QFileDialog::getOpenFileName(parent, QString(), last, FileFilter());
  };
  dialogs.askSaveFileName = [](QWidget* parent, const QString& last) {
    return QFileDialog::getSaveFileName(parent, QString(), last, FileFilter());
  };
  dialogs.askFont = [](QWidget* parent,
                       const QFont& shown) -> std::optional<QFont> {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, shown, parent);
    if (!ok) return std::nullopt;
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
    box.exec();
  };
  dialogs.trayAvailable = [] {
    return QSystemTrayIcon::isSystemTrayAvailable();
  };
  return dialogs;
}

Form1::Form1(RuleTable& rules, SettingsStore& store, Autostart& autostart,
             QWidget* parent)
    : QMainWindow(parent),
      m_rules(rules),
      m_store(store),
      m_autostart(autostart),
      m_dialogs(StandardDialogs()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(tr("Velmor's Lirno"));
  setWindowIcon(LirnoIcon());

  createPanes();
  createActions();
  createMenus();
  createTrayIcon();

  m_timer1 = new QTimer(this);
  m_timer1->setObjectName(QStringLiteral("Timer1"));
  m_timer1->setInterval(100);
  connect(m_timer1, &QTimer::timeout, this, &Form1::timer1Timer);

  m_fontDialogFont = DesignPaneFont();
  move(TwipsToPixels(kDesignLeft, dpiX()), TwipsToPixels(kDesignTop, dpiY()));
  resize(TwipsToPixels(kDesignWidth, dpiX()),
         TwipsToPixels(kDesignHeight, dpiY()));

  startup();
}

// The windows opened from this one have no parent; they go with it.
Form1::~Form1() {
  delete m_aboutWindow.data();
  delete m_rulesEditor.data();
}

void Form1::createPanes() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("centralWidget"));
  setCentralWidget(central);

  const QFont font = DesignPaneFont();
  const int width = TwipsToPixels(kDesignWidth, dpiX());
  const int height = TwipsToPixels(kPaneHeight, dpiY());

  m_text1 = new QPlainTextEdit(central);
  m_text1->setObjectName(QStringLiteral("Text1"));
  m_text1->setFont(font);
  m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_text1->setGeometry(0, 0, width, height);

  m_text2 = new QPlainTextEdit(central);
  m_text2->setObjectName(QStringLiteral("Text2"));
  m_text2->setReadOnly(true);
  m_text2->setFont(font);
  m_text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_text2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_text2->setGeometry(0, TwipsToPixels(kText2Top, dpiY()), width, height);
  // The read-only pane shows the window's colour behind its text.
  QPalette palette = m_text2->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  m_text2->setPalette(palette);

  connect(m_text1, &QPlainTextEdit::textChanged, this, &Form1::text1Change);
  m_text1->installEventFilter(this);
  m_text1->viewport()->installEventFilter(this);
  m_text2->installEventFilter(this);
}

QAction* Form1::createAction(const char* name, const QString& caption) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

void Form1::createActions() {
  m_mnuOpen = createAction("mnuOpen", tr("&Open"));
  connect(m_mnuOpen, &QAction::triggered, this, &Form1::openFile);
  m_mnuSave = createAction("mnuSave", tr("&Save..."));
  connect(m_mnuSave, &QAction::triggered, this, &Form1::saveFile);
  m_command1 = createAction("Command1", tr("E&xit"));
  connect(m_command1, &QAction::triggered, this, &Form1::exitCommand);

  m_mnuCo = createAction("mnuCo", tr("&Copy"));
  m_mnuCo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(m_mnuCo, &QAction::triggered, this, &Form1::copyOutput);
  m_mnuPaste = createAction("mnuPaste", tr("Paste"));
  connect(m_mnuPaste, &QAction::triggered, this, &Form1::pasteInput);
  m_command3 = createAction("Command3", tr("C&lear"));
  m_command3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  connect(m_command3, &QAction::triggered, this, &Form1::clearPanes);

  m_mnuEn = createAction("mnuEn", tr("&Enabled"));
  m_mnuEn->setCheckable(true);
  connect(m_mnuEn, &QAction::triggered, this, &Form1::toggleAutoStart);
  m_mnuIn = createAction("mnuIn", tr("&Input text"));
  connect(m_mnuIn, &QAction::triggered, this,
          [this] { chooseFont(m_text1, keys::kInputFont); });
  m_mnuOut = createAction("mnuOut", tr("&Output text"));
  connect(m_mnuOut, &QAction::triggered, this,
          [this] { chooseFont(m_text2, keys::kOutputFont); });
  m_mnuAUEN = createAction("mnuAUEN", tr("&Enabled"));
  m_mnuAUEN->setCheckable(true);
  m_mnuAUEN->setChecked(true);
  connect(m_mnuAUEN, &QAction::triggered, this, &Form1::toggleAutoTranslation);

  m_mnuRules = createAction("mnuRules", tr("&Rules"));
  connect(m_mnuRules, &QAction::triggered, this, &Form1::openRulesEditor);
  m_mnuSEn = createAction("mnuSEn", tr("&Enabled"));
  m_mnuSEn->setCheckable(true);
  m_mnuSEn->setChecked(true);
  connect(m_mnuSEn, &QAction::triggered, this, &Form1::toggleSpelling);

  m_mnuSrazu = createAction("mnuSrazu", tr("&Translate"));
  m_mnuSrazu->setVisible(false);
  connect(m_mnuSrazu, &QAction::triggered, this, &Form1::translateNow);

  m_mnuTrans = createAction("mnuTrans", tr("&Translation Rules"));
  m_mnuTrans->setShortcut(QKeySequence(Qt::Key_F1));
  connect(m_mnuTrans, &QAction::triggered, this, &Form1::showHelp);
  m_command2 = createAction("Command2", tr("&About"));
  connect(m_command2, &QAction::triggered, this, &Form1::showAboutModal);

  m_mnuMax = createAction("mnuMax", tr("Maximize"));
  connect(m_mnuMax, &QAction::triggered, this, &Form1::maximizeCommand);
  m_mnuRes = createAction("mnuRes", tr("Restore"));
  connect(m_mnuRes, &QAction::triggered, this, &Form1::restoreCommand);
  m_mnuAb = createAction("mnuAb", tr("About"));
  connect(m_mnuAb, &QAction::triggered, this, &Form1::showAboutFromTray);
  m_mnuE = createAction("mnuE", tr("E&xit"));
  connect(m_mnuE, &QAction::triggered, this, &Form1::exitCommand);
}

void Form1::createMenus() {
  auto menu = [](QMenu* parent, const char* name, const QString& title) {
    QMenu* sub = parent->addMenu(title);
    sub->setObjectName(QString::fromLatin1(name));
    return sub;
  };
  auto topMenu = [this](const char* name, const QString& title) {
    QMenu* top = menuBar()->addMenu(title);
    top->setObjectName(QString::fromLatin1(name));
    return top;
  };

  m_mnuFile = topMenu("mnuFile", tr("&File"));
  m_mnuFile->addAction(m_mnuOpen);
  m_mnuFile->addAction(m_mnuSave);
  m_mnuFile->addSeparator()->setObjectName(QStringLiteral("mnusep2"));
  m_mnuFile->addAction(m_command1);

  m_mnuEdit = topMenu("mnuEdit", tr("&Edit"));
  m_mnuEdit->addAction(m_mnuCo);
  m_mnuEdit->addAction(m_mnuPaste);
  m_mnuEdit->addAction(m_command3);

  m_mnuOptions = topMenu("mnuOptions", tr("&Options"));
  m_mnuAUT = menu(m_mnuOptions, "mnuAUT", tr("&Auto Start"));
  m_mnuAUT->addAction(m_mnuEn);
  m_mnuOpt = menu(m_mnuOptions, "mnuOpt", tr("&Select Font"));
  m_mnuOpt->addAction(m_mnuIn);
  m_mnuOpt->addAction(m_mnuOut);
  m_mnuAUTOtrans = menu(m_mnuOptions, "mnuAUTOtrans", tr("A&uto Translation"));
  m_mnuAUTOtrans->addAction(m_mnuAUEN);

  m_mnuRules1 = topMenu("mnuRules1", tr("&Rules"));
  m_mnuRules1->addAction(m_mnuRules);
  m_mnuSpelling = menu(m_mnuRules1, "mnuSpelling", tr("Check &Spelling"));
  m_mnuSpelling->addAction(m_mnuSEn);

  menuBar()->addAction(m_mnuSrazu);

  m_mnuHelp = topMenu("mnuHelp", tr("&Help"));
  m_mnuHelp->addAction(m_mnuTrans);
  m_mnuHelp->addAction(m_command2);
}

// The tray icon's popup "Action" is a menu of the window that the menu bar
// does not show; the icon itself comes and goes with CreateIcon and
// DeleteIcon.
void Form1::createTrayIcon() {
  m_mnuAc = new QMenu(tr("Action"), this);
  m_mnuAc->setObjectName(QStringLiteral("mnuAc"));
  m_mnuAc->addAction(m_mnuMax);
  m_mnuAc->addAction(m_mnuRes);
  m_mnuAc->addSeparator()->setObjectName(QStringLiteral("mnusep1"));
  m_mnuAc->addAction(m_mnuAb);
  m_mnuAc->addSeparator()->setObjectName(QStringLiteral("mnusep"));
  m_mnuAc->addAction(m_mnuE);
}

void Form1::CreateIcon() {
  if (m_trayIcon != nullptr) return;
  m_trayIcon = new QSystemTrayIcon(LirnoIcon(), this);
  m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
  m_trayIcon->setToolTip(tr("Velmor's Lirno"));
  connect(m_trayIcon, &QSystemTrayIcon::activated, this, &Form1::trayActivated);
  m_trayIcon->show();
}

void Form1::DeleteIcon() {
  if (m_trayIcon == nullptr) return;
  m_trayIcon->hide();
  delete m_trayIcon;
  m_trayIcon = nullptr;
}

// ---------------------------------------------------------------------------
// Resize handling and window states.

double Form1::dpiX() const {
  const QScreen* s = screen();
  return s != nullptr ? s->logicalDotsPerInchX() : 96.0;
}

double Form1::dpiY() const {
  const QScreen* s = screen();
  return s != nullptr ? s->logicalDotsPerInchY() : 96.0;
}

bool Form1::isTrayAvailable() const {
  return m_dialogs.trayAvailable && m_dialogs.trayAvailable();
}

void Form1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  formResize();
}

void Form1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) formResize();
}

// Runs after every change of the window's size or state.
void Form1::formResize() {
  if (!isMinimized()) layoutPanes();

  if (isMinimized()) {
    // Without a tray icon the window stays in the task bar, the one way
    // back.
    if (m_trayIcon != nullptr && isTrayAvailable()) hide();
    m_restorePending = false;
  } else if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    m_wasMaximized = true;
    if (isHidden()) show();
  } else {
    m_wasMaximized = false;
    if (m_restorePending) {
      applyStoredPlacement();
      m_restorePending = false;
    }
    if (isHidden()) show();
  }
}

// The panes follow the window's size (its outer size as this window knows
// it: the menu bar included, the window manager's frame not). A step whose
// result is negative is skipped; the next one still runs.
void Form1::layoutPanes() {
  const double width = PixelsToTwips(this->width(), dpiX());
  const double height = PixelsToTwips(this->height(), dpiY());
  auto pixelsY = [this](double twips) { return TwipsToPixels(twips, dpiY()); };

  const double width1 = width - PixelsToTwips(m_text1->x(), dpiX()) - kRightGap;
  if (width1 >= 0) {
    m_text1->resize(TwipsToPixels(width1, dpiX()), m_text1->height());
  }
  const double width2 = width - PixelsToTwips(m_text2->x(), dpiX()) - kRightGap;
  if (width2 >= 0) {
    m_text2->resize(TwipsToPixels(width2, dpiX()), m_text2->height());
  }
  const double height1 = height / 2 - kHeightLess;
  if (height1 >= 0) m_text1->resize(m_text1->width(), pixelsY(height1));
  const double text1Height = PixelsToTwips(m_text1->height(), dpiY());
  m_text2->move(m_text2->x(), pixelsY(text1Height + kPaneGap));
  const double height2 = text1Height - kPaneGap;
  if (height2 >= 0) m_text2->resize(m_text2->width(), pixelsY(height2));
}

// The normal placement stored at the last exit, after a start in the
// maximized state: Top, Left, Height and Width, each skipped when it is not
// set or cannot be read or placed.
void Form1::applyStoredPlacement() {
  restorePlacement(PlacementSide::Top);
  restorePlacement(PlacementSide::Left);
  restorePlacement(PlacementSide::Height);
  restorePlacement(PlacementSide::Width);
}

void Form1::exitCommand() {
  if (!m_dialogs.ask(this, tr("Quit?"), tr("Do you want to quit?"))) return;
  hide();
  close();
}

void Form1::closeEvent(QCloseEvent* event) {
  shutdown();
  delete m_aboutWindow.data();
  delete m_rulesEditor.data();
  event->accept();
  emit closed();
}

// ---------------------------------------------------------------------------
// Tray icon and its menu.

void Form1::trayActivated(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      trayLeftClick();
      break;
    case QSystemTrayIcon::Context:
      trayRightClick();
      break;
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
      break;
  }
}

// A visible window hides by being minimized; a hidden one comes back in its
// last visible state.
void Form1::trayLeftClick() {
  if (!isMinimized()) {
    if (m_trayIcon != nullptr && isTrayAvailable()) {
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
  } else if (m_wasMaximized) {
    maximizeCommand();
  } else {
    // Opening and at once closing the About window also closes one that
    // was open, and brings the window back with the right menu state.
    openAbout();
    closeAbout();
    restoreCommand();
  }
}

void Form1::trayRightClick() {
  m_mnuRes->setEnabled(isMinimized());
  m_mnuAc->popup(QCursor::pos());
}

void Form1::maximizeCommand() {
  if (m_aboutWindow && m_aboutWindow->isVisible()) closeAbout();
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  show();
  raise();
  activateWindow();
}

void Form1::restoreCommand() {
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized |
                                   Qt::WindowFullScreen));
  show();
  raise();
  activateWindow();
}

// ---------------------------------------------------------------------------
// About window, Rules editor and help.

// There is at most one About window: a new one replaces an open one.
AboutWindow* Form1::openAbout() {
  closeAbout();
  m_aboutWindow = new AboutWindow(m_store, this, m_mnuMax, m_mnuAb);
  return m_aboutWindow;
}

void Form1::closeAbout() {
  if (!m_aboutWindow) return;
  m_aboutWindow->close();
  m_aboutWindow = nullptr;
}

// Help > About: the window hides, and the command returns when the About
// window has closed.
void Form1::showAboutModal() {
  hide();
  QPointer<AboutWindow> about = openAbout();
  about->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  connect(about, &QObject::destroyed, &loop, &QEventLoop::quit);
  about->show();
  if (about) loop.exec();
}

void Form1::showAboutFromTray() { openAbout()->show(); }

void Form1::openRulesEditor() {
  if (m_rulesEditor) {
    m_rulesEditor->raise();
    m_rulesEditor->activateWindow();
    return;
  }
  m_rulesEditor = new RulesEditor(m_rules, m_store, this);
  m_rulesEditor->show();
}

void Form1::showHelp() {
  m_dialogs.tell(this, QMessageBox::NoIcon, tr("Lirno"), HelpText());
}

// A click in the input pane gives it the focus; the hidden phrase shows its
// message in the output pane.
void Form1::text1Click() {
  m_text1->setFocus(Qt::MouseFocusReason);
  if (IsHiddenPhrase(PaneText(m_text1))) {
    setOutputText(HiddenMessage());
  }
}

}  // namespace lirno
