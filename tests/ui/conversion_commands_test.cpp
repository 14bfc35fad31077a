// Converting where the user writes, on the offscreen platform: the
// clipboard command, the selection command where there is no selection,
// the global shortcuts dialog over a fake desktop, and the switches of
// Direction, Keep Links and Latin Scheme with their stored values.
#include <QActionGroup>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QImage>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>

#include "desktop/global_shortcuts.h"
#include "main_window_harness.h"
#include "romanize/romanize.h"
#include "ui/clipboard_commands.h"
#include "ui/shortcuts_dialog.h"

namespace lirno::testing {
namespace {

using Command = GlobalShortcuts::Command;

// A desktop whose global shortcuts are offered, or not, and where the
// combinations in `taken` belong to another program.
class FakeShortcuts : public GlobalShortcuts {
 public:
  // Offered by default. With false it plays a desktop without global shortcuts, whose reason text
  // the dialog is expected to show.
  explicit FakeShortcuts(bool offered = true) : m_offered(offered) {}

  bool isOffered() const override { return m_offered; }
  QString notOfferedReason() const override {
    return m_offered ? QString()
                     : QStringLiteral("This desktop keeps its keys to itself.");
  }
  // The combination is pressed.
  void press(Command command) { activateLater(command); }

  // Holds portable text such as "Ctrl+Alt+G", the form bind() looks up, so an entry spelled in
  // another form would not match. Fill it before the backend is installed if stored combinations
  // are to meet it, because installing binds them.
  QSet<QString> taken;
  // When set, every combination is refused with this sentence.
  QString refusal;

 protected:
  // Answers a request for one combination: true accepts it, false refuses it with a sentence in
  // *error. The refusal text is looked at first, then m_offered and `taken`. Nothing is recorded
  // here, so two commands asking for the same keys are both accepted, and a clash between them has
  // to be found by the caller.
  bool bind(Command, const QKeySequence& keys, QString* error) override {
    const QString text = keys.toString(QKeySequence::PortableText);
    // An empty combination gets past this check, so a command without keys is not refused when
    // `refusal` is set.
    if (!refusal.isEmpty() && !keys.isEmpty()) {
      *error = refusal;
      return false;
    }
    if (!m_offered || taken.contains(text)) {
      *error = QStringLiteral("%1 is taken by another program.").arg(text);
      return false;
    }
    return true;
  }

 private:
  bool m_offered;
};

// Asked for at each use, since the clipboard belongs to the application object and does not exist
// before it.
QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

// Puts the fake desktop in place and returns it.
FakeShortcuts* UseFakeShortcuts(Harness& harness, bool offered = true) {
  // The raw pointer is taken before the move, which gives the ownership away. Tests use it to
  // press keys and change `taken`, but must not delete it or use it after the backend is replaced.
  auto fake = std::make_unique<FakeShortcuts>(offered);
  FakeShortcuts* raw = fake.get();
  // Installing a backend binds the stored combinations to it, so the settings must be in place
  // before this call.
  harness.form().clipboardCommands().setShortcutBackend(std::move(fake));
  return raw;
}

// The open Shortcuts dialog, after Options > Shortcuts.
ShortcutsDialog* OpenShortcutsDialog(Harness& harness) {
  // The dialog is looked up right after trigger() returns, which works only as long as the menu
  // command opens it without waiting for it to close. The result is null if no dialog was made.
  harness.find("mnuShortcuts")->trigger();
  return harness.form().findChild<ShortcutsDialog*>();
}

// Clicks a standard button found by its role, so the tests do not depend on its caption. The
// dialog must have that button, as button() returns null for one that is missing.
void Press(ShortcutsDialog* dialog, QDialogButtonBox::StandardButton which) {
  auto* box = dialog->findChild<QDialogButtonBox*>();
  box->button(which)->click();
}

// Reads portable text, so the names of the modifiers do not depend on the language of the machine.
// Empty text gives an empty sequence, which the tests use to mean no shortcut.
QKeySequence Keys(const char* text) {
  return QKeySequence::fromString(QString::fromLatin1(text),
                                  QKeySequence::PortableText);
}

}  // namespace

// Each test builds its own Harness and drives the window through the object names of its actions.
// The clipboard outlives the harness, so it is the state that could leak from one test into the
// next.
class ConversionCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test and every data row. The rows that put nothing on the
  // clipboard rely on it being empty.
  void init() { Clipboard()->clear(); }

