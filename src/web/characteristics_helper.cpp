/*
 * Keeps the characteristics helper's state for one sheet: a row list built from a key column with
 * a count of empty cells per row, the empty characteristic columns of the open row, a one-step
 * undo of the last page value write, and the progress of a word-by-word page search.
 * takeActiveSheet binds the helper to the active sheet. LoadRowToF58 then opens a row and builds
 * the lists, and the write, undo, search, copy and paste methods act on that row. The write, undo,
 * copy and paste methods, and LoadRowToF58 unless it rebuilds the list, compare the sheet's rows
 * with the snapshot taken_ and refuse once they moved. Row list item i always stands for grid row
 * i + 2, because row 1 holds the headers.
 */
#include "web/characteristics_helper.h"

#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

// Joins a copied row's cells in copyRow and splits them again in pasteRow, so a copied text keeps
// one part per column, empty ones included.
const QString kRowSeparator = QStringLiteral("[CSVCS]");

// The column number before the entry's first "|"; 0 when it is none.
int entryColumn(const QString& entry)
{
    const qsizetype bar = entry.indexOf(u'|');
    if (bar < 0)
        return 0;
    bool ok = false;
    // For "12 | Colour" the text before the bar trims to "12" and gives 12. A non-numeric start
    // gives 0, which writePageValue rejects as a column below 1.
    const int column = ClearStringTails(entry.left(bar)).toInt(&ok);
    return ok ? column : 0;
}

// The text after the entry's first "|", trimmed.
QString entryName(const QString& entry)
{
    const qsizetype bar = entry.indexOf(u'|');
    // Without a bar the whole entry is taken as the name, trimmed.
    return ClearStringTails(bar < 0 ? entry : entry.mid(bar + 1));
}

// The longest start of `word` that occurs in `page`; "" when not even its first letter does.
QString longestPieceIn(QString word, const QString& page)
{
    // Chops one character off the end per pass: with "colours" in the page, the word "coloured"
    // shrinks to "colour".
    while (!word.isEmpty() && !page.contains(word))
        word.chop(1);
    return word;
}

}  // namespace

// A non-letter ends the open word and is dropped, except a digit in the very last position while a
// word is open. "Size2" gives "size2", but "A4 paper" gives "a" and "paper" because its digit is
// not last.
QStringList characteristicSearchWords(const QString& name)
{
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (isLetterChar(c)) {
            word += c;
            continue;
        }
        if (!word.isEmpty() && i == name.size() - 1 && isDigitChar(c))
            word += c;
        if (!word.isEmpty())
            words << word;
        word.clear();
    }
    if (!word.isEmpty())
        words << word;
    for (QString& w : words)
        w = w.toLower().replace(u'ё', u'е');
    return words;
}

CharacteristicsHelper::CharacteristicsHelper(Sheets& model) : model_(model) {}

StringGrid* CharacteristicsHelper::grid() const
{
    // The grid is looked up by sheet index on every call; no grid pointer is stored in the helper.
    return sheet_ < 0 ? nullptr : model_.grid(sheet_);
}

bool CharacteristicsHelper::CheckIsCurrentF58SGOpen(bool silent) const
{
    // All three must hold: a grid exists, the helper's sheet index is the active one, and the
    // active grid is that same grid object.
    if (grid() && model_.t_ActiveDataEntryIndex() == sheet_ && model_.GETActiveStringGrid() == grid())
        return true;
    if (!silent) {
        host().message(
            QStringLiteral("Перейдите к той таблице, для которой был задан ключевой столбец. Либо снова "
                           "задайте ключевой столбец для нужной таблицы!"));
    }
    return false;
}

void CharacteristicsHelper::forgetSearch()
{
    t_F58WBSearchPrevRow = -1;
    t_F58WBSearchPrevAttributeIndex = -1;
    t_F58WBSearchCounter = 0;
}

StringGrid* CharacteristicsHelper::takeActiveSheet()
{
    StringGrid* active = model_.GETActiveStringGrid();
    // sheet_ and taken_ are replaced and the lists emptied before the current cell is checked, so
    // even a refused call leaves the helper on the active sheet with empty lists.
    sheet_ = active ? model_.t_ActiveDataEntryIndex() : -1;
    taken_ = active ? RunRows(*active) : RunRows();
    rowKeys.clear();
    t_F58LB2VisualData.clear();
    // The current cell must lie at row 1 and column 1 or beyond, since the caller reads the key
    // column and the row to open from it.
    if (!active || active->row() < 1 || active->col() < 1) {
        host().message(QStringLiteral("Сначала выделите в таблице ключевой столбец."));
        return nullptr;
    }
    return active;
}

