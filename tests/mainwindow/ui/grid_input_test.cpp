/*
 * Drives mouse and keyboard input on the real main window's grid view and checks the grid, the
 * view and the cell editor against each other. GridWindow shows and activates the window, gives
 * the view the keyboard, and resets the shared mainGridState and mainGridHooks around each test.
 * Its helpers turn grid numbers, where column 0 and row 0 hold numbers, into the view's 0-based
 * model, which starts at grid cell (1, 1). The modal set-text window is answered from a QTimer
 * that polls until it is up, since the Enter that opens it returns only once it closes.
 * SelectionSync fills a small table and checks after each step that the view shows exactly the
 * grid's selection and that Ctrl+C copies it.
 */
#include "workbook/grid_hooks.h"
#include "mainwindow/row_marks.h"
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/grid_commands.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/notes_window.h"
#include "mainwindow/ui/set_text_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/smart_copy_window.h"
#include "storage/settings_registry.h"
#include "workbook/cell_editor.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/allocation_failures.h"
#include "support/recording_host.h"

#include "support/printers.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

using namespace korvel;

namespace {

class GridWindow : public ::testing::Test {
protected:
    GridWindow()
    {
        // Both are shared globals; clearing them here and in the destructor keeps one test's
        // active cell and hooks from reaching the next.
        mainGridState() = MainGridState{};
        mainGridHooks() = MainGridHooks{};
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
        sheet = window.activeSheetView();
        view = sheet->gridView();
        view->setFocus();
    }
    ~GridWindow() override
    {
        // Hooks a test installs, such as the F6 lambdas that capture that test's locals by
        // reference, are dropped here so nothing can call them later.
        mainGridHooks() = MainGridHooks{};
        mainGridState() = MainGridState{};
    }

    StringGrid& grid() { return sheet->grid(); }
    // Reads the change flag of whichever sheet is active, stored as the string "1".
    bool changedMark() { return window.sheetModel().data(window.sheetModel().GETActiveDataIndex()).HasChanges == u"1"; }
    // Grid cell (3, 32) is model index (31, 2), since the view's model leaves out the number row
    // and column.
    QPoint cellCentre(int col, int row) { return view->visualRect(view->model()->index(row - 1, col - 1)).center(); }
    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // Scrolling first brings the cell into the viewport, and the centre is then taken from the
        // scrolled view, so the click lands on that cell.
        view->scrollTo(view->model()->index(row - 1, col - 1));
        QTest::mouseClick(view->viewport(), button, mods, cellCentre(col, row));
    }
    void key(QWidget* w, Qt::Key k, const QString& text, Qt::KeyboardModifiers mods = {})
    {
        // The text is passed with the key, so a test can send what another layout types for the
        // same key, such as Key_A with ф.
        QTest::sendKeyEvent(QTest::Click, w, k, text, mods);
    }

    // Declared before the window, so it is built first and outlives it; tests read its messages
    // and its clipboard.
    RecordingHost host;
    MainWindow window;
    SheetView* sheet = nullptr;
    QTableView* view = nullptr;
};

TEST_F(GridWindow, MouseAndKeyboardMovesGrowTheGridCommandsDoNot)
{
    click(3, 32);
    // A click on row 32 leaves 34 rows, 0 to 33: one numbered row past the clicked one. The view
    // shows 33 rows because it leaves out row 0.
    EXPECT_EQ(grid().rowCount(), 34);
    EXPECT_EQ(grid().cell(0, 33), u"33");
    EXPECT_EQ(view->model()->rowCount(), 33);
    EXPECT_EQ(mainGridState().t_ActiveRow, 32);
    EXPECT_EQ(mainGridState().t_ActiveColumn, 3);

    // Moving down onto row 33 adds row 34 in the same way, numbered in column 0.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(grid().row(), 33);
    EXPECT_EQ(grid().rowCount(), 35);
    EXPECT_EQ(grid().cell(0, 34), u"34");

    window.gridCommands()->N15Click();  // select table: no growth
    window.gridCommands()->ToolButton57Click();
    // Unlike the moves above, these two commands leave 35 rows and 33 columns and set no change
    // mark.
    EXPECT_EQ(grid().rowCount(), 35);
    EXPECT_EQ(grid().colCount(), 33);
    EXPECT_FALSE(changedMark());
}

