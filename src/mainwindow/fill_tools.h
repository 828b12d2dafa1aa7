#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The fill commands of the main window on the active sheet's colour overlay, the column fill
// statistics, the next empty cell and the fill map. The window repaints the grid after each.
namespace korvel {

class Sheets;
class StringGrid;

// The fill colour of palette index 1..7; an invalid colour for 0 and for values outside the palette.
QColor paletteColor(int ColorIndex);

// The colour the empty-cell fill gives a row with `emptyCells` empty analysed cells: 0 → 2 (green),
// 1 or 2 → 3 (blue-grey), 3 or more → 1 (light red).
int emptyCellFillColor(int emptyCells);

// Fills every selected cell of the active grid with ColorIndex and marks the sheet changed; nothing
// without an active sheet or a selection.
void ColorizeSGSelection(int ColorIndex);
// "Убрать всю заливку": empties the active sheet's overlay and marks the sheet changed (HasColors is
// left as it was); nothing without an active sheet.
void ClearAllFill(Sheets& model);
// The empty-cell fill from column FirstColumn: rows 2 .. the last row, each row's columns 1 .. the
// last column coloured by the count of its empty cells (trimmed) from FirstColumn to the last column;
// marks the sheet changed when it coloured anything.
void FillEmptyCells(Sheets& model, int FirstColumn);
// "Подсветка меньших значений": clears all fill, then colours (row, S) with 3 wherever the number in
// column S is smaller than the one in S + 1 (rows 1 .. the last row; a row where either cell holds no
// digit is skipped); nothing more when S is below 1. Marks the sheet changed. With no column, or no
// smaller number in it, it says so (kNoColumnToCompare, smallerValuesNotFound), and that the fill it
// cleared is gone (kFillCleared) when there was any.
void HighlightSmallerValues(Sheets& model, int S);

inline const QString kNoColumnToCompare =
    QStringLiteral("Подсветка меньших значений сравнивает числа текущего столбца с числами столбца справа от "
                   "него: сначала выберите ячейку в нужном столбце.");
inline const QString kFillCleared = QStringLiteral(" Прежняя заливка таблицы убрана.");
// No number of column S is smaller than its neighbour in column S + 1.
QString smallerValuesNotFound(int S);

// The column fill statistics of SG: entry 0 the products (last row - 1), entry i (1 .. ColCount - 1)
// "n / products header" with n the filled (trimmed) cells of rows 2 .. the last row of column i.
QStringList ColumnFillStatistics(const StringGrid& SG);

// The first row below `row` (at least row 1) whose cell in column `col` is empty after trimming;
// std::nullopt when col is below 1 or no such row follows.
std::optional<int> NextEmptyCellRow(const StringGrid& SG, int col, int row);

// The fill map of a table: which cells of rows 1 .. lastRow and columns 1 .. lastCol are filled
// (trimmed), taken once when the map is built so that it can be painted piece by piece later.
struct FillMap {
    int lastRow = 0;
    int lastCol = 0;
    std::vector<std::uint8_t> filled;  // row-major, (r - 1) * lastCol + (c - 1)

    bool isFilled(int col, int row) const
    {
        return col >= 1 && row >= 1 && col <= lastCol && row <= lastRow &&
               filled[std::size_t(row - 1) * std::size_t(lastCol) + std::size_t(col - 1)] != 0;
    }
};

inline const QString kFillMapTooLarge = QStringLiteral("Нельзя получать карту таблиц размером более 100 000 строк.");
inline constexpr int kFillMapMaxRows = 100000;

// The fill map of SG; std::nullopt (after the message kFillMapTooLarge) for more than 100 000 rows.
std::optional<FillMap> buildFillMap(const StringGrid& SG);
// The width of one map column: (clientWidth - 10) / lastCol rounded half to even, at least 1;
// 0 when there is no column.
int fillMapColumnWidth(int clientWidth, int lastCol);
// The grid column under map position X (1-based, rounded up), at least 1; 1 when the width is 0.
int fillMapColumnAt(int X, int t_CWidth);

}  // namespace korvel
