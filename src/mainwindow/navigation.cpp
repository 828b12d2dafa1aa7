/*
 * Derives what the navigation and table information windows list, and where their scroll commands
 * move the grid, from a StringGrid and a GridViewport. Each function only reads: it takes the
 * grid's cells or its last filled row and column and returns names, texts or a new position, which
 * the windows apply themselves.
 */
#include "mainwindow/navigation.h"

#include "workbook/grid_primitives.h"
#include "workbook/numbers.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <algorithm>

namespace korvel {

QStringList navigationTabNames(const QStringList& captions)
{
    QStringList names;
    names.reserve(captions.size());
    for (const QString& caption : captions)
        names << caption.mid(caption.lastIndexOf(u'/') + 1);
    return names;
}

QStringList navigationColumnNames(const StringGrid& SG)
{
    QStringList names;
    bool named = false;
    // Walking from the right skips the headerless columns past the last header; once one is found,
    // every column to its left is listed. Headers "", "Price", "" in columns 1..3 give "N/A",
    // "Price"; column 0 is never read.
    for (int col = SG.colCount() - 1; col >= 1; --col) {
        const QString header = ClearStringTails(SG.cell(col, 1));
        named = named || !header.isEmpty();
        if (named)
            names.prepend(header.isEmpty() ? QStringLiteral("N/A") : header);
    }
    return names;
}

GridViewport navigateTarget(const StringGrid& SG, int NavigateMode, GridViewport view)
{
    const int lastRow = GETLastRow(SG), lastCol = GETLastColumn(SG);
    // The left column that puts the last filled column at the right edge: 20 filled columns and 8
    // visible give 13; a table that fits gives 1.
    const int rightmost = std::max(lastCol - view.VisibleCols + 1, 1);
    const int bottom = std::max(lastRow - view.VisibleRows + 1, 1);
    switch (NavigateMode) {
    case 1: view.TopRow = 1; view.LeftCol = 1; break;
    case 2: view.TopRow = 1; break;
    case 3: view.TopRow = 1; view.LeftCol = rightmost; break;
    case 4: view.LeftCol = 1; break;
    case 5: view.LeftCol = std::max(roundToInt(lastCol / 2.0), 1); break;
    case 6: view.TopRow = std::max(roundToInt(lastRow / 2.0), 1); break;
    case 7: view.LeftCol = rightmost; break;
    case 8: view.LeftCol = 1; view.TopRow = bottom; break;
    case 9: view.TopRow = bottom; break;
    case 10: view.LeftCol = rightmost; view.TopRow = bottom; break;
    default: break;
    }
    return view;
}

int columnIntoView(int c, const GridViewport& view)
{
    // Example: LeftCol 1, 10 visible, c = 9: since 9 >= 1 + 10 - 2, the left column becomes 2 and
    // columns 10 and 11 show right of 9. A column left of the view becomes the left column; one
    // already inside keeps the position.
    const int margin = view.VisibleCols > 4 ? 2 : 0;
    if (c >= view.LeftCol + view.VisibleCols - margin)
        return c + margin - view.VisibleCols + 1;
    if (c < view.LeftCol)
        return c;
    return view.LeftCol;
}

QStringList tableInfoTexts(const StringGrid& SG)
{
    const int lastRow = GETLastRow(SG), lastCol = GETLastColumn(SG);
    return {QStringLiteral("Строк: ") + QString::number(lastRow),
            QStringLiteral("Столбцов: ") + QString::number(lastCol),
            QStringLiteral("Товаров: ") + QString::number(std::max(lastRow - 1, 0))};
}

}  // namespace korvel