bool CharacteristicsHelper::LoadRowToF58(int RowIndex, int KeyColumnIndex, bool MustObtainFullData,
                                         bool OnlyUpdateLB2ViewInfo)
{
    if (!CheckIsCurrentF58SGOpen())
        return false;
    const StringGrid& SG = *grid();
    // Only a full-data call with a key column inside the grid rebuilds the row list. Any other
    // call must find the rows unchanged since the last rebuild, or it stops here.
    const bool listMadeNow = MustObtainFullData && KeyColumnIndex < SG.colCount();
    if (!listMadeNow && rowsChanged())
        return false;
    if (listMadeNow)
        taken_ = RunRows(SG);
    forgetSearch();
    t_F58CurrentRow = RowIndex;
    t_F58KeyColumn = KeyColumnIndex;
    // Opening a row, even the same one, withdraws the undo, because its stored list position
    // belongs to the list about to be rebuilt.
    canUndo = false;

    characteristics.clear();
    // A column is listed when its row 1 header is filled and the open row's cell is blank. For
    // firstColumn 10, headers in 10 and 11, and row text only in 10, the list is just "11 | "
    // followed by that header.
    for (int c = std::max(firstColumn, 1); c < SG.colCount(); ++c) {
        const QString header = ClearStringTails(SG.cell(c, 1));
        if (ClearStringTails(SG.cell(c, RowIndex)).isEmpty() && !header.isEmpty())
            characteristics << QString::number(c) + QStringLiteral(" | ") + header;
    }

    // This block is also entered when rowKeys is empty; the counts are then sized to that empty
    // list.
    if (MustObtainFullData || rowKeys.isEmpty() || OnlyUpdateLB2ViewInfo) {
        if (MustObtainFullData && KeyColumnIndex < SG.colCount()) {
            rowKeys.clear();
            const int last = GETLastRow(SG);
            for (int row = 2; row <= last; ++row) {
                const QString key = ClearStringTails(SG.cell(KeyColumnIndex, row));
                // Covers rows 2 to the grid's last row. A blank key shows as "N/A", so item i
                // stays row i + 2 even for rows without a key.
                rowKeys << (key.isEmpty() ? QStringLiteral("N/A") : key);
            }
        }
        if (!OnlyUpdateLB2ViewInfo)
            t_F58LB2VisualData.fill(HelperRowInfo{}, 0);
        t_F58LB2VisualData.resize(rowKeys.size());
        countEmptyCharacteristics(SG);
    }
    const int item = RowIndex - 2;
    // A Pasted row stays Pasted; only a NotVisited row changes state here.
    if (item >= 0 && item < t_F58LB2VisualData.size() && t_F58LB2VisualData[item].state == HelperRowInfo::NotVisited)
        t_F58LB2VisualData[item].state = HelperRowInfo::Visited;
    return true;
}

void CharacteristicsHelper::countEmptyCharacteristics(const StringGrid& SG)
{
    const int first = std::max(firstColumn, 1);
    // lastCharacteristic is the rightmost column from first on whose header is filled. If there is
    // none it stays first - 1, and every count becomes 0.
    int lastCharacteristic = first - 1;
    for (int c = SG.colCount() - 1; c >= first; --c) {
        if (!ClearStringTails(SG.cell(c, 1)).isEmpty()) {
            lastCharacteristic = c;
            break;
        }
    }
    for (int i = 0; i < t_F58LB2VisualData.size(); ++i) {
        int empty = 0;
        // Empty cells are counted across the whole span, blank-header columns in between included.
        // Headers in 10, 11 and 13 with a row filled only in 10 give a count of 3.
        for (int c = first; c <= lastCharacteristic; ++c)
            empty += ClearStringTails(SG.cell(c, i + 2)).isEmpty() ? 1 : 0;
        t_F58LB2VisualData[i].count = empty;
    }
}

HelperPlace CharacteristicsHelper::place() const
{
    const StringGrid* SG = grid();
    // The rows snapshot travels with the place, so stillAt can tell whether rows moved while a
    // command waited.
    return {sheet_, t_F58CurrentRow, SG ? RunRows(*SG) : RunRows()};
}

bool CharacteristicsHelper::isAt(const HelperPlace& place) const
{
    return sheet_ == place.sheet && t_F58CurrentRow == place.row;
}

bool CharacteristicsHelper::stillAt(const HelperPlace& place) const
{
    // A missing grid, another sheet or another open row is reported with kHelperRowLeft before any
    // rows are compared.
    if (!grid() || !isAt(place)) {
        host().message(kHelperRowLeft);
        return false;
    }
    return !place.rows.changedSince(*grid(), kHelperRowsChanged);
}

