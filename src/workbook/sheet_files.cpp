/*
 * Moves tables between files and sheets. The loads pick a sheet: the active one when it is blank,
 * unchanged and not busy, otherwise a new one. They fill its grid through the CSV reader or the
 * workbook import, withdraw any undo copy and tell the model a load happened. The saves pass the
 * model's save gate and hand the grid to the CSV writer. Every entry point first asks
 * progressRunMayStart, and the windows that follow open files register callbacks that
 * refreshOpenFileWindows runs after the multi-file load and the new-sheet open.
 */
#include "workbook/sheet_files.h"

#include "workbook/csv_reader.h"
#include "workbook/csv_writer.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/progress_run.h"
#include "workbook/sheets.h"
#include "workbook/workbook_import.h"

#include <QFileInfo>

#include <vector>

namespace korvel {

namespace {

// A function-local static, so the list exists on first use whatever order static objects are built
// in; entries are only ever added, never removed.
std::vector<std::function<void()>>& refreshes()
{
    static std::vector<std::function<void()>> list;
    return list;
}

// The active sheet takes the next file when it is blank, unchanged and held by no run; otherwise a new
// sheet does.
// Returns the index of the sheet that takes it.
int sheetForNextFile()
{
    Sheets& model = sheets();
    const int active = model.GETActiveDataIndex();
    // With no active grid the first test alone sends the file to a new sheet, before data(active)
    // would read the scratch entry that count() yields.
    if (!model.GETActiveStringGrid() || model.data(active).HasChanges != u"0" || model.data(active).IsBlank != u"1"
        || model.isBusy(active))
        model.CreateBlankSheet();
    // CreateBlankSheet makes the new sheet active, so in both cases the active index names the
    // sheet that takes the file.
    return model.t_ActiveDataEntryIndex();
}

bool loadInto(int index, const QString& FN, const CsvOptions& o)
{
    Sheets& model = sheets();
    StringGrid* grid = model.grid(index);
    if (!grid)
        return false;
    // The undo withdrawal and the model notice happen even when the load fails, since the loader
    // may already have touched the grid; the loader's result is returned unchanged.
    const bool loaded = LoadCSVFileToStringGrid(FN, o.loadEncoding, o.loadSeparator, o.loadContainer, *grid);
    model.ResetUndoButtonState(index);
    model.sheetLoaded(index);
    return loaded;
}

}  // namespace

void addOpenFileRefresh(std::function<void()> refresh)
{
    refreshes().push_back(std::move(refresh));
}

void refreshOpenFileWindows()
{
    for (const auto& refresh : refreshes())
        refresh();
    MakePasteF50FN();
}

bool loadFileIntoSheet(const QString& FN, const CsvOptions& options)
{
    // The progress gate is asked before sheetForNextFile, so a refused load creates no sheet.
    return progressRunMayStart() && loadInto(sheetForNextFile(), FN, options);
}

bool loadFileIntoSheet(const QString& FN)
{
    return loadFileIntoSheet(FN, csvOptions());
}

int loadFilesIntoSheets(const QStringList& files, const CsvOptions& options)
{
    // Asked once up front so a refused batch returns 0; each file is gated again inside
    // loadFileIntoSheet. Example: three files where the second fails give 2, and the refresh runs
    // once after all three.
    if (!progressRunMayStart())
        return 0;
    int loaded = 0;
    for (const QString& file : files)
        loaded += loadFileIntoSheet(file, options) ? 1 : 0;
    refreshOpenFileWindows();
    return loaded;
}

bool openFileInNewSheet(const QString& FN)
{
    return openFileInNewSheet(FN, csvOptions());
}

bool openFileInNewSheet(const QString& FN, const CsvOptions& options)
{
    if (!progressRunMayStart())
        return false;
    // CreateBlankSheet returns the new index and makes it active, so the sheetLoaded inside
    // loadInto also takes the active cell.
    const bool loaded = loadInto(sheets().CreateBlankSheet(), FN, options);
    refreshOpenFileWindows();
    return loaded;
}

bool saveSheetToFile(int index, const QString& FN, const CsvOptions& o)
{
    StringGrid* grid = sheets().grid(index);
    // A missing grid fails silently here; only the progress and save gates that follow show a
    // message.
    if (!grid || !progressRunMayStart() || !sheets().maySave(index))
        return false;
    return SaveCSVFileFromStringGrid(FN, o.saveEncoding, o.saveSeparator, o.saveContainer, o.saveNumbersBare,
                                     *grid, o.writeBom);
}

bool saveSheetToFile(int index, const QString& FN)
{
    return saveSheetToFile(index, FN, csvOptions());
}

QString chooseSaveSheetName(const QString& suggestedName)
{
    return host().chooseSaveFile(QStringLiteral("Сохранить CSV"), kSaveFileFilter, suggestedName, QStringLiteral("csv"));
}

bool SaveSG(int DataIndex)
{
    Sheets& model = sheets();
    if (!model.grid(DataIndex) || !model.maySave(DataIndex))
        return false;
    const SheetDataEntry& state = model.data(DataIndex);
    // A sheet bound to an existing file with HasChanges "0" returns true without writing anything.
    if (!state.FileName.isEmpty() && QFileInfo(state.FileName).isFile())
        return state.HasChanges == u"0" || saveSheetToFile(DataIndex, state.FileName);
    // No file, or its file has gone: a new name rather than a failed write.
    const QString name = chooseSaveSheetName(QString());
    return !name.isEmpty() && saveSheetToFile(DataIndex, name);
}

bool saveActiveSheetAs(const CsvOptions& options, bool proposeName)
{
    Sheets& model = sheets();
    const int index = model.GETActiveDataIndex();
    if (!model.grid(index) || !model.maySave(index))
        return false;
    const QString current = model.data(index).FileName;
    // Only the file part of the bound name is proposed; an unnamed sheet gets an empty proposal.
    const QString name = chooseSaveSheetName(proposeName && !current.isEmpty() ? fileNameOf(current) : QString());
    return !name.isEmpty() && saveSheetToFile(index, name, options);
}

bool importWorkbookIntoSheet(const QString& file)
{
    if (!progressRunMayStart())
        return false;
    const int index = sheetForNextFile();
    StringGrid* grid = sheets().grid(index);
    if (!grid)
        return false;
    bool imported = false;
    {
        // The Hold keeps the sheet busy for the import and is released at the end of this block,
        // before sheetLoaded runs.
        const Sheets::Hold hold(sheets(), index);
        imported = Xls_To_StringGrid(*grid, file);
    }
    sheets().sheetLoaded(index);
    // Only a successful import marks the sheet changed, which also clears IsBlank, since no file
    // backs the imported cells.
    if (imported)
        sheets().markChanged(index);
    return imported;
}

}  // namespace korvel
