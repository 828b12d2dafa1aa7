#pragma once

#include <QString>

namespace korvel {

class StringGrid;

// The longest text the cell editor shows whole, in characters. The editor lays a line out whole, and
// a cell is often one line: one of many megabytes would keep the window busy for minutes. A longer
// cell shows its first kEditorPartLength characters, read-only: no key changes it (kCellShownReadOnly),
// since what it added or took away could be neither seen nor taken back there.
inline constexpr qsizetype kEditorTextLimit = 5 * 1024 * 1024;
inline constexpr qsizetype kEditorPartLength = 1024 * 1024;

// The cell editor above a sheet's grid as core code drives it. Text set through this interface is
// never an edit: it does not write back into the grid or mark the sheet changed.
class CellEditor {
public:
    virtual ~CellEditor() = default;
    virtual QString editorText() const = 0;
    // Sets the text and forgets the editor's own undo history. Raises std::bad_alloc, the editor left
    // empty, where memory runs out.
    virtual void setEditorText(const QString& text) = 0;
    // Shows `part`, the start of a text of `wholeLength` characters, read-only and with a word saying
    // so, until the next setEditorText; the user changes nothing through it. Raises as setEditorText.
    virtual void setEditorPart(const QString& part, qsizetype wholeLength) = 0;
    // Whether the editor shows a part of a text (setEditorPart) rather than a whole one.
    virtual bool showsPart() const = 0;
    virtual bool isEditorEnabled() const = 0;
    virtual void setEditorEnabled(bool enabled) = 0;
};

inline const QString kCellTooLargeForEditor =
    QStringLiteral("Недостаточно памяти, чтобы показать текст ячейки в редакторе. Ячейка не изменена.");
inline const QString kCellNotChangedNoMemory =
    QStringLiteral("Недостаточно памяти, чтобы изменить ячейку. Ячейка не изменена.");
inline const QString kTextTooLongForEditor =
    QStringLiteral("Текст слишком длинный для редактора ячейки, вставка отменена. Ячейка не изменена. "
                   "Длинный текст вставляйте в ячейку таблицы (Ctrl+V).");
inline const QString kCellShownReadOnly =
    QStringLiteral("Ячейка слишком длинная для редактора и показана только для просмотра, ввод отменён. Ячейка не "
                   "изменена. Текст такой ячейки заменяйте вставкой в ячейку таблицы (Ctrl+V).");

// Shows `text`, or cell (col, row) of SG, in SE (not null), set from code: whole, or its start as a
// part when it is longer than kEditorTextLimit. Where memory runs out, SE is left empty and disabled
// instead (typing into it would replace the whole cell), and kCellTooLargeForEditor is shown; false
// then. Never raises.
bool showEditorText(CellEditor* SE, const QString& text);
bool showCellText(CellEditor* SE, const StringGrid& SG, int col, int row);

// Disables the editor and empties it. A null editor is ignored by these four. Loading a cell whose
// text memory cannot hold is done as by showCellText.
void disableeditcelltext(CellEditor* SE);
// Shows the current cell of SG in SE: empty for a cell in row 0 or column 0 (enabled state kept);
// otherwise the cell's text, and a disabled editor is enabled.
void loadeditcelltext(CellEditor* SE, const StringGrid& SG);
// loadeditcelltext, then enables SE when the grid has a current cell; without one SE is disabled, as
// after a load, since nothing typed there could reach a cell.
void enableeditcelltext(CellEditor* SE, const StringGrid& SG);
// After SG changed under an editor in use (a load, the end of a bulk change): SE shows the current
// cell's text again, its own undo history emptied, or is disabled and emptied when there is no current
// data cell. A disabled SE is left as it is: whoever disabled it enables it.
void followeditcelltext(CellEditor* SE, const StringGrid& SG);

}  // namespace korvel
