/*
 * Ties the grid menu items, tool buttons and window keys to commands on the active sheet's view.
 * The constructor creates the set-text and notes windows and registers each command name in the
 * window's command table through bindCommand. It creates GridInput only after the actions, menu,
 * tool bars and keys are built. Most handlers fetch window_.activeSheetView(), do nothing when
 * there is none, change the grid or its selection, and end with selectionShown. Browser and
 * web-preview keys go through mainGridHooks and call a hook only when it is set.
 */
#include "mainwindow/ui/grid_commands.h"

#include "workbook/grid_hooks.h"
#include "mainwindow/grid_selection.h"
#include "mainwindow/sheet_edit_commands.h"
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/grid_input.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "mainwindow/ui/notes_window.h"
#include "workbook/ui/own_child.h"
#include "workbook/ui/show_in_folder.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/set_text_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/cell_editor.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/window_manners.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QTableView>

namespace korvel {

GridCommands::GridCommands(MainWindow& window) : QObject(&window), window_(window)
{
    setObjectName(QStringLiteral("GridCommands"));
    setText_ = new SetTextWindow(&window);
    notes_ = new NotesWindow(&window);
    centreOverGridWhenShown(notes_, window);
    buildActions();
    buildGridMenu();
    buildToolBars();
    buildWindowKeys();
    input_ = new GridInput(*this);
}

// Looks an action up by name in the window's command table; bindCommand does the registering.
QAction* GridCommands::action(const QString& name) const
{
    return window_.commands().action(name);
}

// Hands the name and the command to the window's command table and returns the action that bind
// gives back.
QAction* GridCommands::bindCommand(const QString& name, std::function<void()> run)
{
    return window_.commands().bind(name, std::move(run));
}


void GridCommands::buildActions()
{
    // Grid menu items; the captions name the keys that GridInput handles.
    bindCommand(QStringLiteral("N11"), [this] { N11Click(); });
    bindCommand(QStringLiteral("N12"), [this] { N12Click(); });
    bindCommand(QStringLiteral("CtrlV1"), [this] { CtrlV1Click(); });
    bindCommand(QStringLiteral("N13"), [this] { N13Click(); });
    bindCommand(QStringLiteral("N58"), [this] { N58Click(); });
    bindCommand(QStringLiteral("N103"), [this] { N103Click(); });
    bindCommand(QStringLiteral("N82"), [this] { N82Click(); });
    bindCommand(QStringLiteral("N777"), [this] { N777Click(); });
    bindCommand(QStringLiteral("N15"), [this] { N15Click(); });
    bindCommand(QStringLiteral("N16"), [this] { N16Click(); });
    bindCommand(QStringLiteral("N17"), [this] { N17Click(); });
    bindCommand(QStringLiteral("N84"), [this] { ToolButton38Click(); });
    bindCommand(QStringLiteral("N18"), [] { insertColumn(false); });
    bindCommand(QStringLiteral("N19"), [] { insertColumn(true); });
    bindCommand(QStringLiteral("N20"), [] { insertRow(true); });
    bindCommand(QStringLiteral("N21"), [] { insertRow(false); });
    bindCommand(QStringLiteral("N24"), [] { deleteColumn(); });
    bindCommand(QStringLiteral("N25"), [] { deleteRow(); });
    bindCommand(QStringLiteral("N106"), [] { duplicateColumn(); });
    bindCommand(QStringLiteral("N28"), [] { copyColumnToRight(RightCopy::All); });
    bindCommand(QStringLiteral("N87"), [] { copyColumnToRight(RightCopy::FilledOnly); });
    bindCommand(QStringLiteral("N29"), [] { copyColumnToRight(RightCopy::IntoEmptyOnly); });
    bindCommand(QStringLiteral("N30"), [] { copyColumnToRight(RightCopy::KeepWhereFilled); });
    bindCommand(QStringLiteral("N32"), [this] {
                   // The grid is hidden while the columns are regrouped.
                   SheetView* view = window_.activeSheetView();
                   // The view is checked on both sides because there may be no active sheet; the
                   // sort still runs in that case.
                   if (view)
                       view->gridView()->setUpdatesEnabled(false);
                   sortColumnsRightOfCurrent();
                   // Updates come back on after the sort, and the regrouped columns are repainted
                   // then.
                   if (view)
                       view->gridView()->setUpdatesEnabled(true);
               });
    bindCommand(QStringLiteral("N107"), [this] { AutoWidthColumns(true); });
    bindCommand(QStringLiteral("N88"), [] { showSelectionSum(); });
    bindCommand(QStringLiteral("N89"), [] { showSelectionCounts(); });
    bindCommand(QStringLiteral("N102"), [this] { N102Click(); });
    // Main menu items.
    bindCommand(QStringLiteral("N85"), [this] { N85Click(); });
    bindCommand(QStringLiteral("N38"), [] { renumberActiveSheet(); });
    // Sets the active sheet's fixed row count to 1, 2 or 3.
    bindCommand(QStringLiteral("N79"), [] { setActiveFixedRows(1); });
    bindCommand(QStringLiteral("N80"), [] { setActiveFixedRows(2); });
    bindCommand(QStringLiteral("N210"), [] { setActiveFixedRows(3); });
}

void GridCommands::buildGridMenu()
{
    // Its hidden items (copy, cut, paste, clear, select ...) are reached by keys and tool buttons.
    gridMenu_ = window_.commands().menu(QStringLiteral("PopupMenu2"));
}

void GridCommands::buildToolBars()
{
    // The tool buttons that only click a grid menu item forward to it in the command table.
    bindCommand(QStringLiteral("ToolButton12"), [this] { ToolButton12Click(); });
    bindCommand(QStringLiteral("ToolButton67"), [this] { bringForward(notes_); });
    // ToolButton35 is bound through bindButtonRelease rather than bindCommand.
    window_.commands().bindButtonRelease(QStringLiteral("ToolButton35"), [this] { SelectEntireRows(); });
    bindCommand(QStringLiteral("ToolButton54"), [this] { ToolButton54Click(); });
    bindCommand(QStringLiteral("ToolButton52"), [this] {
        QMenu* counts = window_.commands().menu(QStringLiteral("PopupMenu4"));
        QWidget* button = ownChild<QWidget>(window_, QStringLiteral("ToolButton52"));
        // The counts menu opens below the button, or at the cursor when the button is not found.
        counts->popup(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
    });
    bindCommand(QStringLiteral("ToolButton57"), [this] { ToolButton57Click(); });
    bindCommand(QStringLiteral("ToolButton66"), [this] { AutoWidthColumns(false); });
}

void GridCommands::buildWindowKeys()
{
    // Matched before the grid or the editor sees the key, and consumed whether or not there is
    // anything to do. The browser keys serve tools that exist only with the browser: without it
    // they say why it is off.
    auto browserKey = [](std::function<void()> run) {
        // The wrapped command runs only while t_ChromiumModuleIsOnline is true; otherwise the user
        // gets browserToolsOffWord.
        return [run = std::move(run)] {
            if (t_ChromiumModuleIsOnline())
                run();
            else
                host().message(browserToolsOffWord());
        };
    };
    bindCommand(QStringLiteral("F1"), browserKey([] {
        if (mainGridHooks().F1Execute)
            mainGridHooks().F1Execute();
    }));
    bindCommand(QStringLiteral("F3_F37"), [] {
        if (mainGridHooks().F3_F37Execute)
            mainGridHooks().F3_F37Execute();
    });
    // A hook that is not set counts as a hidden preview. previewKey takes a member pointer into
    // MainGridHooks, so one lambda serves any preview hook, and a hook that is not set does
    // nothing.
    auto previewShown = [] { return mainGridHooks().isF30Visible && mainGridHooks().isF30Visible(); };
    // A key of the preview runs there while the preview is shown, else says where it works.
    auto previewKey = [previewShown](std::function<void()> MainGridHooks::*action, const QString& word) {
        return [previewShown, action, word] {
            if (!previewShown())
                host().message(word);
            else if (mainGridHooks().*action)
                (mainGridHooks().*action)();
        };
    };
    // The checks stack: the browser must be online first, then the preview must be shown.
    bindCommand(QStringLiteral("ActionF2"), browserKey(previewKey(&MainGridHooks::F30Action2Execute, kF2NeedsThePreview)));
    bindCommand(QStringLiteral("Action3"), browserKey(previewKey(&MainGridHooks::F30Action6Execute, kF6NeedsThePreview)));
    // Unlike ActionF2 and Action3, Action1 shows no message when the preview is hidden; it does
    // nothing.
    bindCommand(QStringLiteral("Action1"), browserKey([previewShown] {
        if (previewShown() && mainGridHooks().F30Action3Execute)
            mainGridHooks().F30Action3Execute();
    }));
    // The characteristics helper is shown from the web preview alone.
    bindCommand(QStringLiteral("Action2"), browserKey([] {
        // With t_UseEmptyPropsAfterBurner off the key only shows kF7NeedsTheHelper.
        if (!mainGridState().t_UseEmptyPropsAfterBurner)
            host().message(kF7NeedsTheHelper);
        else if (mainGridHooks().SelectMostPreferedRow)
            mainGridHooks().SelectMostPreferedRow(true);
    }));
}

void GridCommands::N11Click() { copySelectedCells(); }
void GridCommands::N12Click() { cutSelectedCells(); }
void GridCommands::CtrlV1Click() { pasteCells(); }
void GridCommands::N13Click() { clearSelectedCells(); }
void GridCommands::N58Click() { copySelectedCellTexts(); }
void GridCommands::N103Click() { copyCurrentColumnText(); }
void GridCommands::N82Click() { pasteLinesDownColumn(); }
void GridCommands::N777Click() { pasteOneValueIntoSelection(); }
void GridCommands::ToolButton12Click() { transposeActiveSheet(); }

void GridCommands::N102Click()
{
    if (mainGridHooks().UPDateWordsData)
        mainGridHooks().UPDateWordsData();
}

void GridCommands::N85Click()
{
    const Sheets& model = window_.sheetModel();
    const int index = model.GETActiveDataIndex();
    // Without a grid at the active index the name stays empty, which leads to the save message;
    // otherwise the stored file name goes through ClearStringTails.
    const QString name = model.grid(index) ? ClearStringTails(window_.sheetModel().data(index).FileName) : QString();
    // A name that is not an existing file on disk also gets the message, so a tab that was never
    // saved opens no folder.
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        host().message(QStringLiteral("Для начала сохраните открытую вкладку с таблицей на диск."));
        return;
    }
    showFileInFolder(name);
}

void GridCommands::selectionShown()
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    // The cells are repainted so the new selection shows, then enableeditcelltext updates the
    // editor from the grid.
    view->gridView()->viewport()->update();
    enableeditcelltext(view->cellEditor(), view->grid());
}

