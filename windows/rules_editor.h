// The Rules editor `Form3`: the 33 Latin spellings of the rule table.
#pragma once

#include <QWidget>

namespace lirno {

class RuleTable;
class SettingsStore;

// Shows one box per letter, saves changed spellings to the store and into
// the live table, and resets them to the defaults. While it is open the main
// window is hidden; closing it (Save, Back or the close box) shows the main
// window again. It deletes itself when it closes.
class RulesEditor : public QWidget {
  Q_OBJECT

 public:
  RulesEditor(RuleTable& rules, SettingsStore& store, QWidget* mainWindow);
  ~RulesEditor() override;
};

}  // namespace lirno
