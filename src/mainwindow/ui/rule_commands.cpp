#include "mainwindow/ui/rule_commands.h"
#include "mainwindow/ui/own_child.h"

#include "mainwindow/ui/main_window.h"
#include "rules/ui/automator_window.h"
#include "rules/ui/rule_editor_window.h"
#include "rules/ui/search_replace_window.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>

namespace korvel {

RuleCommands::RuleCommands(MainWindow& window)
    : QObject(&window),
      form12_(new SearchReplaceWindow(window.sheetModel(), &window)),
      form16_(new RuleEditorWindow(form12_, &window)),
      form14_(new AutomatorWindow(form12_, &window))
{
    setObjectName(QStringLiteral("RuleCommands"));
    connect(form12_, &SearchReplaceWindow::editorRequested, form16_, &RuleEditorWindow::openForSet);
    if (auto* bar = ownChild<QToolBar>(window, QStringLiteral("ToolBar1"))) {
        const QString hint = QStringLiteral("Функции поиск-замены");
        QAction* action = bar->addAction(window.style()->standardIcon(QStyle::SP_FileDialogContentsView), hint);
        action->setObjectName(QStringLiteral("ToolButton16"));
        action->setToolTip(hint);
        if (QWidget* button = bar->widgetForAction(action))
            button->setObjectName(QStringLiteral("ToolButton16"));
        connect(action, &QAction::triggered, this, [this] { showSearchReplace(); });
    }
}

void RuleCommands::showSearchReplace()
{
    form12_->show();
    form12_->raise();
    form12_->activateWindow();
}

}  // namespace korvel
