#pragma once

#include "filetools/string_matrix.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The split of the open table into one CSV file per category (the value of a chosen column).
namespace korvel {

class StringGrid;

struct CategorySplitSettings {
    int categoryColumn = 1;  // grid column of the category names
    int headerRows = 1;      // grid rows that start every file
    int maxRows = 0;         // data rows per file; 0 = no limit
    bool removeEmptyColumns = false;
    QString separator = QStringLiteral(";");  // "" means ";"
    QString container = QStringLiteral("\"");
    int saveEncoding = 3;    // 3 UTF-8 with a byte-order mark, otherwise ANSI
};

struct CategorySplitResult {
    QStringList files;   // the files written, in the order their categories were met
    int rowsWritten = 0; // data rows, header rows not counted
};

// The category stamp: line breaks become blanks, "_" becomes "-", every character but letters,
// digits, blanks, "-", "(" and ")" is dropped, blank runs collapse and the ends are trimmed. It can
// hold no "/" and no ".", so it is always a plain file name.
QString MakeCatNameStamp(const QString& Str);
// The CSV line of grid row RowNumber: cells from column 1 to the last non-empty one, each wrapped in
// the container (containers doubled), joined by the separator (";" when empty); "" for an empty row.
QString GETSGRowCSVDATA(const StringGrid& SG, int RowNumber, const QString& CellContainer,
                        const QString& CellSeparator);
// SaveDirPath + the stamp's first 87 characters + "_" + i + ".csv" for the first i from 1 that names
// no existing file and whose case-folded form (caseFoldedPath) is not in `taken` (the case-folded paths
// of the folder's files and of the names this run already gave out), so that no two names differ only in letter case;
// "" without a folder.
QString GETUnassignedFileNameForCSVSplitting(const QString& SaveDirPath, const QString& CatName,
                                             const QSet<QString>& taken);

// The folder the files of a sheet bound to `sheetFileName` go to: the file's folder, or the content
// folder's "CSV/" for a sheet without one.
QString categorySplitFolder(const QString& sheetFileName);

// Splits grid SG into category files in `folder` (created when missing). `gauge` gets 0..100 and
// events are pumped every 100 rows and after a slow stretch. A category that receives no row writes
// no file. Reports a failed write ("Ошибка сохранения файла " + name + " (" + reason + ")"; that file
// is not listed and its rows are not counted), a name that cannot be formed ("Ошибка!") and asks once
// when the 1000th file is about to be made; never raises.
CategorySplitResult splitByCategory(const StringGrid& SG, const QString& folder, const CategorySplitSettings& settings,
                                    const std::function<void(int)>& gauge);

// Rewrites the category file FN without its empty columns (a column is empty when no row from
// RowsToSkip on has text in it); the other columns close up to the left, rows lose their trailing
// empty cells and the table its trailing empty rows. The file is read and written in EncodingType
// (2 ANSI, otherwise UTF-8 with a byte-order mark). False when the file could not be read or written;
// never reports.
bool AfterPROceedResultCSVDoc(const QString& FN, const QString& Container, const QString& Separator,
                              int RowsToSkip, int EncodingType);

// Removes the empty columns of a table in place as AfterPROceedResultCSVDoc does.
void removeEmptyColumns(StringMatrix& table, int RowsToSkip);

// Saves `text` as lines, each followed by CR LF (a lone CR or LF becomes CR LF), in the encoding
// (2 ANSI, otherwise UTF-8 with a byte-order mark), through a temporary file. False when it failed,
// with `error` set to why.
bool saveTextAsLines(const QString& FN, QString text, int encoding, QString* error = nullptr);

}  // namespace korvel