TEST_F(GridWindow, TypingAppendsTheKeyTextInAnyLayout)
{
    grid().setCell(2, 2, u"Цена"_qs);
    click(2, 2);
    // A printable key on the grid appends its text to the current cell and gives the keyboard to
    // the cell editor, which shows the whole cell.
    key(view, Qt::Key_A, u"a"_qs);
    EXPECT_EQ(grid().cell(2, 2), u"Цена" "a");
    EXPECT_TRUE(sheet->cellEditor()->hasFocus());
    EXPECT_EQ(sheet->cellEditor()->text(), u"Цена" "a");
    EXPECT_TRUE(changedMark());
    // Sheet 0's tab takes the changed icon; the icons are compared by cache key.
    EXPECT_EQ(window.pageControl()->tabIcon(0).cacheKey(), window.changedIcon().cacheKey());

    // Russian, Russian with Shift, a shifted digit, a Latin-1 letter, a keypad digit; Space types nothing.
    const std::vector<std::pair<Qt::Key, QString>> keys{{Qt::Key_A, u"ф"_qs}, {Qt::Key_A, u"Ф"_qs},
                                                        {Qt::Key_3, u"№"_qs}, {Qt::Key_E, u"é"_qs}};
    for (const auto& [k, text] : keys) {
        // Each key goes to the grid again, since the key before moved the focus to the editor.
        view->setFocus();
        key(view, k, text);
    }
    view->setFocus();
    key(view, Qt::Key_5, u"5"_qs, Qt::KeypadModifier);
    view->setFocus();
    // The keypad plus is pressed, but the expected text ends at 5, so it adds nothing.
    key(view, Qt::Key_Plus, u"+"_qs, Qt::KeypadModifier);
    view->setFocus();
    key(view, Qt::Key_Space, u" "_qs);
    EXPECT_EQ(grid().cell(2, 2), u"Цена" "aфФ№é5");
}

TEST_F(GridWindow, CtrlShiftVFillsTheSelectionAndUndoRestores)
{
    grid().setCell(1, 1, u"old"_qs);
    grid().setSelection({1, 1, 3, 2});
    // [CSVCS] is the separator Ctrl+C puts between cells, so this clipboard holds two cells.
    host.clipboard = u"x[CSVCS]y"_qs;
    // Ctrl+Shift+V puts the whole clipboard text, separator included, into each cell of the 3 × 2
    // selection rather than splitting it.
    key(view, Qt::Key_V, QString(), Qt::ControlModifier | Qt::ShiftModifier);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(grid().cell(c, r), u"x[CSVCS]y");
    // One undo takes back the whole fill: (1, 1) gets old back and (3, 2) is empty again.
    clickToolButton(window, "ToolButton14");
    EXPECT_EQ(grid().cell(1, 1), u"old");
    EXPECT_EQ(grid().cell(3, 2), u"");
}

TEST_F(GridWindow, CopyPasteAndDeleteKeys)
{
    grid().setCell(1, 1, u"a"_qs);
    grid().setCell(2, 1, u"b"_qs);
    grid().setSelection({1, 1, 2, 1});
    key(view, Qt::Key_C, QString(), Qt::ControlModifier);
    EXPECT_EQ(host.clipboard, u"a[CSVCS]b");
    grid().setSelection({4, 4, 4, 4});
    key(view, Qt::Key_V, QString(), Qt::ControlModifier);
    // Pasted at (4, 4), the two cells span columns 4 and 5, so b lands in (5, 4).
    EXPECT_EQ(grid().cell(5, 4), u"b");
    // Delete empties only (4, 4), so the selection is still that one cell after the paste.
    key(view, Qt::Key_Delete, QString());
    EXPECT_EQ(grid().cell(4, 4), u"");
    EXPECT_EQ(grid().cell(5, 4), u"b");
}

