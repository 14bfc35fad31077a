// The main window's tray icon in a real X11 system tray: run by
// run_with_tray.sh on an Xvfb display whose tray host embeds the icon. The
// clicks are real X events on the icon's embedded window.
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolTip>
#include <optional>

#include "main_window_harness.h"

namespace lirno::testing {
namespace {

// Qt's own name for the window it embeds in the X11 tray.
constexpr char kIconWindowName[] = "QSystemTrayIconSys";

// Runs an X11 tool on the test's display; what it printed, or nothing
// when it failed.
std::optional<QString> RunTool(const QString& program,
                               const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(10000) ||
      process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return std::nullopt;
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString WindowId(WId id) {
  return QStringLiteral("0x") + QString::number(id, 16);
}

// What xwininfo tells of the window: one line of its report after the
// label, or "" when there is no such window or line.
QString WindowInfo(WId id, const char* label,
                   const QString& option = QString()) {
  QStringList arguments{QStringLiteral("-id"), WindowId(id)};
  if (!option.isEmpty()) arguments.prepend(option);
  const QString info =
      RunTool(QStringLiteral("xwininfo"), arguments).value_or(QString());
  const qsizetype at = info.indexOf(QLatin1String(label));
  if (at < 0) return QString();
  return info.mid(at + qsizetype(qstrlen(label)))
      .section(QLatin1Char('\n'), 0, 0)
      .trimmed();
}

// What the X server says of the window: "IsViewable", "IsUnMapped",
// "IsUnviewable", or "" when there is no such window.
QString MapState(WId id) { return WindowInfo(id, "Map State:"); }

// True when the window sits inside another one (the tray's), not directly
// on the root window.
bool IsEmbedded(WId id) {
  const QString parent =
      WindowInfo(id, "Parent window id:", QStringLiteral("-children"));
  return !parent.isEmpty() &&
         !parent.contains(QLatin1String("(the root window)")) &&
         !parent.contains(QLatin1String("(none)"));
}

// True when the window manager shows the window maximized.
bool ShownMaximized(WId id) {
  const QString state =
      RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(id),
                                        QStringLiteral("_NET_WM_STATE")})
          .value_or(QString());
  return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ")) &&
         state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"));
}

// Asks the window manager to minimize the window, as the title bar's
// minimize button does.
bool Minimize(QWidget& window) {
  return RunTool(QStringLiteral("xdotool"),
                 {QStringLiteral("windowminimize"), WindowId(window.winId())})
      .has_value();
}

// The widget Qt embeds in the tray for the icon, or null.
QWidget* IconWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String(kIconWindowName)) return widget;
  }
  return nullptr;
}

// Moves the pointer to the point of the screen and, with a button (1 left,
// 3 right), presses and releases it there: real input through the X
// server. (xdotool's --sync would wait forever when the pointer is already
// there.)
bool PointAt(const QPoint& global, int button = 0) {
  QStringList arguments{QStringLiteral("mousemove"),
                        QString::number(global.x()),
                        QString::number(global.y())};
  if (button != 0) {
    arguments << QStringLiteral("click") << QString::number(button);
  }
  return RunTool(QStringLiteral("xdotool"), arguments).has_value();
}

// A click after a pause, so that two clicks never make a double click.
bool ClickAt(const QPoint& global, int button) {
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
  return PointAt(global, button);
}

// The middle of the icon in the tray, on the screen, as the X server
// places it.
QPoint IconCentre() {
  QWidget* icon = IconWindow();
  if (icon == nullptr) return {};
  const WId id = icon->winId();
  bool ok[4] = {};
  const int x = WindowInfo(id, "Absolute upper-left X:").toInt(&ok[0]);
  const int y = WindowInfo(id, "Absolute upper-left Y:").toInt(&ok[1]);
  const int width = WindowInfo(id, "Width:").toInt(&ok[2]);
  const int height = WindowInfo(id, "Height:").toInt(&ok[3]);
  if (!(ok[0] && ok[1] && ok[2] && ok[3])) return {};
  return {x + width / 2, y + height / 2};
}

bool ClickIcon(int button) {
  const QPoint centre = IconCentre();
  return !centre.isNull() && ClickAt(centre, button);
}

// Starts the window and lets its window-state handling ask the desktop
// itself whether there is a tray, as the program does.
MainWindow& StartWithRealTray(Harness& harness) {
  MainWindow& form = harness.start();
  form.dialogs().trayAvailable = StandardDialogs().trayAvailable;
  return form;
}

