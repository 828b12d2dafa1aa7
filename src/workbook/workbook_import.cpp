#include "workbook/workbook_import.h"

#include "workbook/error_texts.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QFile>

#include <algorithm>
#include <new>
#include <optional>

namespace korvel {

namespace {

QByteArray headOf(const QString& path, qint64 size)
{
    UserFileReader f(path);
    return f.open() ? f.read(size) : QByteArray();
}

bool isZipArchive(const QString& path)
{
    return headOf(path, 4) == QByteArrayLiteral("PK\x03\x04");
}

bool looksLikeXls(const QString& path)
{
    return headOf(path, 8) == QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

// The non-empty `cells` into `row` from column 1. A row met for the first time is written in one
// piece, with its number; a row that comes again keeps its earlier cells.
void putRowCells(StringGrid& grid, int row, const QStringList& cells)
{
    if (grid.lastFilledColumn(row) >= 0) {
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                grid.setCell(c + 1, row, cells[c]);
        return;
    }
    // Column 0 holds the row's number already, so that numbering the grid moves no row's text.
    QString text = QString::number(row);
    qsizetype size = text.size();
    for (const QString& cell : cells)
        size += cell.size();
    text.reserve(size);
    std::vector<std::uint32_t> ends;
    ends.reserve(size_t(cells.size()) + 1);
    ends.push_back(std::uint32_t(text.size()));
    for (const QString& cell : cells) {
        text += cell;
        ends.push_back(std::uint32_t(text.size()));
    }
    grid.setRowData(row, std::move(text), std::move(ends));
}

}  // namespace

void mergeRowPiece(QStringList& row, const QStringList& piece)
{
    for (qsizetype c = 0; c < piece.size(); ++c) {
        if (piece[c].isEmpty())
            continue;
        while (row.size() <= c)
            row << QString();
        row[c] = piece[c];
    }
}

WorkbookReadResult readWorkbookRows(const QString& path, const WorkbookRowSink& sink, const WorkbookReadLimits& limits)
{
    // The readers below take a path: a FIFO or a device must not reach them.
    if (QString problem = regularFileProblem(path); !problem.isEmpty()) {
        WorkbookReadResult refused;
        refused.error = std::move(problem);
        return refused;
    }
    try {
        if (isZipArchive(path))
            return readXlsxRows(path, sink, limits);
        if (looksLikeXls(path) || path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
            return readXlsRows(path, sink, limits);
        return readXlsxRows(path, sink, limits);
    } catch (const std::bad_alloc&) {
        WorkbookReadResult result;
        result.error = outOfMemoryText();
        return result;
    }
}

QList<QStringList> readWorkbookTable(const QString& path, QString* error, const WorkbookReadLimits& limits)
{
    QList<QStringList> rows;
    const WorkbookReadResult r = readWorkbookRows(
        path,
        [&](int row, const QStringList& cells, int) {
            while (rows.size() < row)
                rows << QStringList();
            QStringList& target = rows[row - 1];
            mergeRowPiece(target, cells);
            while (!target.isEmpty() && target.last().isEmpty())
                target.removeLast();
            return true;
        },
        limits);
    if (!r.ok) {
        if (error)
            *error = r.error;
        return {};
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

bool Xls_To_StringGrid(StringGrid& AGrid, const QString& AXLSFile, const WorkbookReadLimits& limits)
{
    Host& h = host();
    h.showProgress();
    h.setProgress(0);
    int lastRow = 0, lastCol = 0, rowsDone = 0;
    WorkbookReadResult result;
    {
        // One bulk update stands for the hidden grid of the import: the view repaints once at the end.
        GridUpdate update(AGrid);
        // The grid is cleared once the workbook has opened and given its first row, and given back as
        // it was (its rows shared, not copied) when the reading fails after that.
        std::optional<StringGrid> before;
        RunPump pump;
        auto clearOnce = [&] {
            if (!before) {
                before.emplace(AGrid);
                ClearGrid(AGrid, 2, 2);
            }
        };
        result = readWorkbookRows(
            AXLSFile,
            [&](int row, const QStringList& cells, int percent) {
                clearOnce();
                if (AGrid.rowCount() < row + 2)
                    AGrid.setRowCount(row + 2);
                if (AGrid.colCount() < int(cells.size()) + 2)
                    AGrid.setColCount(int(cells.size()) + 2);
                putRowCells(AGrid, row, cells);
                for (int c = int(cells.size()) - 1; c >= 0; --c) {
                    if (!cells[c].isEmpty()) {
                        lastCol = std::max(lastCol, c + 1);
                        lastRow = std::max(lastRow, row);
                        break;
                    }
                }
                // Every 300 rows (and after a slow stretch) the progress moves and the stop button gets
                // its chance.
                if (row / 300 != rowsDone / 300 || pump.overdue()) {
                    h.setProgress(percent);
                    pump.pump();
                }
                rowsDone = std::max(rowsDone, row);
                return !t_MainGaugeStop;
            },
            limits);
        try {
            if (result.ok) {
                clearOnce();
                // A1 to the last used cell, one spare row and column, as the grid of a loaded table.
                // (An empty worksheet's last used cell is A1.)
                const int usedRows = std::max(lastRow, 1), usedCols = std::max(lastCol, 1);
                const int rowsRead = result.stopped ? rowsDone : usedRows + 1;
                AGrid.setSize(usedCols + 1, rowsRead + 2);
                ReNumerateColsAndRows(AGrid);
            }
        } catch (const std::bad_alloc&) {
            result = {};
            result.error = outOfMemoryText();
        }
        if (!result.ok && before)
            AGrid = *before;
    }
    // Hidden, not closed: the stop flag keeps its value.
    const bool stop = t_MainGaugeStop;
    h.closeProgress();
    t_MainGaugeStop = stop;
    if (!result.ok)
        h.message(workbookOpenFailureMessage(result.error));
    return result.ok;
}

QString workbookOpenFailureMessage(const QString& reason)
{
    return QStringLiteral("Ошибка открытия XLSX файла (") + reason + QStringLiteral(")!");
}

QString GETUnocuppiedCSVFNFromXLSXFN(const QString& FN)
{
    QString name = toPlatformPath(ClearStringTails(FN));
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype slash = name.lastIndexOf(u'/');
    if (dot >= 0 && slash >= 0 && slash < dot)
        name.truncate(dot);
    QString candidate = name + QStringLiteral(".csv");
    for (int i = 1; QFile::exists(candidate); ++i)
        candidate = name + u'_' + QString::number(i) + QStringLiteral(".csv");
    return candidate;
}

}  // namespace korvel
