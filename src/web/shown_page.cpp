#include "web/shown_page.h"

#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

// The windows build a page's address or search from the cell's text trimmed.
QString sourceText(const StringGrid& grid, int col, int row)
{
    return ClearStringTails(grid.cell(col, row));
}

}  // namespace

std::optional<PageRow> pageRowOf(const Sheets& model, int sheet, int col, int row)
{
    const StringGrid* grid = model.grid(sheet);
    if (!grid)
        return std::nullopt;
    return PageRow{sheet, row, RunRows(*grid), col, sourceText(*grid, col, row)};
}

QString rowChange(const Sheets& model, const PageRow& page)
{
    const StringGrid* grid = model.grid(page.sheet);
    if (!grid || !page.rows.unchangedIn(*grid))
        return kPageRowsMoved;
    if (sourceText(*grid, page.col, page.row) != page.text)
        return kPageSourceChanged.arg(page.col);
    return QString();
}

void ShownPage::requested(std::optional<PageRow> row)
{
    asked_ = std::move(row);
    asking_ = true;
    row_.reset();
    awaitingStart_ = true;
    ++loads_;
}

void ShownPage::stopped()
{
    // A stopped load may have shown part of its page, or left the one before: neither is the row's.
    if (loading())
        leftRow();
    awaitingStart_ = false;
}

void ShownPage::leftRow()
{
    row_.reset();
    asking_ = false;
    // A load asked for that will not come is not awaited.
    awaitingStart_ = false;
}

void ShownPage::loadingChanged(bool loading)
{
    engineLoading_ = loading;
    if (loading) {
        awaitingStart_ = false;
        ++loads_;
        return;
    }
    if (awaitingStart_)
        return;
    if (asking_) {
        row_ = std::move(asked_);
        asking_ = false;
    }
}

QString ShownPage::refusal(const Sheets& model, int sheet, int row) const
{
    if (loading())
        return kPageLoading;
    if (!row_)
        return kPageOfNoRow;
    if (row_->sheet != sheet)
        return kPageOfAnotherSheet;
    if (row_->row != row)
        return kPageOfAnotherRow.arg(row_->row).arg(row);
    return rowChange(model, *row_);
}

}  // namespace korvel
