#pragma once

#include "workbook/colour_overlay.h"
#include "workbook/string_grid.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

// The open tables of the main window. Every sheet has a grid, a hidden twin grid holding the one-level
// undo copy, a cell editor (owned by the window, reached through CellEditor), a colour overlay and a
// state entry of six "1"/"0" strings, all at one sheet index that is never reused. The tabs show the
// open sheets in order; the active sheet is the one on the active tab.
namespace korvel {

class CellEditor;

// Six strings per sheet; flags are "1" or "0".
struct SheetDataEntry {
    QString FileName;              // full path; "" for a sheet never loaded or saved ("Unnamed.csv")
    QString HasChanges = QStringLiteral("0");
    QString IsBlank = QStringLiteral("1");
    QString HasSnapShot = QStringLiteral("0");
    QString IsOpen = QStringLiteral("1");
    QString HasColors = QStringLiteral("0");
};

// The row marks of one sheet: the identities (StringGrid::rowId) of its marked rows, so that a mark
// goes with its row wherever rows are inserted, removed, moved, sorted or brought back by the undo;
// `renewed` is the grid's rowsRenewed() when the marks were last written or checked.
struct RowMarkSet {
    std::unordered_set<std::uint64_t> rows;
    std::uint64_t renewed = 0;
};

// The word of the gate when a run holds the sheet a command would change.
inline const QString kSheetHeldText =
    QStringLiteral("Таблица сейчас обрабатывается. Дождитесь окончания обработки или остановите ее.");

// The caption of a sheet without a file.
inline const QString kUnnamedSheet = QStringLiteral("Unnamed.csv");

// How the window hears about the model. The model calls these on the main thread; every call is a
// notice, never a question. A window installs itself with Sheets::setObserver().
class SheetsObserver {
public:
    virtual ~SheetsObserver() = default;
    // A sheet was appended at `index` and its tab inserted at tab position `tab`: build its widgets
    // and hand its cell editor back with Sheets::setEditor().
    virtual void sheetCreated(int index, int tab) = 0;
    // The sheet's tab is about to go: free its widgets (the model forgets the editor first).
    virtual void sheetClosed(int index) = 0;
    // The tab at position `tab` (sheet `index`) is now the active one.
    virtual void activeTabChanged(int tab, int index) = 0;
    virtual void captionChanged(int index, const QString& caption) = 0;
    // The tab picture: `changed` true shows the "changed" mark.
    virtual void changedMarkChanged(int index, bool changed) = 0;
    virtual void undoButtonEnabled(bool enabled) = 0;
    // The sheet's look changed without a cell change (its colour overlay).
    virtual void repaintRequested(int index) = 0;
    // A file was loaded into the sheet: the view shows the grid's current cell (none once a load has
    // cleared the selection with the cells) and the current-cell marks follow.
    virtual void sheetLoaded(int index) = 0;
};

class Sheets {
public:
    // Installs itself as the process-wide model (sheets()) for its lifetime.
    Sheets();
    ~Sheets();
    Sheets(const Sheets&) = delete;
    Sheets& operator=(const Sheets&) = delete;

    void setObserver(SheetsObserver* observer) { observer_ = observer; }
    // The window hands over the cell editor of a sheet it built (nullptr when it frees it).
    void setEditor(int index, CellEditor* editor);

    // Sheets ever created: the length of the six per-sheet arrays.
    int count() const { return int(sheets_.size()); }
    // Per-sheet entries (t_SheetsArray, t_CACHESheetsArray, t_SEArray, t_ColorsArray,
    // t_SheetsDataArray); the grids and the editor are null for a closed sheet or an index out of range.
    StringGrid* grid(int index) const;
    StringGrid* twin(int index) const;
    CellEditor* editor(int index) const;
    ColorOverlay& colors(int index);
    SheetDataEntry& data(int index);
    // The row marks of sheet `index` (its element of t_SelectedRowsArray).
    RowMarkSet& t_SelectedRowsArray(int index);
    // The marks are shown and kept: true while the marking panel is open.
    bool t_DODrawSelectedRows() const { return drawSelectedRows_; }
    void setDODrawSelectedRows(bool on) { drawSelectedRows_ = on; }
    // The sheet index whose grid is `SG`; -1 when no open sheet has it.
    int indexOfGrid(const StringGrid* SG) const;

