#include "workbook/cell_editor.h"
#include "workbook/colour_overlay.h"
#include "workbook/grid_hooks.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

class FakeEditor final : public CellEditor {
public:
    QString editorText() const override { return text; }
    void setEditorText(const QString& t) override
    {
        text = t;
        wholeLength = -1;
        ++sets;
    }
    void setEditorPart(const QString& part, qsizetype whole) override
    {
        setEditorText(part);
        wholeLength = whole;
    }
    bool showsPart() const override { return wholeLength >= 0; }
    bool isEditorEnabled() const override { return enabled; }
    void setEditorEnabled(bool e) override { enabled = e; }
    QString text;
    qsizetype wholeLength = -1;  // of the text whose part is shown; -1 while the text is whole
    bool enabled = false;
    int sets = 0;  // each set from code also empties the editor's own undo history
};

// Plays the window: keeps an editor per sheet and records what the model told it.
class RecordingWindow final : public SheetsObserver {
public:
    explicit RecordingWindow(Sheets& model) : model_(model) { model_.setObserver(this); }
    ~RecordingWindow() override { model_.setObserver(nullptr); }

    void sheetCreated(int index, int) override
    {
        editors.emplace(index, std::make_unique<FakeEditor>());
        model_.setEditor(index, editors[index].get());
    }
    void sheetClosed(int index) override { editors.erase(index); }
    void activeTabChanged(int tab, int) override { activeTab = tab; }
    void captionChanged(int index, const QString& caption) override { captions[index] = caption; }
    void changedMarkChanged(int index, bool changed) override { marks[index] = changed; }
    void undoButtonEnabled(bool enabled) override { undoEnabled = enabled; }
    void repaintRequested(int) override { ++repaints; }
    void sheetLoaded(int) override {}

    std::map<int, std::unique_ptr<FakeEditor>> editors;
    std::map<int, QString> captions;
    std::map<int, bool> marks;
    int activeTab = -1;
    bool undoEnabled = false;
    int repaints = 0;

private:
    Sheets& model_;
};

class SheetModel : public ::testing::Test {
protected:
    RecordingHost host;
    Sheets model;
    RecordingWindow window{model};

    // Opens n sheets; returns their indexes in tab order.
    std::vector<int> open(int n)
    {
        std::vector<int> indexes;
        for (int i = 0; i < n; ++i)
            indexes.push_back(model.CreateBlankSheet());
        return indexes;
    }
};

TEST_F(SheetModel, NewSheetIsBlankAndActive)
{
    const int index = model.CreateBlankSheet();
    EXPECT_EQ(index, 0);
    EXPECT_EQ(&sheets(), &model);
    const SheetDataEntry& d = model.data(index);
    EXPECT_EQ(QStringList({d.FileName, d.HasChanges, d.IsBlank, d.HasSnapShot, d.IsOpen, d.HasColors}),
              QStringList({u""_qs, u"0"_qs, u"1"_qs, u"0"_qs, u"1"_qs, u"0"_qs}));
    ASSERT_NE(GETActiveStringGrid(), nullptr);
    EXPECT_EQ(GETActiveStringGrid()->colCount(), 33);
    EXPECT_EQ(GETActiveStringGrid()->rowCount(), 33);
    EXPECT_EQ(GETActiveStringGrid()->cell(32, 0), u"32");
    EXPECT_EQ(GETActiveDataIndex(), 0);
    EXPECT_EQ(model.t_ActiveDataEntryIndex(), 0);
    EXPECT_EQ(model.caption(index), u"Unnamed.csv");
    EXPECT_TRUE(model.colors(index).empty());
    EXPECT_EQ(window.activeTab, 0);
}

TEST_F(SheetModel, NoSheetMeansNoActiveGrid)
{
    EXPECT_EQ(GETActiveStringGrid(), nullptr);
    EXPECT_EQ(GETActiveDataIndex(), model.count());
    EXPECT_FALSE(model.changeActiveSheet([](StringGrid&) {}));
    EXPECT_FALSE(model.ToolButton10Click());
}

