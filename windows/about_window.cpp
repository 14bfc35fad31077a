#include "windows/about_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

#include "build_info.h"
#include "settings/settings_store.h"
#include "windows/twips.h"

namespace lirno {
namespace {

// The help message. Message boxes break lines at LF, so the paragraphs are
// separated by "\n\n"; the first two paragraphs run on without a break.
constexpr char kHelpText[] = QT_TRANSLATE_NOOP(
    "lirno::AboutWindow",
    R"(Если вы хотите написать слово без исправления программы, то поставьте между буквами, которые не должны исправляться  && или %%, и программа пройдёт этот участок текста без исправления.Например, если вам надо перевести слово ''maja'' не на ''мая'', а на ''майя'', то напишите ''maj&&ja''.

Если вам надо оставить какое-либо слово написаным латиницей, просто заключите его в ломаные скобки. Например, если вам надо напечатать слово ''Windows'', просто введите ''<Windows>''.

Если вы переводите весь текст с русского на транслит, то советую отключить проверку слов в меню ''Rules | Check Spelling''. Русский текст будет переводится намного быстрее.

Вы можете отключить автоматический перевод в Options | Auto Translation.)");

// Colours of the captions.
constexpr Qt::GlobalColor kGreen = Qt::green;  // #00FF00
constexpr Qt::GlobalColor kRed = Qt::red;      // #FF0000
constexpr Qt::GlobalColor kBlue = Qt::blue;    // #0000FF

void SetTextColor(QLabel* label, Qt::GlobalColor color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

QFont CaptionFont(const QString& family, qreal points, QFont::StyleHint hint) {
  QFont font(family);
  font.setPointSizeF(points);
  font.setStyleHint(hint);
  return font;
}

}  // namespace

AboutWindow::AboutWindow(SettingsStore& store, QScreen* screen)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      m_store(store),
      m_screen(screen) {
  setObjectName(QStringLiteral("Form2"));
  setAttribute(Qt::WA_DeleteOnClose);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  createLabels();
  load();
}

AboutWindow::~AboutWindow() = default;

QLabel* AboutWindow::createLabel(const char* name, int left, int top, int width,
                                 int height) {
  auto* label = new QLabel(this);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(TwipsRect(this, left, top, width, height));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setMouseTracking(true);
  label->installEventFilter(this);
  return label;
}

void AboutWindow::createLabels() {
  const QFont comic =
      CaptionFont(QStringLiteral("Comic Sans MS"), 36.0, QFont::SansSerif);

  m_titleLabel = createLabel("Label2", 105, 0, 5940, 1005);
  m_titleLabel->setFont(comic);
  m_titleLabel->setText(tr("Velmor's Lirno by"));
  m_titleLabel->setToolTip(tr("The best program in the world !!!"));
  SetTextColor(m_titleLabel, kGreen);
  m_titleLabel->adjustSize();

  m_authorLabel = createLabel("Label4", 105, 1050, 7260, 1005);
  m_authorLabel->setFont(comic);
  m_authorLabel->setText(QString::fromUtf8(build::kAuthorName));
  m_authorLabel->setToolTip(tr("Genius"));
  SetTextColor(m_authorLabel, kGreen);
  m_authorLabel->adjustSize();

  // The version label keeps its built-in size; its caption is set on opening.
  m_versionLabel = createLabel("Label1", 105, 2100, 7350, 870);
  m_versionLabel->setFont(comic);
  SetTextColor(m_versionLabel, kGreen);

  m_homePageLabel = createLabel("Label3", 105, 3045, 7395, 480);
  m_homePageLabel->setFont(
      CaptionFont(QStringLiteral("Courier New"), 21.75, QFont::TypeWriter));
  m_homePageLabel->setText(tr("Посетите страничку Лирно !!!"));
  m_homePageLabel->setToolTip(
      tr("Голубая мечта моего детства - рулон туалетной бумаги !!!"));
  m_homePageLabel->setCursor(Qt::ArrowCursor);
  SetTextColor(m_homePageLabel, kRed);
  m_homePageLabel->adjustSize();
}

// The version caption; the window is as large as its captions reach and
// centred on the screen.
void AboutWindow::load() {
  const int width = m_homePageLabel->x() + m_homePageLabel->width();
  const int height = m_homePageLabel->y() + m_homePageLabel->height();
  m_versionLabel->setText(tr("Version %1.%2.%3")
                              .arg(build::kVersionMajor)
                              .arg(build::kVersionMinor)
                              .arg(build::kVersionPatch) +
                          QLatin1Char('\n'));

  setFixedSize(width, height);
  const QScreen* screen =
      m_screen ? m_screen.data() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    move(screen->geometry().center() - rect().center());
  }
}

// Closing reports once, however the window closes.
void AboutWindow::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  emit closed();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  if (label == nullptr || label->parent() != this) {
    return QWidget::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
      hover(label);
      return event->type() == QEvent::MouseMove;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton &&
          label->rect().contains(mouse->position().toPoint())) {
        labelClicked(label);
      }
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void AboutWindow::mouseMoveEvent(QMouseEvent* event) {
  hover(this);
  QWidget::mouseMoveEvent(event);
}

void AboutWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
    close();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

// Any key that types a character closes the window, Enter and Escape
// included; Shift, arrows and the like do not.
void AboutWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (!event->text().isEmpty() || key == Qt::Key_Return ||
      key == Qt::Key_Enter || key == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void AboutWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!m_opened) {
    m_opened = true;
    emit opened();
  }
  activateWindow();
  setFocus(Qt::ActiveWindowFocusReason);
}

void AboutWindow::closeEvent(QCloseEvent* event) {
  unload();
  event->accept();
}

void AboutWindow::labelClicked(QLabel* label) {
  if (label == m_homePageLabel) {
    openHomePage();
  } else if (label == m_authorLabel) {
    mailAuthor();
  }
  close();
}

// The home page and the author light up blue under the mouse; anywhere else
// both take their own colours again.
void AboutWindow::hover(QObject* over) {
  if (over == m_homePageLabel) {
    SetTextColor(m_homePageLabel, kBlue);
  } else if (over == m_authorLabel) {
    SetTextColor(m_authorLabel, kBlue);
  } else {
    SetTextColor(m_homePageLabel, kRed);
    SetTextColor(m_authorLabel, kGreen);
  }
}

void AboutWindow::openHomePage() {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(build::kHomePage)));
}

// The subject names the start count, -1 when it is absent or unreadable.
// QUrl sends the subject's spaces percent-encoded, the safe form of the same
// link.
void AboutWindow::mailAuthor() {
  const int starts = m_store.Read(settings::kStarts).value_or(qint16(-1));
  const QString link =
      QStringLiteral("mailto:") + QString::fromUtf8(build::kAuthorMail) +
      QStringLiteral("?subject=Lirno User N") + QString::number(starts);
  QDesktopServices::openUrl(QUrl(link));
}

QString HelpText() {
  return QCoreApplication::translate("lirno::AboutWindow", kHelpText);
}

}  // namespace lirno