    // The open sheets in tab order, and the active tab's position (-1 when there is no tab).
    const std::vector<int>& tabs() const { return tabs_; }
    int activeTab() const { return activeTab_; }
    int tabOfSheet(int index) const;
    // "Unnamed.csv" or the file name.
    QString caption(int index) const;

    int t_ActiveDataEntryIndex() const { return activeDataEntryIndex_; }

    // Opens a new blank sheet (33 × 33, numbered) on a new last tab and makes it active; returns its index.
    int CreateBlankSheet();
    // The grid on the active tab; null when none.
    StringGrid* GETActiveStringGrid() const;
    // Its sheet index; count() when no sheet lies on the active tab.
    int GETActiveDataIndex() const;

    // Whether the active tab may change now: not while the progress window is shown.
    bool PageControl1Changing() const;
    // The user activated the tab at `tab`; refused (false, nothing changed) while PageControl1Changing
    // says no.
    bool PageControl1Change(int tab);
    // Closes the active sheet, asking first when it has unsaved changes; false when refused or declined.
    // Never while the progress window is shown. Closing the last tab opens a new blank sheet.
    bool ToolButton10Click();

    // Marks the active sheet changed: HasChanges "1", IsBlank "0", the tab's changed mark.
    void WriteHasChangesToDataArray();
    // The same for any sheet.
    void markChanged(int index);
    // Copies SG1 into its twin SG2 and offers the undo; false (HasSnapShot "0") when the copy failed.
    bool MakeSGSnapShot(StringGrid& SG1, StringGrid* SG2, int ActiveDataEntryIndex);
    // Copies the twin back into SG (sizes and cells; selection and scroll kept) and withdraws the undo.
    void RestoreSGSnapShot(CellEditor* SE, StringGrid& SG, const StringGrid& SG2);
    // HasSnapShot := "0" for the sheet, then CheckUndoButtonEnability.
    void ResetUndoButtonState(int ActiveDataEntryIndex);
    // Tells the window whether the undo button is on for the active sheet.
    void CheckUndoButtonEnability();
    // The undo tool button: restores the active sheet's copy and marks the sheet changed; false when
    // there is none to restore.
    bool ToolButton14Click();

    // The one gate of every change to a sheet's cells, rows or fill: true when sheet `index` may change
    // now; while a run holds it (isBusy), false after the message kSheetHeldText. The frames below pass
    // through it; a change outside them asks it before it writes.
    bool mayChange(int index) const;
    // The frame for a change of a few cells that takes no undo copy (typing, the cell editor, a moved
    // row or column): the gate, `writes` on the sheet's grid, the changed mark. False when refused.
    bool changeSheet(int index, const std::function<void(StringGrid&)>& writes);

    // The change frame every tool that changes many cells of the active sheet runs: snapshot, editor
    // disabled, `writes` on the active grid (one bulk update), editor reloaded, sheet marked changed.
    // False (and nothing run) when there is no active sheet or the gate refuses. A failed snapshot still
    // runs the writes but offers no undo. Where memory runs out in `writes`, the sheet goes back to
    // the undo copy, the user is told (kCommandNeedsMoreMemory) and false is returned; without an undo
    // copy the cells written are kept and marked (kRunNeedsMoreMemory).
    bool changeActiveSheet(const std::function<void(StringGrid&)>& writes);
    // The frame for a run that lets events through while it writes: the sheet is busy (its tab cannot
    // be closed) while `writes` runs, and it is marked changed only when `writes` returns true. Where
    // memory runs out in `writes`, the run ends there keeping the cells it wrote (marked changed, the
    // undo copy holding them as they were), the user is told, and false is returned. With
    // `keepUndoIfNothingWritten`, a run that writes no cell leaves the undo copy and the undo button as
    // they were before it (a run whose every answer may fail).
    bool changeActiveSheetIf(const std::function<bool(StringGrid&)>& writes, bool keepUndoIfNothingWritten = false);
    // The frame for a run that lets events through and only reads the active sheet: the editor is
    // disabled and the sheet busy while `reads` runs; no snapshot, no changed mark. Where memory runs
    // out in `reads`, the user is told and false is returned.
    bool readActiveSheet(const std::function<void(StringGrid&)>& reads);
    // True while a run works on the sheet; ToolButton10Click refuses to close it and the gate refuses
    // every change to it.
    bool isBusy(int index) const;
    // Whether sheet `index` may be written to a file now: not while a run changes its cells, which
    // would leave a half-done table in the file; false after the message kSheetHeldText. A run that
    // only reads the sheet does not stop a save.
    bool maySave(int index) const;