TEST_F(GridWindow, OneLineChoiceOnShiftF6PlainF6IsTheWindowKey)
{
    grid().setCell(1, 3, u"1\r\n2"_qs);
    grid().setCell(2, 3, u"red\r\nblue"_qs);
    click(2, 3);
    CellEditorWidget* editor = sheet->cellEditor();
    editor->setFocus();
    editor->setCursorPosition(1, 2);

    int previewF6 = 0;
    bool previewShown = false;
    // isF30Visible answers whether the preview is shown; F30Action6Execute counts each F6 passed
    // to it.
    mainGridHooks().isF30Visible = [&] { return previewShown; };
    mainGridHooks().F30Action6Execute = [&] { ++previewF6; };
    QTest::keyClick(editor, Qt::Key_F6);  // the window's F6: the web preview is closed
    EXPECT_EQ(grid().cell(2, 3), u"red\r\nblue");
    EXPECT_EQ(previewF6, 0);
    previewShown = true;
    QTest::keyClick(editor, Qt::Key_F6);
    EXPECT_EQ(previewF6, 1);

    QTest::keyClick(editor, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(grid().cell(2, 3), u"blue");
    EXPECT_EQ(grid().cell(1, 3), u"2");
    EXPECT_EQ(editor->text(), u"blue");
    EXPECT_TRUE(changedMark());
}

// The set-text window is modal: once it shows, `edit` works in it and its button sets the text.
void answerSetTextWindow(QTimer& poll, SetTextWindow* form, std::function<void()> edit)
{
    // Polls every 10 ms until the form shows, because the key that opens it waits until it closes.
    // poll is captured by reference, so it must outlive that wait, and it stops before answering
    // so the answer runs once.
    QObject::connect(&poll, &QTimer::timeout, [&poll, form, edit] {
        if (!form->isVisible())
            return;
        poll.stop();
        edit();
        // Button1 sets the text and closes the window, which lets the waiting key press return.
        form->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    poll.start(10);
}

TEST_F(GridWindow, EnterOnASelectionOpensTheSetTextWindow)
{
    grid().setCell(2, 2, u"current"_qs);
    click(1, 1);
    // The Shift click stretches the selection from (1, 1) to (2, 2) and makes (2, 2) the current
    // cell.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(2, 2));
    ASSERT_EQ(grid().selection(), (GridRect{1, 1, 2, 2}));
    QString shown;
    SetTextWindow* form = window.gridCommands()->setTextWindow();
    QTimer poll;
    answerSetTextWindow(poll, form, [&] {
        shown = form->editor()->selectedText();
        form->editor()->setText(u"line 1\nline 2"_qs);
    });
    // Enter on a multi-cell selection opens the modal window; the timer answers it while this call
    // waits.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    // The window opens with the current cell's text selected.
    EXPECT_EQ(shown, u"current");
    // The \n typed in the window reaches each cell as \r\n.
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(grid().cell(c, r), u"line 1\r\nline 2");

    // On one cell Enter only focuses the editor.
    grid().setSelection({5, 5, 5, 5});
    view->setFocus();
    // On one cell Enter opens no window and leaves the current row where it was.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), sheet->cellEditor());
    EXPECT_EQ(grid().row(), 5);
}

// The set-text window as the user answers it: once its editor has the keyboard, `look` sees the
// window, `typed` is typed and Ctrl+Enter pressed.
void confirmSetTextWindow(QTimer& poll, SetTextWindow* form, const QString& typed, std::function<void()> look)
{
    // Waits for the editor to have the keyboard, not just for the window to show, so the typed
    // keys reach it; Ctrl+Enter then confirms as a user does.
    QObject::connect(&poll, &QTimer::timeout, [&poll, form, typed, look] {
        if (QApplication::focusWidget() != form->editor())
            return;
        poll.stop();
        look();
        QTest::keyClicks(form->editor(), typed);
        pressKeys(Qt::CTRL | Qt::Key_Return);
    });
    poll.start(10);
}

// Showing a cell past the editor's limit would keep the program busy for minutes: the set-text window
// then opens empty and says why. Confirmed as it opened, it changes no cell; what is typed there goes
// into every selected cell.
TEST_F(GridWindow, TheSetTextWindowNeverSetsATextTheUserDidNotSee)
{
    // One character past the editor's limit, so the set-text window will not show this cell.
    const QString giant = u"a"_qs.repeated(kEditorTextLimit + 1);
    grid().setCell(1, 2, giant);
    grid().setCell(2, 2, u"kept"_qs);
    SetTextWindow* form = window.gridCommands()->setTextWindow();
    auto* note = form->findChild<QLabel*>(u"LongCellNote"_qs);
    ASSERT_NE(note, nullptr);
    // Two runs over the same selection: confirm at once, then type new first. Each run names the
    // cells it expects in (1, 2) and (2, 2).
    const struct {
        const char* name;
        QString typed;
        QString cellA2, cellB2;
    } steps[] = {
        {"Ctrl+Enter as the window opened", QString(), giant, u"kept"_qs},
        {"Ctrl+Enter after typing", u"new"_qs, u"new"_qs, u"new"_qs},
    };
    for (const auto& step : steps) {
        // Clicking (2, 2) and Shift-clicking (1, 2) selects both and makes the giant cell in
        // column 1 current.
        click(2, 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(1, 2));
        ASSERT_EQ(grid().selection(), (GridRect{1, 2, 2, 2}));
        ASSERT_EQ(grid().col(), 1);
        // Starts as not shown, so a poll that never fires fails the empty-text check.
        QString shown = u"not shown"_qs, noteShown;
        QTimer poll;
        confirmSetTextWindow(poll, form, step.typed, [&] {
            shown = form->editor()->text();
            noteShown = note->isVisible() ? note->text() : QString();
        });
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible()) << step.name;
        // Both runs open with an empty editor and the note that the cell is too long to show.
        EXPECT_EQ(shown, u"") << step.name;
        EXPECT_EQ(noteShown, kCellTooLongToShow) << step.name;
        EXPECT_TRUE(grid().cell(1, 2) == step.cellA2) << step.name;
        EXPECT_EQ(grid().cell(2, 2), step.cellB2) << step.name;
    }
    // One undo takes back the second run; the first changed nothing, so both cells are as first
    // set.
    EXPECT_TRUE(window.sheetModel().ToolButton14Click());
    EXPECT_TRUE(grid().cell(1, 2) == giant);
    EXPECT_EQ(grid().cell(2, 2), u"kept");

    // A cell that is shown leaves no note, and its text confirmed as it is goes into every cell.
    grid().setCell(1, 3, u"short"_qs);
    click(2, 2);
    // (1, 3), which holds short, becomes the current cell of a two-by-two selection.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(1, 3));
    ASSERT_EQ(grid().selection(), (GridRect{1, 2, 2, 3}));
    bool noteShown = true;
    QTimer poll;
    confirmSetTextWindow(poll, form, QString(), [&] { noteShown = note->isVisible(); });
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(noteShown);
    // Confirmed unchanged, the shown text fills every cell, so the giant cell (1, 2) becomes short
    // as well.
    EXPECT_EQ(grid().cell(1, 2), u"short");
    EXPECT_EQ(grid().cell(2, 3), u"short");
}

// Over a cell too long to show, the set-text window's note is true of what Ctrl+Enter does after every
// key: from the first key typed, the window's text is set even when it was rubbed out again; undone to
// where it opened, the window sets nothing.
TEST_F(GridWindow, TheSetTextWindowsNoteStaysTrueAsTheUserTypes)
{
    const QString giant = u"a"_qs.repeated(kEditorTextLimit + 1);
    SetTextWindow* form = window.gridCommands()->setTextWindow();
    auto* note = form->findChild<QLabel*>(u"LongCellNote"_qs);
    ASSERT_NE(note, nullptr);
    // Q then Ctrl+Z undoes back to the opening state, so the first note returns and the cells stay
    // giant. Q then Backspace also empties the editor but counts as typed, so Ctrl+Enter empties
    // both cells.
    const struct {
        const char* name;
        QList<QKeySequence> keys;
        QString note;
        QString cells;
    } steps[] = {
        {"Q, Ctrl+Z", {Qt::Key_Q, Qt::CTRL | Qt::Key_Z}, kCellTooLongToShow, giant},
        {"Q, Backspace", {Qt::Key_Q, Qt::Key_Backspace}, kTypedTextReplacesCells, QString()},
    };
    for (const auto& step : steps) {
        // Both cells are set again at the start of each step, since the Backspace step empties
        // them.
        grid().setCell(1, 2, giant);
        grid().setCell(2, 2, giant);
        click(2, 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(1, 2));
        ASSERT_EQ(grid().selection(), (GridRect{1, 2, 2, 2}));
        QString opened, typed = u"not shown"_qs, noteAfterKeys;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QApplication::focusWidget() != form->editor())
                return;
            poll.stop();
            // Read as soon as the editor has the keyboard, before any key.
            opened = note->isVisible() ? note->text() : QString();
            for (const QKeySequence& keys : step.keys)
                pressKeys(keys);
            typed = form->editor()->text();
            noteAfterKeys = note->isVisible() ? note->text() : QString();
            pressKeys(Qt::CTRL | Qt::Key_Return);
        });
        poll.start(10);
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible()) << step.name;
        EXPECT_EQ(opened, kCellTooLongToShow) << step.name;
        // The editor ends empty in both steps; only the note and the cells tell the steps apart.
        EXPECT_EQ(typed, u"") << step.name;
        EXPECT_EQ(noteAfterKeys, step.note) << step.name;
        EXPECT_TRUE(grid().cell(1, 2) == step.cells) << step.name;
        EXPECT_TRUE(grid().cell(2, 2) == step.cells) << step.name;
    }
}

