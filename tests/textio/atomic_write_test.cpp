// All-or-nothing writes: a file is replaced whole or left as it was, and
// only regular files are written.
#include "textio/atomic_write.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/file_size_limit.h"

namespace {

// What lies at the target before the write.
enum class Before {
  kNothing,
  kFile,
  kFolder,
  kPipe,
  kLinkToFile,
  kLinkToDevice,
  // The parent folders of the target do not exist, so this case tests that the write does not
  // create them.
  kInMissingFolder,
};

// A file that cannot be opened gives "<missing>", an empty one gives no bytes. So the row "empty
// file" fails when the write creates nothing.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// stat follows links, so a link to a device counts as the device; a path that cannot be examined
// gives false.
bool IsCharacterDevice(const QString& path) {
  struct stat status {};
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
         S_ISCHR(status.st_mode);
}

}  // namespace

class AtomicWriteTest : public QObject {
  Q_OBJECT

 private slots:
  void writes_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("sizeLimit");  // 0: none
    // The text need only occur somewhere in the reported error, so the rows name its telling part
    // and not the whole message.
    QTest::addColumn<QString>("error");     // "": the write succeeds
    // Russian text, so that a cut falls inside a character.
    QByteArray large;
    while (large.size() < 109'093) large += "Съешь же ещё этих булок. ";
    const auto row = [&](const char* name, Before before, QByteArray bytes,
                         qint64 sizeLimit, const char* error) {
      QTest::newRow(name) << int(before) << bytes << sizeLimit
                          << QString::fromUtf8(error);
    };
    row("new file", Before::kNothing, "new text\n", 0, "");
    row("empty file", Before::kNothing, "", 0, "");
    row("replaces a longer file", Before::kFile, "short", 0, "");
    row("large file", Before::kFile, large, 0, "");
    row("through a link to a file", Before::kLinkToFile, "linked", 0, "");
    // A full disk cuts the first write short without an error.
    row("full disk", Before::kFile, large, 24'576, "File too large");
    // The repeated sentence takes 44 bytes. 24,576 is 558 sentences and 24 bytes, and byte 24 is
    // the first half of "э", so the limit falls inside a character. With no old file, the folder
    // must be empty again after the failure.
    row("full disk, new file", Before::kNothing, large, 24'576,
        "File too large");
    row("folder", Before::kFolder, "x", 0, "folder");
    row("pipe", Before::kPipe, "x", 0, "pipe");
    row("link to a device", Before::kLinkToDevice, "x", 0, "device");
    row("missing folder", Before::kInMissingFolder, "x", 0, "No such file");
  }

  void writes() {
    QFETCH(int, before);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString target = dir.filePath(QStringLiteral("old.txt"));
    // At 40,000 bytes the old text is longer than "short", so a write without truncation would
    // leave a tail of it. It also exceeds the 24,576-byte limit, so a cut file cannot pass for the
    // old one.
    const QByteArray old(40'000, 'o');
    const QString linked = dir.filePath(QStringLiteral("linked.txt"));
    switch (static_cast<Before>(before)) {
      case Before::kNothing:
        break;
      case Before::kFile: {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
        break;
      }
      case Before::kFolder:
        QVERIFY(QDir().mkdir(target));
        break;
      case Before::kPipe:
        // A pipe without a reader blocks a plain open for writing. The write has to recognise it
        // before such an open, or the test hangs.
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        break;
      case Before::kLinkToFile: {
        QFile file(linked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
        file.close();
        // The link is created at the target and points to linked.txt, which holds the old text.
        QVERIFY(QFile::link(linked, target));
        break;
      }
      case Before::kLinkToDevice:
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), target));
        break;
      case Before::kInMissingFolder:
        target = dir.filePath(QStringLiteral("no/such/old.txt"));
        break;
    }
    // Hidden and System are needed to see leftovers with a leading dot and entries such as pipes,
    // which a plain listing leaves out.
    const QStringList filesBefore =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                       QDir::System);

    lirno::WriteResult result;
    if (sizeLimit > 0) {
      // The limit object lives only in this block, around the write, so the checks below run after
      // its scope has ended.
      const lirno::testing::FileSizeLimit limit{rlim_t(sizeLimit)};
      result = lirno::WriteFileAtomically(target, bytes);
    } else {
      result = lirno::WriteFileAtomically(target, bytes);
    }

    // Nothing is left beside the target, whatever happened.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                            QDir::Hidden | QDir::System),
             filesBefore.isEmpty() && result.ok
                 ? QStringList{QStringLiteral("old.txt")}
                 : filesBefore);
    if (error.isEmpty()) {
      QVERIFY2(result.ok, qPrintable(result.error));
      QVERIFY(ReadAll(target) == bytes);
      // Replacing the link itself would also give the right bytes through the target. Only the
      // link's survival and the new text in linked.txt show that the write went through it.
      if (static_cast<Before>(before) == Before::kLinkToFile) {
        QVERIFY(QFileInfo(target).isSymLink());
        QVERIFY(ReadAll(linked) == bytes);
      }
      return;
    }
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    switch (static_cast<Before>(before)) {
      // The whole old text is compared, so neither truncation nor a partly written start goes
      // unnoticed.
      case Before::kFile:
        QVERIFY(ReadAll(target) == old);
        break;
      case Before::kPipe: {
        // lstat looks at the entry without opening it; reading a pipe that has no writer could
        // block.
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(target).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
        break;
      }
      case Before::kLinkToDevice:
        // A replacement that followed the link would leave a regular file in place of the device,
        // so both the device and the link to it are checked.
        QVERIFY(IsCharacterDevice(QStringLiteral("/dev/null")));
        QVERIFY(QFileInfo(target).isSymLink());
        break;
      default:
        break;
    }
  }
};

QTEST_GUILESS_MAIN(AtomicWriteTest)
#include "atomic_write_test.moc"
