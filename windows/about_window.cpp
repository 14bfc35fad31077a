#include "windows/about_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <array>

#include "build_info.h"
#include "settings/setting_formats.h"
#include "settings/settings_store.h"
#include "windows/twips.h"

namespace lirno {
namespace {

// The help message. Message boxes break lines at LF, so the paragraphs are
// separated by "\n\n"; the first two paragraphs run on without a break.
constexpr char kHelpText[] =
    R"(Если вы хотите написать слово без исправления программы, то поставьте между буквами, которые не должны исправляться  && или %%, и программа пройдёт этот участок текста без исправления.Например, если вам надо перевести слово ''maja'' не на ''мая'', а на ''майя'', то напишите ''maj&&ja''.

Если вам надо оставить какое-либо слово написаным латиницей, просто заключите его в ломаные скобки. Например, если вам надо напечатать слово ''Windows'', просто введите ''<Windows>''.

Если вы переводите весь текст с русского на транслит, то советую отключить проверку слов в меню ''Rules | Check Spelling''. Русский текст будет переводится намного быстрее.

Вы можете отключить автоматический перевод в Options | Auto Translation.)";

// The hidden message, followed by an empty line and the author's name.
constexpr char kHiddenMessage[] = R"(Не правда ли, красивая фраза?
Разошлите эту программу всем своим друзьям!
Эту программу я написал один, от первой до последней строчки.
)";

// Windows-1251 codes 0x80..0xBF (0x98, unassigned, as the control character
// U+0098, as Qt's and the web's tables have it); 0xC0..0xFF are А..я.
constexpr std::array<char16_t, 64> kCodePageHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

constexpr int kUnencodable = '?';

// The Windows-1251 code of one character, or "?" when it has none.
int CodePageCode(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0x0410 && c <= 0x044F) return static_cast<int>(c - 0x0410) + 0xC0;
  for (std::size_t i = 0; i < kCodePageHigh.size(); ++i) {
    if (kCodePageHigh[i] == c) {
      return static_cast<int>(0x80 + i);
    }
  }
  return kUnencodable;
}

// The hidden phrase is known only by these check values: its length, the
// code sum of the whole text and of two stretches of it, and the codes of a
// few letters (positions count from 1).
constexpr int kPhraseLength = 33;
constexpr qint32 kPhraseSum = 6532;
struct Stretch {
  int first;
  int last;
  qint32 sum;
};
constexpr std::array<Stretch, 2> kPhraseStretches = {
    {{1, 11, 2343}, {12, 22, 1971}}};
struct Letter {
  int position;
  int code;
};
constexpr std::array<Letter, 4> kPhraseLetters = {
    {{1, 210}, {13, 241}, {24, 249}, {30, 240}}};

qint32 SumOf(std::u32string_view text) {
  quint32 sum = 0;  // wraps like a 32-bit register instead of overflowing
  for (const char32_t c : text) sum += static_cast<quint32>(CodePageCode(c));
  return static_cast<qint32>(sum);
}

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

AboutWindow::AboutWindow(SettingsStore& store, QWidget* mainWindow,
                         QAction* maximize, QAction* about)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      m_store(store),
      m_mainWindow(mainWindow),
      m_maximize(maximize),
      m_about(about) {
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

  m_label2 = createLabel("Label2", 105, 0, 5940, 1005);
  m_label2->setFont(comic);
  m_label2->setText(tr("Velmor's Lirno by"));
  m_label2->setToolTip(tr("The best program in the world !!!"));
  SetTextColor(m_label2, kGreen);
  m_label2->adjustSize();

  m_label4 = createLabel("Label4", 105, 1050, 7260, 1005);
  m_label4->setFont(comic);
  m_label4->setText(QString::fromUtf8(build::kAuthorName));
  m_label4->setToolTip(tr("Genius"));
  SetTextColor(m_label4, kGreen);
  m_label4->adjustSize();

  // The version label keeps its design size; its caption is set on opening.
  m_label1 = createLabel("Label1", 105, 2100, 7350, 870);
  m_label1->setFont(comic);
  SetTextColor(m_label1, kGreen);

  m_label3 = createLabel("Label3", 105, 3045, 7395, 480);
  m_label3->setFont(
      CaptionFont(QStringLiteral("Courier New"), 21.75, QFont::TypeWriter));
  m_label3->setText(tr("Посетите страничку Лирно !!!"));
  m_label3->setToolTip(
      tr("Голубая мечта моего детства - рулон туалетной бумаги !!!"));
  m_label3->setCursor(Qt::ArrowCursor);
  SetTextColor(m_label3, kRed);
  m_label3->adjustSize();
}

