#include "mainwindow/ui/over_grid_placement.h"

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/ui/window_placement.h"

#include <QTableView>

#include <algorithm>

namespace korvel {

void centreOverGridWhenShown(QWidget* window, const MainWindow& main, Qt::Orientations centred)
{
    placeWhenShown(window, [window, &main, centred] {
        const SheetView* view = main.activeSheetView();
        const QWidget* cells = view ? view->gridView()->viewport() : nullptr;
        const QRect over = cells && cells->isVisible() ? QRect(cells->mapToGlobal(QPoint(0, 0)), cells->size())
                                                       : main.frameGeometry();
        QRect frame = expectedFrame(window);
        const QPoint centre = over.center();
        if (centred & Qt::Horizontal)
            frame.moveLeft(centre.x() - frame.width() / 2);
        // Never above the cells: the menus, tool bars and cell editor are there. The work area may
        // still push a tall frame up.
        if (centred & Qt::Vertical)
            frame.moveTop(std::max(centre.y() - frame.height() / 2, over.top()));
        return frame;
    });
}

}  // namespace korvel