  // Each switch starts from its stored value (a value it cannot read
  // means the default), shows it as the one check mark of its group, and
  // hands it to the translation.
  void storedSwitches_data() {
    // The setting travels as an int and is turned back with SettingId(id) in the test.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("checked");
    auto row = [](const char* name, SettingId id, const char* stored,
                  const char* checked) {
      QTest::newRow(name) << int(id) << QString::fromLatin1(stored)
                          << QString::fromLatin1(checked);
    };
    row("direction absent", SettingId::kDirection, "", "mnuDirBoth");
    row("direction both", SettingId::kDirection, "both", "mnuDirBoth");
    row("direction cyrillic", SettingId::kDirection, "cyrillic", "mnuDirCyr");
    row("direction latin", SettingId::kDirection, "latin", "mnuDirLat");
    // Differs from the valid "latin" only in its capital, so the row also pins that stored values
    // are matched by case.
    row("direction unknown", SettingId::kDirection, "Latin", "mnuDirBoth");
    row("scheme absent", SettingId::kLatinScheme, "", "mnuScheme_lirno");
    row("scheme lirno", SettingId::kLatinScheme, "lirno", "mnuScheme_lirno");
    row("scheme iso9", SettingId::kLatinScheme, "iso9", "mnuScheme_iso9");
    row("scheme gost", SettingId::kLatinScheme, "gost-7.79-b",
        "mnuScheme_gost-7.79-b");
    row("scheme unknown", SettingId::kLatinScheme, "klingon",
        "mnuScheme_lirno");
  }
  void storedSwitches() {
    QFETCH(int, id);
    QFETCH(QString, stored);
    QFETCH(QString, checked);
    Harness harness;
    // An empty column leaves the setting unwritten, so that row tests an absent value and not an
    // empty one. Writing has to come before start(), which is when the window takes up its stored
    // values.
    if (!stored.isEmpty()) harness.set(SettingId(id), stored);
    MainWindow& form = harness.start();
    const QString menu = SettingId(id) == SettingId::kDirection
                             ? QStringLiteral("mnuDirection")
                             : QStringLiteral("mnuLatinScheme");
    // Collects the name of every checked item and compares the whole list, so no mark at all fails
    // as surely as two marks.
    QStringList marks;
    for (QAction* action : harness.find<QMenu>(qPrintable(menu))->actions()) {
      // Holds for every action in the menu, so a separator added to either menu would fail here.
      QVERIFY(action->isCheckable());
      if (action->isChecked()) marks << action->objectName();
    }
    QCOMPARE(marks, QStringList{checked});
    const TranslationOptions options = form.translation().options();
    if (SettingId(id) == SettingId::kDirection) {
      // The expected name is derived from the expected check mark: mnuDirCyr gives "cyrillic",
      // mnuDirLat gives "latin" and anything else "both".
      QCOMPARE(DirectionName(options.direction),
               checked == "mnuDirCyr"   ? "cyrillic"
               : checked == "mnuDirLat" ? "latin"
                                        : "both");
    } else {
      // The item's name carries the scheme's id after the prefix: "mnuScheme_iso9" without its
      // first 10 characters is "iso9".
      const QString scheme = checked.mid(int(qstrlen("mnuScheme_")));
      QCOMPARE(options.latinScheme, FindLatinScheme(scheme.toStdString()));
    }
  }

  // Choosing an item moves the one check mark to it, stores its value and
  // hands it to the next translation.
  void choosingStores_data() {
    // The items are triggered in the order given, and `stored` is the value expected after the
    // last one.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");
    QTest::newRow("to Cyrillic")
        << QStringList{"mnuDirCyr"} << int(SettingId::kDirection) << "cyrillic";
    // Going back to the default must write "both" out, not merely remove the earlier "latin".
    QTest::newRow("to Latin, then both")
        << QStringList{"mnuDirLat", "mnuDirBoth"} << int(SettingId::kDirection)
        << "both";
    QTest::newRow("a scheme") << QStringList{"mnuScheme_icao"}
                              << int(SettingId::kLatinScheme) << "icao";
    QTest::newRow("a scheme, then Lirno")
        << QStringList{"mnuScheme_chat", "mnuScheme_lirno"}
        << int(SettingId::kLatinScheme) << "lirno";
    // The check items flip at each trigger. Links start on, so one trigger stores "False" and the
    // two in the next row end at "True".
    QTest::newRow("links off")
        << QStringList{"mnuKeepLinks"} << int(SettingId::kKeepLinks) << "False";
    QTest::newRow("links off and on")
        << QStringList{"mnuKeepLinks", "mnuKeepLinks"}
        << int(SettingId::kKeepLinks) << "True";
    QTest::newRow("lone brackets off")
        << QStringList{"mnuKeepBrackets"} << int(SettingId::kKeepLoneBrackets)
        << "False";
    // This one starts off, so a single trigger turns it on, the reverse of the two switches above.
    QTest::newRow("wrong layout on")
        << QStringList{"mnuFixLayout"} << int(SettingId::kFixLayout) << "True";
  }
  void choosingStores() {
    QFETCH(QStringList, items);
    QFETCH(int, id);
    QFETCH(QString, stored);
    Harness harness;
    MainWindow& form = harness.start();
    for (const QString& item : items) harness.find(qPrintable(item))->trigger();
    QCOMPARE(harness.get(SettingId(id)), stored);
    QAction* last = harness.find(qPrintable(items.constLast()));
    // Only items in an exclusive group are checked here. The plain on and off items have no group,
    // and their mark is compared in the switch below.
    if (QActionGroup* group = last->actionGroup()) {
      QCOMPARE(group->checkedAction(), last);
    }
    const TranslationOptions options = form.translation().options();
    switch (SettingId(id)) {
      case SettingId::kDirection:
        QCOMPARE(DirectionName(options.direction), stored);
        break;
      case SettingId::kLatinScheme:
        QCOMPARE(options.latinScheme, FindLatinScheme(stored.toStdString()));
        break;
      case SettingId::kKeepLoneBrackets:
        QCOMPARE(options.keepLoneBrackets, stored == "True");
        QCOMPARE(last->isChecked(), stored == "True");
        break;
      case SettingId::kFixLayout:
        QCOMPARE(options.fixLayout, stored == "True");
        QCOMPARE(last->isChecked(), stored == "True");
        break;
      // Stands for kKeepLinks, the one id in the rows without a case of its own. A row for another
      // setting needs its own case, or it would be compared with keepLinks.
      default:
        QCOMPARE(options.keepLinks, stored == "True");
        QCOMPARE(last->isChecked(), stored == "True");
        break;
    }
  }

