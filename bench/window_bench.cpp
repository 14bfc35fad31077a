// The window, as its user meets it, with the settings of a first start
// (Check Spelling and the dictionary on). A Qt benchmark on the offscreen
// platform, over a temporary settings file.
//
//   lirno_window_bench --data=DIR [--summary=FILE] [Qt Test options]
//
// DIR holds the suite's texts (prose.txt, translit.txt, mixed.txt,
// big.txt). In the order they run:
//   - memory: 50 MB of big.txt opened with Open and translated; the peak
//     resident memory's growth over the memory before the file was read,
//     in copies of the file's UTF-8 size, and the times of Open and of the
//     translation;
//   - responsiveness: 10 MB of big.txt converting while a timer ticks every
//     millisecond on the GUI thread; the longest the GUI thread was busy
//     between two ticks, apart from setting the output pane's text;
//   - large texts: 50 MB of big.txt opened, translated, cleared, brought
//     back with Undo and pasted, each while a timer ticks every millisecond;
//     the longest the GUI thread was busy between two ticks in each, the
//     peak resident memory's growth over the memory before the file was
//     read during each, and over all of them, in copies of the text (the
//     peak over all is the process's: name the function alone to have its
//     own);
//   - 1 MB of each text, and 1 MB of the prose typed in the chat scheme:
//     from the end of the pause (the tenth tick of Timer1 after the last
//     edit) to the output pane showing its last line, the best of the runs.
// --summary writes a line per result:
//   window<TAB>TEXT<TAB>BYTES<TAB>MILLISECONDS
//   chat<TAB>BYTES<TAB>MILLISECONDS
//   responsive<TAB>BYTES<TAB>LONGEST_BUSY_MS<TAB>CONVERSION_MS
//   memory<TAB>BYTES<TAB>COPIES<TAB>OPEN_MS<TAB>TRANSLATION_MS
//   blocked<TAB>OPERATION<TAB>BYTES<TAB>LONGEST_BUSY_MS
//   peak<TAB>OPERATION<TAB>BYTES<TAB>COPIES
//   large<TAB>BYTES<TAB>COPIES
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/reading/schemes.h"
#include "core/rule_table.h"
#include "settings/autostart.h"
#include "settings/settings_store.h"
#include "ui/main_window.h"
#include "ui/pane_text.h"
#include "ui/translation_controller.h"
#include "ui/tray_controller.h"

namespace {

QString g_data;
QString g_summary;

constexpr qsizetype kMegabyte = 1'000'000;
constexpr int kRuns = 5;

// The benchmark leaves the desktop's autostart entry alone.
class NoAutostart : public lirno::Autostart {
 public:
  bool Enable(const QString&, const QStringList&) override { return true; }
  bool Disable() override { return true; }
};

// The first `size` bytes of the suite's text, cut after a line.
QByteArray FirstBytes(const QString& name, qsizetype size) {
  QFile file(g_data + QLatin1Char('/') + name + QStringLiteral(".txt"));
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning("cannot read %s", qPrintable(file.fileName()));
    return {};
  }
  QByteArray bytes = file.read(size + 4096);
  bytes.truncate(bytes.lastIndexOf('\n', size - 1) + 1);
  return bytes;
}

// The resident memory of the process now, and its peak so far, in bytes.
qint64 ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return qint64{resident} * sysconf(_SC_PAGESIZE);
}
qint64 PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return qint64{usage.ru_maxrss} * 1024;
}

// The peak since the last ResetPeak (the kernel's high-water mark of the
// resident memory, which ResetPeak sets to the memory now).
void ResetPeak() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}
qint64 PeakSinceReset() {
  qint64 kilobytes = 0;
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("VmHWM:")) {
        kilobytes = line.mid(6).trimmed().split(' ').value(0).toLongLong();
      }
    }
  }
  return kilobytes * 1024;
}

// A window of a first start, shown, with its dictionary loaded (or found
// missing).
struct Window {
  Window() : store(dir.filePath(QStringLiteral("VelmorLirno.conf"))) {
    window = std::make_unique<lirno::MainWindow>(rules, store, autostart);
    QSignalSpy loaded(&window->translation(),
                      &lirno::TranslationController::dictionaryLoaded);
    window->dialogs().trayAvailable = [] { return false; };
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("not exposed");
    if (loaded.isEmpty() && !loaded.wait(30000)) qWarning("no dictionary");
    text1 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    text2 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    timer1 = window->findChild<QTimer*>(QStringLiteral("Timer1"));
  }

