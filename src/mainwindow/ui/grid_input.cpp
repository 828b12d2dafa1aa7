#include "mainwindow/ui/grid_input.h"

#include "workbook/grid_hooks.h"
#include "mainwindow/grid_selection.h"
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/frozen_rows_view.h"
#include "mainwindow/ui/grid_commands.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/grid_view_helpers.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/row_mark_commands.h"
#include "mainwindow/ui/sheet_grid_view.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/smart_copy_commands.h"
#include "mainwindow/ui/smart_copy_window.h"
#include "workbook/cell_editor.h"
#include "workbook/command_guard.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/sheets.h"
#include "workbook/ui/grid_model.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

#include <new>
#include <utility>

namespace korvel {

namespace {

constexpr Qt::KeyboardModifiers kModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

SheetView* sheetOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* view = qobject_cast<SheetView*>(o))
            return view;
    }
    return nullptr;
}

PeripheryCommands* peripheryOf(MainWindow& window)
{
    return window.findChild<PeripheryCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

// A plain or Shift press on a column or row number selects nothing: it picks the number up to drag
// the column or row elsewhere. Only Ctrl+click selects (GridInput::headerPress), through the grid, so
// that the view never shows a selection the grid does not hold.
void stopHeaderSelection(QTableView* table)
{
    QObject::disconnect(table->horizontalHeader(), SIGNAL(sectionPressed(int)), table, SLOT(selectColumn(int)));
    QObject::disconnect(table->horizontalHeader(), SIGNAL(sectionEntered(int)), table, SLOT(_q_selectColumn(int)));
    QObject::disconnect(table->verticalHeader(), SIGNAL(sectionPressed(int)), table, SLOT(selectRow(int)));
    QObject::disconnect(table->verticalHeader(), SIGNAL(sectionEntered(int)), table, SLOT(_q_selectRow(int)));
}

// The number header whose viewport `object` is, on the grid view or its frozen rows.
QHeaderView* headerOfViewport(QObject* object)
{
    auto* header = qobject_cast<QHeaderView*>(object->parent());
    return header && header->viewport() == object ? header : nullptr;
}

// The keys of the window's own shortcuts.
QList<QKeySequence> windowKeys(const QWidget& window)
{
    QList<QKeySequence> keys;
    for (const QAction* action : window.actions())
        keys += action->shortcuts();
    return keys;
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// A key that types its character: a printable, non-blank text (letters, digits and punctuation of any
// layout) or a keypad digit; Space, Tab, the keypad operators and control keys are not typed.
bool isTypedKey(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    for (QChar c : text) {
        if (!c.isPrint() || c.isSpace() || (keypad && !c.isDigit()))
            return false;
    }
    return true;
}

}  // namespace

GridInput::GridInput(GridCommands& commands) : QObject(&commands), commands_(commands)
{
    MainWindow& window = commands_.window();
    connect(&window, &MainWindow::sheetViewCreated, this, [this](int, SheetView* view) { attach(view); });
    for (int index = 0; index < window.sheetModel().count(); ++index) {
        if (SheetView* view = window.sheetView(index))
            attach(view);
    }
}

void GridInput::attach(SheetView* view)
{
    QTableView* table = view->gridView();
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    view->cellEditor()->installEventFilter(this);
    // The window's keys come before any control's: the editor's own bindings of them go.
    view->cellEditor()->releaseKeys(windowKeys(commands_.window()));
    stopHeaderSelection(table);
    for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()}) {
        header->setSectionsMovable(true);
        header->viewport()->installEventFilter(this);
        const Qt::Orientation o = header->orientation();
        connect(header, &QHeaderView::sectionMoved, this,
                guarded([this, view, o](int, int from, int to) { sectionMoved(view, o, from, to); }));
    }
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& pos) {
        commands_.gridMenu()->popup(table->viewport()->mapToGlobal(pos));
    });
    attachFrozenRows(view);
    connect(view->model(), &GridModel::fixedRowsChanged, this, [this, view] { attachFrozenRows(view); });
    connect(table, &QAbstractItemView::pressed, this, guarded([this] {
                if (std::exchange(sortOnPress_, false))
                    sortClick();
            }));
    connect(view, &SheetView::cellSelected, this,
            guarded([this, view](int col, int row) { cellSelected(view, col, row); }));
    connect(view, &SheetView::currentCellShown, this,
            guarded([this, view](int col, int row) { currentCellShown(view, col, row); }));
}

