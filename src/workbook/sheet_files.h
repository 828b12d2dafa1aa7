#pragma once

#include <QString>

// Opening a file into a sheet and saving a sheet, with the program-wide CSV options. The full file
// commands of the main window build on these.
namespace korvel {

// Loads FN into the active sheet when it is blank and unchanged, otherwise into a new sheet, and
// withdraws that sheet's undo copy. Returns the loader's result; reports through the host.
bool loadFileIntoSheet(const QString& FN);
// Saves sheet `index` to FN with the save options (a ".korv" name writes a table file). Returns the
// writer's result; reports through the host.
bool saveSheetToFile(int index, const QString& FN);

}  // namespace korvel
