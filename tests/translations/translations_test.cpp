// The program's texts in English and in Russian: the language that the
// user's languages choose, the main window's captions and questions, the
// prose that names menus, and Qt's own buttons, with the translations
// installed as the program installs them.
#include "ui/translations.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "romanize/romanize.h"
#include "tests/ui/main_window_harness.h"
#include "windows/about_window.h"

namespace lirno {
namespace {

// A caption as the user reads it in running text, without its access key.
QString Plain(QString caption) { return caption.remove(u'&'); }

// The caption of a menu or a menu item of the window, by object name.
QString Caption(QWidget& window, const QString& name) {
  if (name == window.objectName()) return window.windowTitle();
  if (auto* menu = window.findChild<QMenu*>(name)) return menu->title();
  if (auto* action = window.findChild<QAction*>(name)) return action->text();
  return QStringLiteral("<no %1>").arg(name);
}

// "Rules | Check Spelling": menus as running text names them.
QString MenuPath(QWidget& window, const char* first, const char* second,
                 const QString& separator) {
  return Plain(Caption(window, QString::fromLatin1(first))) + separator +
         Plain(Caption(window, QString::fromLatin1(second)));
}

}  // namespace

class TranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { InstallTranslations(QString()); }

  void choosesLanguage_data() {
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language");
    const QString ru = QStringLiteral("ru");
    const QString en = QStringLiteral("en");
    // Russian however the tag is written.
    QTest::newRow("ru-RU") << QStringList{"ru-RU"} << ru;
    QTest::newRow("ru") << QStringList{"ru"} << ru;
    QTest::newRow("ru_RU") << QStringList{"ru_RU"} << ru;
    QTest::newRow("RU") << QStringList{"RU"} << ru;
    // The first language with a translation; English has its own, for the
    // texts that the sources hold in Russian and for the plurals.
    QTest::newRow("de then ru") << QStringList{"de-DE", "ru-RU"} << ru;
    QTest::newRow("en then ru") << QStringList{"en-GB", "ru-RU"} << en;
    QTest::newRow("en-US") << QStringList{"en-US", "en"} << en;
    // No translation of the languages: English.
    QTest::newRow("uk") << QStringList{"uk-UA"} << en;
    QTest::newRow("none") << QStringList{} << en;
    QTest::newRow("empty tag") << QStringList{""} << en;
  }