// A CSV file may carry a NUL character inside a cell: the editors that take the cell's text keep it
// whole, before and after it, and give it back whole.
TEST_F(GridWindow, EditorsKeepACellWithANulWhole)
{
    const QString nul(QChar(u'\0'));
    const QString shortText = u"ab"_qs + nul + u"cd"_qs;
    // The NUL sits at index 48,000, after 8000 six-character words.
    const QString longText = u"слово "_qs.repeated(8000) + nul + u"конец"_qs.repeated(4000);
    // What a cell holds against what it should, told by length: the long text has 68,001 characters.
    auto holds = [&](int col, int row, const QString& expected) {
        const QString cell = grid().cell(col, row);
        EXPECT_TRUE(cell == expected) << "cell of " << cell.size() << " characters, " << expected.size() << " expected";
    };
    int col = 2;
    // Column 2 takes the short text and column 3 the long one.
    for (const QString& text : {shortText, longText}) {
        grid().setCell(col, 2, text);
        click(col, 2);
        CellEditorWidget* editor = sheet->cellEditor();
        EXPECT_TRUE(editor->editorText() == text);
        key(view, Qt::Key_Y, u"y"_qs);  // typed on the grid, into the editor
        // The next keys are sent to the editor, so they only count if it has the keyboard.
        ASSERT_TRUE(editor->hasFocus());
        key(editor, Qt::Key_Z, u"z"_qs);
        holds(col, 2, text + u"yz"_qs);
        // Ctrl+Home goes to the very start, so x comes before the text and the NUL stays inside
        // it.
        key(editor, Qt::Key_Home, QString(), Qt::ControlModifier);
        key(editor, Qt::Key_X, u"x"_qs);
        holds(col, 2, u"x"_qs + text + u"yz"_qs);
        ++col;
    }

    // Enter on a selection shows the current cell in the set-text window, which fills the selection.
    grid().setCell(3, 4, shortText);
    click(2, 4);
    // Selects (2, 4) to (3, 4), with the NUL cell (3, 4) current; (2, 4) starts empty.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3, 4));
    SetTextWindow* form = window.gridCommands()->setTextWindow();
    QTimer poll;
    answerSetTextWindow(poll, form, [&] {
        // Ctrl+End puts z after the whole text, past the NUL.
        key(form->editor(), Qt::Key_End, QString(), Qt::ControlModifier);
        key(form->editor(), Qt::Key_Z, u"z"_qs);
    });
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    // The empty cell (2, 4) takes the window's text too.
    holds(2, 4, shortText + u"z"_qs);
    holds(3, 4, shortText + u"z"_qs);
}

