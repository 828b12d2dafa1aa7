#pragma once

#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace korvel {

// A test with a recording host and a sheet model holding one blank sheet.
class ActiveSheetTest : public ::testing::Test {
protected:
    StringGrid& grid() { return *model.GETActiveStringGrid(); }
    SheetDataEntry& state() { return model.data(model.t_ActiveDataEntryIndex()); }
    bool marked() { return state().HasChanges == u"1"; }
    bool snapshotTaken() { return state().HasSnapShot == u"1"; }

    // Writes `values` down column `col` from row `firstRow`, growing the grid when needed.
    void setColumn(int col, int firstRow, const QStringList& values)
    {
        StringGrid& g = grid();
        g.setSize(std::max(g.colCount(), col + 1), std::max(g.rowCount(), firstRow + int(values.size())));
        for (int i = 0; i < values.size(); ++i)
            g.setCell(col, firstRow + i, values[i]);
    }
    QStringList column(int col, int firstRow, int lastRow)
    {
        QStringList values;
        for (int r = firstRow; r <= lastRow; ++r)
            values << grid().cell(col, r);
        return values;
    }
    // Writes `cells` into row `row` from column 1.
    void setRow(int row, const QStringList& cells)
    {
        StringGrid& g = grid();
        g.setSize(std::max(g.colCount(), int(cells.size()) + 1), std::max(g.rowCount(), row + 1));
        for (int i = 0; i < cells.size(); ++i)
            g.setCell(i + 1, row, cells[i]);
    }
    QStringList row(int row, int firstCol, int lastCol)
    {
        QStringList cells;
        for (int c = firstCol; c <= lastCol; ++c)
            cells << grid().cell(c, row);
        return cells;
    }

    RecordingHost host;
    Sheets model;
    int sheet = model.CreateBlankSheet();
    bool stop = false;
};

}  // namespace korvel
