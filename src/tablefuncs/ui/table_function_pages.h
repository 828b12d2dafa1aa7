#pragma once

#include <QString>

class QTabWidget;
class QWidget;

// The 21 pages of the table-functions window: their names, captions and controls. The pages hold
// controls only; the window reads them when a function runs.
namespace korvel {

struct TableFunctionPage {
    const char* tabSheet;   // the page's object name
    const char* caption;
    const char* menuItem;   // the main window's menu item that opens it
};
// The pages in their order; function n is entry n - 1.
inline constexpr int kTableFunctionCount = 21;
const TableFunctionPage& tableFunctionPage(int function);

// Builds every page into `pages` with its controls named as the window's settings and tests know them;
// the help labels open their pages themselves.
void buildTableFunctionPages(QTabWidget* pages);

// The colour word list of the colour page as the program ships it.
QString defaultColourWords();

}  // namespace korvel
