/*
 * Builds the main window's rule windows and wires them together. Form16 and Form14 both receive
 * Form12, and Form12's editorRequested opens a set in Form16. ToolButton16 and N42 bring Form12
 * and Form14 forward. Form12, Form14 and Form14's add-action dialog are centred over the grid when
 * shown; Form16 is not.
 */
#include "mainwindow/ui/rule_commands.h"
#include "mainwindow/ui/command_registry.h"

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "rules/ui/add_action_dialog.h"
#include "rules/ui/automator_window.h"
#include "rules/ui/rule_editor_window.h"
#include "rules/ui/search_replace_window.h"
#include "workbook/ui/window_manners.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>

namespace korvel {

// form12_ is declared before form16_ and form14_, so it already exists when the initializer list
// passes it to them.
RuleCommands::RuleCommands(MainWindow& window)
    : QObject(&window),
      form12_(new SearchReplaceWindow(window.sheetModel(), &window)),
      form16_(new RuleEditorWindow(form12_, &window)),
      form14_(new AutomatorWindow(form12_, &window))
{
    setObjectName(QStringLiteral("RuleCommands"));
    centreOverGridWhenShown(form12_, window);
    centreOverGridWhenShown(form14_, window);
    centreOverGridWhenShown(form14_->addActionDialog(), window);
    connect(form12_, &SearchReplaceWindow::editorRequested, form16_, &RuleEditorWindow::openForSet);
    window.commands().bind(QStringLiteral("ToolButton16"), [this] { showSearchReplace(); });
    window.commands().bind(QStringLiteral("N42"), [this] { showAutomator(); });
}

void RuleCommands::showAutomator()
{
    bringForward(form14_);
}

void RuleCommands::showSearchReplace()
{
    bringForward(form12_);
}

}  // namespace korvel
