// Options > Input Method: what it says of the desktop, and the switches it
// stores as the engine reads them.
#include "ui/input_method_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "core/rule_table.h"
#include "core/utf8.h"
#include "ime/config/engine_config.h"
#include "tests/support/ime_field.h"
#include "tests/support/temporary_store.h"

namespace lirno {
namespace {

class InputMethodDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void findsTheInstalledFiles() {
    QTemporaryDir data;
    // Both data roots point into the temporary directory, so files installed on the machine cannot
    // turn the first probe true. The variables stay set for the rest of the process.
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    qunsetenv("IBUS_COMPONENT_PATH");
    InputMethodStatus status = ProbeInputMethod();
    QVERIFY(!status.ibusInstalled);
    QVERIFY(!status.fcitxInstalled);

    QDir(data.path()).mkpath(QStringLiteral("ibus/component"));
    QFile component(data.filePath(QStringLiteral("ibus/component/lirno.xml")));
    // Opening for writing creates the file. It is left empty, so its presence alone must satisfy
    // the probe.
    QVERIFY(component.open(QIODevice::WriteOnly));
    component.close();
    status = ProbeInputMethod();
    QVERIFY(status.ibusInstalled);
    QVERIFY(!status.fcitxInstalled);

    testing::TemporaryStore store;
    InputMethodDialog dialog(store.store(), status);
    const QString said =
        dialog.findChild<QLabel*>(QStringLiteral("InputMethodState"))->text();
    QVERIFY2(said.startsWith(QStringLiteral(
                 "The Lirno input method is installed for IBus.")),
             qPrintable(said));
  }

  void storesTheSwitchesAsTheEngineReadsThem() {
    testing::TemporaryStore store;
    {
      InputMethodDialog dialog(store.store(), {});
      auto* fix = dialog.findChild<QCheckBox*>(QStringLiteral("ImeFixLayout"));
      auto* key =
          dialog.findChild<QKeySequenceEdit*>(QStringLiteral("ImeConvertKey"));
      // Nothing is stored yet, so the widgets must show the defaults.
      QVERIFY(fix->isChecked());
      QCOMPARE(key->keySequence(),
               QKeySequence(QStringLiteral("Ctrl+Shift+T")));
      fix->setChecked(false);
      key->setKeySequence(QKeySequence(Qt::META | Qt::ALT | Qt::Key_R));
      // accept() stores the changes and the scope then ends the dialog, so the checks below see
      // the store and not live widgets.
      dialog.accept();
    }
    // The list is exact: a setting that was not changed in the dialog must not be written.
    QCOMPARE(store.storedKeys(),
             (QStringList{"Info/ImeConvertKey", "Info/ImeFixLayout"}));
    RuleTable rules;
    const ime::EngineConfig config =
        ime::ReadEngineConfig(store.store(), rules);
    QVERIFY(!config.switches.fixLayout);
    // Qt::META is the Super key on Linux, so Meta+Alt+R must match r with kAlt and kSuper.
    QVERIFY(config.switches.convertKey.Matches(
        {'r', 'r', ime::kAlt | ime::kSuper}));

    InputMethodDialog again(store.store(), {});
    QVERIFY(!again.findChild<QCheckBox*>(QStringLiteral("ImeFixLayout"))
                 ->isChecked());
    again.reject();
    QCOMPARE(store.storedKeys(),
             (QStringList{"Info/ImeConvertKey", "Info/ImeFixLayout"}));
  }

  // A running engine takes up what the dialog, or the user, changes in the
  // file while it runs: the next key reads with the new switches and
  // spellings.
  void aRunningEngineTakesUpChangedSettings() {
    testing::TemporaryStore store;
    store.store().Write(settings::kDictionaryPath,
                        QStringLiteral(LIRNO_DICTIONARY_TESTS "/layout"));
    // LiveSettings is given the file, not the store object, so the write has to be synced first.
    store.store().Sync();
    ime::LiveSettings live(store.file());
    QVERIFY(live.Reader().AwaitDictionary());
    ime::Engine engine(live.Reader(), live.Switches());
    // As the faces do before each key.
    const auto typed = [&](std::u32string_view keys) {
      if (live.Refresh()) engine.SetSwitches(live.Switches());
      test::Field field;
      field.Type(engine, keys);
      field.Apply(engine.Flush());
      std::string text;
      EncodeUtf8(field.Text(), text);
      return QString::fromStdString(text);
    };
    // Layout fixing is on by default and turns ghbdtn into привет; w has no spelling yet and stays
    // Latin.
    QCOMPARE(typed(U"ghbdtn wuba "), QStringLiteral("привет wуба "));
    QVERIFY(!live.Refresh());  // nothing changed

    {
      InputMethodDialog dialog(store.store(), {});
      dialog.findChild<QCheckBox*>(QStringLiteral("ImeFixLayout"))
          ->setChecked(false);
      dialog.accept();
    }
    store.store().WriteRule(26, QStringLiteral("w"));  // ш, no letter before
    store.store().Sync();
    // One refresh must bring both changes: with fixing off ghbdtn is read as translit, and the new
    // spelling turns wuba into шуба.
    QCOMPARE(typed(U"ghbdtn wuba "), QStringLiteral("жбдтн шуба "));

    // A spelling taken out of the file goes from the table too.
    store.writeFile("[Info]\nImeFixLayout=False\nDictionaryPath=" +
                    QByteArray(LIRNO_DICTIONARY_TESTS "/layout") + "\n");
    QCOMPARE(typed(U"ghbdtn wuba "), QStringLiteral("жбдтн wуба "));
  }
};

}  // namespace
}  // namespace lirno

// QTEST_MAIN creates the application object that the dialog's widgets need.
QTEST_MAIN(lirno::InputMethodDialogTest)
#include "input_method_dialog_test.moc"