  // The switches reach the translation of the input pane and of the
  // clipboard alike.
  void switchesReachTheChain_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    auto row = [](const char* name, QStringList items, const char* in,
                  const char* out) {
      QTest::newRow(name) << items << QString::fromUtf8(in)
                          << QString::fromUtf8(out);
    };
    // Serves as input in three rows and also as the output of "a link, to Latin", where text
    // already in Latin has nothing to convert.
    const char* link = "Smotri https://example.com/privet, drug.";
    row("a link, kept", {}, link, "Смотри https://example.com/privet, друг.");
    row("a link, read", {"mnuKeepLinks"}, link,
        "Смотри хттпс://еxампле.цом/привет, друг.");
    row("a link, to Latin", {"mnuDirLat"}, link, link);
    // Each word crosses over to the other script, so "Privet" and "мир" trade places. The next two
    // rows convert one side only and leave the other as typed.
    row("both ways", {}, "Privet, мир!", "Привет, mir!");
    row("to Cyrillic", {"mnuDirCyr"}, "Privet, мир!", "Привет, мир!");
    row("to Latin", {"mnuDirLat"}, "Privet, мир!", "Privet, mir!");
    row("to Cyrillic, then both ways", {"mnuDirCyr", "mnuDirBoth"},
        "Privet, мир!", "Привет, mir!");
    // Compare with the next row: the scheme changes only how Cyrillic is written in Latin,
    // "Shcuka" against "Shchuka", while the Latin half of the text is read alike in both.
    row("Lirno's spellings", {}, "Shto ty delaesh, Щука?",
        "Что ты делаешь, Shcuka?");
    row("a scheme", {"mnuScheme_icao"}, "Shto ty delaesh, Щука?",
        "Что ты делаешь, Shchuka?");
    row("a scheme, to Latin", {"mnuScheme_icao", "mnuDirLat"}, "Щука ест ёжика",
        "Shchuka est ezhika");
    // With To Cyrillic nothing is written in Latin, so the chosen scheme has no effect and the
    // text comes back unchanged.
    row("a scheme, to Cyrillic", {"mnuScheme_icao", "mnuDirCyr"},
        "Щука ест ёжика", "Щука ест ёжика");
    const char* brackets = "5 > 3, <b>ghirnyj</b> <3 <Windows>";
    // Even with the switch on, the brackets around "Windows" go and the word stays as typed, while
    // the <b> tags and the lone signs before and after the 3 remain.
    row("lone brackets, kept", {}, brackets, "5 > 3, <b>жирный</b> <3 Windows");
    // With the switch off the tags lose their brackets as well. "5 > 3" becomes "5  3" with two
    // spaces, because only the sign itself is dropped.
    row("lone brackets, as the rules read them", {"mnuKeepBrackets"}, brackets,
        "5  3, bжирный/b 3 Windows");
  }
  void switchesReachTheChain() {
    QFETCH(QStringList, items);
    QFETCH(QString, input);
    QFETCH(QString, output);
    Harness harness;
    harness.start();
    for (const QString& item : items) harness.find(qPrintable(item))->trigger();
    harness.input()->setPlainText(input);
    harness.find("mnuSrazu")->trigger();
    harness.settle();
    QCOMPARE(harness.output()->toPlainText(), output);
    // Placed after the pane's comparison, so that half of the test has run whatever the clipboard
    // allows.
    LIRNO_NEEDS_CLIPBOARD();
    Clipboard()->setText(input);
    harness.find("mnuConvClip")->trigger();
    harness.settle();
    QCOMPARE(Clipboard()->text(), output);
  }

  // Our switches and a Save or Reset in the Rules editor translate the
  // input again at once; Check Spelling keeps waiting for the next edit, and
  // with Auto Translation off nothing translates until Translate.
  void switchesTranslateAtOnce_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("autoOn");
    // Counts the translated() signals after the item is triggered, not changes in the text. The
    // "links" row expects one although the sample text holds no link.
    QTest::addColumn<int>("translations");
    QTest::newRow("direction") << "mnuDirLat" << true << 1;
    QTest::newRow("scheme") << "mnuScheme_icao" << true << 1;
    QTest::newRow("links") << "mnuKeepLinks" << true << 1;
    QTest::newRow("brackets") << "mnuKeepBrackets" << true << 1;
    QTest::newRow("wrong layout") << "mnuFixLayout" << true << 1;
    QTest::newRow("rules saved") << "Command1" << true << 1;
    QTest::newRow("rules reset") << "Command2" << true << 1;
    // The editor is left with a changed field that was not saved, and that must not cause a
    // translation.
    QTest::newRow("rules left") << "Command3" << true << 0;
    QTest::newRow("spelling") << "mnuSEn" << true << 0;
    QTest::newRow("direction, manual") << "mnuDirLat" << false << 0;
  }
  void switchesTranslateAtOnce() {
    QFETCH(QString, item);
    QFETCH(bool, autoOn);
    QFETCH(int, translations);
    Harness harness;
    MainWindow& form = harness.start();
    if (!autoOn) harness.find("mnuAUEN")->trigger();
    harness.input()->setPlainText(QStringLiteral("Shto <b>5 > 3</b>, мир"));
    // The first translation is finished before the spy is made, so only the translations caused by
    // the item are counted. In the manual row it is also what fills the output pane.
    harness.find("mnuSrazu")->trigger();
    harness.settle();
    QSignalSpy translated(&form.translation(),
                          &TranslationController::translated);
    if (item.startsWith(QLatin1String("Command"))) {
      harness.find("mnuRules")->trigger();
      QWidget* editor = nullptr;
      // The rules editor is a window of its own, so it is looked for among the top-level widgets
      // by its object name.
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Form3")) editor = widget;
      }
      QVERIFY(editor != nullptr);
      // Changes one rule, so Save has something to store, Reset something to undo and leaving
      // something to drop.
      editor->findChild<QLineEdit*>(QStringLiteral("Text1(16)"))
          ->setText(QStringLiteral("q"));
      auto* button = editor->findChild<QPushButton*>(item);
      button->click();
      // Closing comes before the count is compared, so a translation started by the closing itself
      // would be counted too.
      if (editor->isVisible()) editor->close();
    } else {
      harness.find(qPrintable(item))->trigger();
    }
    harness.settle();
    QCOMPARE(translated.size(), translations);
    if (translations > 0) {
      // The first argument of the signal is the translated text, and the pane must show exactly
      // that.
      QCOMPARE(harness.output()->toPlainText(),
               translated.constFirst().constFirst().toString());
    }
  }

  // In To Cyrillic the dictionary leaves the user's own Cyrillic words as
  // typed, and still repairs the words the rules wrote.
  void toCyrillicKeepsTypedWordsFromTheDictionary() {
    Harness harness;
    MainWindow& form = harness.start();
    QSignalSpy loaded(&form.translation(),
                      &TranslationController::dictionaryLoaded);
    // The dictionary may have loaded before the spy was connected, so either the signal or a
    // loaded dictionary ends the wait. A signal without a dictionary leads to the skip below.
    QTRY_VERIFY_WITH_TIMEOUT(
        !loaded.isEmpty() || form.translation().hasDictionary(), 30000);
    if (!form.translation().hasDictionary()) {
      QSKIP("no Russian dictionary here (hunspell-ru)");
    }
    LIRNO_NEEDS_CLIPBOARD();
    Clipboard()->setText(QStringLiteral("Dobryj den, ден"));
    harness.find("mnuConvClip")->trigger();
    harness.settle();
    const QString both = Clipboard()->text();
    harness.find("mnuDirCyr")->trigger();
    Clipboard()->setText(QStringLiteral("Dobryj den, ден"));
    harness.find("mnuConvClip")->trigger();
    harness.settle();
    // Only the part before the comma is taken from the first run, because going both ways turns
    // the typed "ден" into Latin. With "Добрый день" in front, the expected text is "Добрый день,
    // ден".
    QCOMPARE(Clipboard()->text(), both.section(u',', 0, 0) + ", ден");
    // Pins the repaired words themselves. Without it the comparison above would also pass if both
    // runs had left "ден" in the first half.
    QVERIFY2(both.startsWith(QStringLiteral("Добрый день,")), qPrintable(both));
  }

  // Convert Clipboard translates on the worker: the command returns at once
  // and the event loop goes on answering (a timer fires) while a long text
  // converts; then the result is on the clipboard and told.
  void convertsTheClipboardOnTheWorker() {
    LIRNO_NEEDS_CLIPBOARD();
    Harness harness;
    MainWindow& form = harness.start();
    QString text;
    // Each line has 38 characters, so the loop stops after 26,316 lines with 1,000,008 characters.
    // The text must be long enough to be still converting when the timer below fires.
    while (text.size() < 1'000'000)
      text += QStringLiteral("shchi i borshch, tsar kharkov, shhuka\n");
    // The same chain run directly, with the window's own rules and options, gives the text the
    // worker must deliver. It is done before the command so that it takes no time from the checks
    // that follow.
    const QString expected =
        RunTranslationChain(harness.rules, form.translation().options(), text,
                            nullptr)
            .text;
    Clipboard()->setText(text);
    harness.find("mnuConvClip")->trigger();
    // No event has been processed since trigger(), so the old text must still be there while the
    // translation is already under way.
    QVERIFY(Clipboard()->text() == text);
    QVERIFY(form.translation().isTranslating());
    bool fired = false;
    // Starts as true, so the check below passes only if the timer ran and saw the old text.
    bool convertedBefore = true;
    // A zero timer fires as soon as the event loop gets a turn. If the conversion held up the
    // window's thread, the clipboard would already have changed by then.
    QTimer::singleShot(0, &form, [&] {
      fired = true;
      convertedBefore = Clipboard()->text() != text;
    });
    QTRY_VERIFY(fired);
    QVERIFY(!convertedBefore);
    QTRY_VERIFY_WITH_TIMEOUT(!form.translation().isTranslating(), 60000);
    QVERIFY(Clipboard()->text() == expected);
    QTRY_COMPARE(harness.told.size(), std::size_t{1});
    QVERIFY(harness.told[0].text.startsWith("Converted on the clipboard: "));
  }

  // Convert Clipboard puts the converted text back and says so with its
  // start; a clipboard without text is told and left as it is. The panes
  // keep their text.
  void convertClipboard_data() {
    QTest::addColumn<QString>("text");  // "" for no text at all
    QTest::addColumn<bool>("picture");  // a picture instead of text
    QTest::addColumn<bool>("spell");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("translit")
        << "Privet! Kak dela?" << false << true << "Привет! Как дела?"
        << "Converted on the clipboard: Привет! Как "
           "дела?";
    // Without the spelling stage the words stay as the letters read, "Што" and "делаеш". With it,
    // the same sentence gives "Что ты делаешь".
    QTest::newRow("spelling off")
        << "Shto ty delaesh?" << false << false << "Што ты делаеш?"
        << "Converted on the clipboard: Што ты делаеш?";
    // The clipboard keeps the line break and the tab, while the message shows them as spaces to
    // stay on one line.
    QTest::newRow("lines") << "raz\ndva\ttri" << false << true
                           << "раз\nдва\tтри"
                           << "Converted on the clipboard: раз два три";
    // Seventy Latin letters become seventy Cyrillic ones. The message quotes the first 60 and ends
    // with an ellipsis, though the clipboard gets all 70.
    QTest::newRow("long") << QString(70, u'a') << false << true
                          << QString(70, u'а')
                          << "Converted on the clipboard: " +
                                 QString(60, u'а') + u'\u2026';
    QTest::newRow("empty") << "" << false << true << ""
                           << "The clipboard holds no text to convert.";
    QTest::newRow("a picture")
        << "" << true << true << ""
        << "The clipboard holds no text to convert, only other data such "
           "as a picture.";
  }
  void convertClipboard() {
    QFETCH(QString, text);
    QFETCH(bool, picture);
    QFETCH(bool, spell);
    QFETCH(QString, result);
    QFETCH(QString, message);
    LIRNO_NEEDS_CLIPBOARD();
    Harness harness;
    harness.start();
    if (!spell) harness.find("mnuSEn")->trigger();
    // Fills both panes first, so the end of the test can show that converting the clipboard
    // touched neither of them.
    harness.input()->setPlainText(QStringLiteral("Vvod"));
    harness.find("mnuSrazu")->trigger();
    harness.settle();
    const QString output = harness.output()->toPlainText();
    if (picture) {
      // The clipboard takes ownership of the data, so it is not deleted here.
      auto* data = new QMimeData;
      data->setImageData(QImage(4, 4, QImage::Format_RGB32));
      Clipboard()->setMimeData(data);
    } else if (!text.isEmpty()) {
      // In the "empty" row neither branch runs, and the clipboard stays as init() cleared it.
      Clipboard()->setText(text);
    }

    harness.find("mnuConvClip")->trigger();
    QTRY_COMPARE(harness.told.size(), std::size_t{1});
    QCOMPARE(harness.told[0].text, message);
    // An empty result means there was nothing to convert, and that is told as a warning, not as
    // information.
    QCOMPARE(harness.told[0].icon, result.isEmpty() ? QMessageBox::Warning
                                                    : QMessageBox::Information);
    QCOMPARE(Clipboard()->text(), result);
    // An empty text() alone would also fit a cleared clipboard, so the picture itself is looked
    // for.
    if (picture) QVERIFY(Clipboard()->mimeData()->hasImage());
    QCOMPARE(harness.input()->toPlainText(), QStringLiteral("Vvod"));
    QCOMPARE(harness.output()->toPlainText(), output);
  }

  // Where the desktop has no primary selection the command is disabled,
  // its tip says why, and run all the same it says so.
  void noSelection() {
    // The whole test rests on a platform without a selection, so it stops here on one that has it.
    QVERIFY(!Clipboard()->supportsSelection());
    Harness harness;
    harness.start();
    // The command is offered twice, in the window's menu and in the tray's, and both must be
    // disabled with the reason.
    for (const char* name : {"mnuConvSel", "mnuTrayConvSel"}) {
      QAction* action = harness.find(name);
      QVERIFY(!action->isEnabled());
      QVERIFY2(action->toolTip().contains("no primary selection"),
               qPrintable(action->toolTip()));
    }
    QVERIFY(harness.find("mnuConvClip")->isEnabled());
    Clipboard()->setText(QStringLiteral("ostavit"));
    // Called directly, because a disabled action ignores trigger().
    harness.form().clipboardCommands().convertSelection();
    QTRY_COMPARE(harness.told.size(), std::size_t{1});
    QCOMPARE(harness.told[0].icon, QMessageBox::Warning);
    QVERIFY(harness.told[0].text.contains("no primary selection"));
    LIRNO_NEEDS_CLIPBOARD();
    QCOMPARE(Clipboard()->text(), QStringLiteral("ostavit"));
  }

  // A global shortcut runs its command while the window is hidden.
  void shortcutRunsTheCommand() {
    Harness harness;
    harness.start();
    FakeShortcuts* desktop = UseFakeShortcuts(harness);
    // The test proves its point only if start() leaves the window hidden.
    QVERIFY(harness.form().isHidden());
    LIRNO_NEEDS_CLIPBOARD();
    Clipboard()->setText(QStringLiteral("Zdravstvuj"));
    desktop->press(Command::ConvertClipboard);
    // Polls, since the conversion runs on the worker and its result arrives through the event
    // loop.
    QTRY_COMPARE(Clipboard()->text(), QStringLiteral("Здравствуй"));
  }

  // The dialog's OK gives both commands their combinations at once and
  // stores them; one that cannot be had is told in the dialog, which stays
  // open with the combinations in use, and nothing changes.
  void shortcutsDialog_data() {
    QTest::addColumn<QString>("storedClip");  // before the dialog
    QTest::addColumn<QString>("storedSel");
    // Empty text leaves the field as the dialog opened it, so "" and "-" differ: the first keeps a
    // stored combination and the second removes it.
    QTest::addColumn<QString>("typedClip");  // in the fields, "-" cleared
    QTest::addColumn<QString>("typedSel");
    QTest::addColumn<QString>("error");  // "" when OK closes the dialog
    QTest::addColumn<QString>("afterClip");
    QTest::addColumn<QString>("afterSel");
    QTest::newRow("both set") << ""
                              << ""
                              << "Ctrl+Alt+K"
                              << "Ctrl+Alt+J"
                              << ""
                              << "Ctrl+Alt+K"
                              << "Ctrl+Alt+J";
    QTest::newRow("a function key alone") << ""
                                          << ""
                                          << "F9"
                                          << ""
                                          << ""
                                          << "F9"
                                          << "";
    QTest::newRow("one cleared") << "Ctrl+Alt+K"
                                 << "Ctrl+Alt+J"
                                 << "-"
                                 << ""
                                 << ""
                                 << ""
                                 << "Ctrl+Alt+J";
    // Each command asks for the keys the other still holds. The clash check has to look at the
    // pair as it will be, not at the combinations now in use.
    QTest::newRow("swapped") << "Ctrl+Alt+K"
                             << "Ctrl+Alt+J"
                             << "Ctrl+Alt+J"
                             << "Ctrl+Alt+K"
                             << ""
                             << "Ctrl+Alt+J"
                             << "Ctrl+Alt+K";
    QTest::newRow("taken") << "Ctrl+Alt+K"
                           << ""
                           << "Ctrl+Alt+G"
                           << ""
                           << "Ctrl+Alt+G is taken by another program."
                           << "Ctrl+Alt+K"
                           << "";
    // The clipboard command's new keys are fine and only the selection's are refused. Both must
    // still end as they were, so nothing from the accepted half may remain.
    QTest::newRow("taken, the other one set first")
        << ""
        << "Ctrl+Alt+J"
        << "Ctrl+Alt+K"
        << "Ctrl+Alt+G"
        << "Ctrl+Alt+G is taken by another program."
        << ""
        << "Ctrl+Alt+J";
    // This sentence cannot come from the fake desktop, which would accept both requests. The clash
    // is found before or apart from bind().
    QTest::newRow("the same for both")
        << ""
        << ""
        << "Ctrl+Alt+K"
        << "Ctrl+Alt+K"
        << "Ctrl+Alt+K is already the global shortcut of another command."
        << ""
        << "";
  }
  void shortcutsDialog() {
    QFETCH(QString, storedClip);
    QFETCH(QString, storedSel);
    QFETCH(QString, typedClip);
    QFETCH(QString, typedSel);
    QFETCH(QString, error);
    QFETCH(QString, afterClip);
    QFETCH(QString, afterSel);
    Harness harness;
    if (!storedClip.isEmpty()) {
      harness.set(SettingId::kShortcutConvertClipboard, storedClip);
    }
    if (!storedSel.isEmpty()) {
      harness.set(SettingId::kShortcutConvertSelection, storedSel);
    }
    harness.start();
    FakeShortcuts* desktop = UseFakeShortcuts(harness);
    // Filled after the backend is in place, which is enough here because no row has this
    // combination stored.
    desktop->taken << QStringLiteral("Ctrl+Alt+G");
    ShortcutsDialog* dialog = OpenShortcutsDialog(harness);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    auto* clip = dialog->findChild<QKeySequenceEdit*>("keyConvClip");
    auto* sel = dialog->findChild<QKeySequenceEdit*>("keyConvSel");
    QCOMPARE(clip->keySequence().toString(), storedClip);
    QCOMPARE(sel->keySequence().toString(), storedSel);
    QVERIFY(clip->isEnabled() && sel->isEnabled());

    // Plays the user on one field: "-" clicks its clear button, empty text does nothing, and
    // anything else is set as a whole sequence without recording keystrokes.
    auto type = [&](QKeySequenceEdit* field, const char* clear,
                    const QString& typed) {
      if (typed == "-") {
        dialog->findChild<QPushButton*>(clear)->click();
      } else if (!typed.isEmpty()) {
        field->setKeySequence(QKeySequence(typed));
      }
    };
    type(clip, "cmdClearConvClip", typedClip);
    type(sel, "cmdClearConvSel", typedSel);
    Press(dialog, QDialogButtonBox::Ok);

    auto* note = dialog->findChild<QLabel*>("lblShortcutsNote");
    if (error.isEmpty()) {
      QVERIFY(!dialog->isVisible());
    } else {
      QVERIFY(dialog->isVisible());
      QVERIFY(note->isVisibleTo(dialog));
      QCOMPARE(note->text(), error);
      QCOMPARE(clip->keySequence().toString(), storedClip);
      QCOMPARE(sel->keySequence().toString(), storedSel);
      // After a refusal the dialog is still open. Cancelling it lets the checks below serve both
      // outcomes.
      Press(dialog, QDialogButtonBox::Cancel);
    }
    // The combinations are checked twice, as bound and as stored, because one could change without
    // the other.
    const GlobalShortcuts& shortcuts =
        harness.form().clipboardCommands().shortcuts();
    QCOMPARE(shortcuts.shortcut(Command::ConvertClipboard),
             Keys(qPrintable(afterClip)));
    QCOMPARE(shortcuts.shortcut(Command::ConvertSelection),
             Keys(qPrintable(afterSel)));
    QCOMPARE(harness.get(SettingId::kShortcutConvertClipboard), afterClip);
    QCOMPARE(harness.get(SettingId::kShortcutConvertSelection), afterSel);
  }

  // In a key field Enter presses OK and Escape Cancel: neither becomes the
  // shortcut.
  void shortcutsDialogKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("applied");
    // Qt reports the main Enter as Key_Return and the keypad's as Key_Enter, so each needs its own
    // row.
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
  }
  void shortcutsDialogKeys() {
    QFETCH(int, key);
    QFETCH(bool, applied);
    Harness harness;
    harness.start();
    UseFakeShortcuts(harness);
    // The dialog may be deleted as it closes. The guarded pointer then turns null, and the check
    // after the key press stays valid.
    QPointer<ShortcutsDialog> dialog = OpenShortcutsDialog(harness);
    auto* field = dialog->findChild<QKeySequenceEdit*>("keyConvClip");
    // The field holds a combination before the key is pressed, so an Enter recorded as a shortcut
    // would show up as a different stored value.
    field->setKeySequence(Keys("Ctrl+Alt+M"));
    field->setFocus();
    // A real keypad Enter arrives with the keypad modifier, so the test sends it too.
    QTest::keyClick(field, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(!dialog || !dialog->isVisible());
    QCOMPARE(harness.get(SettingId::kShortcutConvertClipboard),
             applied ? QStringLiteral("Ctrl+Alt+M") : QString());
  }

  // A refusal as long as the desktop's is shown whole, and the fields keep
  // their height.
  void shortcutsRefusalFits() {
    Harness harness;
    harness.start();
    FakeShortcuts* desktop = UseFakeShortcuts(harness);
    desktop->refusal = QStringLiteral(
        "Ctrl+Alt+M cannot be a global shortcut: it needs Ctrl, Alt or the "
        "logo key, or a function key.");
    ShortcutsDialog* dialog = OpenShortcutsDialog(harness);
    // Heights mean something only once the window has been laid out, so the test waits until it is
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* field = dialog->findChild<QKeySequenceEdit*>("keyConvClip");
    field->setKeySequence(Keys("Ctrl+Alt+M"));
    Press(dialog, QDialogButtonBox::Ok);
    // Lets the layout react to the new text in the note before any height is measured.
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    auto* note = dialog->findChild<QLabel*>("lblShortcutsNote");
    QCOMPARE(note->text(), desktop->refusal);
    // heightForWidth() is what the wrapped text needs at the label's present width. A smaller
    // height would cut the sentence off.
    QVERIFY2(note->height() >= note->heightForWidth(note->width()),
             qPrintable(QStringLiteral("%1 < %2")
                            .arg(note->height())
                            .arg(note->heightForWidth(note->width()))));
    // The room for the longer note must come from a taller dialog, not from squeezing the key
    // fields below their preferred height.
    for (auto* edit : dialog->findChildren<QKeySequenceEdit*>()) {
      QVERIFY2(edit->height() >= edit->sizeHint().height(),
               qPrintable(edit->objectName()));
    }
  }

  // Cancel changes nothing.
  void shortcutsDialogCancel() {
    Harness harness;
    harness.set(SettingId::kShortcutConvertClipboard, "Ctrl+Alt+K");
    harness.start();
    UseFakeShortcuts(harness);
    ShortcutsDialog* dialog = OpenShortcutsDialog(harness);
    // Changes the field without applying it, so there is something for Cancel to discard.
    dialog->findChild<QKeySequenceEdit*>("keyConvClip")
        ->setKeySequence(Keys("Ctrl+Alt+M"));
    Press(dialog, QDialogButtonBox::Cancel);
    QCOMPARE(harness.form().clipboardCommands().shortcuts().shortcut(
                 Command::ConvertClipboard),
             Keys("Ctrl+Alt+K"));
    QCOMPARE(harness.get(SettingId::kShortcutConvertClipboard),
             QStringLiteral("Ctrl+Alt+K"));
  }

  // Where the desktop offers no global shortcuts (this offscreen one, or a
  // Wayland desktop without the portal) the fields are disabled and the
  // dialog says why; stored combinations stay stored.
  void shortcutsNotOffered_data() {
    // False keeps the backend the window chose for itself on this platform, and true installs a
    // fake one that offers nothing.
    QTest::addColumn<bool>("fake");
    QTest::newRow("the platform's") << false;
    QTest::newRow("a fake desktop") << true;
  }
  void shortcutsNotOffered() {
    QFETCH(bool, fake);
    Harness harness;
    harness.set(SettingId::kShortcutConvertSelection, "Ctrl+Alt+J");
    harness.start();
    if (fake) UseFakeShortcuts(harness, false);
    const GlobalShortcuts& shortcuts =
        harness.form().clipboardCommands().shortcuts();
    QVERIFY(!shortcuts.isOffered());
    ShortcutsDialog* dialog = OpenShortcutsDialog(harness);
    // The names belong to both key fields and buttons, so they are looked up as plain widgets.
    for (const char* name :
         {"keyConvClip", "keyConvSel", "cmdClearConvClip", "cmdClearConvSel"}) {
      QVERIFY2(!dialog->findChild<QWidget*>(name)->isEnabled(), name);
    }
    auto* note = dialog->findChild<QLabel*>("lblShortcutsNote");
    QVERIFY(note->isVisibleTo(dialog));
    QCOMPARE(note->text(), shortcuts.notOfferedReason());
    // The first sentence belongs to the platform's own backend and the second to the fake, so one
    // condition serves both rows.
    QVERIFY(note->text().contains("does not offer global shortcuts") ||
            note->text().contains("keeps its keys"));
    // OK must close the dialog without trying to bind, and must not write the disabled fields over
    // the stored combination.
    Press(dialog, QDialogButtonBox::Ok);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(harness.get(SettingId::kShortcutConvertSelection),
             QStringLiteral("Ctrl+Alt+J"));
    // A desktop without shortcuts is explained in the dialog only. The stored combination that
    // could not be bound raises no message.
    QVERIFY(harness.told.empty());
  }

  // A stored combination that another program holds at the start is told
  // and stays stored for the next start.
  void storedShortcutTakenAtStart() {
    Harness harness;
    harness.set(SettingId::kShortcutConvertClipboard, "Ctrl+Alt+G");
    harness.set(SettingId::kShortcutConvertSelection, "Ctrl+Alt+J");
    harness.start();
    // UseFakeShortcuts() is not used here, because `taken` must be filled before the backend is
    // installed and the stored combinations are bound.
    auto fake = std::make_unique<FakeShortcuts>();
    fake->taken << QStringLiteral("Ctrl+Alt+G");
    FakeShortcuts* desktop = fake.get();
    harness.form().clipboardCommands().setShortcutBackend(std::move(fake));
    QTRY_COMPARE(harness.told.size(), std::size_t{1});
    QCOMPARE(harness.told[0].text,
             QStringLiteral("Ctrl+Alt+G is taken by another program."));
    QCOMPARE(desktop->shortcut(Command::ConvertClipboard), QKeySequence());
    // One refused combination must not keep the other command from getting its own.
    QCOMPARE(desktop->shortcut(Command::ConvertSelection), Keys("Ctrl+Alt+J"));
    QCOMPARE(harness.get(SettingId::kShortcutConvertClipboard),
             QStringLiteral("Ctrl+Alt+G"));
  }
};

}  // namespace lirno::testing

// Makes a main() that creates the application and runs the private slots. The .moc file is
// included after it because the class with Q_OBJECT is declared in this source and not in a
// header.
QTEST_MAIN(lirno::testing::ConversionCommandsTest)
#include "conversion_commands_test.moc"
