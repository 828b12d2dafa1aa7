#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Reading the first worksheet of a workbook (XLSX or XLS) as the texts a user sees, row by row.
namespace korvel {

// Receives one worksheet row: its 1-based number and its cells from column 1 (rows without any cell
// may be left out; an unreadable cell is an empty text). A row may come again later with more of its
// cells (an XLS worksheet can store them apart); its non-empty cells then add to the earlier ones.
// `percent` tells how far the reading has got. Returning false stops the reading.
using WorkbookRowSink = std::function<bool(int row, const QStringList& cells, int percent)>;

struct WorkbookReadLimits {
    // Most bytes a workbook may unpack to, all its parts together; more is refused (a zip bomb).
    std::int64_t maxUnpackedBytes = std::int64_t(2) << 30;
    // Most bytes the texts an import holds may take in memory (UTF-16, with a small overhead for each
    // text): the shared strings and every cell handed out. More is refused as out of memory.
    std::int64_t maxTextBytes = std::int64_t(2) << 30;
};

// The share of `maxTextBytes` left to a read; every text it keeps is taken from it.
class TextBudget {
public:
    explicit TextBudget(std::int64_t bytes) : left_(bytes) {}
    // False once the texts taken so far exceed the budget.
    bool take(qsizetype chars)
    {
        left_ -= std::int64_t(chars) * 2 + kOverhead;
        return left_ >= 0;
    }
    // The same for a row of `columns` cells: the sheet keeps an offset for each up to the last, empty
    // ones too, so a row whose one cell lies far right costs as much.
    bool takeRow(qsizetype columns)
    {
        left_ -= std::int64_t(columns) * 4;
        return left_ >= 0;
    }

private:
    static constexpr std::int64_t kOverhead = 16;
    std::int64_t left_;
};

struct WorkbookReadResult {
    bool ok = false;
    bool stopped = false;  // the sink asked to stop
    QString error;         // why the workbook could not be read (when !ok)
};

// Reads an XLSX workbook's first worksheet (in workbook order) into `sink`. Never reports.
WorkbookReadResult readXlsxRows(const QString& path, const WorkbookRowSink& sink,
                                const WorkbookReadLimits& limits = {});
// Reads an XLS (BIFF5, BIFF7 or BIFF8) workbook's first worksheet into `sink`; a file larger than
// `maxUnpackedBytes` or the limit of user files (user_file.h) is refused. Never reports.
WorkbookReadResult readXlsRows(const QString& path, const WorkbookRowSink& sink, const WorkbookReadLimits& limits = {});
// Chooses the reader by the file's content (a zip archive is XLSX), else by its extension. Running out
// of memory (in the readers or in `sink`) fails the read with outOfMemoryText().
WorkbookReadResult readWorkbookRows(const QString& path, const WorkbookRowSink& sink,
                                    const WorkbookReadLimits& limits = {});

// Writes the non-empty cells of `piece` over `row`, widening it as needed: a reader may hand one row out
// in several pieces (an XLS stored column by column).
void mergeRowPiece(QStringList& row, const QStringList& piece);

// The first worksheet as rows of texts, from A1 to its last used cell: as many rows as the last used
// row, each holding its cells up to its own last non-empty one. Never reports; `error` is set on failure.
QList<QStringList> readWorkbookTable(const QString& path, QString* error = nullptr,
                                     const WorkbookReadLimits& limits = {});

}  // namespace korvel
