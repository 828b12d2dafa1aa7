#include "mainwindow/ui/over_grid_placement.h"

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/ui/window_placement.h"

#include <QTableView>

namespace korvel {

void centreOverGridWhenShown(QWidget* window, const MainWindow& main)
{
    placeWhenShown(window, [window, &main] {
        const SheetView* view = main.activeSheetView();
        const QWidget* cells = view ? view->gridView()->viewport() : nullptr;
        const QRect over = cells && cells->isVisible() ? QRect(cells->mapToGlobal(QPoint(0, 0)), cells->size())
                                                       : main.frameGeometry();
        QRect frame = expectedFrame(window);
        frame.moveCenter(over.center());
        return frame;
    });
}

}  // namespace korvel