TEST_F(SheetModel, CloseActivatesTheNeighbour)
{
    struct Case {
        int tabs, close, expectedTab, expectedIndex;
    };
    // Sheet indexes equal the tab positions before the close.
    for (const Case c : {Case{5, 3, 2, 2}, Case{5, 4, 3, 3}, Case{3, 1, 1, 2}, Case{2, 1, 0, 0}, Case{3, 0, 0, 1},
                         Case{2, 0, 0, 1}}) {
        Sheets fresh;
        RecordingWindow w(fresh);
        for (int i = 0; i < c.tabs; ++i)
            fresh.CreateBlankSheet();
        ASSERT_TRUE(fresh.PageControl1Change(c.close));
        ASSERT_TRUE(fresh.ToolButton10Click());
        EXPECT_EQ(fresh.activeTab(), c.expectedTab) << c.tabs << " close " << c.close;
        EXPECT_EQ(fresh.t_ActiveDataEntryIndex(), c.expectedIndex) << c.tabs << " close " << c.close;
        EXPECT_EQ(w.activeTab, c.expectedTab);
        EXPECT_EQ(fresh.data(c.close).IsOpen, u"0");
        EXPECT_EQ(fresh.grid(c.close), nullptr);
        EXPECT_EQ(fresh.editor(c.close), nullptr);
        EXPECT_EQ(int(fresh.tabs().size()), c.tabs - 1);
    }
}

TEST_F(SheetModel, ClosingTheOnlyTabOpensANewSheet)
{
    open(1);
    model.ColorizeSGCells(1, 1, 3, false);
    ASSERT_TRUE(model.ToolButton10Click());
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.t_ActiveDataEntryIndex(), 1);
    EXPECT_EQ(model.tabs(), std::vector<int>{1});
    EXPECT_EQ(model.data(0).IsOpen, u"0");
    EXPECT_EQ(overlayColor(model.colors(0), 1, 1), 3);  // the closed entry keeps its overlay
    EXPECT_EQ(model.caption(1), kUnnamedSheet);
}

TEST_F(SheetModel, ClosingAChangedSheetAsks)
{
    open(2);
    model.WriteHasChangesToDataArray();
    EXPECT_TRUE(window.marks[1]);
    EXPECT_FALSE(model.ToolButton10Click());  // the recording host answers No
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.questions[0], u"Файл Unnamed.csv не сохранен. Подтверждаете закрытие?");
    EXPECT_EQ(model.tabs().size(), 2u);
    EXPECT_EQ(model.data(1).IsOpen, u"1");
    EXPECT_NE(model.grid(1), nullptr);

    host.answers.push_back(Host::Answer::Yes);
    EXPECT_TRUE(model.ToolButton10Click());
    EXPECT_EQ(model.tabs(), std::vector<int>{0});
}

TEST_F(SheetModel, NothingClosesOrSwitchesWhileTheProgressWindowIsShown)
{
    open(2);
    host.progressVisible = true;
    EXPECT_FALSE(model.PageControl1Changing());
    EXPECT_FALSE(model.PageControl1Change(0));
    EXPECT_EQ(model.activeTab(), 1);
    EXPECT_FALSE(model.ToolButton10Click());
    EXPECT_EQ(model.tabs().size(), 2u);
    EXPECT_TRUE(host.questions.isEmpty());
    host.progressVisible = false;
    EXPECT_TRUE(model.PageControl1Change(0));
    EXPECT_EQ(model.t_ActiveDataEntryIndex(), 0);
}

