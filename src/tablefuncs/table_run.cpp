/*
 * Drives a table function over a grid. TableRun resolves the row range, sends the gauge only when
 * its percent changes, and pumps events by row count or by time; functions poll the stop at
 * nextRow, pumpEvery or inCell. runTableFunction runs a function on the active sheet in the change
 * frame or the read frame. The row helpers rewrite a range of rows in place and renumber column 0.
 */
#include "tablefuncs/table_run.h"

#include "rules/range_lists.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/numbers.h"
#include "workbook/run_pump.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"

#include <algorithm>

namespace korvel {

TableRun::TableRun(const StringGrid& SG, const TableRange& range, const bool& stop, std::function<void(int)> gauge)
    : column_(range.column), firstRow_(range.firstRow), stop_(stop), gauge_(std::move(gauge)), pump_(kPumpRows)
{
    lastRow_ = GETLastRow(SG);
    if (range.lastRow > 0 && lastRow_ > range.lastRow)
        lastRow_ = range.lastRow;
    // gaugeValue_ starts at -1, so this first call always sends 0.
    setGauge(0, 1);
}

void TableRun::setGauge(long long done, long long total)
{
    // A repeated percent is not sent, so over 1000 rows the gauge gets at most 101 calls. A total
    // of 0 or less reads as 0.
    const int percent = total > 0 ? roundToInt(double(done) / double(total) * 100.0) : 0;
    if (gauge_ && percent != gaugeValue_) {
        gaugeValue_ = percent;
        gauge_(percent);
    }
}

bool TableRun::nextRow()
{
    setGauge(rowsDone_, lastRow_);
    // Events every 100 rows keep the window and its stop button responsive without costing a big
    // table more than the work itself; slow rows get them by time.
    if (pump_.due(rowsDone_))
        pump_.pump();
    ++rowsDone_;
    return !stop_;
}

void TableRun::progress(long long done, long long total)
{
    setGauge(done, total);
    if (pump_.due(done))
        pump_.pump();
}

bool TableRun::pumpEvery(long long index, int every)
{
    // With every at 0 or less the pump runs only by time; index 0 pumps at once.
    if ((every > 0 && index % every == 0) || pump_.overdue())
        pump_.pump();
    return !stop_;
}

bool TableRun::inCell(const std::function<void()>& work, bool stoppable)
{
    return pump_.runCell(stoppable ? &stop_ : nullptr, work);
}

bool runTableFunction(Sheets& model, bool takesSnapshot, const std::function<bool(StringGrid&)>& function)
{
    StringGrid* grid = model.GETActiveStringGrid();
    if (!grid)
        return false;
    ClearSGSelection(*grid);
    host().pump();
    // The pump may have closed or switched the sheet: the frame takes the active one afresh.
    if (takesSnapshot)
        return model.changeActiveSheetIf(function);
    // The read frame drops function's result, so the sheet is never marked changed here.
    return model.readActiveSheet([&](StringGrid& SG) { function(SG); });
}

QList<int> columnList(const QString& text, int lastColumn)
{
    QList<int> columns;
    if (ClearStringTails(text).isEmpty() || lastColumn < 1)
        return columns;
    const QString entries = MakeDiapasonEntries(text, QStringLiteral(","), QStringLiteral("-"), 1, lastColumn, true);
    // Parts that are not integers, fall outside 1..lastColumn or repeat are dropped; the rest are
    // sorted.
    for (const QString& part : entries.split(u',')) {
        bool ok = false;
        const int n = ClearStringTails(part).toInt(&ok);
        if (ok && n >= 1 && n <= lastColumn && !columns.contains(n))
            columns.append(n);
    }
    std::sort(columns.begin(), columns.end());
    return columns;
}

void keepRowsInRange(StringGrid& SG, int first, int last, const std::vector<bool>& keep)
{
    last = std::min(last, SG.rowCount() - 1);
    if (first < 1 || first > last)
        return;
    GridUpdate update(SG);
    std::vector<int> order;
    std::vector<int> dropped;
    order.reserve(std::size_t(SG.rowCount() - first));
    // Rows past the end of keep count as kept.
    for (int row = first; row <= last; ++row) {
        const std::size_t k = std::size_t(row - first);
        (k < keep.size() && !keep[k] ? dropped : order).push_back(row);
    }
    for (int row = last + 1; row < SG.rowCount(); ++row)
        order.push_back(row);
    // The order is the kept rows, then the rows below last, then the dropped rows, which land at
    // the end and are cleared. With rows 0..7, first 2, last 5 and keep 1,0,1,0, the order is 2,
    // 4, 6, 7, 3, 5, and rows 6 and 7 come out empty.
    const int firstFreed = first + int(order.size());
    order.insert(order.end(), dropped.begin(), dropped.end());
    SG.reorderRows(first, order);
    for (int row = firstFreed; row < SG.rowCount(); ++row)
        SG.clearRow(row);
    for (int row = first; row < SG.rowCount(); ++row)
        SG.setCell(0, row, QString::number(row));
}

void replaceRowsInRange(StringGrid& SG, int first, int last, const std::vector<QStringList>& rows)
{
    if (first < 1)
        return;
    // last is held at first-1 or above, so an empty range inserts the new rows at first.
    last = std::max(std::min(last, SG.rowCount() - 1), first - 1);
    GridUpdate update(SG);
    const int oldCount = last - first + 1;
    const int newCount = int(rows.size());
    const int tail = SG.rowCount() - 1 - last;  // rows below the range
    int widest = SG.colCount();
    for (const QStringList& cells : rows)
        widest = std::max(widest, int(cells.size()) + 1);
    if (widest > SG.colCount()) {
        SG.setColCount(widest);
        ReNumerateColumns(SG);
    }
    if (newCount > oldCount) {
        SG.insertRows(last + 1, newCount - oldCount);
    } else if (newCount < oldCount) {
        SG.removeRows(first + newCount, oldCount - newCount);
        SG.insertRows(first + newCount + tail, oldCount - newCount);
    }
    for (int i = 0; i < newCount; ++i)
        SG.setRowCells(first + i, QStringList{QString()} + rows[std::size_t(i)]);
    // The rows of the range now hold the new rows, not those that stood there.
    SG.renewRowIds(first, first + newCount - 1);
    for (int row = first; row < SG.rowCount(); ++row)
        SG.setCell(0, row, QString::number(row));
}

QString withLineBreaks(const QString& text)
{
    return QString(text).replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
}

}  // namespace korvel
