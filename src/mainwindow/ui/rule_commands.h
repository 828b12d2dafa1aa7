#pragma once

#include <QObject>

class QAction;

namespace korvel {

class MainWindow;
class AutomatorWindow;
class RuleEditorWindow;
class SearchReplaceWindow;

// The main window's rule commands: the tool button "ToolButton16" that shows the search-replace window
// "Form12", the rule-list editor "Form16" that its sets open, and the Automator "Form14".
class RuleCommands : public QObject {
    Q_OBJECT
public:
    explicit RuleCommands(MainWindow& window);

    SearchReplaceWindow* searchReplaceWindow() const { return form12_; }
    RuleEditorWindow* ruleEditorWindow() const { return form16_; }
    AutomatorWindow* automatorWindow() const { return form14_; }
    // Shows Form12 (brought to the front when already shown).
    void showSearchReplace();
    // "Автоматор" (N42): shows Form14.
    void showAutomator();

private:
    SearchReplaceWindow* form12_;
    RuleEditorWindow* form16_;
    AutomatorWindow* form14_;
};

}  // namespace korvel
