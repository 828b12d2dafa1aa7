#pragma once

#include <QObject>

class QMenu;

namespace korvel {

class MainWindow;
class NavigationWindow;
class TableInfoWindow;

// The navigation window Form40 with its tool button "ToolButton55" (a click shows it, a right press
// opens the scroll-target menu "PopupMenu5"), the table information window Form42 with "ToolButton34"
// (shows or closes it), and their refresh when the sheets change.
class NavigationCommands : public QObject {
    Q_OBJECT
public:
    NavigationCommands(MainWindow* window, QObject* parent);

    NavigationWindow* navigationWindow() const { return navigation_; }
    TableInfoWindow* tableInfoWindow() const { return tableInfo_; }
    QMenu* popupMenu() const { return menu_; }

    // Refreshes each of the two windows that is shown; the refresh of every command that opens,
    // creates, saves or closes a sheet, or changes the active one.
    void refreshShownWindows();

private:
    MainWindow* window_;
    NavigationWindow* navigation_;
    TableInfoWindow* tableInfo_;
    QMenu* menu_;
};

}  // namespace korvel
