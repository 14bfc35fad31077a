// The window's states and placement on a bare widget, without the main
// window's panes, menus or session.
#include "ui/window_states.h"

#include <QScreen>
#include <QTest>
#include <cmath>

#include "settings/settings_store.h"
#include "tests/support/platform.h"
#include "tests/support/temporary_store.h"

namespace lirno::testing {
namespace {

// At 96 DPI: 15 twips to a pixel.
constexpr double kTwipsPerPixel = 15;

// A widget that hands its events on as the main window does. Whether a
// minimized window may hide is the test's choice.
class Window : public QWidget {
 public:
  Window() : states(this, [this] { return canHide; }) {}

  bool canHide = true;
  WindowStates states;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    states.resized();
  }
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    states.moved();
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && states.stateChanged()) {
      states.resized();
    }
  }
};

// A stored side in twips; NaN is one that could not be read.
std::optional<double> Side(double twips) {
  if (std::isnan(twips)) return std::nullopt;
  return twips;
}

}  // namespace

class WindowStatesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
  }

  // A start in the maximized state keeps the stored normal placement for
  // the first normal state; a side that cannot be read or placed keeps
  // what the window had.
  void restoreAfterMaximizedStart_data() {
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("width");
    QTest::addColumn<QRect>("restored");
    const double none = qQNaN();
    const double px = kTwipsPerPixel;
    QTest::newRow("whole") << 40 * px << 30 * px << 200 * px << 300 * px
                           << QRect(30, 40, 300, 200);
    QTest::newRow("no position")
        << none << none << 200 * px << 300 * px << QRect(10, 20, 300, 200);
    QTest::newRow("no size")
        << 40 * px << 30 * px << none << none << QRect(30, 40, 120, 90);
    QTest::newRow("beyond the window system")
        << 1e9 << -1e9 << -15.0 << 1e12 << QRect(10, 20, 120, 90);
  }
  void restoreAfterMaximizedStart() {
    QFETCH(double, top);
    QFETCH(double, left);
    QFETCH(double, height);
    QFETCH(double, width);
    QFETCH(QRect, restored);
    if (OnWayland()) QSKIP("the compositor places the window");
    Window window;
    window.move(10, 20);
    window.resize(120, 90);
    window.states.startMaximized(
        {Side(top), Side(left), Side(height), Side(width)});
    QVERIFY(window.states.restorePending());
    window.show();
    QVERIFY(window.states.wasMaximized());
    QVERIFY(window.states.restorePending());

    window.setWindowState(Qt::WindowNoState);
    QVERIFY(!window.states.wasMaximized());
    QVERIFY(!window.states.restorePending());
    QCOMPARE(QRect(window.pos(), window.size()), restored);
  }

  // A minimized window hides only when something can bring it back, and
  // a minimize drops a pending restore; it stays minimized once the event
  // loop has run (on Wayland Qt takes the state back meanwhile, and a
  // window comes back from there only by being shown anew). Leaving the
  // state shows it again.
  void minimize_data() {
    QTest::addColumn<bool>("canHide");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("tray, normal") << true << false;
    QTest::newRow("tray, maximized") << true << true;
    QTest::newRow("no tray, normal") << false << false;
    QTest::newRow("no tray, maximized") << false << true;
  }
  void minimize() {
    QFETCH(bool, canHide);
    QFETCH(bool, maximized);
    Window window;
    window.canHide = canHide;
    if (maximized) window.states.startMaximized({});
    window.show();
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    QTest::qWait(100);
    QVERIFY(window.states.minimizedHere());
    QCOMPARE(window.isHidden(), canHide);
    QVERIFY(!window.states.restorePending());
    QCOMPARE(window.states.wasMaximized(), maximized);

    window.states.leaveWaylandMinimized();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    if (OnWayland()) window.show();
    QVERIFY(window.isVisible());
    QVERIFY(!window.states.minimizedHere());
    QCOMPARE(window.states.wasMaximized(), maximized);
  }

  // The top below the desktop's bottom edge or the left beyond its right
  // edge; on the edge is still on the screen. Never on Wayland, where the
  // position a program has is not the window's.
  void offScreen_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("off");
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const int bottom = desktop.y() + desktop.height();
    const int right = desktop.x() + desktop.width();
    QTest::newRow("inside") << QPoint(10, 10) << false;
    QTest::newRow("above and left") << QPoint(-500, -500) << false;
    QTest::newRow("on the bottom edge") << QPoint(10, bottom) << false;
    QTest::newRow("below") << QPoint(10, bottom + 1) << true;
    QTest::newRow("on the right edge") << QPoint(right, 10) << false;
    QTest::newRow("right of it") << QPoint(right + 1, 10) << true;
  }
  void offScreen() {
    QFETCH(QPoint, at);
    QFETCH(bool, off);
    Window window;
    window.move(at);
    QCOMPARE(window.states.isOffScreen(), off && !OnWayland());
  }

  void screenQuarter() {
    if (OnWayland()) QSKIP("the compositor places the window");
    Window window;
    window.move(300, 200);
    window.resize(50, 40);
    window.states.placeInScreenQuarter();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(QRect(window.pos(), window.size()),
             QRect(area.topLeft(), area.size() / 2));
  }

  // In the normal state a window that crosses the screen's free area moves
  // in, one larger than it shrinks to it, frame included; one that fits
  // stays, and so does a minimized one.
  void fitToScreen_data() {
    QTest::addColumn<QRect>("place");  // frame position, inner size
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("moves");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect crossing(area.right() - 100, 40, 300, 200);
    QTest::newRow("fits") << QRect(50, 40, 300, 200) << false << false;
    QTest::newRow("crosses the right edge") << crossing << false << true;
    QTest::newRow("larger than the screen")
        << QRect(0, 0, area.width() + 50, area.height() + 50) << false << true;
    QTest::newRow("minimized") << crossing << true << false;
  }
  void fitToScreen() {
    QFETCH(QRect, place);
    QFETCH(bool, minimized);
    QFETCH(bool, moves);
    if (OnWayland()) QSKIP("the compositor places the window");
    Window window;
    window.canHide = false;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.move(place.topLeft());
    window.resize(place.size());
    if (minimized) window.setWindowState(Qt::WindowMinimized);
    const QRect placed = window.frameGeometry();
    window.states.fitToScreen();
    const QRect fitted = window.frameGeometry();
    if (!moves) {
      QCOMPARE(fitted, placed);
      return;
    }
    const QRect area = window.screen()->availableGeometry();
    QVERIFY2(area.contains(fitted), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                   .arg(fitted.x())
                                                   .arg(fitted.y())
                                                   .arg(fitted.width())
                                                   .arg(fitted.height())));
  }

  // The state in every state, the placement in whole twips only in the
  // normal one; on Wayland, which tells no position, the stored one stays.
  void storePlacement_data() {
    QTest::addColumn<int>("state");  // 0 normal, 1 minimized, 2 maximized
    QTest::addColumn<bool>("placement");
    QTest::newRow("normal") << 0 << true;
    QTest::newRow("minimized") << 1 << false;
    QTest::newRow("maximized") << 2 << false;
  }
  void storePlacement() {
    QFETCH(int, state);
    QFETCH(bool, placement);
    TemporaryStore fixture;
    SettingsStore& store = fixture.store();
    store.Write(settings::kTop, 1500.0);
    store.Write(settings::kLeft, 3000.0);
    Window window;
    window.canHide = false;
    window.move(30, 40);
    window.resize(300, 200);
    window.show();
    if (state == 2) window.setWindowState(Qt::WindowMaximized);
    if (state == 1) window.setWindowState(Qt::WindowMinimized);
    window.states.storePlacement(store);

    QCOMPARE(store.Read(settings::kWindowState), std::optional<double>(state));
    if (!placement || OnWayland()) {
      QCOMPARE(store.Read(settings::kTop), std::optional(1500.0));
      QCOMPARE(store.Read(settings::kLeft), std::optional(3000.0));
    } else {
      QCOMPARE(store.Read(settings::kTop), std::optional(40 * kTwipsPerPixel));
      QCOMPARE(store.Read(settings::kLeft), std::optional(30 * kTwipsPerPixel));
    }
    if (!placement) {
      QVERIFY(!store.IsSet(SettingId::kWidth));
      return;
    }
    QCOMPARE(store.Read(settings::kWidth), std::optional(300 * kTwipsPerPixel));
    QCOMPARE(store.Read(settings::kHeight),
             std::optional(200 * kTwipsPerPixel));
  }
};

}  // namespace lirno::testing

QTEST_MAIN(lirno::testing::WindowStatesTest)
#include "window_states_test.moc"
