#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

namespace korvel {

class MainWindow;

// Opens `window` at each showing with its frame centred over the cells of the active sheet's grid
// (over the main window while no sheet is open), inside the work area: clear of the main window's
// menus, tool bars and cell editor wherever the work area leaves room below them. A frame taller
// than the cells hangs down from their top. `centred` leaves out the direction in which the window
// keeps a place of its own.
void centreOverGridWhenShown(QWidget* window, const MainWindow& main,
                             Qt::Orientations centred = Qt::Horizontal | Qt::Vertical);

}  // namespace korvel
