#include "workbook/string_grid.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(StringGridReorder, RowsMoveWholeAndOnlyValidOrdersApply)
{
    StringGrid g(3, 6);
    for (int r = 0; r < 6; ++r) {
        g.setCell(0, r, QString::number(r));
        g.setCell(2, r, u"cell "_qs + QString::number(r));
    }
    ASSERT_TRUE(g.reorderRows(2, {4, 2, 3}));
    EXPECT_EQ(g.rowCells(2), (QStringList{u"4"_qs, QString(), u"cell 4"_qs}));
    EXPECT_EQ(g.cell(2, 3), u"cell 2");
    EXPECT_EQ(g.cell(2, 4), u"cell 3");
    EXPECT_EQ(g.cell(2, 5), u"cell 5");

    // A row named twice, rows outside the range, a range past the last row, a negative start.
    const std::pair<int, std::vector<int>> bad[] = {{2, {2, 2, 3}}, {2, {1, 2, 3}}, {2, {2, 3, 6}}, {5, {5, 4}},
                                                   {-1, {}}};
    for (const auto& [first, rows] : bad)
        EXPECT_FALSE(g.reorderRows(first, rows)) << first;
    EXPECT_EQ(g.cell(2, 2), u"cell 4");  // nothing changed
    EXPECT_TRUE(g.reorderRows(6, {}));
}

}  // namespace