    // Holds sheet `index` for the scope of the object, as the frames above do for their runs: a run that
    // reads or writes the sheet by row number while events run (a save, a load) keeps it unchanged.
    // An index of no sheet holds nothing.
    class Hold {
    public:
        Hold(Sheets& model, int index);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Sheets& model_;
        int index_;
    };

    // After a load or import into sheet `index` (the active one), which clears the grid's selection
    // unless it failed early: the active row and column and the window's view follow the grid's
    // current cell, so that none of them keeps the cell current before the load.
    void sheetLoaded(int index);

    // Binds sheet `index` to a file: FileName, caption, HasChanges "0" and the mark cleared.
    void bindFile(int index, const QString& FN);
    // Sets overlay entry (Y, X) of the active sheet, HasColors "1"; with NeedToRepaint also marks the
    // sheet changed and asks for a repaint.
    void ColorizeSGCells(int Y, int X, int ColorIndex, bool NeedToRepaint);
    // The colour array text of sheet Index; "" for an index out of range.
    QString ColorArrayToStr(int Index) const;
    // Rebuilds the overlay of sheet `index` from a colour array text (HasColors "1"); a bad value
    // stops the reading with the message "Error loading color array (...)!".
    void StrToColorArray(int index, const QString& Str);

private:
    struct Sheet {
        std::unique_ptr<StringGrid> grid;
        std::unique_ptr<StringGrid> twin;
        CellEditor* editor = nullptr;
        ColorOverlay colors;
        SheetDataEntry data;
        int busy = 0;
        int changing = 0;  // the runs of changeActiveSheetIf among them
        RowMarkSet selectedRows;
    };

    // The undo copy of a sheet and whether it is offered, kept across a run that may write nothing.
    struct UndoCopy {
        StringGrid grid;
        QString HasSnapShot;
    };
    std::optional<UndoCopy> keepUndoCopy(int index) const;
    void restoreUndoCopy(int index, UndoCopy copy);
    // Ends a frame whose work ran out of memory: the sheet goes back to the undo copy when one was
    // taken for it and the work changed it (else it keeps what was written, marked changed), the
    // editor is reloaded and the user told which.
    void endOutOfMemory(int index, std::uint64_t before, bool undoCopied);
    // Makes the tab active and its sheet's current cell the active row and column.
    void activateTab(int tab);
    // t_ActiveRow and t_ActiveColumn := the active grid's current cell, so that the current-cell marks
    // and every reader of them follow the sheet shown.
    void takeActiveCell();
    bool validIndex(int index) const { return index >= 0 && index < count(); }

    std::vector<Sheet> sheets_;
    std::vector<int> tabs_;
    int activeTab_ = -1;
    int activeDataEntryIndex_ = -1;
    SheetsObserver* observer_ = nullptr;
    bool drawSelectedRows_ = false;
};

// The process-wide sheet model (the last one constructed); an empty one while none exists.
Sheets& sheets();

// The sheet operations under the names every tool uses; each works on sheets().
StringGrid* GETActiveStringGrid();
int GETActiveDataIndex();
void WriteHasChangesToDataArray();
bool MakeSGSnapShot(StringGrid& SG1, StringGrid* SG2, int ActiveDataEntryIndex);
void RestoreSGSnapShot(CellEditor* SE, StringGrid& SG, const StringGrid& SG2);
void ResetUndoButtonState(int ActiveDataEntryIndex);
void CheckUndoButtonEnability();
// Shows the active grid's current cell in the active sheet's cell editor.
void LoadeditCelltext2();
void ColorizeSGCells(int Y, int X, int ColorIndex, bool NeedToRepaint);
QString ColorArrayToStr(int Index);
// Rebuilds the active sheet's overlay from a colour array text.
void StrToColorArray(const QString& Str);

// Puts the active sheet's file name into the file manager's save-name fields. Does nothing until the
// file manager window installs its hook; the hook itself checks that the window is shown.
void MakePasteF50FN();
void setMakePasteF50FNHook(std::function<void()> hook);

}  // namespace korvel
