#include "ui/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace lirno {
namespace {

// The program's translations are built into it as resources.
constexpr char kOwnFolder[] = ":/i18n";
constexpr char kOwnName[] = "lirno_";
// Qt's own, for its dialogs and standard buttons, come with Qt.
constexpr char kQtName[] = "qtbase_";

QString OwnFile(const QString& language) {
  return QString::fromLatin1(kOwnFolder) + QLatin1Char('/') +
         QString::fromLatin1(kOwnName) + language + QStringLiteral(".qm");
}

// The language part of a tag: "ru" of "ru-RU", "ru_RU" and "ru".
QString LanguageOf(const QString& tag) {
  qsizetype end = 0;
  while (end < tag.size() && tag[end] != u'-' && tag[end] != u'_') ++end;
  return tag.left(end).toLower();
}

// The translators installed last, removed when others replace them.
QPointer<QTranslator> g_own;
QPointer<QTranslator> g_qt;

void Remove(QPointer<QTranslator>& translator) {
  if (translator == nullptr) return;
  QCoreApplication::removeTranslator(translator);
  delete translator.data();
}

}  // namespace

QString ChosenLanguage(const QStringList& uiLanguages) {
  for (const QString& tag : uiLanguages) {
    const QString language = LanguageOf(tag);
    if (!language.isEmpty() && QFile::exists(OwnFile(language))) {
      return language;
    }
  }
  // The sources' English, with the English plurals and versions of the
  // Russian texts.
  return QFile::exists(OwnFile(QStringLiteral("en"))) ? QStringLiteral("en")
                                                      : QString();
}

bool InstallTranslations(const QString& language) {
  Remove(g_own);
  Remove(g_qt);
  if (language.isEmpty()) return true;

  auto* own = new QTranslator(QCoreApplication::instance());
  if (!own->load(OwnFile(language))) {
    delete own;
    return false;
  }
  QCoreApplication::installTranslator(own);
  g_own = own;

  // Without Qt's translation installed, its dialogs stay in English.
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (qt->load(QString::fromLatin1(kQtName) + language,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
    g_qt = qt;
  } else {
    delete qt;
  }
  return true;
}

QString InstallSystemTranslations() {
  const QString language = ChosenLanguage(QLocale::system().uiLanguages());
  return InstallTranslations(language) ? language : QString();
}

}  // namespace lirno
