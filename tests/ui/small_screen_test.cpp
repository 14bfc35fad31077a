// The secondary windows on a screen of 1024 x 600 pixels at a scale factor
// of 2 (set by the test's registration), 512 x 300 logical pixels, smaller
// than the Rules editor and the help box.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "main_window_harness.h"
#include "windows/about_window.h"

namespace lirno::testing {
namespace {

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(Area(), QRect(0, 0, 512, 300)); }

  // The Rules editor, the help box and the font dialog
  // stay on it: the editor's page scrolls to Back, the help text scrolls
  // above its OK button, and the font dialog's Sample box shows its text.
  void secondaryWindowsFit() {
    Harness harness;
    MainWindow& form = harness.start();
    form.show();
    harness.find("mnuRules")->trigger();
    QWidget* editor = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String("Form3")) editor = widget;
    }
    QVERIFY(editor != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QVERIFY2(Area().contains(editor->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(editor->x())
                            .arg(editor->y())
                            .arg(editor->width())
                            .arg(editor->height())));
    auto* scroll =
        editor->findChild<QScrollArea*>(QStringLiteral("rulesScroll"));
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    auto* back = editor->findChild<QPushButton*>(QStringLiteral("Command3"));
    scroll->ensureWidgetVisible(back);
    const QPoint center =
        back->mapTo(scroll->viewport(), back->rect().center());
    QVERIFY(scroll->viewport()->rect().contains(center));
    QTest::mouseClick(scroll->viewport()->childAt(center), Qt::LeftButton);
    QTRY_VERIFY(form.isVisible());

    const MainWindowDialogs dialogs = StandardDialogs();
    QRect shown;
    QTimer::singleShot(0, [&shown] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      shown = box->frameGeometry();
      box->close();
    });
    dialogs.tell(&form, QMessageBox::NoIcon, QStringLiteral("Lirno"),
                 HelpText());
    QVERIFY(!shown.isEmpty());
    QVERIFY(Area().contains(shown));

    int sampleHeight = 0;
    QString sampleText;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (qobject_cast<QGroupBox*>(edit->parentWidget()) == nullptr) continue;
        sampleHeight = edit->height();
        sampleText = edit->text();
      }
      dialog->close();
    });
    dialogs.askFont(&form, harness.input()->font());
    QVERIFY(!sampleText.isEmpty());
    QVERIFY2(sampleHeight >= 2 * form.fontMetrics().height(),
             qPrintable(QString::number(sampleHeight)));
  }
};

}  // namespace lirno::testing

QTEST_MAIN(lirno::testing::SmallScreenTest)
#include "small_screen_test.moc"
