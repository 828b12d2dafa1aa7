#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/own_child.h"

#include "mainwindow/highlight_state.h"
#include "mainwindow/row_marks.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/navigation_commands.h"
#include "mainwindow/ui/quick_paste_commands.h"
#include "mainwindow/ui/row_mark_commands.h"
#include "mainwindow/ui/smart_copy_commands.h"
#include "workbook/sheet_files.h"

#include <QAction>
#include <QPointer>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

namespace korvel {

namespace {

// Turns right presses on one widget into a call.
class RightPressFilter : public QObject {
public:
    RightPressFilter(QWidget* target, std::function<void()> call) : QObject(target), call_(std::move(call))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            call_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> call_;
};

}  // namespace

PeripheryCommands::PeripheryCommands(MainWindow* window)
    : QObject(window),
      quickPastes_(new QuickPasteCommands(window, this)),
      rowMarks_(new RowMarkCommands(window, this)),
      navigation_(new NavigationCommands(window, this)),
      smartCopy_(new SmartCopyCommands(window, this))
{
    setObjectName(QStringLiteral("PeripheryCommands"));
    // Loading or saving a file changes what the navigation and table information windows show.
    addOpenFileRefresh([navigation = QPointer<NavigationCommands>(navigation_)] {
        if (navigation)
            navigation->refreshShownWindows();
    });
    // The cell drawing shows the row marks of the sheet it paints.
    highlightState().rowMarkShown = [main = QPointer<MainWindow>(window)](int sheet, int row) {
        return main && isRowMarkShown(main->sheetModel(), sheet, row);
    };
}

QToolBar* gridToolBar(MainWindow* window)
{
    if (auto* bar = ownChild<QToolBar>(*window, QStringLiteral("ToolBar2")))
        return bar;
    window->addToolBarBreak();
    auto* bar = window->addToolBar(QStringLiteral("ToolBar2"));
    bar->setObjectName(QStringLiteral("ToolBar2"));
    bar->setMovable(false);
    return bar;
}

QAction* addNamedToolButton(QToolBar* bar, const QString& name, const QString& hint, QStyle::StandardPixmap icon)
{
    QAction* action = bar->addAction(bar->style()->standardIcon(icon), hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    if (QWidget* button = bar->widgetForAction(action))
        button->setObjectName(name);
    return action;
}

void onRightPress(QToolBar* bar, QAction* action, std::function<void()> call)
{
    if (QWidget* button = bar->widgetForAction(action))
        new RightPressFilter(button, std::move(call));
}

void closeOnEsc(QWidget* window, const QString& name)
{
    auto* esc = new QAction(window);
    esc->setObjectName(name);
    esc->setShortcut(Qt::Key_Escape);
    esc->setShortcutContext(Qt::WindowShortcut);
    window->addAction(esc);
    QObject::connect(esc, &QAction::triggered, window, &QWidget::close);
}

void showToolWindow(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace korvel
