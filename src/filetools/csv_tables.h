#pragma once

#include "filetools/string_matrix.h"

#include <QString>
#include <QStringView>

// The tables of the CSV file tools: files on disk read into string matrices with the tools' own CSV
// scanner and written back with their own writer (not the sheet reader and writer).
namespace korvel {

// Scans CSV text into `table` (emptied first). Separator "" means ";"; Container "" means no quoting.
// A container opens a quoted run wherever it stands in a cell; text before and after the run up to the
// next separator is dropped; a container without a closing partner is ordinary text. Only CR LF ends a
// row. Trailing rows without a non-empty cell are dropped unless every row is such. Never reports.
void scanCsvText(QStringView text, const QString& Separator, const QString& Container, StringMatrix& table);

// Reads file FN (trimmed; a name of three characters or fewer is not read) into `table` as the tools
// read files: encoding index 3 is UTF-8, any other ANSI, and a file that starts with a UTF-8
// byte-order mark UTF-8 (the mark is never text); when that gives no text, or when a line is not
// valid UTF-8, the whole file is read in the other encoding, so that no row is left out. Line
// breaks become CR LF; leading empty lines are dropped. Only a regular file is opened. False when the
// file could not be read, or when `stop` became true (checked after each block, events pumped there);
// the table is then empty. Never reports.
bool loadCsvMatrix(StringMatrix& table, const QString& FN, int LoadEncodingType, const QString& Separator,
                   const QString& Container, const bool* stop = nullptr);
// The same, handing the scanner about `scanBlock` characters at a time (the seams between blocks are
// what the tests of this reader look at).
bool loadCsvMatrix(StringMatrix& table, const QString& FN, int LoadEncodingType, const QString& Separator,
                   const QString& Container, const bool* stop, qsizetype scanBlock);

// Writes `table` to FN through a temporary file and a rename: rows joined by CR LF (none after the
// last), cells by Separator, each non-empty cell in Container with its containers doubled. Encoding
// index 2 writes ANSI, any other UTF-8 without a byte-order mark. The folder is created first. False
// without writing for a name without a folder, and for an empty text unless `writeEmpty`; false when
// the write failed (the system's message shown, an existing file left whole) or was stopped.
bool saveCsvMatrix(const StringMatrix& table, const QString& FN, int SaveEncodingType, const QString& Separator,
                   const QString& Container, bool writeEmpty, const bool* stop = nullptr);

// The three tables of a compare, merge or batch run, with their loaders and writers. `stop`, when
// set, is polled by them.
struct CsvFileTables {
    StringMatrix t_MainCSV;
    StringMatrix t_AdditionalCSV;
    StringMatrix t_ResultCSV;
    const bool* stop = nullptr;

    bool LoadMainCSV(const QString& FN, int LoadEncodingType, const QString& Separator, const QString& Container);
    bool LoadAdditionalCSV(const QString& FN, int LoadEncodingType, const QString& Separator,
                           const QString& Container);
    // Writes nothing (false) for an empty table.
    bool SaveMainCSV(const QString& FN, int SaveEncodingType, const QString& Separator, const QString& Container);
    // Writes an empty table as an empty file.
    bool SaveResultCSV(const QString& FN, int SaveEncodingType, const QString& Separator,
                       const QString& Container);
};

// The first free result name for the main file FN: its folder (the content folder for a name without
// one, created when missing) + its name without the last extension ("CSVFile" when that is empty) +
// "_Result" + N + ".csv" for the first N from 1 naming no existing file. "" when the folder is missing
// and cannot be made.
QString GETUnoccupiedFNForCSVResult(const QString& FN);
// The same with "_Merged".
QString GETUnoccupiedFNForCSVMerging(const QString& FN);

}  // namespace korvel
