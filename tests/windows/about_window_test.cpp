#include "windows/about_window.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>
#include <memory>

#include "build_info.h"
#include "settings/settings_store.h"
#include "tests/support/temporary_store.h"

using namespace lirno;

// Stands in for the desktop's browser and mail program.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void openUrl(const QUrl& url) { urls.append(url); }
};

namespace {

// Every link the window may open goes to the catcher, never to the desktop.
const QStringList kSchemes = {QStringLiteral("mailto"), QStringLiteral("https"),
                              QStringLiteral("http")};

QColor TextColor(const QLabel* label) {
  return label->palette().color(QPalette::WindowText);
}

void MoveMouseOver(QWidget* widget) {
  const QPointF at(2, 2);
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

}  // namespace

class AboutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_temporary = std::make_unique<testing::TemporaryStore>();
    for (const QString& scheme : kSchemes) {
      QDesktopServices::setUrlHandler(scheme, &m_catcher, "openUrl");
    }
    m_catcher.urls.clear();
  }

  void cleanup() {
    for (const QString& scheme : kSchemes) {
      QDesktopServices::unsetUrlHandler(scheme);
    }
    delete m_window;  // still open when a test failed
    m_opened.reset();
    m_closed.reset();
  }

  // Showing reports the opening once; every way of closing reports the
  // closing once and destroys the window.
  void closesByClickOrKey_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("click on the background") << "background";
    QTest::newRow("click on Label1") << "Label1";
    QTest::newRow("click on Label2") << "Label2";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("a letter") << "x";
  }
  void closesByClickOrKey() {
    QFETCH(QString, how);
    open();
    QCOMPARE(m_opened->count(), 1);
    QCOMPARE(m_closed->count(), 0);
    m_window->hide();
    m_window->show();
    QCOMPARE(m_opened->count(), 1);

    // Keys that type nothing leave it open.
    QTest::keyClick(m_window, Qt::Key_Shift);
    QTest::keyClick(m_window, Qt::Key_Left);
    QVERIFY(m_window->isVisible());

    if (how == u"background") {
      QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(2, 2));
    } else if (how == u"Escape") {
      QTest::keyClick(m_window, Qt::Key_Escape);
    } else if (how == u"Enter") {
      QTest::keyClick(m_window, Qt::Key_Return);
    } else if (how == u"x") {
      QTest::keyClick(m_window, 'x');
    } else {
      QTest::mouseClick(label(how), Qt::LeftButton);
    }
    QTRY_VERIFY(m_window.isNull());
    QCOMPARE(m_opened->count(), 1);
    QCOMPARE(m_closed->count(), 1);
    QVERIFY(m_catcher.urls.isEmpty());
  }

  // Label3 opens the home page, Label4 a mail to the author whose subject
  // carries the start count (-1 when it is absent or not a number).
  void opensLinks_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("starts");  // null: no stored value
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("subject");
    const QString mail = QStringLiteral("mailto:") +
                         QString::fromUtf8(build::kAuthorMail) +
                         QStringLiteral("?subject=Lirno%20User%20N");
    QTest::newRow("home page")
        << "Label3" << QString() << QString::fromUtf8(build::kHomePage)
        << QString();
    QTest::newRow("seventh start") << "Label4"
                                   << "7" << mail + "7"
                                   << "Lirno User N7";
    QTest::newRow("first start") << "Label4"
                                 << "1" << mail + "1"
                                 << "Lirno User N1";
    QTest::newRow("last count") << "Label4"
                                << "32767" << mail + "32767"
                                << "Lirno User N32767";
    QTest::newRow("no count") << "Label4" << QString() << mail + "-1"
                              << "Lirno User N-1";
    QTest::newRow("not a number") << "Label4"
                                  << "x" << mail + "-1"
                                  << "Lirno User N-1";
    QTest::newRow("beyond 16 bits") << "Label4"
                                    << "40000" << mail + "-1"
                                    << "Lirno User N-1";
  }
  void opensLinks() {
    QFETCH(QString, label);
    QFETCH(QString, starts);
    QFETCH(QString, link);
    QFETCH(QString, subject);
    if (!starts.isNull()) {
      m_temporary->store().WriteText(SettingId::kStarts, starts);
    }
    open();
    QTest::mouseClick(this->label(label), Qt::LeftButton);
    QCOMPARE(m_catcher.urls.size(), 1);
    const QUrl url = m_catcher.urls.first();
    QCOMPARE(QString::fromLatin1(url.toEncoded()), link);
    if (!subject.isNull()) {
      QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"),
                                             QUrl::FullyDecoded),
               subject);
    }
    QTRY_VERIFY(m_window.isNull());
    QCOMPARE(m_closed->count(), 1);
  }

  // Label3 and Label4 turn blue under the mouse; Label1, Label2 and the
  // background give both their own colours back.
  void hoverColours() {
    open();
    QLabel* label3 = label("Label3");
    QLabel* label4 = label("Label4");
    QCOMPARE(TextColor(label3), QColor(Qt::red));
    QCOMPARE(TextColor(label4), QColor(Qt::green));

    MoveMouseOver(label3);
    QCOMPARE(TextColor(label3), QColor(Qt::blue));
    QCOMPARE(TextColor(label4), QColor(Qt::green));
    MoveMouseOver(m_window);
    QCOMPARE(TextColor(label3), QColor(Qt::red));
    QCOMPARE(TextColor(label4), QColor(Qt::green));

    MoveMouseOver(label4);
    QCOMPARE(TextColor(label4), QColor(Qt::blue));
    MoveMouseOver(label3);
    QCOMPARE(TextColor(label3), QColor(Qt::blue));
    QCOMPARE(TextColor(label4), QColor(Qt::blue));
    MoveMouseOver(label("Label1"));
    QCOMPARE(TextColor(label3), QColor(Qt::red));
    QCOMPARE(TextColor(label4), QColor(Qt::green));

    MoveMouseOver(label4);
    MoveMouseOver(label("Label2"));
    QCOMPARE(TextColor(label4), QColor(Qt::green));
  }

  // Captions, tips and the shape of the window: as wide and as high as
  // Label3 reaches, black, borderless, out of the task bar, centred.
  void showsCaptions() {
    open();
    QCOMPARE(m_window->objectName(), QStringLiteral("Form2"));
    QCOMPARE(label("Label1")->text(), QStringLiteral("Version ") +
                                          QString::fromLatin1(build::kVersion) +
                                          QStringLiteral("\n"));
    QCOMPARE(label("Label2")->text(), QStringLiteral("Velmor's Lirno by"));
    QCOMPARE(label("Label4")->text(), QString::fromUtf8(build::kAuthorName));
    QCOMPARE(label("Label3")->text(),
             QStringLiteral("Посетите страничку Лирно !!!"));
    QCOMPARE(label("Label2")->toolTip(),
             QStringLiteral("The best program in the world !!!"));
    QCOMPARE(label("Label4")->toolTip(), QStringLiteral("Genius"));
    QCOMPARE(label("Label3")->toolTip(),
             QStringLiteral(
                 "Голубая мечта моего детства - рулон туалетной бумаги !!!"));
    QCOMPARE(label("Label3")->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(TextColor(label("Label1")), QColor(Qt::green));
    QCOMPARE(TextColor(label("Label2")), QColor(Qt::green));

    // The captions size themselves to their text.
    for (const char* name : {"Label2", "Label3", "Label4"}) {
      QCOMPARE(label(name)->size(), label(name)->sizeHint());
    }
    const QRect label3 = label("Label3")->geometry();
    QCOMPARE(m_window->size(), QSize(label3.right() + 1, label3.bottom() + 1));
    QVERIFY(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(m_window->windowType(), Qt::Tool);
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(m_window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(m_window->frameGeometry().center(),
             m_window->screen()->geometry().center());
  }

  void helpText() {
    const QString p1 = QStringLiteral(
        "Если вы хотите написать слово без исправления программы, то "
        "поставьте между буквами, которые не должны исправляться  && или %%, "
        "и программа пройдёт этот участок текста без исправления.");
    const QString p2 = QStringLiteral(
        "Например, если вам надо перевести слово ''maja'' не на ''мая'', а на "
        "''майя'', то напишите ''maj&&ja''.");
    const QString p3 = QStringLiteral(
        "Если вам надо оставить какое-либо слово написаным латиницей, просто "
        "заключите его в ломаные скобки. Например, если вам надо напечатать "
        "слово ''Windows'', просто введите ''<Windows>''.");
    const QString p4 = QStringLiteral(
        "Если вы переводите весь текст с русского на транслит, то советую "
        "отключить проверку слов в меню ''Rules | Check Spelling''. Русский "
        "текст будет переводится намного быстрее.");
    const QString p5 = QStringLiteral(
        "Вы можете отключить автоматический перевод в Options | Auto "
        "Translation.");
    const QString gap = QStringLiteral("\n\n");
    QCOMPARE(HelpText(), p1 + p2 + gap + p3 + gap + p4 + gap + p5);
  }

 private:
  void open() {
    m_window = new AboutWindow(m_temporary->store(), nullptr);
    m_opened =
        std::make_unique<QSignalSpy>(m_window.data(), &AboutWindow::opened);
    m_closed =
        std::make_unique<QSignalSpy>(m_window.data(), &AboutWindow::closed);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
  }

  QLabel* label(const QString& name) const {
    auto* found = m_window->findChild<QLabel*>(name);
    if (found == nullptr) qFatal("no label %s", qPrintable(name));
    return found;
  }
  QLabel* label(const char* name) const {
    return label(QString::fromLatin1(name));
  }

  std::unique_ptr<testing::TemporaryStore> m_temporary;
  std::unique_ptr<QSignalSpy> m_opened;
  std::unique_ptr<QSignalSpy> m_closed;
  QPointer<AboutWindow> m_window;
  UrlCatcher m_catcher;
};

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
