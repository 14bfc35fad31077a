#include "ui/tray_controller.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <array>

#include "windows/app_icon.h"

namespace lirno {
namespace {

// The mouse actions on the icon that do something, and what they report.
struct Click {
  QSystemTrayIcon::ActivationReason reason;
  void (TrayController::*report)();
};
constexpr std::array<Click, 2> kClicks = {{
    {QSystemTrayIcon::Trigger, &TrayController::leftClicked},
    {QSystemTrayIcon::Context, &TrayController::rightClicked},
}};

}  // namespace

TrayController::TrayController(QMenu* menu, QObject* parent)
    : QObject(parent), m_menu(menu) {}

void TrayController::createIcon() {
  if (m_icon != nullptr) return;
  m_icon = new QSystemTrayIcon(LirnoIcon(), this);
  m_icon->setObjectName(QStringLiteral("TrayIcon"));
  m_icon->setToolTip(tr("Velmor's Lirno"));
  connect(m_icon, &QSystemTrayIcon::activated, this, &TrayController::activate);
  // Without a tray Qt falls back to the X11 embedding, which only the xcb
  // platform carries: shown elsewhere, the icon would only warn. On X11 it
  // is shown all the same, and appears once a tray comes.
  if (QGuiApplication::platformName() == QLatin1String("xcb") ||
      QSystemTrayIcon::isSystemTrayAvailable()) {
    m_icon->show();
  }
}

void TrayController::deleteIcon() {
  if (m_icon == nullptr) return;
  m_icon->hide();
  delete m_icon;
  m_icon = nullptr;
}

void TrayController::showMenu() { m_menu->popup(QCursor::pos()); }

bool TrayController::showMessage(const QString& title, const QString& message,
                                 bool problem) {
  if (m_icon == nullptr) return false;
  m_icon->showMessage(
      title, message,
      problem ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
  return true;
}

void TrayController::activate(QSystemTrayIcon::ActivationReason reason) {
  for (const Click& click : kClicks) {
    if (click.reason == reason) {
      emit(this->*click.report)();
      return;
    }
  }
}

}  // namespace lirno
