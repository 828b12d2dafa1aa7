/*
 * Helpers for the buttons of the compare and merge windows' file lists. They add, reorder, delete
 * and read list items, report a missing selection through the host, and derive the options a
 * written result file is read back with.
 */
#include "filetools/ui/file_list_actions.h"

#include "workbook/host.h"
#include "workbook/sheet_files.h"
#include "workbook/text_helpers.h"

#include <QListWidget>

namespace korvel {

QString fileListText(const QListWidget* list)
{
    QStringList lines;
    // Texts are read in row order, so the joined text lists the files as the user arranged them.
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return joinLines(lines);
}

void addChosenFiles(QListWidget* list)
{
    list->addItems(host().chooseOpenFiles(QStringLiteral("Добавить файлы"), QStringLiteral("CSV Files (*.csv)")));
}

void pasteFileLines(QListWidget* list)
{
    for (const QString& line : splitLines(host().clipboardText())) {
        const QString trimmed = ClearStringTails(line);
        if (!trimmed.isEmpty())
            list->addItem(trimmed);
    }
}

void moveSelectedUp(QListWidget* list)
{
    const int row = list->currentRow();
    // A row below 1 covers both the case of no current item (-1) and the first row. A current item
    // the user has deselected is also left where it is.
    if (row < 1 || !list->currentItem()->isSelected())
        return;
    // takeItem removes the item and hands it back, so the same object is reinserted one row up.
    list->insertItem(row - 1, list->takeItem(row));
    list->setCurrentRow(row - 1);
}

void deleteSelected(QListWidget* list)
{
    const int row = list->currentRow();
    // A current row of 0 or more guarantees a current item. takeItem gives up ownership of it, so
    // the item is deleted here.
    if (row >= 0 && list->currentItem()->isSelected())
        delete list->takeItem(row);
}

const QListWidgetItem* selectedItem(const QListWidget* list, const QString& noSelection)
{
    const QListWidgetItem* item = list->currentItem();
    // An item can be current without being selected, so both are checked, as the move and delete
    // helpers do.
    if (!item || !item->isSelected()) {
        host().message(noSelection);
        return nullptr;
    }
    return item;
}

void openSelectedFile(const QListWidget* list)
{
    if (const QListWidgetItem* item = selectedItem(list, kSelectFileFirst))
        openFileInNewSheet(item->text());
}

CsvOptions resultReadOptions(int saveEncoding, const QString& separator, const QString& container)
{
    CsvOptions options = csvOptions();
    // Example: saveEncoding 1 gives loadEncoding 3, as does any value other than 2.
    options.loadEncoding = saveEncoding == 2 ? 2 : 3;
    options.loadSeparator = separator;
    options.loadContainer = container;
    return options;
}

}  // namespace korvel
