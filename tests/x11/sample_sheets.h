#pragma once

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/string_grid.h"

#include <QStringList>

namespace korvel::testing {

// Column 1 from row 2 (the table functions' first row): keys "a" in rows 2 and 4, "b" in rows 3, 5
// and 6, "c" once. Highlighting finds the groups "a" (2, 4) and "b" (3, 5, 6).
inline void fillDuplicateKeys(MainWindow& window)
{
    const QStringList keys{"a", "b", "a", "b", "b", "c"};
    for (int i = 0; i < keys.size(); ++i)
        window.activeSheetView()->grid().setCell(1, i + 2, keys[i]);
}

// Product titles in column 3 under one header row (the near-duplicate finder's defaults): each title
// shares words with others, and no two have the same candidates.
inline void fillTitles(MainWindow& window)
{
    const QStringList titles{"red table oak", "red chair oak", "blue table pine", "blue chair pine"};
    for (int i = 0; i < titles.size(); ++i)
        window.activeSheetView()->grid().setCell(3, i + 2, titles[i]);
}

}  // namespace korvel::testing
