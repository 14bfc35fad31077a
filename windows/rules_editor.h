// The Rules editor `Form3`: the 33 Latin spellings of the rule table.
#pragma once

#include <QWidget>
#include <array>

#include "core/rule_table.h"

class QLineEdit;

namespace lirno {

class SettingsStore;

// Shows one box per letter, saves changed spellings to the store and into
// the live table, and resets them to the defaults. It reports when it opens
// and when it closes (Save, Back or the close box), and deletes itself when
// it closes.
class RulesEditor : public QWidget {
  Q_OBJECT

 public:
  // The rules and the store must outlive the editor.
  RulesEditor(RuleTable& rules, SettingsStore& store);
  ~RulesEditor() override;

 signals:
  // The editor is shown for the first time.
  void opened();
  // The editor closes, by any means; reported once.
  void closed();
  // Save or Reset changed the live table.
  void rulesChanged();

 protected:
  void showEvent(QShowEvent* event) override;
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
  void fitToScreen();

  // The page that holds the controls, in a scroll area.
  QWidget* m_content = nullptr;
  RuleTable& m_rules;
  SettingsStore& m_store;
  // Box k edits letter k; m_boxes[k - 1] is "Text1(k)".
  std::array<QLineEdit*, kLetterCount> m_boxes{};
  bool m_opened = false;
  bool m_unloaded = false;
};

}  // namespace lirno