TEST_F(GridWindow, RightPressMovesOnlyASingleCellSelection)
{
    grid().setSelection({1, 1, 3, 3});
    // A right press inside a multi-cell selection keeps the selection.
    click(2, 2, Qt::RightButton);
    EXPECT_EQ(grid().selection(), (GridRect{1, 1, 3, 3}));
    // Lets the menu the right press opened show, then closes every menu of the window so none
    // takes the next press.
    QApplication::processEvents();
    for (QMenu* menu : window.findChildren<QMenu*>())
        menu->close();
    grid().setSelection({1, 1, 1, 1});
    // With a one-cell selection the right press moves the current cell and the shared active row.
    click(4, 5, Qt::RightButton);
    EXPECT_EQ(grid().selection(), (GridRect{4, 5, 4, 5}));
    EXPECT_EQ(mainGridState().t_ActiveRow, 5);
    for (QMenu* menu : window.findChildren<QMenu*>())
        menu->close();
}

TEST_F(GridWindow, CtrlClicksSelectRowsColumnsAndMarkRows)
{
    grid().setCell(3, 4, u"x"_qs);
    Sheets& model = window.sheetModel();
    const int index = model.GETActiveDataIndex();
    click(2, 7, Qt::LeftButton, Qt::ControlModifier);
    // A Ctrl click on a cell turns on row marking and shows row 7's mark.
    EXPECT_TRUE(model.t_DODrawSelectedRows());
    EXPECT_TRUE(isRowMarkShown(model, index, 7));
    EXPECT_EQ(grid().row(), 7);
    // A second Ctrl click in the same row takes the mark off again while still moving to the
    // clicked column.
    click(3, 7, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(isRowMarkShown(model, index, 7));
    EXPECT_EQ(grid().col(), 3);

    QHeaderView* rows = view->verticalHeader();
    // Section 1 of the row numbers is grid row 2, since section 0 is grid row 1.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(5, rows->sectionViewportPosition(1) + 3));
    // The Ctrl click selects row 2 from column 1 to column 3.
    EXPECT_EQ(grid().selection(), (GridRect{1, 2, 3, 2}));
    QHeaderView* cols = view->horizontalHeader();
    QTest::mouseClick(cols->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(cols->sectionViewportPosition(2) + 5, 5));
    // The Ctrl click on column 3's number selects rows 2 to 4 of that column.
    EXPECT_EQ(grid().selection(), (GridRect{3, 2, 3, 4}));
}

TEST_F(GridWindow, DoubleClickGivesTheColumnToSmartCopyOrEditsTheCell)
{
    grid().setCell(4, 2, u"text"_qs);
    click(4, 2);
    // With no smart copy window shown, a double click gives the editor the keyboard and the cell's
    // text.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(4, 2));
    EXPECT_EQ(window.focusWidget(), sheet->cellEditor());
    EXPECT_EQ(sheet->cellEditor()->text(), u"text");

    auto* smartCopy = window.findChild<SmartCopyWindow*>(QStringLiteral("Form45"));
    ASSERT_NE(smartCopy, nullptr);
    smartCopy->show();
    smartCopy->templateEditor()->setText(u"a SEL b"_qs);
    smartCopy->templateEditor()->setSelection(0, 2, 0, 5);
    view->setFocus();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(4, 2));
    // The selected word becomes a reference to column 4, the double-clicked one, and the grid
    // keeps the keyboard.
    EXPECT_EQ(smartCopy->templateEditor()->text(), u"a [CELL(4)] b");
    EXPECT_EQ(window.focusWidget(), view);
    smartCopy->hide();
}

