#pragma once

#include <QPoint>
#include <QString>

namespace korvel {
class MainWindow;
}

namespace korvel::testing {

// The screen point at the middle of cell (col, row) of the active sheet's grid, scrolled into view.
QPoint cellOnScreen(MainWindow& window, int col, int row);

// A left click on cell (col, row) of the active sheet's grid through the X server, with `modifiers`
// held as xdotool names them ("shift", "ctrl+shift"; empty for none).
void clickCell(MainWindow& window, int col, int row, const QString& modifiers = {});

// The program started (its session asks about changes when the window closes) with a character typed
// into cell (1, 1): Alt+F4 asks whether to save the sheet.
void startAndChangeACell(MainWindow& window);

}  // namespace korvel::testing