void GridCommands::N15Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        // The two select-all commands differ only in this flag: false here, true in
        // ToolButton54Click.
        SelectSGTable(view->grid(), false);
        selectionShown();
    }
}

void GridCommands::ToolButton54Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        SelectSGTable(view->grid(), true);
        selectionShown();
    }
}

void GridCommands::SelectEntireRows()
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    // When SelectSGEntireRows returns false, the user is asked to select cells in rows first and
    // nothing is repainted.
    if (!SelectSGEntireRows(view->grid())) {
        host().message(QStringLiteral("Сначала выделите ячейки одной или нескольких строк"));
        return;
    }
    selectionShown();
}

void GridCommands::N16Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        // Selects the current row, passing the cell editor along.
        SelectSGRow(view->grid(), view->grid().row(), view->cellEditor());
        selectionShown();
    }
}

void GridCommands::N17Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        // The last argument is true here and false in ToolButton38Click (item N84); both act on
        // the current column.
        SelectSGColumn(view->grid(), view->grid().col(), view->cellEditor(), true);
        selectionShown();
    }
}

void GridCommands::ToolButton38Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        SelectSGColumn(view->grid(), view->grid().col(), view->cellEditor(), false);
        selectionShown();
    }
}

void GridCommands::ToolButton57Click()
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    StringGrid& grid = view->grid();
    const int col = grid.col();
    // The search starts from the current row; a result below 1 means nothing was found, and the
    // selection and shared state stay unchanged.
    const int row = NextNotEmptyRowInColumn(grid, col, grid.row());
    if (row < 1)
        return;
    // A one-cell selection at the found row; the shared state's row and column follow it.
    grid.setSelection({col, row, col, row});
    mainGridState().t_ActiveRow = row;
    mainGridState().t_ActiveColumn = col;
    QTableView* table = view->gridView();
    // The grid counts from 1 and the model from 0, so row 5, column 3 becomes index (4, 2).
    table->scrollTo(table->model()->index(row - 1, col - 1));
    selectionShown();
}

