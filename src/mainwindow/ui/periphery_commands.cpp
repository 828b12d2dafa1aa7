#include "mainwindow/ui/periphery_commands.h"

#include "workbook/highlight_state.h"
#include "mainwindow/row_marks.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/navigation_commands.h"
#include "mainwindow/ui/quick_paste_commands.h"
#include "mainwindow/ui/row_mark_commands.h"
#include "mainwindow/ui/smart_copy_commands.h"
#include "workbook/sheet_files.h"

#include <QPointer>

namespace korvel {

PeripheryCommands::PeripheryCommands(MainWindow* window)
    : QObject(window),
      quickPastes_(new QuickPasteCommands(window, this)),
      rowMarks_(new RowMarkCommands(window, this)),
      navigation_(new NavigationCommands(window, this)),
      smartCopy_(new SmartCopyCommands(window, this))
{
    setObjectName(QStringLiteral("PeripheryCommands"));
    // Loading or saving a file changes what the navigation and table information windows show.
    addOpenFileRefresh([navigation = QPointer<NavigationCommands>(navigation_)] {
        if (navigation)
            navigation->refreshShownWindows();
    });
    // The cell drawing shows the row marks of the sheet it paints.
    highlightState().rowMarkShown = [main = QPointer<MainWindow>(window)](int sheet, int row) {
        return main && isRowMarkShown(main->sheetModel(), sheet, row);
    };
}

}  // namespace korvel
