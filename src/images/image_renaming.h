#pragma once

#include "workbook/case_folded_names.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The renaming of image files in a local folder after the product names of the active sheet: the
// files listed in each images cell get names made from the names cell, are renamed on disk, and the
// cell is rewritten with the new names.
namespace korvel {

class Sheets;

struct ImageRenamingSettings {
    int imagesColumn = 3;
    int firstRow = 1;
    int lastRow = 0;  // used only when 2 or more
    int namesColumn = 1;
    int maxLength = 100;
    QString separator = QStringLiteral(",");
    QString folder;      // "" or shorter than 3 characters: the default images folder
    bool keepFolders = false;  // keep the folder part of a cell element (inside the folder only)
};

// The state of one run: counters, the renamed sources (their paths on disk, letter case kept: names
// that differ only in case are different files), what each became, and the files the run made.
struct ImageRenamingRun {
    int renamed = 0;
    int duplicates = 0;
    int notFound = 0;
    QStringList FNDestsList;  // sorted source paths
    QList<QPair<QString, QString>> t_F78FileRenamingDATA;  // [source path, name written into the cell]
    QStringList madeByRun;  // sorted paths of the new names, the files that were not there before the run
    TakenFileNames takenNames;  // the names in the folders, in any letter case, as the run leaves them
};

// The default images folder, ~/Content/Images/.
QString defaultImagesFolder();

// Renames the files of one images cell and returns the new cell text (file names joined by Sep).
// Elements name the files as the folder was before the run: a file made by this run is never a source.
// A file already renamed in this run gives its new name again and counts as repeated; a file that is
// not there counts as not found and leaves the cell; a file that cannot be renamed keeps its element.
// The source is found by its exact name; only when no file had it, by its name ignoring letter case
// (the first such file in name order, so one text always names one file). A new name is never one of
// another file, in any letter case. The disk name is the name written into the cell, after the folder the element kept. Elements stay inside the folder: "."
// and ".." are dropped and a path with a drive or from the root is kept as it stands, unrenamed. Never
// reports.
QString MakeRenameImages(const QString& ImagesStr, const QString& NameStr, const QString& Sep,
                         const QString& FolderPath, ImageRenamingRun& run, int MaximalFNLength, bool keepFolders);

// The run over the active sheet inside the change frame (undo snapshot, sheet marked changed).
ImageRenamingRun renameImages(Sheets& model, const ImageRenamingSettings& settings);

// "Переименовано файлов на диске: N", "Дублей файлов: M", "Не найдено файлов: K (удалены из ячеек)".
QString imageRenamingSummary(const ImageRenamingRun& run);

}  // namespace korvel