bool CharacteristicsHelper::rowsChanged() const
{
    const StringGrid* SG = grid();
    // Without a grid this answers false, so callers check grid() or CheckIsCurrentF58SGOpen on
    // their own.
    return SG && taken_.changedSince(*SG, kHelperRowsChanged);
}

int CharacteristicsHelper::mostPreferedRowItem(int currentItem) const
{
    const int size = int(t_F58LB2VisualData.size());
    if (size == 0) {
        host().message(QStringLiteral("Список пуст!"));
        return -1;
    }
    // An out-of-range current item is treated as item 0.
    const int current = currentItem >= 0 && currentItem < size ? currentItem : 0;
    int target = 0;
    // The target is the highest count among the other items; the default -1 counts never beat the
    // starting 0. Counts [3, 5, 2, 5] with current 1 give target 5 and item 3. With current 3 the
    // forward search finds nothing, and the backward search returns item 1.
    for (int i = 0; i < size; ++i) {
        if (i != current)
            target = std::max(target, t_F58LB2VisualData[i].count);
    }
    // A target of 0 means every other row is full, yet the search continues and returns the next
    // item whose count is 0.
    if (target == 0)
        host().message(QStringLiteral("Все характеристики заполнены. Ура!"));
    for (int i = current + 1; i < size; ++i) {
        if (t_F58LB2VisualData[i].count == target)
            return i;
    }
    for (int i = current - 1; i >= 0; --i) {
        if (t_F58LB2VisualData[i].count == target)
            return i;
    }
    // Reached only for a one-item list: there is no other item, so target stays 0 and both
    // searches skip the current item.
    host().message(QStringLiteral("Ошибка"));
    return -1;
}

PageValueWrite CharacteristicsHelper::writePageValue(const QString& payload, int listIndex)
{
    PageValueWrite result;
    const QString value = ClearStringTails(payload);
    // The sheet check is silent here, and every refusal returns column 0 with nextSelection -1.
    if (!CheckIsCurrentF58SGOpen(true) || value.isEmpty() || listIndex < 0 || listIndex >= characteristics.size()
        || rowsChanged() || !model_.mayChange(sheet_))
        return result;
    StringGrid& SG = *grid();
    const QString entry = characteristics[listIndex];
    const int column = entryColumn(entry);
    if (column < 1 || column >= SG.colCount() || t_F58CurrentRow < 1 || t_F58CurrentRow >= SG.rowCount())
        return result;
    // Entries are built as "column | header", so skipping the bar and the following space leaves
    // the header text for the memo.
    const QString name = entry.mid(entry.indexOf(u'|') + 2);

    t_F68Undo_ItemName = entry;
    // The undo record holds the entry text, the row, the column and the list position, so
    // undoLastPaste can put the entry back where it was.
    t_F58UndoIntArray = {t_F58CurrentRow, column, listIndex};
    canUndo = true;
    // The sheet's own undo copy predates this write: restoring it would silently drop the value.
    model_.ResetUndoButtonState(sheet_);
    SG.setCell(column, t_F58CurrentRow, value);
    model_.ColorizeSGCells(t_F58CurrentRow, column, 5, true);

    const int item = t_F58CurrentRow - 2;
    if (item >= 0 && item < t_F58LB2VisualData.size()) {
        t_F58LB2VisualData[item].state = HelperRowInfo::Pasted;
        // The count drops by one for the filled cell, and the row becomes Pasted whatever its
        // state was.
        --t_F58LB2VisualData[item].count;
    }
    characteristics.removeAt(listIndex);
    result.column = column;
    result.memo = name + QStringLiteral("\r\n\r\n") + value;
    // The following entry slides into listIndex and is selected next. After writing the last of
    // three entries, selection wraps to item 0; an emptied list leaves -1.
    if (listIndex < characteristics.size())
        result.nextSelection = listIndex;
    else if (!characteristics.isEmpty())
        result.nextSelection = 0;
    return result;
}

int CharacteristicsHelper::undoLastPaste()
{
    if (!canUndo || !CheckIsCurrentF58SGOpen() || rowsChanged() || !model_.mayChange(sheet_))
        return -1;
    // Cleared first, so each paste can be undone at most once.
    canUndo = false;
    StringGrid& SG = *grid();
    const auto [row, column, position] = t_F58UndoIntArray;
    // The cell is emptied only while the stored row and column still fit the grid; the entry is
    // put back either way.
    if (row >= 1 && row < SG.rowCount() && column >= 1 && column < SG.colCount()) {
        SG.setCell(column, row, QString());
        model_.markChanged(sheet_);
    }
    // The stored position is clamped to the current list: position 5 in a list of 3 entries
    // inserts at 3, the end.
    const int at = std::clamp(position, 0, int(characteristics.size()));
    characteristics.insert(at, t_F68Undo_ItemName);
    const int item = row - 2;
    if (item >= 0 && item < t_F58LB2VisualData.size())
        ++t_F58LB2VisualData[item].count;
    return at;
}