TEST_F(SheetModel, ChangeFrameAndUndo)
{
    open(1);
    StringGrid& grid = *GETActiveStringGrid();
    FakeEditor& editor = *window.editors[0];
    grid.setCell(1, 1, u"before"_qs);
    grid.setCurrentCell(1, 1);
    editor.text = u"before"_qs;
    editor.enabled = true;

    bool editorWasDisabled = false;
    ASSERT_TRUE(model.changeActiveSheet([&](StringGrid& g) {
        editorWasDisabled = !editor.enabled && editor.text.isEmpty();
        g.setCell(1, 1, u"after"_qs);
        g.setRowCount(40);
    }));
    EXPECT_TRUE(editorWasDisabled);
    EXPECT_EQ(editor.text, u"after");
    EXPECT_TRUE(editor.enabled);
    editor.text.clear();
    LoadeditCelltext2();
    EXPECT_EQ(editor.text, u"after");
    EXPECT_EQ(model.data(0).HasChanges, u"1");
    EXPECT_EQ(model.data(0).IsBlank, u"0");
    EXPECT_EQ(model.data(0).HasSnapShot, u"1");
    EXPECT_TRUE(window.undoEnabled);
    EXPECT_TRUE(window.marks[0]);
    EXPECT_EQ(model.twin(0)->cell(1, 1), u"before");

    grid.setCurrentCell(1, 1);
    grid.setCurrentCell(2, 2, true);
    ASSERT_TRUE(model.ToolButton14Click());
    EXPECT_EQ(grid.cell(1, 1), u"before");
    EXPECT_EQ(grid.rowCount(), 33);
    EXPECT_EQ(grid.selection(), (GridRect{1, 1, 2, 2}));
    EXPECT_EQ(editor.text, u"");  // the current cell (2, 2) is empty
    EXPECT_EQ(model.data(0).HasSnapShot, u"0");
    EXPECT_EQ(model.data(0).HasChanges, u"1");
    EXPECT_FALSE(window.undoEnabled);
    // The twin keeps its copy, but it cannot be restored twice.
    grid.setCell(1, 1, u"typed"_qs);
    EXPECT_FALSE(model.ToolButton14Click());
    EXPECT_EQ(grid.cell(1, 1), u"typed");
}

// A run that writes no cell (every request failed, every answer equal to its cell) leaves the undo as
// it was where it asks for that: the earlier change stays the one undone, and without one the undo
// stays off.
TEST_F(SheetModel, ARunThatWritesNothingLeavesTheUndoAsItWas)
{
    open(1);
    StringGrid& grid = *GETActiveStringGrid();
    grid.setCell(1, 1, u"first"_qs);
    const auto sameText = [](StringGrid& g) {
        g.setCell(1, 1, g.cell(1, 1));
        return false;
    };
    ASSERT_TRUE(model.changeActiveSheetIf(sameText, true));
    EXPECT_EQ(model.data(0).HasSnapShot, u"0");
    EXPECT_FALSE(window.undoEnabled);

    ASSERT_TRUE(model.changeActiveSheet([](StringGrid& g) { g.setCell(1, 1, u"second"_qs); }));
    ASSERT_TRUE(model.changeActiveSheetIf(sameText, true));
    EXPECT_TRUE(window.undoEnabled);
    ASSERT_TRUE(model.ToolButton14Click());
    EXPECT_EQ(grid.cell(1, 1), u"first");
}

// While a run holds a sheet, every change to it is refused at one gate with one message: the frames of
// the tools, the frame of a few cells, undo and another run; the run's own writes and a change to
// another sheet go through. A change frame leaves the editor disabled where it leaves no current cell.
TEST_F(SheetModel, AHeldSheetRefusesEveryChange)
{
    const std::vector<int> sheets = open(2);
    model.PageControl1Change(0);
    StringGrid& grid = *model.grid(sheets[0]);
    grid.setCell(1, 2, u"kept"_qs);
    ASSERT_TRUE(model.changeActiveSheet([](StringGrid& g) { g.setCell(2, 2, u"undoable"_qs); }));
    model.data(sheets[0]).HasChanges = u"0"_qs;

    const auto deleteRow = [](StringGrid& g) { g.removeRows(2, 1); };
    const std::vector<std::pair<const char*, std::function<bool()>>> changes{
        {"tool frame", [&] { return model.changeActiveSheet(deleteRow); }},
        {"run frame", [&] { return model.changeActiveSheetIf([&](StringGrid& g) { deleteRow(g); return true; }); }},
        {"cell frame", [&] { return model.changeSheet(sheets[0], [](StringGrid& g) { g.setCell(1, 2, u"x"_qs); }); }},
        {"undo", [&] { return model.ToolButton14Click(); }},
    };
    bool ranInside = false;
    ASSERT_TRUE(model.changeActiveSheetIf([&](StringGrid& g) {
        for (const auto& [name, change] : changes) {
            host.messages.clear();
            EXPECT_FALSE(change()) << name;
            EXPECT_EQ(host.messages, QStringList{kSheetHeldText}) << name;
            EXPECT_EQ(grid.cell(1, 2), u"kept") << name;
        }
        EXPECT_TRUE(model.changeSheet(sheets[1], [](StringGrid& other) { other.setCell(1, 1, u"other"_qs); }));
        g.setCell(3, 2, u"run"_qs);
        ranInside = true;
        return true;
    }));
    EXPECT_TRUE(ranInside);
    EXPECT_EQ(grid.cell(3, 2), u"run");
    EXPECT_EQ(model.grid(sheets[1])->cell(1, 1), u"other");

    // Once the run has ended the sheet changes again; a change that leaves no current cell leaves the
    // editor disabled, as after a load.
    FakeEditor& editor = *window.editors[sheets[0]];
    grid.setCurrentCell(1, 2);
    ASSERT_TRUE(model.changeActiveSheet([](StringGrid& g) {
        g.removeRows(2, 1);
        ClearSGSelection(g);
    }));
    EXPECT_NE(grid.cell(1, 2), u"kept");
    EXPECT_FALSE(editor.enabled);
}

