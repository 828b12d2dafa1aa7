#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace korvel;
using namespace korvel::testing;

namespace {

// Keys the grid does not define: no typed character, no command, not its navigation. Each would find
// a cell below the current one that starts with its character if the view searched as the user types.
const char* const kUnboundKeys[] = {
    "space", "shift+space", "ctrl+space", "KP_Add", "KP_Subtract", "KP_Multiply", "KP_Divide", "KP_Decimal", "Tab",
};

// Column 3 holds a cell starting with each of those characters.
const std::pair<int, const char*> kColumnCells[] = {
    {10, "+x"}, {12, "*y"}, {14, "/z"}, {16, ".w"}, {19, " sp"}, {24, "-m"}, {26, "\tt"},
};

QString rectText(const GridRect& r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

class GridUnboundKey : public MainWindowOnDesktop, public ::testing::WithParamInterface<const char*> {
protected:
    StringGrid& grid() { return window->activeSheetView()->grid(); }

    QStringList cells()
    {
        QStringList texts;
        for (int row = 1; row < grid().rowCount(); ++row) {
            for (int col = 1; col < grid().colCount(); ++col)
                texts << grid().cell(col, row);
        }
        return texts;
    }
};

TEST_P(GridUnboundKey, LeavesTheCurrentCellTheSelectionAndTheCells)
{
    for (const auto& [row, text] : kColumnCells)
        grid().setCell(3, row, QString::fromUtf8(text));
    // The selection (2, 3)-(3, 4), with its current cell (3, 4) in the searched column.
    clickCell(*window, 2, 3);
    clickCell(*window, 3, 4, QStringLiteral("shift"));
    ASSERT_EQ(rectText(grid().selection()), u"(2, 3)-(3, 4)");
    ASSERT_EQ(grid().col(), 3);
    ASSERT_EQ(grid().row(), 4);
    const QStringList before = cells();

    typeKeys(QLatin1String(GetParam()));
    settle();

    EXPECT_EQ(grid().col(), 3) << GetParam();
    EXPECT_EQ(grid().row(), 4) << GetParam() << " moved the current cell";
    EXPECT_EQ(rectText(grid().selection()), u"(2, 3)-(3, 4)") << GetParam() << " changed the selection";
    EXPECT_EQ(cells(), before) << GetParam() << " changed a cell";
}

INSTANTIATE_TEST_SUITE_P(Keys, GridUnboundKey, ::testing::ValuesIn(kUnboundKeys),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             QString name = QString::fromLatin1(info.param);
                             name.replace(u'+', u'_');
                             return name.toStdString();
                         });

}  // namespace
