// Placeholder until the Rules editor is built.
#include "windows/rules_editor.h"

namespace lirno {

RulesEditor::RulesEditor(RuleTable&, SettingsStore&, QWidget*) {
  setAttribute(Qt::WA_DeleteOnClose);
}
RulesEditor::~RulesEditor() = default;

}  // namespace lirno