  void choosesLanguage() {
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);
    QCOMPARE(ChosenLanguage(uiLanguages), language);
  }

  // main() sets LANGUAGE=ru, as a Russian desktop session does.
  void systemLanguage() {
    QCOMPARE(InstallSystemTranslations(), QStringLiteral("ru"));
    QCOMPARE(QCoreApplication::translate("lirno::MainWindow", "&File"),
             QStringLiteral("&Файл"));
    QVERIFY(InstallTranslations(QString()));
    QCOMPARE(QCoreApplication::translate("lirno::MainWindow", "&File"),
             QStringLiteral("&File"));
    QVERIFY(!InstallTranslations(QStringLiteral("xx")));
  }

  // The English interface reads the help, the About captions, the Rules
  // editor's instructions and Copy's warning in English, and counts in
  // English plurals; the Russian interface keeps the Russian texts as they
  // are.
  void englishVersionsOfTheRussianTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("words");
    QTest::newRow("en") << "en"
                        << "To keep the program from correcting"
                        << "Enter a text to translate and copy."
                        << "1 word|2 words|5 words";
    QTest::newRow("ru") << "ru"
                        << "Если вы хотите написать слово"
                        << "Введите текст для перевода и копирования."
                        << "1 слово|2 слова|5 слов";
  }
  void englishVersionsOfTheRussianTexts() {
    QFETCH(QString, language);
    QFETCH(QString, help);
    QFETCH(QString, warning);
    QFETCH(QString, words);
    QVERIFY(InstallTranslations(language));
    QVERIFY2(HelpText().startsWith(help), qPrintable(HelpText()));
    testing::Harness harness;
    harness.start();
    harness.find("mnuCo")->trigger();
    QCOMPARE(harness.told.size(), std::size_t{1});
    QCOMPARE(harness.told[0].text, warning);
    QStringList counted;
    for (const int n : {1, 2, 5}) {
      counted << QCoreApplication::translate("lirno::MainWindow", "%n word(s)",
                                             nullptr, n);
    }
    QCOMPARE(counted.join(u'|'), words);
    const QString rules = QCoreApplication::translate(
        "lirno::RulesEditor",
        "Все буквы пишите маленькими. Большая буква будет писаться точно так "
        "же как и маленькая, но начинаться ,если это комбинация, с большой, а "
        "если это одна буква, то она будет  такой же, но заглавной (кто понял, "
        "что я сказал, поднимите руку). Например, если вы хотите писать букву "
        "\"щ\" не \"shc\" ,а \"sch\", то напишите это маленькими буквами в "
        "соответствующем поле, большая \"Щ\" будет писаться \"Sch\" .");
    QCOMPARE(rules.startsWith(u"Type every letter"), language == u"en");
  }

  void windowTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    struct Row {
      const char* name;
      const char* english;
      const char* russian;
    };
    const Row rows[] = {
        {"Form1", "Velmor's Lirno", "Velmor's Lirno"},
        {"mnuFile", "&File", "&Файл"},
        {"mnuEdit", "&Edit", "&Правка"},
        {"mnuOptions", "&Options", "Пара&метры"},
        {"mnuHelp", "&Help", "&Справка"},
        {"mnuOpen", "&Open...", "&Открыть…"},
        {"mnuSave", "&Save...", "&Сохранить как…"},
        {"Command1", "E&xit", "В&ыход"},
        {"mnuScheme_wikipedia", "&Wikipedia style", "&Как в Википедии"},
    };
    for (const Row& row : rows) {
      QTest::addRow("en %s", row.name)
          << QString() << QString::fromLatin1(row.name)
          << QString::fromUtf8(row.english);
      QTest::addRow("ru %s", row.name)
          << QStringLiteral("ru") << QString::fromLatin1(row.name)
          << QString::fromUtf8(row.russian);
    }
  }

  void windowTexts() {
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QVERIFY(InstallTranslations(language));
    testing::Harness harness;
    QCOMPARE(Caption(harness.start(), name), caption);
  }

  void exitQuestion_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("asked");
    QTest::newRow("en") << QString()
                        << QStringLiteral("Quit?|Do you want to quit?");
    QTest::newRow("ru") << QStringLiteral("ru")
                        << QStringLiteral(
                               "Выход|Вы действительно хотите выйти?");
  }

  void exitQuestion() {
    QFETCH(QString, language);
    QFETCH(QString, asked);
    QVERIFY(InstallTranslations(language));
    testing::Harness harness;
    harness.answer = false;
    harness.start();
    harness.find("Command1")->trigger();
    QCOMPARE(harness.asked, QStringList{asked});
  }

  // Within each menu and the menu bar, every access key opens one item.
  void accessKeysDiffer_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QString();
    QTest::newRow("ru") << QStringLiteral("ru");
  }

  void accessKeysDiffer() {
    QFETCH(QString, language);
    QVERIFY(InstallTranslations(language));
    testing::Harness harness;
    MainWindow& window = harness.start();
    QList<QWidget*> menus{window.menuBar()};
    for (QMenu* menu : window.findChildren<QMenu*>()) menus << menu;
    for (const QWidget* menu : menus) {
      QHash<QKeySequence, QString> taken;
      for (const QAction* action : menu->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (key.isEmpty()) continue;
        QVERIFY2(!taken.contains(key),
                 qPrintable((menu->objectName().isEmpty()
                                 ? QStringLiteral("menu bar")
                                 : menu->objectName()) +
                            QStringLiteral(": ") + taken.value(key) +
                            QStringLiteral(" and ") + action->text()));
        taken.insert(key, action->text());
      }
    }
  }

  // The help text and the Rules editor name menus by their captions; the
  // Russian help is the original text, which names them in English.
  void proseNamesMenus_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ru") << QStringLiteral("ru");
  }

  void proseNamesMenus() {
    QFETCH(QString, language);
    QVERIFY(InstallTranslations(language));
    testing::Harness harness;
    MainWindow& window = harness.start();
    const QString bar = QStringLiteral(" | ");
    // Running text may hold a menu's path together with no-break spaces.
    const QString help = HelpText().replace(u'\u00A0', u' ');
    for (const QString& path :
         {MenuPath(window, "mnuRules1", "mnuSpelling", bar),
          MenuPath(window, "mnuOptions", "mnuAUTOtrans", bar)}) {
      QCOMPARE(help.contains(path), language == u"en");
    }

    harness.find("mnuRules")->trigger();
    QWidget* editor = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String("Form3")) editor = widget;
    }
    QVERIFY(editor != nullptr);
    const QString scheme = MenuPath(window, "mnuRules1", "mnuLatinScheme",
                                    QStringLiteral(" \u203A "));
    QStringList labels;
    for (const QLabel* label : editor->findChildren<QLabel*>()) {
      labels << label->text();
    }
    QVERIFY2(labels.join(u'\n').replace(u'\u00A0', u' ').contains(scheme),
             qPrintable(scheme));
  }

  // Qt's dialogs speak the same language, from Qt's own translations.
  void qtButtons_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("en") << QString() << "Cancel"
                        << "&Yes"
                        << "&No";
    QTest::newRow("ru") << QStringLiteral("ru") << "Отмена"
                        << "&Да"
                        << "&Нет";
  }

  void qtButtons() {
    QFETCH(QString, language);
    QFETCH(QString, cancel);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QVERIFY(InstallTranslations(language));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
    QCOMPARE(box.button(QMessageBox::No)->text(), no);
  }

  // The Latin Scheme menu takes its captions from the schemes: each has a
  // Russian one.
  void schemeNames() {
    QTranslator russian;
    QVERIFY(russian.load(QStringLiteral(":/i18n/lirno_ru.qm")));
    for (const LatinScheme* scheme : LatinSchemes()) {
      const QByteArray name(scheme->name.data(),
                            qsizetype(scheme->name.size()));
      QVERIFY2(
          !russian.translate("lirno::LatinScheme", name.constData()).isEmpty(),
          name.constData());
    }
  }
};

}  // namespace lirno

// As a Russian desktop session starts the program.
int main(int argc, char* argv[]) {
  qputenv("LANGUAGE", "ru");
  QApplication app(argc, argv);
  lirno::TranslationsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "translations_test.moc"