  lirno::TranslationController& translation() { return window->translation(); }

  // Writes the bytes to a file that the Open dialog then chooses.
  bool offerFile(const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("offered.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      return false;
    window->dialogs().askOpenFileName = [path](QWidget*, const QString&) {
      return path;
    };
    return true;
  }

  // An edit, then nine ticks of the pause: the next tick translates.
  void editAndPause(const QString& text) {
    text2->clear();
    text1->setPlainText(text);
    QApplication::processEvents();
    for (int tick = 1; tick < 10; ++tick) {
      QMetaObject::invokeMethod(timer1, "timeout");
    }
  }

  // The tenth tick, then events until the result is in the output pane and
  // the events that follow have laid out and painted it at its end.
  void translate() {
    QSignalSpy translated(&translation(),
                          &lirno::TranslationController::translated);
    QMetaObject::invokeMethod(timer1, "timeout");
    while (translated.isEmpty() || lirno::PaneFilling(text2)) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QApplication::processEvents();
  }

  QTemporaryDir dir;
  lirno::SettingsStore store;
  lirno::RuleTable rules;
  NoAutostart autostart;
  std::unique_ptr<lirno::MainWindow> window;
  QPlainTextEdit* text1 = nullptr;
  QPlainTextEdit* text2 = nullptr;
  QTimer* timer1 = nullptr;
};

}  // namespace

class WindowBench : public QObject {
  Q_OBJECT

