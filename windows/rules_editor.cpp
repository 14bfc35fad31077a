#include "windows/rules_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>

#include "core/rule_table.h"
#include "core/text.h"
#include "settings/settings_store.h"
#include "windows/twips.h"

namespace lirno {
namespace {

// The instructions under the boxes; the odd blanks are part of the text.
constexpr char kInstructions[] = QT_TRANSLATE_NOOP(
    "lirno::RulesEditor",
    R"(Все буквы пишите маленькими. Большая буква будет писаться точно так же как и маленькая, но начинаться ,если это комбинация, с большой, а если это одна буква, то она будет  такой же, но заглавной (кто понял, что я сказал, поднимите руку). Например, если вы хотите писать букву "щ" не "shc" ,а "sch", то напишите это маленькими буквами в соответствующем поле, большая "Щ" будет писаться "Sch" .)");

// Built-in sizes in twips.
constexpr int kOuterWidth = 5430;
constexpr int kOuterHeight = 6315;
constexpr int kBoxWidth = 1170;
constexpr int kBoxHeight = 285;
constexpr int kFirstTop = 105;
constexpr int kRowStep = 315;

// The three columns of boxes: letters first..last, the boxes' left edge, the
// labels' usual left edge and how far a label sits below its box.
struct Column {
  int first;
  int last;
  int boxLeft;
  int labelLeft;
  int labelDrop;
};
constexpr std::array<Column, 3> kColumns = {
    {{1, 15, 420, 105, 45}, {16, 30, 2205, 1920, 45}, {31, 33, 3885, 3570, 0}}};

// Labels of wide letters stand further left (э further right).
struct LabelShift {
  int letter;
  int left;
};
constexpr std::array<LabelShift, 5> kLabelShifts = {
    {{8, 45}, {22, 1845}, {27, 1845}, {29, 1845}, {31, 3600}}};

// Separator lines from (x1, y1) to (x2, y2).
struct Line {
  const char* name;
  int x1;
  int y1;
  int x2;
  int y2;
};
constexpr std::array<Line, 3> kLines = {{{"Line1", 0, 4935, 5460, 4935},
                                         {"Line3", 1680, 0, 1680, 4830},
                                         {"Line4", 3465, 0, 3465, 4935}}};

// A push button whose caption wraps at its blanks, so that a tall, narrow
// button shows its caption one word to a line. When the lines are taller
// than the button, they move closer together rather than being cut off. A
// caption whose every word would stand alone on a tall, narrow button (one
// letter to a line) is written along the button instead, reading upwards,
// in a smaller size where it needs one.
class WrappingButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) {
      flags |= Qt::TextHideMnemonic;
    }
    const QRect area =
        style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QFontMetrics metrics(font());
    const QStringList lines = WrapCaption(caption, metrics, area.width());
    if (area.height() > area.width() && lines.size() > 1 &&
        std::all_of(lines.begin(), lines.end(), [](QString line) {
          return line.remove(u'&').size() == 1;
        })) {
      QFont along = font();
      const int length =
          metrics.horizontalAdvance(QString(caption).remove(u'&'));
      if (length > area.height()) {
        along.setPointSizeF(along.pointSizeF() * area.height() / length);
      }
      painter.setFont(along);
      painter.translate(area.center());
      painter.rotate(-90);
      const QRect turned(-area.height() / 2, -area.width() / 2, area.height(),
                         area.width());
      painter.drawItemText(turned, flags, option.palette, isEnabled(), caption,
                           QPalette::ButtonText);
      return;
    }
    const int count = static_cast<int>(lines.size());
    const int step = std::min(metrics.lineSpacing(), area.height() / count);
    int top = area.top() + (area.height() - step * count) / 2;
    for (const QString& line : lines) {
      painter.drawItemText(QRect(area.left(), top, area.width(), step), flags,
                           option.palette, isEnabled(), line,
                           QPalette::ButtonText);
      top += step;
    }
  }

 private:
  // Breaks the caption at its blanks into lines no wider than the width (a
  // word wider than that stands alone); the blanks inside a line are kept.
  static QStringList WrapCaption(const QString& caption,
                                 const QFontMetrics& metrics, int width) {
    const auto shown = [&metrics](QString text) {
      return metrics.horizontalAdvance(text.remove(u'&'));
    };
    QStringList lines;
    QString line;
    qsizetype i = 0;
    while (i < caption.size()) {
      const qsizetype blankStart = i;
      while (i < caption.size() && caption[i].isSpace()) ++i;
      const qsizetype wordStart = i;
      while (i < caption.size() && !caption[i].isSpace()) ++i;
      const QString blanks = caption.mid(blankStart, wordStart - blankStart);
      const QString word = caption.mid(wordStart, i - wordStart);
      if (word.isEmpty()) break;
      if (line.isEmpty()) {
        line = word;
      } else if (shown(line + blanks + word) <= width) {
        line += blanks + word;
      } else {
        lines.append(line);
        line = word;
      }
    }
    lines.append(line);
    return lines;
  }
};

