/*
 * Keeps the open sheets of the main window as one vector indexed by sheet number, plus a tab list
 * that maps tab positions to those numbers, and reports every visible change to an observer. A
 * closed sheet keeps its slot with null grids, so indices stay stable. Edits run through frames
 * (changeSheet, changeActiveSheet, changeActiveSheetIf, readActiveSheet) that take the one-level
 * undo copy into the twin grid, gate on the busy and changing counts, and recover from
 * std::bad_alloc through endOutOfMemory. The most recently constructed Sheets registers itself
 * process-wide, and the free functions at the end forward to it.
 */
#include "workbook/sheets.h"

#include "workbook/cell_editor.h"
#include "workbook/command_guard.h"
#include "workbook/grid_hooks.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"

#include <QScopeGuard>

#include <new>

namespace korvel {

namespace {

// The two flag values of SheetDataEntry; every flag test and write in this file goes through them.
const QString kYes = QStringLiteral("1");
const QString kNo = QStringLiteral("0");

// Set by the constructor and cleared only by the destructor of that same object, so a destroyed
// model is never returned by sheets().
Sheets* currentSheets = nullptr;
// Empty until setMakePasteF50FNHook installs a hook; MakePasteF50FN does nothing until then.
std::function<void()> makePasteHook;

}  // namespace

Sheets::Sheets()
{
    currentSheets = this;
}

Sheets::~Sheets()
{
    if (currentSheets == this)
        currentSheets = nullptr;
}

Sheets& sheets()
{
    if (currentSheets)
        return *currentSheets;
    // The empty stand-in must not install itself.
    static Sheets fallback;
    // The first call constructs the static, whose constructor registers it; this line undoes that,
    // so currentSheets stays null until a real model exists and later calls keep returning the
    // fallback.
    currentSheets = nullptr;
    return fallback;
}

void Sheets::setEditor(int index, CellEditor* editor)
{
    if (validIndex(index))
        sheets_[std::size_t(index)].editor = editor;
}

StringGrid* Sheets::grid(int index) const
{
    return validIndex(index) ? sheets_[std::size_t(index)].grid.get() : nullptr;
}

StringGrid* Sheets::twin(int index) const
{
    return validIndex(index) ? sheets_[std::size_t(index)].twin.get() : nullptr;
}

CellEditor* Sheets::editor(int index) const
{
    return validIndex(index) ? sheets_[std::size_t(index)].editor : nullptr;
}

ColorOverlay& Sheets::colors(int index)
{
    static ColorOverlay none;
    // One shared object serves every invalid index; it is cleared on each call, so writes through
    // an earlier result do not show up for the next caller.
    none.clear();
    return validIndex(index) ? sheets_[std::size_t(index)].colors : none;
}

SheetDataEntry& Sheets::data(int index)
{
    static SheetDataEntry none;
    // Reset on every call to defaults with IsOpen "0", so an out-of-range index reads as a closed,
    // unchanged, blank sheet; anything written to it is lost on the next call.
    none = SheetDataEntry{};
    none.IsOpen = kNo;
    return validIndex(index) ? sheets_[std::size_t(index)].data : none;
}

RowMarkSet& Sheets::t_SelectedRowsArray(int index)
{
    static RowMarkSet none;
    none = RowMarkSet{};
    return validIndex(index) ? sheets_[std::size_t(index)].selectedRows : none;
}

int Sheets::indexOfGrid(const StringGrid* SG) const
{
    if (!SG)
        return -1;
    // A linear scan; the null grid of a closed sheet never matches because SG is non-null here.
    for (int i = 0; i < count(); ++i) {
        if (sheets_[std::size_t(i)].grid.get() == SG)
            return i;
    }
    return -1;
}

int Sheets::tabOfSheet(int index) const
{
    for (int t = 0; t < int(tabs_.size()); ++t) {
        if (tabs_[std::size_t(t)] == index)
            return t;
    }
    return -1;
}

QString Sheets::caption(int index) const
{
    if (!validIndex(index) || sheets_[std::size_t(index)].data.FileName.isEmpty())
        return kUnnamedSheet;
    return sheets_[std::size_t(index)].data.FileName;
}

int Sheets::CreateBlankSheet()
{
    // The new index is count() before the push, so indices are never reused. Example: with sheets
    // 0 to 2 and sheet 1 closed, tabs are [0, 2], and the new sheet gets index 3 on tab position
    // 2.
    const int index = count();
    Sheet sheet;
    sheet.grid = std::make_unique<StringGrid>();
    ClearGrid(*sheet.grid, 33, 33);
    sheet.twin = std::make_unique<StringGrid>();
    sheets_.push_back(std::move(sheet));
    tabs_.push_back(index);
    const int tab = int(tabs_.size()) - 1;
    activeDataEntryIndex_ = index;
    activeTab_ = tab;
    takeActiveCell();
    // The vectors and the active indices are already updated, so sheetCreated can hand back the
    // editor through setEditor(index, ...).
    if (observer_) {
        observer_->sheetCreated(index, tab);
        observer_->activeTabChanged(tab, index);
    }
    CheckUndoButtonEnability();
    MakePasteF50FN();
    return index;
}

StringGrid* Sheets::GETActiveStringGrid() const
{
    if (activeTab_ < 0 || activeTab_ >= int(tabs_.size()))
        return nullptr;
    return grid(tabs_[std::size_t(activeTab_)]);
}

int Sheets::GETActiveDataIndex() const
{
    const StringGrid* active = GETActiveStringGrid();
    // Returns count() rather than -1 when no grid is on the active tab; validIndex rejects that
    // value.
    return active ? indexOfGrid(active) : count();
}

bool Sheets::PageControl1Changing() const
{
    return !host().isProgressVisible();
}

void Sheets::activateTab(int tab)
{
    activeTab_ = tab;
    // activeTab_ must be set first because GETActiveDataIndex reads it to find the sheet index.
    activeDataEntryIndex_ = GETActiveDataIndex();
    takeActiveCell();
    // A tab of -1 still updates the indices but notifies nothing.
    if (observer_ && tab >= 0) {
        observer_->activeTabChanged(tab, activeDataEntryIndex_);
        observer_->repaintRequested(activeDataEntryIndex_);
    }
}

void Sheets::sheetLoaded(int index)
{
    if (index == activeDataEntryIndex_)
        takeActiveCell();
    if (observer_)
        observer_->sheetLoaded(index);
}

void Sheets::takeActiveCell()
{
    const StringGrid* active = GETActiveStringGrid();
    MainGridState& state = mainGridState();
    state.t_ActiveRow = active ? active->row() : 0;
    state.t_ActiveColumn = active ? active->col() : 0;
}

bool Sheets::PageControl1Change(int tab)
{
    // Choosing the current tab again succeeds even while the progress window is shown.
    if (tab == activeTab_)
        return true;
    if (!PageControl1Changing() || tab < 0 || tab >= int(tabs_.size()))
        return false;
    activateTab(tab);
    CheckUndoButtonEnability();
    MakePasteF50FN();
    return true;
}

bool Sheets::ToolButton10Click()
{
    // A sheet being read or written stays until the progress window is gone.
    if (activeTab_ < 0 || !progressRunMayStart())
        return false;
    const int closing = tabs_[std::size_t(activeTab_)];
    if (!mayChange(closing))
        return false;
    Sheet& sheet = sheets_[std::size_t(closing)];
    // Only a sheet marked changed asks; declining leaves the sheet and its tab as they were.
    if (sheet.data.HasChanges == kYes
        && !host().confirm(QStringLiteral("Файл ") + caption(closing)
                           + QStringLiteral(" не сохранен. Подтверждаете закрытие?")))
        return false;

    const int p = activeTab_;
    // The editor pointer is forgotten before sheetClosed, so the window can free the editor while
    // the model no longer refers to it.
    sheet.editor = nullptr;
    if (observer_)
        observer_->sheetClosed(closing);
    sheet.grid.reset();
    sheet.twin.reset();
    sheet.data.IsOpen = kNo;
    // Only the tab entry goes; the slot stays with null grids and IsOpen "0", so every other sheet
    // keeps its index.
    tabs_.erase(tabs_.begin() + p);

    if (tabs_.empty()) {
        // No active tab while the replacement sheet is built, so GETActiveStringGrid sees no grid
        // until CreateBlankSheet sets the new tab.
        activeTab_ = -1;
        CreateBlankSheet();
        return true;
    }
    // The tab that followed takes its place (the first one when it was the last); from the third
    // position on the left neighbour is taken instead.
    int next = p < int(tabs_.size()) ? p : 0;
    if (p >= 2)
        next = p - 1;
    activateTab(next);
    CheckUndoButtonEnability();
    MakePasteF50FN();
    return true;
}

void Sheets::markChanged(int index)
{
    if (!validIndex(index))
        return;
    SheetDataEntry& d = sheets_[std::size_t(index)].data;
    // The observer hears only the step from unmarked to marked, so repeated edits do not redraw
    // the tab.
    const bool wasMarked = d.HasChanges == kYes;
    d.HasChanges = kYes;
    if (d.IsBlank == kYes)
        d.IsBlank = kNo;
    if (!wasMarked && observer_)
        observer_->changedMarkChanged(index, true);
}

void Sheets::WriteHasChangesToDataArray()
{
    markChanged(activeDataEntryIndex_);
}

bool Sheets::MakeSGSnapShot(StringGrid& SG1, StringGrid* SG2, int ActiveDataEntryIndex)
{
    SheetDataEntry& d = data(ActiveDataEntryIndex);
    // Cleared before copying, so a failed copy or a null SG2 leaves no undo offered for the twin's
    // older contents.
    d.HasSnapShot = kNo;
    bool copied = false;
    if (SG2) {
        try {
            // Rows are shared with the grid until either side writes them.
            *SG2 = SG1;
            copied = true;
        } catch (const std::bad_alloc&) {
            copied = false;
        }
    }
    if (copied)
        d.HasSnapShot = kYes;
    // The button follows the active sheet, so a snapshot of another sheet changes only that
    // sheet's flag.
    CheckUndoButtonEnability();
    return copied;
}

void Sheets::RestoreSGSnapShot(CellEditor* SE, StringGrid& SG, const StringGrid& SG2)
{
    disableeditcelltext(SE);
    // Selection, anchor and current cell are read before the assignment replaces the grid's state
    // with the twin's.
    const GridRect selection = SG.selection();
    const int anchorCol = SG.anchorCol(), anchorRow = SG.anchorRow();
    const int currentCol = SG.col(), currentRow = SG.row();
    {
        GridUpdate update(SG);
        ClearSGSelection(SG);
        SG = SG2;
    }
    // An empty earlier selection stays empty; otherwise the anchor is set first and then the
    // current cell with the true flag, so the old range is set again on the restored cells.
    if (selection.isEmpty()) {
        ClearSGSelection(SG);
    } else {
        SG.setCurrentCell(anchorCol, anchorRow);
        SG.setCurrentCell(currentCol, currentRow, true);
    }
    enableeditcelltext(SE, SG);
    // Restoring withdraws the undo of the active sheet, so undo goes back one level only.
    ResetUndoButtonState(activeDataEntryIndex_);
}

void Sheets::ResetUndoButtonState(int ActiveDataEntryIndex)
{
    if (validIndex(ActiveDataEntryIndex))
        sheets_[std::size_t(ActiveDataEntryIndex)].data.HasSnapShot = kNo;
    CheckUndoButtonEnability();
}

void Sheets::CheckUndoButtonEnability()
{
    const bool enabled = validIndex(activeDataEntryIndex_)
                         && sheets_[std::size_t(activeDataEntryIndex_)].data.HasSnapShot == kYes;
    if (observer_)
        observer_->undoButtonEnabled(enabled);
}

bool Sheets::ToolButton14Click()
{
    const int index = activeDataEntryIndex_;
    StringGrid* active = GETActiveStringGrid();
    if (!active || !validIndex(index) || sheets_[std::size_t(index)].data.HasSnapShot != kYes)
        return false;
    // A run still writing the sheet keeps its own rows: the copy goes back only after it ends.
    if (!mayChange(index))
        return false;
    // The button is switched off before events run, so it cannot be pressed again during the pump.
    if (observer_)
        observer_->undoButtonEnabled(false);
    host().pump();
    // The pump may have let the user close or switch the sheet, or start a run on it.
    if (GETActiveStringGrid() != active || sheets_[std::size_t(index)].data.HasSnapShot != kYes
        || !mayChange(index)) {
        CheckUndoButtonEnability();
        return false;
    }
    Sheet& sheet = sheets_[std::size_t(index)];
    RestoreSGSnapShot(sheet.editor, *sheet.grid, *sheet.twin);
    // The restored table counts as a change: HasChanges "1" and IsBlank "0" on the active sheet.
    WriteHasChangesToDataArray();
    return true;
}

bool Sheets::mayChange(int index) const
{
    if (!isBusy(index))
        return true;
    host().message(kSheetHeldText);
    return false;
}

bool Sheets::maySave(int index) const
{
    // Only the changing count raised by changeActiveSheetIf blocks a save; readActiveSheet and a
    // bare Hold raise busy alone, so a save still goes through. An invalid index passes.
    if (!validIndex(index) || sheets_[std::size_t(index)].changing == 0)
        return true;
    host().message(kSheetHeldText);
    return false;
}

bool Sheets::changeSheet(int index, const std::function<void(StringGrid&)>& writes)
{
    StringGrid* SG = grid(index);
    if (!SG || !mayChange(index))
        return false;
    // No snapshot and no editor handling here; the changed mark follows whatever the writes did.
    writes(*SG);
    markChanged(index);
    return true;
}

bool Sheets::changeActiveSheet(const std::function<void(StringGrid&)>& writes)
{
    StringGrid* active = GETActiveStringGrid();
    const int index = activeDataEntryIndex_;
    if (!active || !validIndex(index) || grid(index) != active || !mayChange(index))
        return false;
    CellEditor* editor = sheets_[std::size_t(index)].editor;
    // A failed snapshot leaves undoable false, and endOutOfMemory then keeps the cells written
    // instead of restoring the twin.
    const bool undoable = MakeSGSnapShot(*active, twin(index), index);
    disableeditcelltext(editor);
    // The edit counter read before the writes tells endOutOfMemory whether anything was written
    // before memory ran out.
    const std::uint64_t before = active->editCount();
    try {
        GridUpdate update(*active);
        writes(*active);
    } catch (const std::bad_alloc&) {
        endOutOfMemory(index, before, undoable);
        return false;
    }
    enableeditcelltext(editor, *active);
    markChanged(index);
    return true;
}

void Sheets::endOutOfMemory(int index, std::uint64_t before, bool undoCopied)
{
    Sheet& sheet = sheets_[std::size_t(index)];
    StringGrid& SG = *sheet.grid;
    // An unchanged counter means there is nothing to roll back: the message is
    // kCommandNeedsMoreMemory and the changed mark is left alone.
    const bool changed = SG.editCount() != before;
    if (changed && undoCopied) {
        // If the restore itself runs out of memory, control falls through and the partly written
        // cells are kept and marked changed.
        try {
            // The undo copy is the table as it was before the command.
            RestoreSGSnapShot(sheet.editor, SG, *sheet.twin);
            sayOutOfMemory(kCommandNeedsMoreMemory);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    enableeditcelltext(sheet.editor, SG);
    if (changed)
        markChanged(index);
    sayOutOfMemory(changed ? kRunNeedsMoreMemory : kCommandNeedsMoreMemory);
}

bool Sheets::changeActiveSheetIf(const std::function<bool(StringGrid&)>& writes, bool keepUndoIfNothingWritten)
{
    StringGrid* active = GETActiveStringGrid();
    const int index = activeDataEntryIndex_;
    if (!active || !validIndex(index) || grid(index) != active || !mayChange(index))
        return false;
    // The copy of an earlier change stays the one undone if the run writes nothing.
    std::optional<UndoCopy> earlier = keepUndoIfNothingWritten ? keepUndoCopy(index) : std::nullopt;
    MakeSGSnapShot(*active, twin(index), index);
    disableeditcelltext(sheets_[std::size_t(index)].editor);
    const std::uint64_t before = active->editCount();
    bool changed = false;
    try {
        const Hold hold(*this, index);
        // Hold raises busy and the scope guard undoes this increment on every exit, a throw
        // included; both are released before the catch runs.
        ++sheets_[std::size_t(index)].changing;
        const auto done = qScopeGuard([this, index] { --sheets_[std::size_t(index)].changing; });
        GridUpdate update(*active);
        changed = writes(*active);
    } catch (const std::bad_alloc&) {
        // A run keeps the cells it finished: the undo copy holds them as they were.
        endOutOfMemory(index, before, false);
        return false;
    }
    // The editor is looked up again: the window may have rebuilt it while events ran.
    enableeditcelltext(sheets_[std::size_t(index)].editor, *active);
    // Example: a run whose every answer fails writes no cell, so editCount still equals before,
    // and the twin and HasSnapShot of the earlier change come back.
    if (active->editCount() == before && earlier)
        restoreUndoCopy(index, std::move(*earlier));
    if (changed)
        markChanged(index);
    // True means the run finished, not that it wrote; the changed mark alone follows `changed`.
    return true;
}

std::optional<Sheets::UndoCopy> Sheets::keepUndoCopy(int index) const
{
    const Sheet& sheet = sheets_[std::size_t(index)];
    try {
        // Rows are shared with the twin until either side writes them.
        return UndoCopy{sheet.twin ? *sheet.twin : StringGrid(), sheet.data.HasSnapShot};
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

void Sheets::restoreUndoCopy(int index, UndoCopy copy)
{
    Sheet& sheet = sheets_[std::size_t(index)];
    if (sheet.twin)
        *sheet.twin = std::move(copy.grid);
    // HasSnapShot comes back along with the grid, so an earlier "0" stays "0" and the button
    // follows it.
    sheet.data.HasSnapShot = copy.HasSnapShot;
    CheckUndoButtonEnability();
}

bool Sheets::readActiveSheet(const std::function<void(StringGrid&)>& reads)
{
    StringGrid* active = GETActiveStringGrid();
    const int index = activeDataEntryIndex_;
    if (!active || !validIndex(index) || grid(index) != active)
        return false;
    disableeditcelltext(sheets_[std::size_t(index)].editor);
    const std::uint64_t before = active->editCount();
    try {
        // A Hold only: busy rises but changing does not, so a save of this sheet stays allowed
        // during the read.
        const Hold hold(*this, index);
        reads(*active);
    } catch (const std::bad_alloc&) {
        // No undo copy was taken here, so any cells changed during the run are kept and marked
        // changed.
        endOutOfMemory(index, before, false);
        return false;
    }
    enableeditcelltext(sheets_[std::size_t(index)].editor, *active);
    return true;
}

bool Sheets::isBusy(int index) const
{
    return validIndex(index) && sheets_[std::size_t(index)].busy > 0;
}

// An invalid index becomes -1, so the destructor never touches a slot that did not exist at
// construction.
Sheets::Hold::Hold(Sheets& model, int index) : model_(model), index_(model.validIndex(index) ? index : -1)
{
    if (index_ >= 0)
        ++model_.sheets_[std::size_t(index_)].busy;
}

Sheets::Hold::~Hold()
{
    if (index_ >= 0)
        --model_.sheets_[std::size_t(index_)].busy;
}

void Sheets::bindFile(int index, const QString& FN)
{
    if (!validIndex(index))
        return;
    SheetDataEntry& d = sheets_[std::size_t(index)].data;
    d.FileName = FN;
    // As in markChanged, the observer hears about the mark only when it actually changes.
    const bool wasMarked = d.HasChanges == kYes;
    d.HasChanges = kNo;
    if (observer_) {
        observer_->captionChanged(index, caption(index));
        if (wasMarked)
            observer_->changedMarkChanged(index, false);
    }
}

void Sheets::ColorizeSGCells(int Y, int X, int ColorIndex, bool NeedToRepaint)
{
    const int index = activeDataEntryIndex_;
    if (!validIndex(index))
        return;
    Sheet& sheet = sheets_[std::size_t(index)];
    // Without NeedToRepaint only the overlay entry and HasColors change: no changed mark and no
    // repaint.
    setOverlayColor(sheet.colors, Y, X, ColorIndex);
    sheet.data.HasColors = kYes;
    if (NeedToRepaint) {
        markChanged(index);
        if (observer_)
            observer_->repaintRequested(index);
    }
}

QString Sheets::ColorArrayToStr(int Index) const
{
    return validIndex(Index) ? overlayToText(sheets_[std::size_t(Index)].colors) : QString();
}

void Sheets::StrToColorArray(int index, const QString& Str)
{
    if (!validIndex(index))
        return;
    Sheet& sheet = sheets_[std::size_t(index)];
    sheet.data.HasColors = kYes;
    QString error;
    // A bad value shows the reader's error text; HasColors is already "1" and the repaint still
    // happens.
    if (!overlayFromText(Str, sheet.colors, error))
        host().message(QStringLiteral("Error loading color array (") + error + QStringLiteral(")!"));
    if (observer_)
        observer_->repaintRequested(index);
}

StringGrid* GETActiveStringGrid()
{
    return sheets().GETActiveStringGrid();
}

int GETActiveDataIndex()
{
    return sheets().GETActiveDataIndex();
}

void WriteHasChangesToDataArray()
{
    sheets().WriteHasChangesToDataArray();
}

bool MakeSGSnapShot(StringGrid& SG1, StringGrid* SG2, int ActiveDataEntryIndex)
{
    return sheets().MakeSGSnapShot(SG1, SG2, ActiveDataEntryIndex);
}

void RestoreSGSnapShot(CellEditor* SE, StringGrid& SG, const StringGrid& SG2)
{
    sheets().RestoreSGSnapShot(SE, SG, SG2);
}

void ResetUndoButtonState(int ActiveDataEntryIndex)
{
    sheets().ResetUndoButtonState(ActiveDataEntryIndex);
}

void CheckUndoButtonEnability()
{
    sheets().CheckUndoButtonEnability();
}

void LoadeditCelltext2()
{
    Sheets& model = sheets();
    // The editor is looked up by t_ActiveDataEntryIndex, which activateTab and CreateBlankSheet
    // keep in step with the active tab.
    if (StringGrid* grid = model.GETActiveStringGrid())
        loadeditcelltext(model.editor(model.t_ActiveDataEntryIndex()), *grid);
}

void ColorizeSGCells(int Y, int X, int ColorIndex, bool NeedToRepaint)
{
    sheets().ColorizeSGCells(Y, X, ColorIndex, NeedToRepaint);
}

QString ColorArrayToStr(int Index)
{
    return sheets().ColorArrayToStr(Index);
}

void StrToColorArray(const QString& Str)
{
    // The active sheet is taken from t_ActiveDataEntryIndex; an invalid value makes the model
    // method return without change.
    sheets().StrToColorArray(sheets().t_ActiveDataEntryIndex(), Str);
}

void MakePasteF50FN()
{
    if (makePasteHook)
        makePasteHook();
}

void setMakePasteF50FNHook(std::function<void()> hook)
{
    makePasteHook = std::move(hook);
}

}  // namespace korvel
