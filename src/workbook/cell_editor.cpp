#include "workbook/cell_editor.h"

#include "workbook/host.h"
#include "workbook/string_grid.h"

#include <new>

namespace korvel {

namespace {

// Runs `show`, which puts a cell's text into SE. Where memory runs out, SE is left empty and disabled
// instead, since what is typed into the editor replaces the whole cell, and the user is told; false
// then.
template <typename Show>
bool showGuarded(CellEditor* SE, const Show& show)
{
    try {
        show();
        return true;
    } catch (const std::bad_alloc&) {
        SE->setEditorEnabled(false);
        SE->setEditorText(QString());
        host().message(kCellTooLargeForEditor);
        return false;
    }
}

// Shows `text` whole, or its start when it is too long for the editor. A cell's part is taken from
// the grid without the whole text ever being copied.
void showText(CellEditor* SE, const CellText& text)
{
    if (text.size() <= kEditorTextLimit) {
        SE->setEditorText(text.toString());
        return;
    }
    qsizetype length = kEditorPartLength;
    // The part never ends between the two halves of a character.
    if (!text.isLatin1() && !text.isCp1251() && text.utf16()[length - 1].isHighSurrogate())
        --length;
    SE->setEditorPart(text.left(length).toString(), text.size());
}

// loadeditcelltext; false when the cell's text could not be shown.
bool loadCell(CellEditor* SE, const StringGrid& SG)
{
    if (SG.col() < 1 || SG.row() < 1) {
        SE->setEditorText(QString());
        return true;
    }
    if (!showCellText(SE, SG, SG.col(), SG.row()))
        return false;
    if (!SE->isEditorEnabled())
        SE->setEditorEnabled(true);
    return true;
}

}  // namespace

bool showEditorText(CellEditor* SE, const QString& text)
{
    return showGuarded(SE, [&] {
        if (text.size() <= kEditorTextLimit)
            SE->setEditorText(text);
        else
            showText(SE, QStringView(text));
    });
}

bool showCellText(CellEditor* SE, const StringGrid& SG, int col, int row)
{
    return showGuarded(SE, [&] { showText(SE, SG.cellView(col, row)); });
}

void disableeditcelltext(CellEditor* SE)
{
    if (!SE)
        return;
    SE->setEditorEnabled(false);
    SE->setEditorText(QString());
}

void loadeditcelltext(CellEditor* SE, const StringGrid& SG)
{
    if (SE)
        loadCell(SE, SG);
}

void enableeditcelltext(CellEditor* SE, const StringGrid& SG)
{
    if (SE && loadCell(SE, SG))
        SE->setEditorEnabled(SG.col() >= 1 && SG.row() >= 1);
}

void followeditcelltext(CellEditor* SE, const StringGrid& SG)
{
    if (!SE || !SE->isEditorEnabled())
        return;
    if (SG.col() < 1 || SG.row() < 1) {
        disableeditcelltext(SE);
        return;
    }
    showGuarded(SE, [&] {
        // An editor already on the cell's whole text keeps its caret and its undo history.
        const CellText cell = SG.cellView(SG.col(), SG.row());
        if (SE->showsPart() || !(cell == QStringView(SE->editorText())))
            showText(SE, cell);
    });
}

}  // namespace korvel