void GridCommands::AutoWidthColumns(bool AutoSizeAll)
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    StringGrid& grid = view->grid();
    // All columns from 1 to GETLastColumn, or with AutoSizeAll false only the selection's column
    // span.
    int first = 1, last = GETLastColumn(grid);
    if (!AutoSizeAll) {
        const GridRect s = grid.selection();
        // An empty selection, or one starting left of column 1, changes nothing.
        if (s.isEmpty() || s.Left < 1)
            return;
        first = s.Left;
        last = s.Right;
    }
    QTableView* table = view->gridView();
    const QFontMetrics metrics = table->fontMetrics();
    // col < colCount keeps the column inside the grid, and the width goes to view column col - 1.
    // Each width is the pixel length of the column's longest text in the view's font, passed
    // through AutoColumnWidth.
    for (int col = first; col <= last && col < grid.colCount(); ++col)
        table->setColumnWidth(col - 1, AutoColumnWidth(metrics.horizontalAdvance(LongestColumnText(grid, col))));
}

void GridCommands::openForEditing()
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    const StringGrid& grid = view->grid();
    const GridRect s = grid.selection();
    CellEditorWidget* editor = view->cellEditor();
    // A selection of more than one cell opens the set-text window for the current cell; a single
    // cell or none moves the editor's caret to the end of its text instead.
    if (!s.isEmpty() && (s.Right > s.Left || s.Bottom > s.Top)) {
        // A row or column below 1 means there is no current cell, and the window gets an empty
        // text.
        const bool onCell = grid.col() >= 1 && grid.row() >= 1;
        // A text too long for an editor would keep the program busy for minutes: the window opens
        // empty and says why.
        if (onCell && grid.cellView(grid.col(), grid.row()).size() > kEditorTextLimit)
            setText_->showWithoutCellText();
        else
            setText_->showWithText(onCell ? grid.cell(grid.col(), grid.row()) : QString());
    } else {
        editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    }
    // In both cases focus goes to the editor, but only if it is enabled.
    if (editor->isEnabled())
        editor->setFocus();
}

void GridCommands::ObtainCurrentRowAndColumnValues()
{
    if (SheetView* view = window_.activeSheetView()) {
        // Copies the current cell into the shared state, as ToolButton57Click does after its jump.
        mainGridState().t_ActiveRow = view->grid().row();
        mainGridState().t_ActiveColumn = view->grid().col();
    }
}

}  // namespace korvel
