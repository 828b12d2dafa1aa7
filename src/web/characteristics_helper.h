#pragma once

#include "workbook/run_rows.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The characteristics helper: walks through the product rows of a sheet, lists the empty
// characteristic columns of the open row and writes page texts into them. It refers to its sheet by
// index (sheet indexes are never reused), so a closed tab leaves it with no sheet rather than another
// one. Nothing here shows a window; messages go through the host.
namespace korvel {

class Sheets;
class StringGrid;

// The helper's row list and open row name rows by number: once the sheet's rows moved they are
// refused with this.
inline const QString kHelperRowsChanged =
    QStringLiteral("Таблица изменилась после составления списка строк! Снова задайте ключевой столбец.");
// A command that read the page while events ran finds another row open, or the sheet closed.
inline const QString kHelperRowLeft =
    QStringLiteral("Пока читалась страница, открыта другая строка или закрыта таблица. Повторите команду.");

// Where the helper stands: its sheet, its open row and the sheet's rows at that moment.
struct HelperPlace {
    int sheet = -1;
    int row = -1;
    RunRows rows;
};

// One product row of the row list: its state and the number of its empty characteristic cells.
struct HelperRowInfo {
    enum State { NotVisited = 0, Visited = 1, Pasted = 2 };
    int state = NotVisited;
    int count = -1;
};

// What a page value write did, for the window to show it.
struct PageValueWrite {
    int column = 0;          // the column written
    QString memo;            // the characteristic's name, two line breaks and the value
    int nextSelection = -1;  // the list entry to select and search next; -1 when the list is empty
};

// What the page search found: the text to find in the page and the text of the helper's memo.
struct PageSearch {
    QString find;  // "" when nothing was found
    QString memo;  // "" leaves the memo as it is
};

class CharacteristicsHelper {
public:
    explicit CharacteristicsHelper(Sheets& model);

    // The sheet the key column was set on (t_F58CurrentSG), -1 until then; its grid, null when the
    // sheet was closed.
    int sheetIndex() const { return sheet_; }
    StringGrid* grid() const;

    int t_F58CurrentRow = 1;
    int t_F58KeyColumn = -1;
    int firstColumn = 10;                       // the helper's SpinEdit1
    QStringList rowKeys;                        // ListBox2: key texts of rows 2 ..
    QVector<HelperRowInfo> t_F58LB2VisualData;  // parallel to rowKeys
    QStringList characteristics;                // ListBox1: "column | header" per empty characteristic
    QString t_F68Undo_ItemName;
    std::array<int, 3> t_F58UndoIntArray{-1, -1, -1};  // row, column, list position of the last paste
    bool canUndo = false;
    int t_F58WBSearchPrevRow = -1;
    int t_F58WBSearchPrevAttributeIndex = -1;
    int t_F58WBSearchCounter = 0;

    // The helper's place now, taken by a command before it waits for the page.
    HelperPlace place() const;
    // Whether the helper still has the sheet and the open row of `place`; says nothing.
    bool isAt(const HelperPlace& place) const;
    // isAt(), the sheet still open and its rows unmoved since `place` was taken: what a command that
    // waited may write into. Otherwise false after kHelperRowLeft or kHelperRowsChanged.
    bool stillAt(const HelperPlace& place) const;
    // True when the rows of the helper's sheet changed since the row list was made; says so.
    bool rowsChanged() const;

    // True when the helper's sheet is the active one; otherwise (unless `silent`) the message
    // "Перейдите к той таблице, ..." and false.
    bool CheckIsCurrentF58SGOpen(bool silent = false) const;

    // Takes the active sheet as the helper's sheet (its row list emptied) and returns its grid, whose
    // current cell gives the key column and the row to open; null with "Сначала выделите в таблице
    // ключевой столбец." when there is no current cell.
    StringGrid* takeActiveSheet();
    // Opens product row RowIndex with key column KeyColumnIndex (only on the helper's sheet): the
    // search memory is forgotten, the undo withdrawn, the row's empty characteristics listed; with
    // MustObtainFullData the row list is rebuilt, and the counts are recounted when the list was empty
    // or OnlyUpdateLB2ViewInfo (states kept only then). The row becomes visited. False when the
    // helper's sheet is not the active one, or (kHelperRowsChanged) when its rows changed since the
    // row list was made and this call does not make it again.
    bool LoadRowToF58(int RowIndex, int KeyColumnIndex, bool MustObtainFullData, bool OnlyUpdateLB2ViewInfo);

    // The row list item F7 moves to from `currentItem`: the next item with the most empty
    // characteristics (searched forward, then backward), reporting "Список пуст!", "Все
    // характеристики заполнены. Ура!" and "Ошибка" as it goes; -1 when there is none.
    int mostPreferedRowItem(int currentItem) const;

    // Writes the trimmed `payload` into the characteristic at list position `listIndex` of the open
    // row: the undo record is kept, the sheet's own undo withdrawn, the cell coloured (which marks the
    // sheet changed), the entry leaves the list. Column 0 and nothing done when the sheet is not the
    // active one, the payload is empty or the entry holds no column of the grid; nothing reported but
    // kHelperRowsChanged when the sheet's rows changed since the row list was made.
    PageValueWrite writePageValue(const QString& payload, int listIndex);
    // Empties the cell of the last paste and puts its entry back; the list position to select, -1
    // when there was nothing to undo.
    int undoLastPaste();

    // The page search of the characteristic `Str` at list position `listIndex` in `pageText`.
    PageSearch WBSearch(const QString& Str, bool ClearPreVertLine, int listIndex, const QString& pageText);

    // Ctrl+C on row list item `item`: the row's characteristics joined by "[CSVCS]", "" when none.
    // The paste, the undo and the copy act only while the rows are those of the row list; otherwise
    // they say kHelperRowsChanged and do nothing.
    QString copyRow(int item) const;
    // Ctrl+V on row list item `item`: the parts of `text` go into the empty characteristic cells of
    // the row, in one change frame with the undo snapshot; the number of cells written.
    int pasteRow(int item, const QString& text);

    // Forgets the page search (previous row and position -1, word counter 0).
    void forgetSearch();

private:
    void countEmptyCharacteristics(const StringGrid& SG);

    Sheets& model_;
    int sheet_ = -1;
    RunRows taken_;  // the sheet's rows when the row list was made
};

// The words of a characteristic's name as the page search tries them: runs of letters, a digit that
// ends the name kept on the last word, lower-cased with "ё" read as "е".
QStringList characteristicSearchWords(const QString& name);

}  // namespace korvel
