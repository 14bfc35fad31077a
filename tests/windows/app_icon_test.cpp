#include "windows/app_icon.h"

#include <QImage>
#include <QtTest>

using namespace lirno;

class AppIconTest : public QObject {
  Q_OBJECT

 private slots:
  // The icon is built in and drawn at every size the desktops ask for: a
  // rounded panel, opaque inside, transparent at the corners.
  void drawsAtEverySize_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 32, 48, 64, 128, 256}) {
      QTest::addRow("%dpx", size) << size;
    }
  }
  void drawsAtEverySize() {
    QFETCH(int, size);
    const QIcon icon = LirnoIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(image.pixelColor(size / 2, size / 2).alpha(), 255);
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
  }

  // The PNG renderings are built in too, for desktops without SVG support.
  void carriesThePngRenderings() {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
      const QImage image(QStringLiteral(":/icons/%1x%1/lirno.png").arg(size));
      QCOMPARE(image.size(), QSize(size, size));
    }
  }
};

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