PageSearch CharacteristicsHelper::WBSearch(const QString& Str, bool ClearPreVertLine, int listIndex,
                                           const QString& pageText)
{
    PageSearch result;
    // A repeat is a call for the same open row and list position as the previous call, and it
    // steps through the name's words one at a time.
    bool repeat =
        listIndex >= 0 && t_F58WBSearchPrevRow == t_F58CurrentRow && t_F58WBSearchPrevAttributeIndex == listIndex;
    if (!repeat)
        t_F58WBSearchCounter = 0;
    t_F58WBSearchPrevRow = t_F58CurrentRow;
    t_F58WBSearchPrevAttributeIndex = listIndex;

    const QString name = (ClearPreVertLine ? entryName(Str) : Str).toLower();
    const QString page = pageText.toLower();
    // A first call whose whole name occurs in the page returns that name at once.
    if (!repeat && !name.isEmpty() && page.contains(name)) {
        result.find = name;
        result.memo = name;
        return result;
    }
    const QStringList words = characteristicSearchWords(name);
    // A repeat whose counter is already past the word list starts over as a first call, for
    // example when the name yields no words.
    if (repeat && t_F58WBSearchCounter >= words.size()) {
        repeat = false;
        forgetSearch();
    }
    if (!repeat)
        result.memo = name;
    QString kept;
    // A first call tries every word and keeps the longest piece found, and its counter stays 0. A
    // repeat tries only the word at the counter and puts that word in the memo. For "red colour"
    // with only "colours" in the page, a first call finds "colour", and repeats then try "red" and
    // "colour" in turn.
    const int firstWord = repeat ? t_F58WBSearchCounter : 0;
    for (int i = firstWord; i < words.size(); ++i) {
        const QString piece = longestPieceIn(words[i], page);
        if (piece.size() > kept.size())
            kept = piece;
        if (repeat) {
            result.memo = words[i];
            break;
        }
    }
    // Once every word has been tried the memory is dropped, so the next call is a first call
    // again.
    if (repeat && ++t_F58WBSearchCounter >= words.size())
        forgetSearch();
    result.find = kept;
    return result;
}

QString CharacteristicsHelper::copyRow(int item) const
{
    const StringGrid* SG = grid();
    // Only an existing grid and unchanged rows are required here; the sheet need not be the active
    // one.
    const int row = item + 2;
    if (!SG || item < 0 || row >= SG->rowCount() || rowsChanged())
        return {};
    const int first = std::max(firstColumn, 1);
    // Parts run up to the rightmost filled cell from firstColumn. Trailing blanks are left out,
    // but inner blanks stay as empty parts, and a row with no filled cell there gives "".
    int last = first - 1;
    for (int c = SG->colCount() - 1; c >= first; --c) {
        if (!ClearStringTails(SG->cell(c, row)).isEmpty()) {
            last = c;
            break;
        }
    }
    QStringList parts;
    for (int c = first; c <= last; ++c)
        parts << SG->cell(c, row);
    return parts.join(kRowSeparator);
}

int CharacteristicsHelper::pasteRow(int item, const QString& text)
{
    StringGrid* SG = grid();
    const int row = item + 2;
    if (!SG || item < 0 || row >= SG->rowCount() || text.isEmpty() || !CheckIsCurrentF58SGOpen() || rowsChanged())
        return 0;
    int written = 0;
    // Cells go into the active grid, which CheckIsCurrentF58SGOpen above tied to the helper's
    // sheet. The lambda's result tells changeActiveSheetIf whether any cell was written.
    model_.changeActiveSheetIf([&](StringGrid& active) {
        QString rest = text;
        for (int c = std::max(firstColumn, 1); c < active.colCount() && !rest.isEmpty(); ++c) {
            QString part;
            // Each pass takes the next part off rest even when it is skipped, so the n-th part
            // always lands in column first + n - 1, as copyRow laid it out. Filled target cells
            // are never overwritten.
            rest = GETAndCutPartOfTheString_NEW(rest, kRowSeparator, part);
            if (part.isEmpty() || !ClearStringTails(active.cell(c, row)).isEmpty())
                continue;
            active.setCell(c, row, part);
            model_.ColorizeSGCells(row, c, 3, false);
            ++written;
        }
        return written > 0;
    });
    // The pasted cells moved no row: the list still names its rows.
    taken_.renew(*SG);
    return written;
}

}  // namespace korvel