// After a grid changed under its editor, an editor in use shows the current cell's text again; with no
// current data cell it is disabled; a disabled one (a change still under way) is left alone.
TEST(FollowEditCellText, TheEditorInUseFollowsTheCurrentCell)
{
    struct Case {
        const char* name;
        bool enabled;
        int col, row;
        const char* shown;
        bool enabledAfter;
        const char* shownAfter;
        int sets;
    };
    const Case cases[] = {
        {"stale text", true, 1, 1, "old", true, "q1", 1},
        {"text already shown", true, 1, 1, "q1", true, "q1", 0},
        {"no current cell", true, -1, -1, "old", false, "", 1},
        {"current cell on the numbers", true, 0, 1, "old", false, "", 1},
        {"disabled", false, 1, 1, "", false, "", 0},
    };
    for (const Case& c : cases) {
        StringGrid grid(3, 3);
        grid.setCell(1, 1, u"q1"_qs);
        grid.setCurrentCell(c.col, c.row);
        FakeEditor editor;
        editor.enabled = c.enabled;
        editor.text = QString::fromUtf8(c.shown);
        followeditcelltext(&editor, grid);
        EXPECT_EQ(editor.enabled, c.enabledAfter) << c.name;
        EXPECT_EQ(editor.text, QString::fromUtf8(c.shownAfter)) << c.name;
        EXPECT_EQ(editor.sets, c.sets) << c.name;
    }
}

// A cell past the editor's limit is shown as its start, whatever form the grid holds it in, and never
// ends between the two halves of a character; a part the cell has shrunk to is shown whole again.
TEST(ShowCellText, ACellPastTheLimitShowsItsStart)
{
    const QString pair = u"😀"_qs;
    struct Case {
        const char* name;
        QString cell;
        qsizetype partLength;  // -1: shown whole
    };
    const Case cases[] = {
        {"Latin-1 at the limit", u"a"_qs.repeated(kEditorTextLimit), -1},
        {"Latin-1 past it", u"a"_qs.repeated(kEditorTextLimit + 1), kEditorPartLength},
        {"Windows-1251 past it", u"Ж"_qs.repeated(kEditorTextLimit + 1), kEditorPartLength},
        {"a pair across the part's end", u"a"_qs.repeated(kEditorPartLength - 1) + pair.repeated(kEditorTextLimit / 2),
         kEditorPartLength - 1},
        {"a pair at the part's end", u"a"_qs.repeated(kEditorPartLength - 2) + pair.repeated(kEditorTextLimit / 2),
         kEditorPartLength},
    };
    for (const Case& c : cases) {
        StringGrid grid(3, 3);
        grid.setCell(1, 1, c.cell);
        grid.setCurrentCell(1, 1);
        FakeEditor editor;
        loadeditcelltext(&editor, grid);
        const qsizetype shown = c.partLength < 0 ? c.cell.size() : c.partLength;
        EXPECT_TRUE(editor.text == c.cell.left(shown)) << c.name;
        EXPECT_EQ(editor.wholeLength, c.partLength < 0 ? -1 : c.cell.size()) << c.name;

        grid.setCell(1, 1, editor.text);
        followeditcelltext(&editor, grid);
        EXPECT_FALSE(editor.showsPart()) << c.name << ": the cell is now the part";
    }
}