// Memory is short for a cell's text: a click and a double click on the cell leave the editor empty and
// disabled (what is typed there would replace the whole cell) and say why; the cell keeps its text and
// the program goes on. With memory back the same click shows the text.
TEST_F(GridWindow, ACellTooLargeForTheMemoryLeftIsNotShownInTheEditor)
{
    const QString big = u"Описание товара "_qs.repeated(64 * 1024);  // 2 MB as UTF-8
    grid().setCell(2, 3, big);
    grid().setCell(2, 2, u"small"_qs);
    click(2, 2);
    CellEditorWidget* editor = sheet->cellEditor();
    ASSERT_EQ(editor->text(), u"small");

    // From here any allocation over 1 MiB fails, less than the cell's text needs; 0 lifts the
    // limit again.
    failAllocationsOver(1 << 20);
    click(2, 3);
    // Taken between the two clicks, so the single click is judged on its own.
    const bool shownAfterClick = editor->isEnabled() || !editor->text().isEmpty();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(2, 3));
    failAllocationsOver(0);
    EXPECT_EQ(grid().row(), 3);
    EXPECT_FALSE(shownAfterClick);
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_TRUE(editor->text().isEmpty());
    // One message for the click and one for the double click.
    EXPECT_EQ(host.messages, (QStringList{kCellTooLargeForEditor, kCellTooLargeForEditor}));
    EXPECT_TRUE(grid().cell(2, 3) == big);
    EXPECT_FALSE(changedMark());

    // Clicking away and back loads the cell again, now with memory back.
    click(2, 2);
    click(2, 3);
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(editor->editorText() == big);
}

TEST_F(GridWindow, WheelAndCtrlArrowsScrollOneStep)
{
    QScrollBar* v = view->verticalScrollBar();
    QScrollBar* h = view->horizontalScrollBar();
    const int col = grid().col(), row = grid().row();
    // There must be room to scroll down, or the wheel could not move the bar.
    ASSERT_GT(v->maximum(), 1);
    QWheelEvent down(QPointF(20, 20), view->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &down);
    // One notch down moves the vertical bar by one step; Ctrl+Right then moves the horizontal bar
    // by one.
    EXPECT_EQ(v->value(), 1);
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(h->value(), 1);
    EXPECT_EQ(grid().col(), col);  // scrolls never move the current cell
    EXPECT_EQ(grid().row(), row);
    // Ctrl+Shift+Right shows the last column whole at the right edge; the wheel stops there, while
    // Ctrl+Right goes on past the last column.
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    // The view has one column for each grid column from 1 up, so its column count is the number of
    // the last grid column.
    const int lastColumn = view->model()->columnCount();
    const int edge = h->value();
    // leftCol and visibleColCount count in grid numbers, so the rightmost column shown whole is
    // the last one.
    EXPECT_EQ(leftCol(view) + visibleColCount(view) - 1, lastColumn);
    // With Shift the wheel scrolls sideways; at the edge it leaves the bar where it is.
    QWheelEvent right(QPointF(20, 20), view->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &right);
    EXPECT_EQ(h->value(), edge);
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(h->value(), edge + 1);
    // Ctrl+Shift+Up scrolls back to the top.
    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(v->value(), 0);
}

TEST_F(GridWindow, DraggedColumnMovesCellsAndMarksTheSheet)
{
    grid().setCell(1, 1, u"a"_qs);
    grid().setCell(3, 1, u"c"_qs);
    view->horizontalHeader()->moveSection(0, 2);  // what a drag of column 1 behind column 3 does
    // Column 0 keeps its number, the empty column 2 and c each move one to the left, and a ends in
    // column 3.
    EXPECT_EQ(grid().rowCells(1), (QStringList{"1", "", "c", "a"}));
    EXPECT_EQ(grid().cell(3, 0), u"3");
    // The header returns to its own order, so the moved cells sit under unmoved numbers and column
    // 3's number cell reads 3.
    EXPECT_EQ(view->horizontalHeader()->visualIndex(0), 0);
    EXPECT_TRUE(changedMark());
}

