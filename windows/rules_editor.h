// The Rules editor `Form3`: the 33 Latin spellings of the rule table.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "core/rule_table.h"

class QLineEdit;

namespace lirno {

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

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void createBoxes();
  void createButtons();
  void createLines();
  void createInstructions();
  void load();
  void save();
  void reset();
  void back();
  void showRules();
  void unload();

  RuleTable& m_rules;
  SettingsStore& m_store;
  QPointer<QWidget> m_mainWindow;
  // Box k edits letter k; m_boxes[k - 1] is "Text1(k)".
  std::array<QLineEdit*, kLetterCount> m_boxes{};
  bool m_unloaded = false;
};

}  // namespace lirno
