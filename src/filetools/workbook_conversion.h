#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The conversion of workbooks (XLSX, XLS) into CSV files beside them.
namespace korvel {

struct WorkbookConversionSettings {
    QString separator = QStringLiteral(";");  // used as typed
    QString container = QStringLiteral("\"");  // "" wraps nothing
    bool utf8 = true;  // UTF-8 with a byte-order mark, otherwise ANSI
};

struct WorkbookConversionProgress {
    std::function<void()> started = [] {};  // the list is not empty: the run begins
    std::function<void(int)> files = [](int) {};
    std::function<void(int)> rows = [](int) {};
    std::function<void(const QString&)> written = [](const QString&) {};  // each CSV file once it is saved
};

// The CSV line of a worksheet row: its cells up to the last one that is not blank, each trimmed,
// containers doubled and wrapped (empty cells too), joined by the separator; "" for a blank row.
QString workbookCsvLine(const QStringList& cells, const WorkbookConversionSettings& settings);

// Converts the first worksheet of `workbook` into a CSV file under the first free name
// (GETUnocuppiedCSVFNFromXLSXFN): one line per row up to the last row holding a value (a value of
// blanks too, which gives an empty line), each followed by CR LF. Returns the file written; "" when
// the workbook could not be read (workbookOpenFailureMessage), the file could not be written ("Не
// удалось сохранить файл ...") or `stop` became true — then no file is left behind.
QString convertWorkbookToCsv(const QString& workbook, const WorkbookConversionSettings& settings,
                             const std::function<void(int)>& rowsGauge, const bool& stop);

// Converts every item that ends with ".xlsx" or ".xls" (any letter case) in list order until `stop`;
// other items are skipped. Returns the files written, each also handed to `progress.written` as soon as
// it is saved. Events are pumped after every item and as rows are read. An empty list: only
// "Добавьте хотя бы один файл для конвертации!", before `progress.started`.
QStringList convertWorkbooks(const QStringList& items, const WorkbookConversionSettings& settings,
                             const WorkbookConversionProgress& progress, const bool& stop);

}  // namespace korvel