 private slots:
  // First, while the process has held no other text: Open of 50 MB, its
  // translation, and the memory they take.
  void memoryOfFiftyMegabytes() {
    const QByteArray bytes = FirstBytes(QStringLiteral("big"), 50 * kMegabyte);
    QVERIFY(bytes.size() > 40 * kMegabyte);
    Window w;
    QVERIFY(w.offerFile(bytes));
    const qsizetype size = bytes.size();
    QApplication::processEvents();
    const qint64 before = ResidentBytes();

    QElapsedTimer clock;
    clock.start();
    w.window->findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
    QApplication::processEvents();
    while (w.window->isReadingFile()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double afterOpen = double(PeakResidentBytes() - before) / size;
    for (int tick = 1; tick < 10; ++tick) {
      QMetaObject::invokeMethod(w.timer1, "timeout");
    }
    clock.restart();
    w.translate();
    const double translationMs = clock.nsecsElapsed() / 1e6;
    QVERIFY(w.text2->document()->characterCount() > size / 4);

    const double copies = double(PeakResidentBytes() - before) / double(size);
    std::printf(
        "50 MB: Open %.0f ms, translation %.0f ms; peak %.1f copies of the "
        "text (%.1f by the end of Open)\n",
        openMs, translationMs, copies, afterOpen);
    m_lines << QStringLiteral("memory\t%1\t%2\t%3\t%4")
                   .arg(size)
                   .arg(copies, 0, 'f', 2)
                   .arg(openMs, 0, 'f', 0)
                   .arg(translationMs, 0, 'f', 0);
  }

  // While 10 MB convert, the GUI thread stays free: a timer that ticks
  // every millisecond finds it busy for no more than a short while at a
  // time. The stretch in which the result goes into the output pane is not
  // counted.
  void responsiveWhileConverting() {
    const QByteArray bytes = FirstBytes(QStringLiteral("big"), 10 * kMegabyte);
    QVERIFY(bytes.size() > 9 * kMegabyte);
    Window w;
    w.editAndPause(QString::fromUtf8(bytes));

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 shownAt = -1;     // when the result was in the pane
    qint64 shownAfter = -1;  // the tick before it
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      const bool showing = shownAt >= 0 && shownAfter < 0;
      if (showing) {
        shownAfter = now;
      } else if (now - last > longest) {
        longest = now - last;
      }
      last = now;
    });
    // Connected after the window: runs once the pane holds the text.
    QObject::connect(&w.translation(),
                     &lirno::TranslationController::translated,
                     [&] { shownAt = clock.nsecsElapsed(); });
    clock.start();
    ticker.start();
    QMetaObject::invokeMethod(w.timer1, "timeout");
    while (shownAfter < 0 || lirno::PaneFilling(w.text2)) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    ticker.stop();
    QVERIFY(w.text2->document()->characterCount() > bytes.size() / 4);
    const double longestMs = longest / 1e6;
    const double conversionMs = shownAt / 1e6;
    std::printf("10 MB: longest busy %.1f ms, converted in %.0f ms\n",
                longestMs, conversionMs);
    m_lines << QStringLiteral("responsive\t%1\t%2\t%3")
                   .arg(bytes.size())
                   .arg(longestMs, 0, 'f', 1)
                   .arg(conversionMs, 0, 'f', 0);
  }

  // 50 MB through the commands a user runs on a large text, one after
  // another: for each, the longest stretch in which the GUI thread did not
  // get to a timer that ticks every millisecond, from the command until the
  // window has settled.
  void largeTextsKeepTheWindowAnswering() {
    const QByteArray bytes = FirstBytes(QStringLiteral("big"), 50 * kMegabyte);
    QVERIFY(bytes.size() > 40 * kMegabyte);
    Window w;
    QVERIFY(w.offerFile(bytes));
    const qsizetype size = bytes.size();
    auto action = [&w](const char* name) {
      return w.window->findChild<QAction*>(QString::fromLatin1(name));
    };
    QApplication::processEvents();
    const qint64 before = ResidentBytes();

    // Runs the step from the event loop and ticks until `done`, then for
    // another 100 ms; returns the longest gap between two ticks, and notes
    // the step's peak memory.
    QList<double> peaks;
    const auto longestBusy = [&peaks, before, size](
                                 const std::function<void()>& step,
                                 const std::function<bool()>& done) {
      ResetPeak();
      QElapsedTimer clock;
      qint64 last = 0;
      qint64 longest = 0;
      QTimer ticker;
      ticker.setInterval(1);
      QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
      });
      clock.start();
      ticker.start();
      QTimer::singleShot(0, step);
      QApplication::processEvents();
      while (!done()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      }
      const qint64 settled = clock.nsecsElapsed();
      while (clock.nsecsElapsed() - settled < 100'000'000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      }
      peaks << double(PeakSinceReset() - before) / double(size);
      return longest / 1e6;
    };
    // While a text goes in or out, the pane counts 0 characters (an empty
    // one counts 1).
    const auto inputSize = [&w] {
      return lirno::PaneFilling(w.text1)
                 ? 0
                 : w.text1->document()->characterCount();
    };
    const auto outputSize = [&w] {
      return lirno::PaneFilling(w.text2)
                 ? 0
                 : w.text2->document()->characterCount();
    };
    QList<QPair<QString, double>> blocked;
    blocked << qMakePair(QStringLiteral("open"),
                         longestBusy([&] { action("mnuOpen")->trigger(); },
                                     [&] { return inputSize() > size / 4; }));
    blocked << qMakePair(QStringLiteral("translate"),
                         longestBusy([&] { action("mnuSrazu")->trigger(); },
                                     [&] { return outputSize() > size / 4; }));
    blocked << qMakePair(
        QStringLiteral("clear"),
        longestBusy([&] { action("Command3")->trigger(); },
                    [&] { return inputSize() == 1 && outputSize() == 1; }));
    blocked << qMakePair(QStringLiteral("undo"),
                         longestBusy([&] { action("mnuUndo")->trigger(); },
                                     [&] { return inputSize() > size / 4; }));
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(bytes).append(QStringLiteral("pasted\n")));
    blocked << qMakePair(QStringLiteral("paste"),
                         longestBusy([&] { action("mnuPaste")->trigger(); },
                                     [&] {
                                       return inputSize() > size / 4 &&
                                              !w.translation().isTranslating();
                                     }));
    QGuiApplication::clipboard()->clear();
    const double copies = double(PeakResidentBytes() - before) / double(size);
    std::printf("50 MB:");
    for (qsizetype i = 0; i < blocked.size(); ++i) {
      const auto& [operation, ms] = blocked[i];
      std::printf(" %s blocked %.0f ms, peak %.1f copies;",
                  qPrintable(operation), ms, peaks.value(i));
      m_lines << QStringLiteral("blocked\t%1\t%2\t%3")
                     .arg(operation)
                     .arg(size)
                     .arg(ms, 0, 'f', 0);
      m_lines << QStringLiteral("peak\t%1\t%2\t%3")
                     .arg(operation)
                     .arg(size)
                     .arg(peaks.value(i), 0, 'f', 2);
    }
    std::printf(" peak %.1f copies of the text\n", copies);
    m_lines << QStringLiteral("large\t%1\t%2").arg(size).arg(copies, 0, 'f', 2);
  }

  void translateOneMegabyte_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"translit", "mixed", "prose", "chat"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }

  void translateOneMegabyte() {
    QFETCH(QString, name);
    QByteArray bytes;
    if (name == QLatin1String("chat")) {
      // The prose typed in the chat scheme, cut to 1 MB after a line.
      const std::u32string chat = lirno::bench::Type(
          *lirno::bench::FindScheme("chat"),
          QString::fromUtf8(FirstBytes(QStringLiteral("prose"), 2 * kMegabyte))
              .toStdU32String());
      bytes = QString::fromStdU32String(chat).toUtf8();
      bytes.truncate(bytes.lastIndexOf('\n', kMegabyte - 1) + 1);
    } else {
      bytes = FirstBytes(name, kMegabyte);
    }
    QVERIFY(bytes.size() > kMegabyte / 2);
    const QString text = QString::fromUtf8(bytes);

    Window w;
    QVERIFY(w.translation().checkSpelling() &&
            w.translation().autoTranslate() && w.translation().useDictionary());
    // The chat text is read with the dictionary (hunspell-ru).
    if (name == QLatin1String("chat")) QVERIFY(w.translation().hasDictionary());
    qint64 best = -1;
    for (int run = 0; run < kRuns; ++run) {
      w.editAndPause(text);
      QVERIFY(w.text2->document()->isEmpty());
      QElapsedTimer clock;
      clock.start();
      w.translate();
      const qint64 elapsed = clock.nsecsElapsed();

      // The output's end, where the cursor stands, is in view.
      QVERIFY(w.text2->textCursor().atEnd());
      QVERIFY(w.text2->viewport()->rect().contains(w.text2->cursorRect()));
      QVERIFY(w.text2->document()->characterCount() > text.size() / 2);
      if (best < 0 || elapsed < best) best = elapsed;
    }
    const double milliseconds = best / 1e6;
    QTest::setBenchmarkResult(milliseconds, QTest::WalltimeMilliseconds);
    // Qt Test may run a benchmark more than once; the best run counts.
    Result& result = m_results[name];
    result.bytes = bytes.size();
    if (result.milliseconds < 0 || milliseconds < result.milliseconds) {
      result.milliseconds = milliseconds;
    }
  }

  void cleanupTestCase() {
    if (g_summary.isEmpty()) return;
    QFile summary(g_summary);
    QVERIFY(summary.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (auto it = m_results.cbegin(); it != m_results.cend(); ++it) {
      const QString line = it.key() == QLatin1String("chat")
                               ? QStringLiteral("chat\t%1\t%2")
                                     .arg(it->bytes)
                                     .arg(it->milliseconds, 0, 'f', 1)
                               : QStringLiteral("window\t%1\t%2\t%3")
                                     .arg(it.key())
                                     .arg(it->bytes)
                                     .arg(it->milliseconds, 0, 'f', 1);
      summary.write(line.toUtf8() + '\n');
    }
    for (const QString& line : m_lines) summary.write(line.toUtf8() + '\n');
  }

 private:
  struct Result {
    qsizetype bytes = 0;
    double milliseconds = -1;
  };
  QMap<QString, Result> m_results;
  QStringList m_lines;
};

int main(int argc, char** argv) {
  // Our own options first; the rest are Qt Test's.
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg.startsWith("--data=")) {
      g_data = QString::fromLocal8Bit(arg.mid(7));
    } else if (arg.startsWith("--summary=")) {
      g_summary = QString::fromLocal8Bit(arg.mid(10));
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (g_data.isEmpty()) {
    std::fprintf(stderr,
                 "Usage: lirno_window_bench --data=DIR [--summary=FILE] "
                 "[Qt Test options]\n");
    return 2;
  }
  int restCount = static_cast<int>(rest.size());
  QApplication app(restCount, rest.data());
  QApplication::setQuitOnLastWindowClosed(false);
  WindowBench bench;
  return QTest::qExec(&bench, restCount, rest.data());
}

#include "window_bench.moc"
