/*
 * Helpers that drive the active sheet's grid through the X server. cellOnScreen turns 1-based cell
 * coordinates into a global screen point, and clickCell sends an xdotool click there.
 * startAndChangeACell starts a session and types into cell (1, 1).
 */
#include "grid_cells.h"

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/sheets.h"

#include "desktop.h"

#include <gtest/gtest.h>

#include <QTableView>

namespace korvel::testing {

QPoint cellOnScreen(MainWindow& window, int col, int row)
{
    QTableView* table = window.activeSheetView()->gridView();
    // Cells are 1-based and the model is 0-based: cell (3, 4) is model row 3, column 2.
    const QModelIndex index = table->model()->index(row - 1, col - 1);
    // Scrolling first puts the cell inside the viewport, so visualRect gives a point that is on
    // screen.
    table->scrollTo(index);
    return table->viewport()->mapToGlobal(table->visualRect(index).center());
}

void clickCell(MainWindow& window, int col, int row, const QString& modifiers)
{
    const QPoint at = cellOnScreen(window, col, row);
    QStringList arguments;
    // The modifiers are held down only around the click. "--sync" makes xdotool wait until the
    // pointer has arrived.
    if (!modifiers.isEmpty())
        arguments << QStringLiteral("keydown") << modifiers;
    arguments << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(at.x())
              << QString::number(at.y()) << QStringLiteral("click") << QStringLiteral("1");
    if (!modifiers.isEmpty())
        arguments << QStringLiteral("keyup") << modifiers;
    xdotool(arguments);
    settle(150);
}

void startAndChangeACell(MainWindow& window)
{
    (new ProgramSession(window, QString()))->runStartUp();  // owned by the window
    clickCell(window, 1, 1);
    typeKeys(u"a"_qs);
    Sheets& sheets = window.sheetModel();
    // The sheet model reports changes as the string "1".
    ASSERT_TRUE(waitFor([&sheets] { return sheets.data(sheets.GETActiveDataIndex()).HasChanges == u"1"; }));
}

}  // namespace korvel::testing
