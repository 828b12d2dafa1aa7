#pragma once

#include "workbook/csv_options.h"

#include <QString>

class QListWidget;
class QListWidgetItem;

// What the file lists of the compare and merge windows do with their items.
namespace korvel {

// The list's items, one a line (CR LF between them).
QString fileListText(const QListWidget* list);
// Appends the CSV files chosen in the open dialog.
void addChosenFiles(QListWidget* list);
// Appends each clipboard line that is not empty after trimming, trimmed.
void pasteFileLines(QListWidget* list);
// Swaps the selected item with the one above and selects it; nothing for the first item.
void moveSelectedUp(QListWidget* list);
void deleteSelected(QListWidget* list);
// What the file lists say when a command needs a selected file and none is.
inline const QString kSelectFileFirst = QStringLiteral("Пожалуйста, выделите нужный файл в списке.");

// The selected item; without a selection, shows `noSelection` and returns null.
const QListWidgetItem* selectedItem(const QListWidget* list, const QString& noSelection);
// Opens the selected path in a new sheet with the program's load options; without a selection:
// "Пожалуйста, выделите нужный файл в списке.".
void openSelectedFile(const QListWidget* list);

// The load options a result file written with `saveEncoding`, `separator` and `container` is read
// back with: the encoding it was written in (ANSI for 2, otherwise UTF-8) and its own separator and
// container.
CsvOptions resultReadOptions(int saveEncoding, const QString& separator, const QString& container);

}  // namespace korvel