TEST_F(GridWindow, SmallWindowsAndFileManagerMessage)
{
    clickMenuBarItem(window, "N85");
    EXPECT_EQ(host.messages.value(0), u"Для начала сохраните открытую вкладку с таблицей на диск.");

    clickToolButton(window, "ToolButton67");
    auto* notes = window.findChild<NotesWindow*>(QStringLiteral("Form46"));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    // Showing the notes window registers its editor's setting F46_SYNEDIT1.
    EXPECT_NE(settingsRegistry().find(QStringLiteral("F46_SYNEDIT1")), nullptr);
    QApplication::setActiveWindow(notes);
    notes->editor()->setFocus();
    // Escape in the notes editor hides the window.
    QTest::keyClick(notes->editor(), Qt::Key_Escape);
    EXPECT_FALSE(notes->isVisible());
    EXPECT_NE(window.findChild<QMenu*>(QStringLiteral("PopupMenu2")), nullptr);
}


// What the view shows selected and where its current cell is, in grid numbers; an empty rectangle when
// the view's selection is not one block.
struct Shown {
    GridRect rect;
    int col = -1, row = -1;
    // Defaulted so EXPECT_EQ can compare what the view shows with what the grid holds.
    bool operator==(const Shown&) const = default;
};

// Lets gtest print both sides of a failed comparison in grid numbers.
std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << "(" << s.rect.Left << "," << s.rect.Top << ")-(" << s.rect.Right << "," << s.rect.Bottom
              << ") current (" << s.col << "," << s.row << ")";
}

// A 4-column, 5-row table "c<col>r<row>" with cell (1, 1) clicked; every step below ends with the view
// showing exactly the grid's selection, and Ctrl+C, pressed as a user does, copying exactly that.
class SelectionSync : public GridWindow {
protected:
    SelectionSync()
    {
        for (int row = 1; row <= 5; ++row) {
            for (int col = 1; col <= 4; ++col)
                grid().setCell(col, row, u"c%1r%2"_qs.arg(col).arg(row));
        }
        click(1, 1);
    }
    Shown shownByView() const
    {
        const QItemSelection s = view->selectionModel()->selection();
        const QModelIndex current = view->selectionModel()->currentIndex();
        // Model rows and columns count from 0; adding 1 gives grid numbers, so model (0, 0) is
        // grid (1, 1).
        Shown shown{{}, current.column() + 1, current.row() + 1};
        // Only a selection of one range yields a rectangle; two or more leave it empty, so the
        // comparison with the grid fails.
        if (s.size() == 1)
            shown.rect = {s.first().left() + 1, s.first().top() + 1, s.first().right() + 1, s.first().bottom() + 1};
        return shown;
    }
    Shown heldByGrid() { return {grid().selection(), grid().col(), grid().row()}; }
    // The clipboard table text of a rectangle, built here from the cells.
    QString tableText(const GridRect& r)
    {
        // Built from the cells here, apart from the copy command: the rectangle {1, 1, 2, 2} gives
        // c1r1[CSVCS]c2r1[CSVLB]c1r2[CSVCS]c2r2.
        QStringList rows;
        for (int row = r.Top; row <= r.Bottom; ++row) {
            QStringList cells;
            for (int col = r.Left; col <= r.Right; ++col)
                cells << grid().cell(col, row);
            rows << cells.join(u"[CSVCS]"_qs);
        }
        return rows.join(u"[CSVLB]"_qs);
    }
    // Checks that the view and the grid agree on `expected`, then copies with Ctrl+C.
    void expectSelection(const GridRect& expected, const char* step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(shownByView(), heldByGrid());
        EXPECT_EQ(grid().selection(), expected);
        // Cleared first, so a Ctrl+C that copies nothing leaves it empty and fails the check.
        host.clipboard.clear();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(host.clipboard, tableText(expected));
    }
    QPoint numberPoint(Qt::Orientation o, int number)
    {
        QHeaderView* h = o == Qt::Horizontal ? view->horizontalHeader() : view->verticalHeader();
        // Middle of section number − 1, since section 0 is column or row 1.
        const int middle = h->sectionViewportPosition(number - 1) + h->sectionSize(number - 1) / 2;
        return o == Qt::Horizontal ? QPoint(middle, h->height() / 2) : QPoint(h->width() / 2, middle);
    }
    void clickNumber(Qt::Orientation o, int number, Qt::KeyboardModifiers mods = {})
    {
        QHeaderView* h = o == Qt::Horizontal ? view->horizontalHeader() : view->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, numberPoint(o, number));
    }
};