QFont DesignFont(const QString& family, qreal points, QFont::StyleHint hint) {
  QFont font(family);
  font.setPointSizeF(points);
  font.setStyleHint(hint);
  return font;
}

// The user types at most three characters into a box. A longer spelling from
// the store is shown whole (typing cannot lengthen it), so that an untouched
// box still equals the rule in use.
constexpr int kTypedLength = static_cast<int>(kMaxSpelling);

void ShowSpelling(QLineEdit* box, const std::u32string& spelling) {
  const QString text = QString::fromStdU32String(spelling);
  box->setMaxLength(std::max(kTypedLength, static_cast<int>(text.size())));
  box->setText(text);
}

QString LetterCaption(int k) {
  const char32_t small = kAlphabet[static_cast<std::size_t>(k - 1)];
  const char32_t capital[] = {ToUpper(small), U',', small};
  return QString::fromUcs4(capital, 3);
}

}  // namespace

RulesEditor::RulesEditor(RuleTable& rules, SettingsStore& store)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_rules(rules),
      m_store(store) {
  setObjectName(QStringLiteral("Form3"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Rules of translition..."));

  // The form's own font, the small dialog font; its controls inherit it.
  QFont font = this->font();
  font.setPointSizeF(8.0);
  setFont(font);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window,
                   QApplication::palette("QMenu").color(QPalette::Window));
  setPalette(palette);
  setAutoFillBackground(true);

  // The outer size is a built-in size; the window system adds its frame to
  // the client area, so the client area takes the whole of it. The controls
  // stand on a page in a scroll area, which scrolls only when the screen is
  // too small for the window (showEvent).
  m_content = new QWidget;
  m_content->setObjectName(QStringLiteral("rulesPage"));
  m_content->setFixedSize(
      TwipsRect(this, 0, 0, kOuterWidth, kOuterHeight).size());
  createBoxes();
  createButtons();
  createLines();
  createInstructions();
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("rulesScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(m_content);
  scroll->viewport()->setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  setFixedSize(m_content->size());

  // Escape closes the editor as Back does.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &RulesEditor::back);
  load();
}

// A window larger than the screen's free area shrinks to it, its page
// scrolling, and moves onto it, so that Save, Reset and Back can be reached.
void RulesEditor::fitToScreen() {
  const QScreen* shown = screen();
  if (shown == nullptr) return;
  const QRect free = shown->availableGeometry();
  const QSize frame = frameGeometry().size() - size();
  const QSize room = free.size() - frame;
  const QSize wanted = m_content->size();
  if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
    return;
  }
  setFixedSize(wanted.boundedTo(room));
  move(std::clamp(x(), free.left(), free.right() - frame.width() - width()),
       std::clamp(y(), free.top(), free.bottom() - frame.height() - height()));
}

RulesEditor::~RulesEditor() = default;

void RulesEditor::createBoxes() {
  for (const Column& column : kColumns) {
    for (int k = column.first; k <= column.last; ++k) {
      const int top = kFirstTop + kRowStep * (k - column.first);
      // The letter's label lies under its box where the two meet.
      int labelLeft = column.labelLeft;
      for (const LabelShift& shift : kLabelShifts) {
        if (shift.letter == k) labelLeft = shift.left;
      }
      auto* label = new QLabel(LetterCaption(k), m_content);
      label->setObjectName(QStringLiteral("Label1(%1)").arg(k - 1));
      label->move(
          TwipsRect(this, labelLeft, top + column.labelDrop, 0, 0).topLeft());
      label->adjustSize();

      auto* box = new QLineEdit(m_content);
      box->setObjectName(QStringLiteral("Text1(%1)").arg(k));
      box->setMaxLength(kTypedLength);
      box->setGeometry(
          TwipsRect(this, column.boxLeft, top, kBoxWidth, kBoxHeight));
      m_boxes[static_cast<std::size_t>(k - 1)] = box;
      // A caption wider than the room before its box moves left, so that
      // the box covers none of it.
      if (label->geometry().right() >= box->x()) {
        label->move(std::max(0, box->x() - label->width()), label->y());
      }
    }
  }
}

void RulesEditor::createButtons() {
  struct Button {
    const char* name;
    const char* caption;
    QRect twips;
    const char* family;
    qreal points;
    void (RulesEditor::*click)();
  };
  const Button buttons[] = {
      {"Command1", QT_TR_NOOP("&S  a v  e"), QRect(3570, 1155, 855, 3060),
       "Courier New", 30.0, &RulesEditor::save},
      {"Command2", QT_TR_NOOP("&R e s e t"), QRect(4410, 1155, 855, 3060),
       "Courier New", 30.0, &RulesEditor::reset},
      {"Command3", QT_TR_NOOP("&B a c k"), QRect(3570, 4200, 1695, 645),
       "Courier", 18.75, &RulesEditor::back},
  };
  for (const Button& row : buttons) {
    auto* button = new WrappingButton(tr(row.caption), m_content);
    button->setObjectName(QString::fromLatin1(row.name));
    button->setFont(DesignFont(QString::fromLatin1(row.family), row.points,
                               QFont::TypeWriter));
    button->setGeometry(TwipsRect(this, row.twips.x(), row.twips.y(),
                                  row.twips.width(), row.twips.height()));
    button->setAutoDefault(false);
    const auto click = row.click;
    connect(button, &QPushButton::clicked, this,
            [this, click] { (this->*click)(); });
  }
}

void RulesEditor::createLines() {
  for (const Line& line : kLines) {
    auto* frame = new QFrame(m_content);
    frame->setObjectName(QString::fromLatin1(line.name));
    const bool horizontal = line.y1 == line.y2;
    frame->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    QRect area =
        TwipsRect(this, line.x1, line.y1, line.x2 - line.x1, line.y2 - line.y1);
    if (horizontal) {
      area.setHeight(1);
    } else {
      area.setWidth(1);
    }
    frame->setGeometry(area);
  }
}

// The instructions run the width of the window. Where this desktop's font
// wraps them into more lines than the built-in layout leaves room for, the
// window grows by that much, so that no line is cut off.
void RulesEditor::createInstructions() {
  auto* label = new QLabel(tr(kInstructions), m_content);
  label->setObjectName(QStringLiteral("Label2"));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QRect area = TwipsRect(this, 0, 5040, 5460, 1665);
  area.setWidth(std::min(area.width(), m_content->width()));
  label->setGeometry(area);
  int needed = area.top() + label->heightForWidth(area.width());

  // Under them, which scheme the boxes are: the one the window's Latin
  // Scheme menu calls Lirno.
  auto* scheme = new QLabel(
      tr("These are the spellings of the Lirno scheme; Rules \u203A Latin "
         "Scheme chooses another for Cyrillic."),
      m_content);
  scheme->setObjectName(QStringLiteral("Label3"));
  scheme->setWordWrap(true);
  scheme->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int gap = TwipsRect(this, 0, 0, 0, 90).height();
  const QRect line(area.left(), needed + gap, area.width(),
                   scheme->heightForWidth(area.width()));
  scheme->setGeometry(line);
  needed = line.bottom() + 1 + gap;
  if (needed > m_content->height()) m_content->setFixedHeight(needed);
}

// Each box shows the stored spelling, or the default where none is stored.
void RulesEditor::load() {
  for (int k = 1; k <= kLetterCount; ++k) {
    if (const auto stored = m_store.ReadRule(k)) {
      m_rules.SetLatinRule(k, stored->toStdU32String());
    } else {
      m_rules.SetDefaultRules(0);
    }
    ShowSpelling(m_boxes[static_cast<std::size_t>(k - 1)],
                 m_rules.LatinRule(k));
  }
}

// Save: only boxes that differ from the rule in use are taken into the table
// and stored, exactly as typed; then the editor closes.
void RulesEditor::save() {
  bool changed = false;
  for (int k = 1; k <= kLetterCount; ++k) {
    const QString typed = m_boxes[static_cast<std::size_t>(k - 1)]->text();
    const std::u32string spelling = typed.toStdU32String();
    if (spelling != m_rules.LatinRule(k)) {
      m_rules.SetLatinRule(k, spelling);
      m_store.WriteRule(k, typed);
      changed = true;
    }
  }
  if (changed) emit rulesChanged();
  close();
}

// Reset: stored spellings are deleted and their slots emptied, the default
// fill gives them their defaults, and the editor stays open.
void RulesEditor::reset() {
  for (int k = 1; k <= kLetterCount; ++k) {
    if (m_store.ReadRule(k)) {
      m_store.RemoveRule(k);
      m_rules.SetLatinRule(k, std::u32string_view());
    }
  }
  m_rules.SetDefaultRules(0);
  showRules();
  emit rulesChanged();
}

// Back: the editor closes; typed changes are dropped.
void RulesEditor::back() { close(); }

void RulesEditor::showRules() {
  for (int k = 1; k <= kLetterCount; ++k) {
    ShowSpelling(m_boxes[static_cast<std::size_t>(k - 1)],
                 m_rules.LatinRule(k));
  }
}

// Closing by any means (Save, Back, the close box) reports once.
void RulesEditor::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  emit closed();
}

void RulesEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_opened) return;
  m_opened = true;
  fitToScreen();
  emit opened();
}

void RulesEditor::closeEvent(QCloseEvent* event) {
  unload();
  event->accept();
}

}  // namespace lirno
