#pragma once

#include "workbook/csv_options.h"

#include <QString>
#include <QStringList>

#include <functional>

// Opening files into sheets and saving sheets: the steps every command that moves a table between a
// file and a sheet shares, with the program-wide CSV options or with options given by the caller.
namespace korvel {

// The filters of the load and save choosers and of the workbook import.
inline const QString kLoadFileFilter =
    QStringLiteral("CSV and KORVEL Files (*.csv *.korv);;KORVEL Files (*.korv);;CSV Files (*.csv)");
inline const QString kSaveFileFilter = QStringLiteral("CSV Files (*.csv);;KORVEL Files (*.korv)");
inline const QString kWorkbookFileFilter =
    QStringLiteral("MS Excel files (*.xlsx *.xls);;MS Excel files (XLSX) (*.xlsx);;MS Excel 97-2003 (*.xls)");

// The windows that follow the open files (navigation, table information, the file manager's save
// name) install a refresh here; each refresh checks itself whether its window is shown.
void addOpenFileRefresh(std::function<void()> refresh);
// Runs every installed refresh and MakePasteF50FN.
void refreshOpenFileWindows();

// The loads, the import and the save below show the progress window, which a run going on owns with its
// stop: while it is shown they say so and do nothing (false, or 0 files). The saves also refuse, with a
// word and before any chooser, a sheet that a run is changing (Sheets::maySave).

// Loads FN into the active sheet when it is blank and unchanged, otherwise into a new sheet, and
// withdraws that sheet's undo copy. Returns the loader's result; reports through the host; no refresh.
bool loadFileIntoSheet(const QString& FN, const CsvOptions& options);
bool loadFileIntoSheet(const QString& FN);
// Loads the files in order as loadFileIntoSheet does (a loaded sheet is no longer blank, so the next
// file gets a new sheet), then refreshes the windows once. Returns how many files loaded completely.
int loadFilesIntoSheets(const QStringList& files, const CsvOptions& options);
// Always a new sheet: CreateBlankSheet, the load with the program-wide options, the undo withdrawn,
// the refreshes. Returns the loader's result.
bool openFileInNewSheet(const QString& FN);
// The same with the load options given.
bool openFileInNewSheet(const QString& FN, const CsvOptions& options);

// Saves sheet `index` to FN with the given save options (a ".korv" name writes a table file); the sheet
// is bound to FN on success. Returns the writer's result; reports through the host; no refresh.
bool saveSheetToFile(int index, const QString& FN, const CsvOptions& options);
bool saveSheetToFile(int index, const QString& FN);

// A name from the save chooser ("" when cancelled); a name typed without an extension gets ".csv", or
// ".korv" under the KORVEL filter (a table file), before the chooser asks about replacing a file.
QString chooseSaveSheetName(const QString& suggestedName);

// Saves sheet DataIndex with the program-wide save options: a sheet bound to an existing file is
// written only when it has changes; any other sheet gets the save chooser (no name proposed). True
// when the sheet needs no saving or was written; false when the chooser was cancelled or the write
// failed. No refresh.
bool SaveSG(int DataIndex);
// "Сохранить CSV как...": the active sheet written to a chosen name with `options`; with `proposeName`
// the chooser proposes the file part of the sheet's name. True when written.
bool saveActiveSheetAs(const CsvOptions& options, bool proposeName);

// "Импортировать XLSX": the reuse test of the load, then the workbook's first worksheet into the
// active grid (Xls_To_StringGrid); on success the sheet is marked changed and keeps no file name.
bool importWorkbookIntoSheet(const QString& file);

}  // namespace korvel