void GridInput::attachFrozenRows(SheetView* view)
{
    // The frozen rows' own row numbers take the same presses as the grid's.
    auto* table = qobject_cast<SheetGridView*>(view->gridView());
    if (!table || !table->frozenView())
        return;
    stopHeaderSelection(table->frozenView());
    table->frozenView()->verticalHeader()->viewport()->installEventFilter(this);
}

bool GridInput::eventFilter(QObject* watched, QEvent* event)
{
    bool taken = true;
    runUserCommand([&] { taken = filterEvent(watched, event); });
    return taken;
}

bool GridInput::filterEvent(QObject* watched, QEvent* event)
{
    SheetView* view = sheetOf(watched);
    if (!view)
        return false;
    QTableView* table = view->gridView();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == table)
            return gridKey(view, static_cast<QKeyEvent*>(event));
        if (watched == view->cellEditor())
            return editorKey(view, static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::MouseButtonPress:
        if (watched == table->viewport())
            return cellPress(view, static_cast<QMouseEvent*>(event));
        if (QHeaderView* header = headerOfViewport(watched))
            return headerPress(view, header, static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseButtonRelease:
        if (mainGridState().t_MakeSGInvalidate) {
            mainGridState().t_MakeSGInvalidate = false;
            table->viewport()->update();
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (watched != table->viewport())
            return false;
        doubleClick(view);
        return true;
    case QEvent::Wheel:
        if (watched != table->viewport())
            return false;
        return wheel(view, static_cast<QWheelEvent*>(event));
    default:
        return false;
    }
}

bool GridInput::gridKey(SheetView* view, QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & kModifiers;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    if (!ctrl && (mods & Qt::AltModifier) && key == Qt::Key_Down) {
        commands_.ToolButton57Click();
        return true;
    }
    if (!ctrl && isTypedKey(event)) {
        typeText(view, event->text());
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace) {
        commands_.openForEditing();
        return true;
    }
    if (ctrl && isArrow(key)) {
        const Qt::Orientation o = key == Qt::Key_Left || key == Qt::Key_Right ? Qt::Horizontal : Qt::Vertical;
        const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
        scroll(view, o, step, shift, true);
        return true;
    }
    if (key == Qt::Key_Delete) {
        commands_.N13Click();
        return true;
    }
    if (!ctrl)
        return false;
    // The view's own Ctrl+C, Ctrl+A ... would copy or select by themselves: these keys stop here.
    switch (key) {
    case Qt::Key_C:
        commands_.N11Click();
        return true;
    case Qt::Key_V:
        if (shift)
            commands_.N777Click();
        else
            commands_.CtrlV1Click();
        return true;
    case Qt::Key_X:
        commands_.N12Click();
        return true;
    case Qt::Key_A:
        commands_.N15Click();
        return true;
    default:
        return false;
    }
}

void GridInput::typeText(SheetView* view, const QString& text)
{
    StringGrid& grid = view->grid();
    const int col = grid.col(), row = grid.row();
    if (col < 1 || row < 1)
        return;
    // The editor shows no cell past its limit whole: a key would go where the user can neither see
    // nor take it back. The editor itself refuses keys past its limit with the same words.
    const qsizetype length = grid.cellView(col, row).size();
    if (length + text.size() > kEditorTextLimit) {
        host().message(length > kEditorTextLimit ? kCellShownReadOnly : kTextTooLongForEditor);
        return;
    }
    Sheets& model = commands_.window().sheetModel();
    bool typed = false;
    try {
        // Into the cell, not the editor: a disabled editor is empty, and one showing a part holds less.
        typed = model.changeSheet(model.indexOfGrid(&grid), [&](StringGrid& SG) { SG.appendToCell(col, row, text); });
    } catch (const std::bad_alloc&) {
        host().message(kCellNotChangedNoMemory);
        return;
    }
    CellEditorWidget* editor = view->cellEditor();
    if (!typed || !showCellText(editor, grid, col, row))
        return;
    editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    if (editor->isEnabled())
        editor->setFocus();
}

void GridInput::scroll(SheetView* view, Qt::Orientation orientation, int step, bool toEdge, bool pastEnd)
{
    QTableView* table = view->gridView();
    QScrollBar* bar = orientation == Qt::Horizontal ? table->horizontalScrollBar() : table->verticalScrollBar();
    const int end = orientation == Qt::Horizontal ? columnsEnd(table) : bar->maximum();
    if (toEdge)
        bar->setValue(step < 0 ? bar->minimum() : end);
    else if (step < 0 || pastEnd || bar->value() < end)
        bar->setValue(bar->value() + step);  // the bar itself stops at its ends
}

bool GridInput::editorKey(SheetView* view, QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & kModifiers;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::ControlModifier) {
        view->gridView()->setFocus();
        return true;
    }
    if (key == Qt::Key_F6) {
        CellEditorWidget* editor = view->cellEditor();
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        QString chosen;
        Sheets& model = commands_.window().sheetModel();
        const int sheet = model.indexOfGrid(&view->grid());
        // A part of a cell is only read: no line of it is taken into the cell.
        if (editor->showsPart()) {
            host().message(kCellShownReadOnly);
            return true;
        }
        if (!model.mayChange(sheet))
            return true;
        try {
            if (!MakeSelectSEString(view->grid(), editor->editorText(), line, chosen))
                return true;
        } catch (const std::bad_alloc&) {
            host().message(kCellNotChangedNoMemory);
            return true;
        }
        showEditorText(editor, chosen);
        model.markChanged(sheet);
        return true;
    }
    return false;
}

