// The translation controller of the main window: when the input pane is
// translated, and the output pane's follow-up.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "corrector/translate.h"
#include "settings/setting_formats.h"
#include "settings/settings_store.h"
#include "ui/form1.h"
#include "ui/pane_text.h"

namespace lirno {
namespace {

// Ten ticks of 100 ms after the last edit, the input is translated.
constexpr qint16 kTicksToTranslate = 10;

}  // namespace

// The edit handler: every change of the input pane, and the timer's and the
// Translate command's call.
void Form1::text1Change() {
  if (!m_autoOn) return;
  if (m_tickCount < kTicksToTranslate) {
    m_tickCount = 0;
    if (!m_timer1->isActive()) m_timer1->start();
    return;
  }
  runTranslation();
}

void Form1::timer1Timer() {
  ++m_tickCount;
  if (m_tickCount >= kTicksToTranslate) {
    text1Change();
    m_tickCount = 0;
    m_timer1->stop();
  }
}

// Translate: converts at once while automatic translation is off.
void Form1::translateNow() {
  m_autoOn = true;
  m_tickCount = kTicksToTranslate;
  text1Change();
  m_autoOn = false;
  m_tickCount = 0;
}

// The whole input through the chain; the result replaces the output pane.
// The pointer shows the wait while it runs.
void Form1::runTranslation() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::u32string text = PaneText(m_text1).toStdU32String();
  setOutputText(QString::fromStdU32String(Translate(m_rules, text, m_spellOn)));
  QApplication::restoreOverrideCursor();
}

void Form1::toggleSpelling(bool checked) {
  m_store.WriteSetting(keys::kSpell, FormatBool(checked));
  m_spellOn = checked;
}

void Form1::toggleAutoTranslation(bool checked) {
  m_autoOn = checked;
  m_store.WriteSetting(keys::kSrazu, FormatBool(checked));
  showTranslateMenu();
}

void Form1::showTranslateMenu() { m_mnuSrazu->setVisible(!m_autoOn); }

// Every new text of the output pane is followed by its end coming into
// view and the focus going back to the input pane.
void Form1::setOutputText(const QString& text) {
  m_text2->setPlainText(text);
  followOutput();
}

void Form1::followOutput() {
  QTextCursor cursor = m_text2->textCursor();
  cursor.movePosition(QTextCursor::End);
  m_text2->setTextCursor(cursor);
  m_text2->ensureCursorVisible();
  m_text1->setFocus(Qt::OtherFocusReason);
}

}  // namespace lirno
