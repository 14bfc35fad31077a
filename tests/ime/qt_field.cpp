// A Qt window with one text field, for the input method's tests: it writes
// the field's text to FILE whenever it changes.
//   lirno_qt_field FILE
#include <QApplication>
#include <QLineEdit>
#include <QSaveFile>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]);
  QLineEdit field;
  field.setWindowTitle(QStringLiteral("lirno-qt-field"));
  QObject::connect(&field, &QLineEdit::textChanged, [&](const QString& text) {
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text.toUtf8());
    file.commit();
  });
  field.show();
  field.activateWindow();
  return app.exec();
}