bool GridInput::cellPress(SheetView* view, QMouseEvent* event)
{
    QTableView* table = view->gridView();
    StringGrid& grid = view->grid();
    const QModelIndex index = table->indexAt(event->position().toPoint());
    const Qt::KeyboardModifiers mods = event->modifiers() & kModifiers;
    const bool ctrl = mods & Qt::ControlModifier;
    sortOnPress_ = false;
    table->viewport()->update();
    if (event->button() == Qt::RightButton && !ctrl) {
        const GridRect s = grid.selection();
        const bool singleCell = s.isEmpty() || (s.Left == s.Right && s.Top == s.Bottom);
        if (index.isValid() && singleCell) {
            const int col = index.column() + 1, row = index.row() + 1;
            grid.setSelection({col, row, col, row});
            enableeditcelltext(view->cellEditor(), grid);
            commands_.ObtainCurrentRowAndColumnValues();
        }
        return true;  // the view never moves the selection on a right press
    }
    if (!ctrl)
        return false;
    if (index.isValid() && !(mods & Qt::ShiftModifier)) {
        // The press makes the cell current as a plain click does; Ctrl only adds the row mark.
        if (auto* grid = qobject_cast<SheetGridView*>(table))
            grid->moveCurrentTo(index);
        if (PeripheryCommands* periphery = peripheryOf(commands_.window()))
            periphery->rowMarks()->toggleRowMark(index.row() + 1);
        mainGridState().t_MakeSGInvalidate = true;
        return true;
    }
    if (mods & Qt::ShiftModifier) {
        if (!index.isValid()) {
            sortClick();
            return true;
        }
        // The view's own press makes the cell current first; its pressed() then places the panel there.
        sortOnPress_ = true;
        return false;
    }
    return true;
}

void GridInput::sortClick()
{
    if (mainGridHooks().sortClick)
        mainGridHooks().sortClick();
}

bool GridInput::headerPress(SheetView* view, QHeaderView* header, QMouseEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;  // a plain press may start dragging the row or column; it selects nothing
    const Qt::Orientation orientation = header->orientation();
    const int section = header->logicalIndexAt(event->position().toPoint());
    if (section < 0)
        return true;
    if (orientation == Qt::Vertical)
        SelectSGRow(view->grid(), section + 1, view->cellEditor());
    else
        SelectSGColumn(view->grid(), section + 1, view->cellEditor(), false);
    mainGridState().t_MakeSGInvalidate = true;
    return true;
}

