#include "workbook/sheet_files.h"

#include "workbook/csv_options.h"
#include "workbook/csv_reader.h"
#include "workbook/csv_writer.h"
#include "workbook/sheets.h"

namespace korvel {

bool loadFileIntoSheet(const QString& FN)
{
    Sheets& model = sheets();
    const int active = model.GETActiveDataIndex();
    const SheetDataEntry& state = model.data(active);
    if (!model.GETActiveStringGrid() || state.HasChanges != u"0" || state.IsBlank != u"1")
        model.CreateBlankSheet();
    const int index = model.t_ActiveDataEntryIndex();
    const CsvOptions& o = csvOptions();
    const bool loaded = LoadCSVFileToStringGrid(FN, o.loadEncoding, o.loadSeparator, o.loadContainer,
                                                *model.grid(index));
    model.ResetUndoButtonState(index);
    MakePasteF50FN();
    return loaded;
}

bool saveSheetToFile(int index, const QString& FN)
{
    StringGrid* grid = sheets().grid(index);
    if (!grid)
        return false;
    const CsvOptions& o = csvOptions();
    const bool saved = SaveCSVFileFromStringGrid(FN, o.saveEncoding, o.saveSeparator, o.saveContainer,
                                                 o.saveNumbersBare, *grid, o.writeBom);
    MakePasteF50FN();
    return saved;
}

}  // namespace korvel