// How the main window stands, as both the program and the X server (with
// its window manager) see it: "hidden" in the tray, shown "normal" or
// "maximized", or else what each of them says.
QString Seen(MainWindow& form) {
  const WId id = form.winId();
  const QString map = MapState(id);
  const bool managerMaximized = ShownMaximized(id);
  if (!form.isVisible() && form.isMinimized() &&
      map == QLatin1String("IsUnMapped")) {
    return QStringLiteral("hidden");
  }
  if (form.isVisible() && !form.isMinimized() &&
      map == QLatin1String("IsViewable") &&
      form.isMaximized() == managerMaximized &&
      form.wasMaximized() == managerMaximized) {
    return managerMaximized ? QStringLiteral("maximized")
                            : QStringLiteral("normal");
  }
  return QStringLiteral(
             "visible %1, minimized %2, maximized %3, wasMaximized %4; X: "
             "%5, maximized %6")
      .arg(form.isVisible())
      .arg(form.isMinimized())
      .arg(form.isMaximized())
      .arg(form.wasMaximized())
      .arg(map)
      .arg(managerMaximized);
}

// The last reason the icon reported.
int LastReason(const QSignalSpy& spy) {
  return spy.isEmpty() ? -1 : spy.last().at(0).toInt();
}

}  // namespace

