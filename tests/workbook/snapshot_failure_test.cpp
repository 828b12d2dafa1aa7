// An undo snapshot that runs out of memory part-way must not be offered.
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/allocation_failures.h"
#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(Snapshot, FailingPartWayOffersNoUndo)
{
    RecordingHost host;
    Sheets model;
    const int index = model.CreateBlankSheet();
    StringGrid& grid = *model.grid(index);
    for (int r = 1; r < 33; ++r)
        grid.setCell(1, r, QString::number(r));

    // A first good snapshot, then one that fails: the copy shares the rows' cells, so its only
    // allocation is the table of rows.
    ASSERT_TRUE(MakeSGSnapShot(grid, model.twin(index), index));
    EXPECT_EQ(model.data(index).HasSnapShot, u"1");
    model.grid(index)->setCell(1, 1, u"changed"_qs);
    grid.setRowCount(100);
    for (int r = 33; r < 100; ++r)
        grid.setCell(1, r, QString::number(r));
    allowAllocations(0);
    const bool copied = MakeSGSnapShot(grid, model.twin(index), index);
    allowAllocations(-1);
    EXPECT_FALSE(copied);
    EXPECT_EQ(model.data(index).HasSnapShot, u"0");
    EXPECT_FALSE(model.ToolButton14Click());
    EXPECT_EQ(grid.cell(1, 1), u"changed");

    // The change frame still runs its writes and marks the sheet changed.
    allowAllocations(0);
    int runs = 0;
    const bool framed = model.changeActiveSheet([&](StringGrid&) {
        allowAllocations(-1);
        ++runs;
    });
    allowAllocations(-1);
    EXPECT_TRUE(framed);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(model.data(index).HasSnapShot, u"0");
    EXPECT_EQ(model.data(index).HasChanges, u"1");
}

}  // namespace
