#pragma once

class QWidget;

namespace korvel {

class MainWindow;

// Opens `window` at each showing with its frame centred over the cells of the active sheet's grid
// (over the main window while no sheet is open), inside the work area: clear of the main window's
// menus, tool bars and cell editor wherever the cells leave room for it.
void centreOverGridWhenShown(QWidget* window, const MainWindow& main);

}  // namespace korvel
