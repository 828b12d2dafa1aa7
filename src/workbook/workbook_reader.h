#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Reading the first worksheet of a workbook (XLSX or XLS) as the texts a user sees, row by row.
namespace korvel {

// Receives one worksheet row: its 1-based number and its cells from column 1 (rows without any cell
// may be left out; an unreadable cell is an empty text). `percent` tells how far the reading has got.
// Returning false stops the reading.
using WorkbookRowSink = std::function<bool(int row, const QStringList& cells, int percent)>;

struct WorkbookReadLimits {
    // Most bytes a workbook may unpack to, all its parts together; more is refused (a zip bomb).
    std::int64_t maxUnpackedBytes = std::int64_t(2) << 30;
};

struct WorkbookReadResult {
    bool ok = false;
    bool stopped = false;  // the sink asked to stop
    QString error;         // why the workbook could not be read (when !ok)
};

// Reads an XLSX workbook's first worksheet (in workbook order) into `sink`. Never reports.
WorkbookReadResult readXlsxRows(const QString& path, const WorkbookRowSink& sink,
                                const WorkbookReadLimits& limits = {});
// Reads an XLS (BIFF) workbook's first worksheet into `sink`. Never reports.
WorkbookReadResult readXlsRows(const QString& path, const WorkbookRowSink& sink);
// Chooses the reader by the file's content (a zip archive is XLSX), else by its extension.
WorkbookReadResult readWorkbookRows(const QString& path, const WorkbookRowSink& sink,
                                    const WorkbookReadLimits& limits = {});

// The first worksheet as rows of texts, from A1 to its last used cell: as many rows as the last used
// row, each holding its cells up to its own last non-empty one. Never reports; `error` is set on failure.
QList<QStringList> readWorkbookTable(const QString& path, QString* error = nullptr,
                                     const WorkbookReadLimits& limits = {});

}  // namespace korvel
