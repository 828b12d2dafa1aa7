#pragma once

#include <QString>
#include <QStringList>

// What the navigation window and the table information window show of the active sheet, and where the
// navigation's scroll targets take the grid. The windows only read these and move their views.
namespace korvel {

class StringGrid;

// The tab list: each caption cut to the text after its last "/" (a tab shows its file's full path).
QStringList navigationTabNames(const QStringList& captions);

// The column list: the headers (row 1) of grid columns 1 .. the last column with a header, trimmed,
// an empty one as "N/A"; line k stands for grid column k + 1. Empty when no column has a header.
QStringList navigationColumnNames(const StringGrid& SG);

// The scrolled part of a grid: its first scrollable row and column (1 or more) and how many rows and
// columns fit whole.
struct GridViewport {
    int TopRow = 1;
    int LeftCol = 1;
    int VisibleRows = 1;
    int VisibleCols = 1;
};

// Where scroll target NavigateMode (1 "Верх-лево" .. 10 "Низ-право") puts TopRow and LeftCol of `view`
// for the grid's last filled row and column; W/2 and H/2 round halves to the even neighbour. An
// unknown mode keeps the position.
GridViewport navigateTarget(const StringGrid& SG, int NavigateMode, GridViewport view);

// The left column after a click on column c of the column list: the column comes into view with two
// columns to spare on its right when more than four columns fit.
int columnIntoView(int c, const GridViewport& view);

// The three texts of the table information window: "Строк: ", "Столбцов: ", "Товаров: " with the last
// filled row, the last filled column and the products (last row - 1, 0 for an empty table).
QStringList tableInfoTexts(const StringGrid& SG);

}  // namespace korvel