bool GridInput::wheel(SheetView* view, QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int amount = delta.y() != 0 ? delta.y() : delta.x();
    if (amount == 0)
        return true;
    const int step = amount < 0 ? 1 : -1;  // down or right: +1
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ShiftModifier)
        scroll(view, Qt::Horizontal, step);
    else if (mods & Qt::ControlModifier)
        ResizeSGColWidths(view->gridView(), view->grid(), 1, step > 0 ? -5 : 5);
    else
        scroll(view, Qt::Vertical, step);
    return true;
}

void GridInput::doubleClick(SheetView* view)
{
    StringGrid& grid = view->grid();
    const int col = grid.col(), row = grid.row();
    if (col < 1 || row < 1)
        return;
    MainGridHooks& hooks = mainGridHooks();
    bool taken = false;
    if (PeripheryCommands* periphery = peripheryOf(commands_.window()))
        taken = periphery->smartCopy()->smartCopyWindow()->takeColumn(col);
    for (const auto* take : {&hooks.tableFunctionsTakesColumn, &hooks.rowFilterTakesColumn}) {
        if (*take && (*take)(col))
            taken = true;
    }
    if (taken)
        return;
    CellEditorWidget* editor = view->cellEditor();
    if (showCellText(editor, grid, col, row) && editor->isEnabled())
        editor->setFocus();
}

void GridInput::currentCellShown(SheetView* view, int col, int row)
{
    // The current-cell markers follow the cell wherever the program put it: the old row's markers go
    // at once, not at some later repaint.
    MainGridState& state = mainGridState();
    if (!state.CanWeDoSelectCellPROc || view != commands_.window().activeSheetView()
        || (row == state.t_ActiveRow && col == state.t_ActiveColumn))
        return;
    state.t_ActiveRow = row;
    state.t_ActiveColumn = col;
    view->repaintCurrentCellMarks();
}

void GridInput::cellSelected(SheetView* view, int col, int row)
{
    MainGridState& state = mainGridState();
    if (!state.CanWeDoSelectCellPROc)
        return;
    if (row != state.t_ActiveRow || col != state.t_ActiveColumn) {
        state.t_ActiveRow = row;
        state.t_ActiveColumn = col;
        view->gridView()->viewport()->update();
    }
    // The sheet view has shown the cell in the editor, and enabled it, before it told of the selection.
    StringGrid& grid = view->grid();
    GrowSGForCell(grid, col, row);

    MainGridHooks& hooks = mainGridHooks();
    if (state.t_UseF30WB && hooks.PerformF30ItemLoad)
        hooks.PerformF30ItemLoad(grid, row, col, false, true, false, false);
    if (state.t_UseF28WB && hooks.OpenImageHandlerURL)
        hooks.OpenImageHandlerURL(grid, col, row);
    if (state.t_UseF37ImagePreView) {
        if (state.t_CanWeSetF37ImagePreViewColumn && hooks.setF37ImagesColumn) {
            hooks.setF37ImagesColumn(col);
            state.t_CanWeSetF37ImagePreViewColumn = false;
        }
        if (hooks.SelectF37LB1Item)
            hooks.SelectF37LB1Item(grid, col, row);
    }
}

void GridInput::sectionMoved(SheetView* view, Qt::Orientation orientation, int from, int to)
{
    QTableView* table = view->gridView();
    QHeaderView* header = orientation == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
    {
        // The view keeps its plain order; the grid itself moves the cells.
        const QSignalBlocker blocker(header);
        header->moveSection(to, from);
    }
    StringGrid& grid = view->grid();
    Sheets& model = commands_.window().sheetModel();
    const int index = model.indexOfGrid(&grid);
    // Unlike a plain drag in a list, this changes the table: it must be saved.
    const bool moved = model.changeSheet(index, [&](StringGrid& SG) {
        GridUpdate update(SG);
        if (orientation == Qt::Horizontal) {
            SG.moveColumn(from + 1, to + 1);
            redrawcolumns(SG);
        } else {
            SG.moveRow(from + 1, to + 1);
            redrawrows(SG);
        }
    });
    if (!moved)
        return;
    model.ResetUndoButtonState(index);
    commands_.ObtainCurrentRowAndColumnValues();
    loadeditcelltext(view->cellEditor(), grid);
    table->viewport()->update();
}

}  // namespace korvel
