// The language the program speaks: its own texts, written in English, and
// Qt's dialogs (Open, Save, Font, the buttons of the message boxes), in the
// first of the user's languages that the program has a translation for.
#pragma once

#include <QString>
#include <QStringList>

namespace lirno {

// The language to show for the user's interface languages, most wanted
// first as QLocale::uiLanguages() lists them ("ru-RU", "en"): the first
// that has a translation built in ("ru", "en"), else English ("en", the
// English texts of the sources with their plurals and the English versions
// of the Russian ones; "" without that translation).
QString ChosenLanguage(const QStringList& uiLanguages);

// Installs the program's translation into `language` and Qt's own for it,
// replacing those installed before; "" goes back to the English texts.
// Windows built afterwards show the translation. False when the program
// has no translation into a language that is not "".
bool InstallTranslations(const QString& language);

// Installs the translation that the user's interface languages choose (on
// Unix, Qt reads them from LANGUAGE, then LC_ALL, LC_MESSAGES and LANG) and
// returns its language ("" when none could be installed).
QString InstallSystemTranslations();

}  // namespace lirno
