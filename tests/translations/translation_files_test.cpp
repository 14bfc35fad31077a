// The translation files against the sources: lupdate run over the sources
// into a copy of each .ts finds texts that no translation covers yet, and
// every translation keeps its source's placeholders, access key and markup
// and writes typographic quotes and dashes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <functional>

namespace lirno {
namespace {

// One message of a .ts file.
struct Message {
  QString context;
  QString source;
  // The translation, or each plural form of it.
  QStringList translations;
  // "unfinished", "vanished", "obsolete" or "" for a finished one.
  QString type;
  bool numerus = false;
};

QList<Message> ReadTs(const QString& fileName, QString* error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = file.errorString();
    return {};
  }
  QList<Message> messages;
  QXmlStreamReader xml(&file);
  QString context;
  Message message;
  bool numerus = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == u"message") {
      messages.append(message);
    }
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    if (name == u"name") {
      context = xml.readElementText();
    } else if (name == u"message") {
      numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
      message = Message{context, {}, {}, {}, numerus};
    } else if (name == u"source") {
      message.source = xml.readElementText();
    } else if (name == u"translation") {
      message.type = xml.attributes().value(QLatin1String("type")).toString();
      // A plural text has its forms as elements inside.
      if (!numerus) message.translations = {xml.readElementText()};
    } else if (name == u"numerusform") {
      message.translations << xml.readElementText();
    }
  }
  if (xml.hasError()) *error = xml.errorString();
  return messages;
}

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

QStringList Matches(const QString& text, const QRegularExpression& pattern) {
  QStringList found;
  for (const auto& match : pattern.globalMatch(text)) found << match.captured();
  return found;
}

// How many access keys the text marks: "&F" marks one, "&&" is a plain
// ampersand.
qsizetype AccessKeys(QString text) {
  text.remove(QStringLiteral("&&"));
  return text.count(u'&');
}

struct Rule {
  const char* name;
  std::function<bool(const QString& source, const QString& translation)> holds;
};

const QList<Rule>& Rules() {
  static const QRegularExpression kPlaceholder(QStringLiteral("%(\\d+|n)"));
  static const QRegularExpression kTag(QStringLiteral("<[^>]*>"));
  static const QList<Rule> kRules = {
      {"keeps the placeholders",
       [](const QString& s, const QString& t) {
         return Sorted(Matches(s, kPlaceholder)) ==
                Sorted(Matches(t, kPlaceholder));
       }},
      {"keeps the markup",
       [](const QString& s, const QString& t) {
         return Matches(s, kTag) == Matches(t, kTag);
       }},
      {"marks as many access keys as the source",
       [](const QString& s, const QString& t) {
         return AccessKeys(s) == AccessKeys(t);
       }},
      {"writes \u00AB\u00BB, not straight quotes",
       [](const QString&, const QString& t) {
         return !t.contains(u'"') && !t.contains(QStringLiteral("''"));
       }},
      {"writes \u2026 and \u2014",
       [](const QString&, const QString& t) {
         return !t.contains(QStringLiteral("...")) &&
                !t.contains(QStringLiteral(" - "));
       }},
      {"is not empty",
       [](const QString&, const QString& t) { return !t.trimmed().isEmpty(); }},
  };
  return kRules;
}

QStringList SplitList(const char* list) {
  return QString::fromUtf8(list).split(u'|', Qt::SkipEmptyParts);
}

}  // namespace

class TranslationFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Brings a copy of every .ts file up to date with the sources, as
  // update_translations would.
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    for (const QString& ts : SplitList(LIRNO_TS_FILES)) {
      const QString copy = m_dir.filePath(QFileInfo(ts).fileName());
      QVERIFY(QFile::copy(ts, copy));
      QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
      QProcess lupdate;
      lupdate.setProcessChannelMode(QProcess::MergedChannels);
      QStringList arguments{QStringLiteral("-I"),
                            QString::fromUtf8(LIRNO_SOURCE_ROOT)};
      arguments << SplitList(LIRNO_TRANSLATED_DIRS);
      arguments << QStringLiteral("-extensions") << QStringLiteral("cpp,h")
                << QStringLiteral("-locations") << QStringLiteral("none")
                << QStringLiteral("-no-obsolete") << QStringLiteral("-ts")
                << copy;
      lupdate.start(QString::fromUtf8(LIRNO_LUPDATE), arguments);
      QVERIFY2(lupdate.waitForFinished(60000), "lupdate did not finish");
      m_lupdateOutput += QString::fromLocal8Bit(lupdate.readAll());
      QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit &&
                   lupdate.exitCode() == 0,
               qPrintable(m_lupdateOutput));
      m_updated << copy;
    }
  }

  // A text added to the sources since the .ts was last translated shows
  // as unfinished in the updated copy. English needs only the Russian texts
  // and the plural forms, Russian everything but the Russian texts.
  void everyTextTranslated() {
    static const QRegularExpression kCyrillic(
        QStringLiteral("[\u0400-\u04FF]"));
    QStringList unfinished;
    for (const QString& ts : m_updated) {
      // Russian shows the Russian texts of the sources as they are.
      const bool english = QFileInfo(ts).fileName() == u"lirno_en.ts";
      QString error;
      for (const Message& m : ReadTs(ts, &error)) {
        const bool russianSource = m.source.contains(kCyrillic);
        if (english ? !m.numerus && !russianSource : russianSource) continue;
        if (m.type == QLatin1String("unfinished")) {
          unfinished << QFileInfo(ts).fileName() + QStringLiteral(": ") +
                            m.context + QStringLiteral(": ") + m.source;
        }
      }
      QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    QVERIFY2(unfinished.isEmpty(),
             qPrintable(QStringLiteral("not translated yet:\n") +
                        unfinished.join(u'\n')));
  }

  // A text whose class lupdate cannot place lands in a context that the
  // running program never looks up: its translation would never show.
  void everyTextInItsClass() {
    QStringList misplaced;
    for (const QString& line : m_lupdateOutput.split(u'\n')) {
      if (line.contains(QLatin1String("lacks Q_OBJECT")) ||
          line.contains(QLatin1String("Qualifying with unknown")) ||
          line.contains(QLatin1String("without context"))) {
        misplaced << line;
      }
    }
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(u'\n')));
  }

  void translationsKeepTheirForm() {
    QStringList broken;
    for (const QString& ts : SplitList(LIRNO_TS_FILES)) {
      QString error;
      const QList<Message> messages = ReadTs(ts, &error);
      QVERIFY2(error.isEmpty(), qPrintable(error));
      QVERIFY(!messages.isEmpty());
      for (const Message& m : messages) {
        if (!m.type.isEmpty()) continue;  // not finished, or gone
        for (const QString& translation : m.translations) {
          for (const Rule& rule : Rules()) {
            if (!rule.holds(m.source, translation)) {
              broken << QStringLiteral("%1: %2 -> %3: the translation %4")
                            .arg(m.context, m.source, translation,
                                 QString::fromUtf8(rule.name));
            }
          }
        }
      }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
  }

 private:
  QTemporaryDir m_dir;
  QStringList m_updated;
  QString m_lupdateOutput;
};

}  // namespace lirno

QTEST_GUILESS_MAIN(lirno::TranslationFilesTest)
#include "translation_files_test.moc"