// The opening steps, in their order; the window is then centred on the
// screen.
void AboutWindow::load() {
  const int width = m_label3->x() + m_label3->width();
  if (m_mainWindow) m_mainWindow->hide();
  if (m_maximize) m_maximize->setEnabled(false);
  if (m_about) m_about->setEnabled(false);
  const int height = m_label3->y() + m_label3->height();
  m_label1->setText(tr("Version %1.%2.%3")
                        .arg(build::kVersionMajor)
                        .arg(build::kVersionMinor)
                        .arg(build::kVersionPatch) +
                    QLatin1Char('\n'));

  setFixedSize(width, height);
  const QScreen* screen =
      m_mainWindow ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    move(screen->geometry().center() - rect().center());
  }
}

// The closing steps: the main window comes back, then the tray actions.
void AboutWindow::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  if (m_mainWindow) m_mainWindow->show();
  if (m_maximize) m_maximize->setEnabled(true);
  if (m_about) m_about->setEnabled(true);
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
  activateWindow();
  setFocus(Qt::ActiveWindowFocusReason);
}

void AboutWindow::closeEvent(QCloseEvent* event) {
  unload();
  event->accept();
}

void AboutWindow::labelClicked(QLabel* label) {
  if (label == m_label3) {
    openHomePage();
  } else if (label == m_label4) {
    mailAuthor();
  }
  close();
}

// Label3 and Label4 light up blue under the mouse; anywhere else both take
// their own colours again.
void AboutWindow::hover(QObject* over) {
  if (over == m_label3) {
    SetTextColor(m_label3, kBlue);
  } else if (over == m_label4) {
    SetTextColor(m_label4, kBlue);
  } else {
    SetTextColor(m_label3, kRed);
    SetTextColor(m_label4, kGreen);
  }
}

void AboutWindow::openHomePage() {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(build::kHomePage)));
}

// The subject names the start count, -1 when it is absent or unreadable.
// QUrl sends the subject's spaces percent-encoded, the safe form of the same
// link.
void AboutWindow::mailAuthor() {
  const int starts =
      ParseInt16(m_store.ReadSetting(keys::kStarts)).value_or(qint16(-1));
  const QString link =
      QStringLiteral("mailto:") + QString::fromUtf8(build::kAuthorMail) +
      QStringLiteral("?subject=Lirno User N") + QString::number(starts);
  QDesktopServices::openUrl(QUrl(link));
}

QString HelpText() { return QString::fromUtf8(kHelpText); }

qint32 AscSum(const QString& text) { return SumOf(text.toStdU32String()); }

bool IsHiddenPhrase(const QString& text) {
  // A code point takes one or two UTF-16 units: rule out the rest cheaply.
  if (text.size() < kPhraseLength || text.size() > 2 * kPhraseLength) {
    return false;
  }
  const std::u32string chars = text.toStdU32String();
  if (chars.size() != static_cast<std::size_t>(kPhraseLength)) return false;
  const std::u32string_view view(chars);
  if (SumOf(view) != kPhraseSum) return false;
  for (const Stretch& part : kPhraseStretches) {
    const auto from = static_cast<std::size_t>(part.first - 1);
    const auto count = static_cast<std::size_t>(part.last - part.first + 1);
    if (SumOf(view.substr(from, count)) != part.sum) return false;
  }
  for (const Letter& letter : kPhraseLetters) {
    if (CodePageCode(chars[static_cast<std::size_t>(letter.position - 1)]) !=
        letter.code) {
      return false;
    }
  }
  return true;
}

QString HiddenMessage() {
  return QString::fromUtf8(kHiddenMessage) + QLatin1Char('\n') +
         QString::fromUtf8(build::kAuthorName);
}

}  // namespace lirno
