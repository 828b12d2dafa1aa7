#pragma once

#include "mainwindow/navigation.h"

#include <QWidget>

class QListWidget;
class QTableView;

namespace korvel {

class MainWindow;

// "Навигация по таблицам" (Form40): the open tabs, the active sheet's column names and the scroll
// targets of the active grid. Refreshed by its callers only while it is shown.
class NavigationWindow : public QWidget {
    Q_OBJECT
public:
    explicit NavigationWindow(MainWindow* window);

    // Refills the tab list, selects the active tab's line, then refills the column list.
    void UPDateTablesTabsData();
    // Refills the column list and ends the column highlight.
    void UPDateSGColumnNamesList();
    // Scrolls the active grid to target NavigateMode (1..10); the current cell stays.
    void NavigateTable(int NavigateMode);
    // "Расположить окна рядом": the main window on the left of the screen's work area, this window on
    // its right (X11; a Wayland compositor may keep its own placement).
    void placeWindowsSideBySide();

    QListWidget* tabList() const { return tabs_; }
    QListWidget* columnList() const { return columns_; }
    bool t_F40_WindowPosWasSet = false;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void shown();
    void tabClicked(int line);
    void columnClicked(int line);
    void endColumnHighlight();
    void repaintActiveGrid();
    QTableView* activeView() const;

    MainWindow* window_;
    QListWidget* tabs_;
    QListWidget* columns_;
};

// The scrolled part of a grid view, in grid numbers, and moving it.
GridViewport gridViewport(QTableView* view);
void scrollGridTo(QTableView* view, int TopRow, int LeftCol);

}  // namespace korvel
