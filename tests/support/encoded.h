// UTF-8 sample texts in other encodings, for the converter's tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

// The UTF-8 text in another encoding.
inline QByteArray Encoded(const char* encoding, const QByteArray& utf8) {
  QStringEncoder encoder(encoding);
  const QByteArray bytes = encoder.encode(QString::fromUtf8(utf8));
  if (!encoder.isValid() || encoder.hasError())
    qFatal("%s cannot hold the sample", encoding);
  return bytes;
}
