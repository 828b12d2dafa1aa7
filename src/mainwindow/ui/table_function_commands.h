#pragma once

#include <QObject>

namespace korvel {

class MainWindow;
class TableFunctionsWindow;
class TitleCompareSettingsWindow;

// The table-functions window and the commands that open it: the 21 items of the pop-up menu
// "PopupMenu1", each on its page, the tool button "ToolButton6", and the grid hooks (a double click
// offers its column; the page hook for other windows).
class TableFunctionCommands : public QObject {
    Q_OBJECT
public:
    TableFunctionCommands(MainWindow& window, TitleCompareSettingsWindow* titleCompare);
    ~TableFunctionCommands() override;

    TableFunctionsWindow* tableFunctions() const { return form11_; }

private:
    TableFunctionsWindow* form11_;
};

}  // namespace korvel