class TrayX11Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      QSKIP(
          "needs an X11 display with a system tray: run through "
          "tests/ui/run_with_tray.sh");
    }
    // The tray host may still be taking the tray selection.
    const bool available = QTest::qWaitFor(
        [] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 20000);
    if (!available) {
      if (qEnvironmentVariableIsSet("LIRNO_TRAY_HOST")) {
        QFAIL(
            "the tray host was started, but nobody owns the tray selection "
            "_NET_SYSTEM_TRAY_S0 after 20 s");
      }
      QSKIP("no system tray on this X11 display (_NET_SYSTEM_TRAY_S0)");
    }
  }

  // After the startup the icon sits in the tray, drawn, with its tip, and
  // pointing at it shows the tip.
  void iconInTheTray() {
    Harness harness;
    MainWindow& form = StartWithRealTray(harness);
    QVERIFY(form.tray().hasIcon());
    auto* tray = form.findChild<QSystemTrayIcon*>();
    QVERIFY(tray != nullptr);
    QVERIFY(tray->isVisible());
    QCOMPARE(tray->toolTip(), QStringLiteral("Velmor's Lirno"));
    QVERIFY(!tray->icon().isNull());

    QTRY_VERIFY(IconWindow() != nullptr);
    QWidget* icon = IconWindow();
    const WId id = icon->winId();
    QTRY_VERIFY_WITH_TIMEOUT(IsEmbedded(id), 10000);
    QTRY_COMPARE(MapState(id), QStringLiteral("IsViewable"));
    QCOMPARE(icon->toolTip(), QStringLiteral("Velmor's Lirno"));
    QVERIFY(tray->geometry().isValid());

    // The pixels in the tray are the icon's: not one flat colour.
    auto drawn = [id] {
      const QImage shot =
          QGuiApplication::primaryScreen()->grabWindow(id).toImage();
      if (shot.isNull()) return false;
      for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
          if (shot.pixel(x, y) != shot.pixel(0, 0)) return true;
        }
      }
      return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(drawn(), 10000);

    QVERIFY(PointAt(IconCentre()));
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
    QCOMPARE(QToolTip::text(), QStringLiteral("Velmor's Lirno"));
  }

  // Minimizing hides the window (it leaves the screen) or a left click on
  // the icon does; the next left click brings it back as it was.
  void leftClickBringsTheWindowBack_data() {
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("hideByIcon");
    QTest::newRow("normal, minimized") << false << false;
    QTest::newRow("maximized, minimized") << true << false;
    QTest::newRow("normal, icon clicked") << false << true;
    QTest::newRow("maximized, icon clicked") << true << true;
  }
  void leftClickBringsTheWindowBack() {
    QFETCH(bool, maximized);
    QFETCH(bool, hideByIcon);
    Harness harness;
    MainWindow& form = StartWithRealTray(harness);
    QSignalSpy activated(form.findChild<QSystemTrayIcon*>(),
                         &QSystemTrayIcon::activated);
    if (maximized) {
      form.showMaximized();
    } else {
      form.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString shown =
        maximized ? QStringLiteral("maximized") : QStringLiteral("normal");
    QTRY_COMPARE(Seen(form), shown);

    if (hideByIcon) {
      QVERIFY(ClickIcon(1));
      QTRY_COMPARE(LastReason(activated), int(QSystemTrayIcon::Trigger));
    } else {
      QVERIFY(Minimize(form));
    }
    QTRY_COMPARE(Seen(form), QStringLiteral("hidden"));
    QCOMPARE(form.wasMaximized(), maximized);

    activated.clear();
    QVERIFY(ClickIcon(1));
    QTRY_COMPARE(LastReason(activated), int(QSystemTrayIcon::Trigger));
    QCOMPARE(activated.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(Seen(form), shown, 10000);
    QCOMPARE(OpenWindows(QStringLiteral("Form2")), 0);
  }

  // A modal dialog open when the window goes into the tray comes back with
  // it, and takes the keys again: the window is never left blocked by a
  // dialog that cannot be seen.
  void modalDialogComesBackWithTheWindow_data() {
    QTest::addColumn<bool>("hideByIcon");
    QTest::newRow("minimized") << false;
    QTest::newRow("icon clicked") << true;
  }
  void modalDialogComesBackWithTheWindow() {
    QFETCH(bool, hideByIcon);
    Harness harness;
    MainWindow& form = StartWithRealTray(harness);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(Seen(form), QStringLiteral("normal"));
    harness.find("mnuShortcuts")->trigger();
    QPointer<QWidget> dialog =
        form.findChild<QWidget*>(QStringLiteral("ShortcutsDialog"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    if (hideByIcon) {
      QVERIFY(ClickIcon(1));
    } else {
      QVERIFY(Minimize(form));
    }
    QTRY_COMPARE(Seen(form), QStringLiteral("hidden"));
    QVERIFY(ClickIcon(1));
    QTRY_COMPARE_WITH_TIMEOUT(Seen(form), QStringLiteral("normal"), 10000);
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(MapState(dialog->winId()),
                              QStringLiteral("IsViewable"), 5000);
    // Escape reaches the dialog and closes it; the window is free again.
    dialog->activateWindow();
    QTRY_VERIFY(dialog->isActiveWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  // A right click shows "Action" with Restore enabled exactly when the
  // window is minimized; clicking Restore there brings the window back in
  // the normal state, also when it was maximized.
  void rightClickMenu_data() {
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("hideByIcon");
    QTest::newRow("normal, minimized") << false << false;
    QTest::newRow("maximized, icon clicked") << true << true;
  }
  void rightClickMenu() {
    QFETCH(bool, maximized);
    QFETCH(bool, hideByIcon);
    Harness harness;
    MainWindow& form = StartWithRealTray(harness);
    QSignalSpy activated(form.findChild<QSystemTrayIcon*>(),
                         &QSystemTrayIcon::activated);
    if (maximized) {
      form.showMaximized();
    } else {
      form.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(Seen(form), maximized ? QStringLiteral("maximized")
                                       : QStringLiteral("normal"));
    auto* popup = harness.find<QMenu>("mnuAc");
    QAction* restore = harness.find("mnuRes");
    QAction* maximize = harness.find("mnuMax");

    QVERIFY(ClickIcon(3));
    QTRY_COMPARE(LastReason(activated), int(QSystemTrayIcon::Context));
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(!restore->isEnabled());
    QVERIFY(maximize->isEnabled());
    popup->hide();
    QTRY_VERIFY(!popup->isVisible());

    if (hideByIcon) {
      QVERIFY(ClickIcon(1));
    } else {
      QVERIFY(Minimize(form));
    }
    QTRY_COMPARE(Seen(form), QStringLiteral("hidden"));
    activated.clear();
    QVERIFY(ClickIcon(3));
    QTRY_COMPARE(LastReason(activated), int(QSystemTrayIcon::Context));
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(restore->isEnabled());
    QVERIFY(maximize->isEnabled());
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    QSignalSpy restored(restore, &QAction::triggered);
    const QPoint item =
        popup->mapToGlobal(popup->actionGeometry(restore).center());
    QVERIFY(ClickAt(item, 1));
    QTRY_COMPARE(restored.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(Seen(form), QStringLiteral("normal"), 10000);
    QVERIFY(!popup->isVisible());
  }

  // The shutdown's DeleteIcon takes the icon out of the tray.
  void shutdownRemovesTheIcon() {
    Harness harness;
    MainWindow& form = StartWithRealTray(harness);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPointer<QSystemTrayIcon> tray = form.findChild<QSystemTrayIcon*>();
    QVERIFY(tray);
    QTRY_VERIFY(IconWindow() != nullptr);
    const WId id = IconWindow()->winId();
    QTRY_COMPARE(MapState(id), QStringLiteral("IsViewable"));

    harness.close();
    QVERIFY(!form.isVisible());
    QVERIFY(!form.tray().hasIcon());
    QVERIFY(tray.isNull());  // hidden, then deleted
    QCOMPARE(IconWindow(), nullptr);
    QTRY_COMPARE(MapState(id), QString());  // the X window is gone
  }
};

}  // namespace lirno::testing

QTEST_MAIN(lirno::testing::TrayX11Test)
#include "tray_x11_test.moc"