TEST_F(SelectionSync, ClicksOnColumnAndRowNumbersSelectOnlyWithCtrl)
{
    // The header clicks below are made on an active window.
    ASSERT_TRUE(window.isActiveWindow());
    expectSelection({1, 1, 1, 1}, "clicked cell");
    // A plain or Shift click on a number picks it up for a drag: nothing is selected.
    clickNumber(Qt::Horizontal, 4);
    expectSelection({1, 1, 1, 1}, "plain click on column 4");
    clickNumber(Qt::Vertical, 3);
    expectSelection({1, 1, 1, 1}, "plain click on row 3");
    clickNumber(Qt::Horizontal, 3, Qt::ControlModifier);
    expectSelection({3, 2, 3, 5}, "Ctrl+click on column 3: its cells without the header cell");
    clickNumber(Qt::Horizontal, 2, Qt::ShiftModifier);
    expectSelection({3, 2, 3, 5}, "Shift+click on column 2");
    clickNumber(Qt::Vertical, 4, Qt::ControlModifier);
    expectSelection({1, 4, 4, 4}, "Ctrl+click on row 4");
    clickNumber(Qt::Vertical, 2);
    expectSelection({1, 4, 4, 4}, "plain click on row 2");
    // Ctrl+Shift selects as Ctrl does, replacing the row with column 2's cells.
    clickNumber(Qt::Horizontal, 2, Qt::ControlModifier | Qt::ShiftModifier);
    expectSelection({2, 2, 2, 5}, "Ctrl+Shift+click on column 2");
}

TEST_F(SelectionSync, KeysAndShiftClicksStretchFromTheAnchorOfAHeaderSelection)
{
    clickNumber(Qt::Horizontal, 3, Qt::ControlModifier);  // anchor (3, 2), current cell (3, 5)
    // Shift+Up moves the current cell from (3, 5) to (3, 4) and keeps the anchor (3, 2).
    QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
    expectSelection({3, 2, 3, 4}, "Shift+Up");
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    expectSelection({2, 2, 3, 4}, "Shift+Left");
    // The Shift click stretches from the same anchor (3, 2) to (4, 5).
    click(4, 5, Qt::LeftButton, Qt::ShiftModifier);
    expectSelection({3, 2, 4, 5}, "Shift+click on a cell");
    // A plain Down from (4, 5) leaves the one cell (4, 6), a row past the filled table.
    QTest::keyClick(view, Qt::Key_Down);
    expectSelection({4, 6, 4, 6}, "a plain move leaves one cell");

    clickNumber(Qt::Vertical, 2, Qt::ControlModifier);  // anchor (1, 2), current cell (4, 2)
    // Shift+Down from the current cell (4, 2) reaches row 3 while the anchor stays in column 1.
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    expectSelection({1, 2, 4, 3}, "Shift+Down after a row");
}

TEST_F(SelectionSync, DragsOverNumbersMoveColumnsAndRowsAndSelectNothing)
{
    // A row is selected first so the end can show the drags leave it as it was.
    clickNumber(Qt::Vertical, 4, Qt::ControlModifier);
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(o == Qt::Horizontal ? "columns" : "rows");
        QHeaderView* h = o == Qt::Horizontal ? view->horizontalHeader() : view->verticalHeader();
        QWidget* numbers = h->viewport();
        // The drag presses on number 1, then moves past the middles of numbers 2 and 3, 10 pixels
        // across or 2 down, with the left button held.
        QTest::mousePress(numbers, Qt::LeftButton, {}, numberPoint(o, 1));
        for (int number : {2, 3}) {
            const QPoint at = numberPoint(o, number) + (o == Qt::Horizontal ? QPoint(10, 0) : QPoint(0, 2));
            QMouseEvent move(QEvent::MouseMove, at, numbers->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(numbers, &move);
        }
        QTest::mouseRelease(numbers, Qt::LeftButton, {}, numberPoint(o, 3) + (o == Qt::Horizontal ? QPoint(10, 0) : QPoint(0, 2)));
        // Each drag marks the sheet changed.
        EXPECT_TRUE(changedMark());
    }
    // Column 1 went behind column 3, then row 1 behind row 3.
    EXPECT_EQ(grid().cell(3, 3), u"c1r1");
    // Column 1 now holds the old column 2, and row 4 took no part in the row drag, so c2r4 stays
    // in row 4.
    EXPECT_EQ(grid().cell(1, 4), u"c2r4");
    expectSelection({1, 4, 4, 4}, "after the drags");
}

}  // namespace
