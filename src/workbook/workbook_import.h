#pragma once

#include "workbook/string_grid.h"
#include "workbook/workbook_reader.h"

#include <QString>

// Import of a workbook's first worksheet into a sheet grid, and the CSV name of a converted workbook.
namespace korvel {

// Fills AGrid with the first worksheet of AXLSFile (XLSX or XLS) from A1 to its last used cell,
// showing the progress window and stopping when it is closed (t_MainGaugeStop). Returns true when the
// workbook was read (also when stopped part-way: the rows read so far stay); on an error it reports
// workbookOpenFailureMessage through the host, leaves AGrid as it was and returns false.
// The caller marks the sheet changed on true; the sheet gets no file name.
bool Xls_To_StringGrid(StringGrid& AGrid, const QString& AXLSFile, const WorkbookReadLimits& limits = {});

// "Ошибка открытия XLSX файла (" + reason + ")!": a workbook that could not be read, for the import
// and the conversion alike.
QString workbookOpenFailureMessage(const QString& reason);

// A CSV file name for a workbook that names no existing file: the workbook's name with ".csv" in place
// of its extension, else with "_1.csv", "_2.csv" ...; a bare name keeps its extension ("book.xlsx.csv").
QString GETUnocuppiedCSVFNFromXLSXFN(const QString& FN);

}  // namespace korvel
