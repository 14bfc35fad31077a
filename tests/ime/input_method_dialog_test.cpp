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
#include "ime/config/engine_config.h"
#include "tests/support/temporary_store.h"

namespace lirno {
namespace {

class InputMethodDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void findsTheInstalledFiles() {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    qunsetenv("IBUS_COMPONENT_PATH");
    InputMethodStatus status = ProbeInputMethod();
    QVERIFY(!status.ibusInstalled);
    QVERIFY(!status.fcitxInstalled);

    QDir(data.path()).mkpath(QStringLiteral("ibus/component"));
    QFile component(data.filePath(QStringLiteral("ibus/component/lirno.xml")));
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
      QVERIFY(fix->isChecked());
      QCOMPARE(key->keySequence(),
               QKeySequence(QStringLiteral("Ctrl+Shift+T")));
      fix->setChecked(false);
      key->setKeySequence(QKeySequence(Qt::META | Qt::ALT | Qt::Key_R));
      dialog.accept();
    }
    QCOMPARE(store.storedKeys(),
             (QStringList{"Info/ImeConvertKey", "Info/ImeFixLayout"}));
    RuleTable rules;
    const ime::EngineConfig config =
        ime::ReadEngineConfig(store.store(), rules);
    QVERIFY(!config.switches.fixLayout);
    QVERIFY(config.switches.convertKey.Matches(
        {'r', 'r', ime::kAlt | ime::kSuper}));

    InputMethodDialog again(store.store(), {});
    QVERIFY(!again.findChild<QCheckBox*>(QStringLiteral("ImeFixLayout"))
                 ->isChecked());
    again.reject();
    QCOMPARE(store.storedKeys(),
             (QStringList{"Info/ImeConvertKey", "Info/ImeFixLayout"}));
  }
};

}  // namespace
}  // namespace lirno

QTEST_MAIN(lirno::InputMethodDialogTest)
#include "input_method_dialog_test.moc"