// The active row and column (the current-cell marks) are the current cell of the sheet shown after a
// switch, a close and a new sheet.
TEST_F(SheetModel, ActiveCellFollowsTheActiveSheet)
{
    open(2);
    model.grid(0)->setCurrentCell(2, 3);
    model.grid(1)->setCurrentCell(4, 5);
    const auto active = [] { return std::pair(mainGridState().t_ActiveColumn, mainGridState().t_ActiveRow); };
    model.PageControl1Change(0);
    EXPECT_EQ(active(), std::pair(2, 3));
    model.PageControl1Change(1);
    EXPECT_EQ(active(), std::pair(4, 5));
    ASSERT_TRUE(model.ToolButton10Click());
    EXPECT_EQ(active(), std::pair(2, 3)) << "after closing the active sheet";
    model.CreateBlankSheet();
    EXPECT_LT(active().second, 1) << "a new sheet has no current cell";
}

TEST_F(SheetModel, UndoButtonFollowsTheActiveSheet)
{
    open(2);
    model.changeActiveSheet([](StringGrid& g) { g.setCell(1, 1, u"x"_qs); });
    EXPECT_TRUE(window.undoEnabled);
    model.PageControl1Change(0);
    EXPECT_FALSE(window.undoEnabled);
    model.PageControl1Change(1);
    EXPECT_TRUE(window.undoEnabled);
    // A load resets the copy of its sheet.
    ResetUndoButtonState(1);
    EXPECT_FALSE(window.undoEnabled);
    EXPECT_EQ(model.data(1).HasSnapShot, u"0");
}

TEST_F(SheetModel, ColourOverlay)
{
    open(1);
    ColorizeSGCells(5, 3, 1, false);
    EXPECT_EQ(model.data(0).HasColors, u"1");
    EXPECT_EQ(model.data(0).HasChanges, u"0");
    EXPECT_EQ(ColorArrayToStr(0), u".....0,0,0,1,.");
    EXPECT_EQ(ColorArrayToStr(7), u"");
    ColorizeSGCells(1, 1, 2, true);
    EXPECT_EQ(model.data(0).HasChanges, u"1");
    EXPECT_EQ(window.repaints, 1);

    ColorOverlay overlay;
    QString error;
    EXPECT_TRUE(overlayFromText(u".0,0,3,.0,2,."_qs, overlay, error));
    EXPECT_EQ(overlay, (ColorOverlay{{}, {0, 0, 3}, {0, 2}, {}}));
    EXPECT_EQ(overlayToText(ColorOverlay{{}, {0, 0, 3}, {0, 2}}), u".0,0,3,.0,2,.");
    EXPECT_TRUE(overlayFromText(u"0,,3,."_qs, overlay, error));
    EXPECT_EQ(overlay, (ColorOverlay{{0, 3}, {}}));
    EXPECT_TRUE(overlayFromText(u"-2,."_qs, overlay, error));
    EXPECT_EQ(overlay, (ColorOverlay{{-2}, {}}));
    EXPECT_EQ(overlayToText(ColorOverlay{}), u"");
    // The reader's trailing empty row is not written back: the text stays the same from save to save.
    EXPECT_EQ(overlayToText(ColorOverlay{{}, {0, 0, 3}, {0, 2}, {}}), u".0,0,3,.0,2,.");
    EXPECT_EQ(overlayToText(ColorOverlay{{}, {}}), u"");
    const QString saved = u".0,7,.,."_qs;
    QString text = saved;
    for (int cycle = 0; cycle < 3; ++cycle) {
        EXPECT_TRUE(overlayFromText(text, overlay, error));
        text = overlayToText(overlay);
    }
    EXPECT_EQ(text, u".0,7,.");

    StrToColorArray(u"1,x,."_qs);
    EXPECT_EQ(model.colors(0), (ColorOverlay{{1}}));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(u"Error loading color array ("));
    EXPECT_TRUE(host.messages[0].endsWith(u")!"));
}

TEST_F(SheetModel, FileManagerHookRunsOnSwitchCloseAndCreate)
{
    int calls = 0;
    setMakePasteF50FNHook([&] { ++calls; });
    open(2);
    EXPECT_EQ(calls, 2);
    model.PageControl1Change(0);
    EXPECT_EQ(calls, 3);
    model.ToolButton10Click();
    EXPECT_EQ(calls, 4);
    setMakePasteF50FNHook(nullptr);
    model.CreateBlankSheet();
    EXPECT_EQ(calls, 4);
}

}  // namespace
