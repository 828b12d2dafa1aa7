#include "mainwindow/ui/navigation_commands.h"

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/navigation_window.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/table_info_window.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace korvel {

NavigationCommands::NavigationCommands(MainWindow* window, QObject* parent)
    : QObject(parent),
      window_(window),
      navigation_(new NavigationWindow(window)),
      tableInfo_(new TableInfoWindow(window)),
      menu_(new QMenu(window))
{
    menu_->setObjectName(QStringLiteral("PopupMenu5"));
    struct Item {
        const char* name;
        const char* caption;
        int mode;
    };
    const Item items[] = {{"N92", "Верх-лево", 1}, {"N93", "Верх", 2},     {"N94", "Верх-право", 3},
                          {"N95", "Лево", 4},      {"N96", "Право", 7},    {"N97", "Низ-лево", 8},
                          {"N98", "Низ", 9},       {"N99", "Низ-право", 10}};
    for (const Item& item : items) {
        if (item.mode == 4 || item.mode == 8)
            menu_->addSeparator();
        QAction* action = menu_->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QLatin1String(item.name));
        connect(action, &QAction::triggered, navigation_,
                [this, mode = item.mode] { navigation_->NavigateTable(mode); });
    }

    QToolBar* bar = gridToolBar(window);
    QAction* navigate = addNamedToolButton(
        bar, QStringLiteral("ToolButton55"),
        QStringLiteral("Навигация по вкладкам и таблицам (левый клик для навигации по вкладкам, правый - для "
                       "навигации по таблице)"),
        QStyle::SP_FileDialogListView);
    connect(navigate, &QAction::triggered, navigation_, [this] { showToolWindow(navigation_); });
    onRightPress(bar, navigate, [this] { menu_->popup(QCursor::pos()); });

    QAction* info = addNamedToolButton(bar, QStringLiteral("ToolButton34"),
                                       QStringLiteral("Информация о таблице (открыть/закрыть)"),
                                       QStyle::SP_FileDialogInfoView);
    connect(info, &QAction::triggered, tableInfo_, [this] {
        if (tableInfo_->isVisible())
            tableInfo_->close();
        else
            showToolWindow(tableInfo_);
    });

    connect(window, &MainWindow::sheetsChanged, this, &NavigationCommands::refreshShownWindows);
}

void NavigationCommands::refreshShownWindows()
{
    if (navigation_->isVisible())
        navigation_->UPDateTablesTabsData();
    if (tableInfo_->isVisible())
        tableInfo_->GETActiveTableInfo();
}

}  // namespace korvel
