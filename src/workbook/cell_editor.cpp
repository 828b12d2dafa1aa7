#include "workbook/cell_editor.h"

#include "workbook/string_grid.h"

namespace korvel {

void disableeditcelltext(CellEditor* SE)
{
    if (!SE)
        return;
    SE->setEditorEnabled(false);
    SE->setEditorText(QString());
}

void loadeditcelltext(CellEditor* SE, const StringGrid& SG)
{
    if (!SE)
        return;
    if (SG.col() < 1 || SG.row() < 1) {
        SE->setEditorText(QString());
        return;
    }
    SE->setEditorText(SG.cell(SG.col(), SG.row()));
    if (!SE->isEditorEnabled())
        SE->setEditorEnabled(true);
}

void enableeditcelltext(CellEditor* SE, const StringGrid& SG)
{
    if (!SE)
        return;
    loadeditcelltext(SE, SG);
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
    // An editor already on the cell's text keeps its caret and its undo history.
    const QString shown = SE->editorText();
    if (!(SG.cellView(SG.col(), SG.row()) == QStringView(shown)))
        SE->setEditorText(SG.cell(SG.col(), SG.row()));
}

}  // namespace korvel
