#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/sheet_edit_commands.h"
#include "workbook/cell_editor.h"
#include "workbook/command_guard.h"
#include "workbook/grid_hooks.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/allocation_failures.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace korvel;

namespace {

using Sci = QsciScintillaBase;

// Cells of megabytes on the real main window, as rule runs and pastes make them: the program stays
// usable, and what reaches the cell is judged in the file that Ctrl+S saves.
class GiantCells : public ::testing::Test {
protected:
    GiantCells()
    {
        mainGridState() = MainGridState{};
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
        sheet = window.activeSheetView();
        view = sheet->gridView();
        editor = sheet->cellEditor();
        view->setFocus();
    }
    ~GiantCells() override { mainGridState() = MainGridState{}; }

    StringGrid& grid() { return sheet->grid(); }
    bool changedMark() { return window.sheetModel().data(0).HasChanges == u"1"; }
    void click(int col, int row)
    {
        const QModelIndex index = view->model()->index(row - 1, col - 1);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // A key typed where the keyboard is.
    void type(Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = {})
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::sendKeyEvent(QTest::Click, focus, key, text, mods);
    }
    bool readOnly() { return editor->SendScintilla(Sci::SCI_GETREADONLY) != 0; }
    bool partNoteShown()
    {
        const auto* note = editor->findChild<QLabel*>(QStringLiteral("PartNote"));
        return note && note->isVisible();
    }
    // The word above a part, as shown; empty when none is.
    QString partNote()
    {
        return partNoteShown() ? editor->findChild<QLabel*>(QStringLiteral("PartNote"))->text() : QString();
    }
    // The sheet saved by Ctrl+S under a new name: the file's bytes.
    QByteArray saved()
    {
        host.saveFile = dir.path() + u"saved.csv"_qs;
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        return dir.readFile(u"saved.csv"_qs);
    }
    // A cell as the saved file holds it (UTF-8, in its container; the file trims no text here, which
    // ends in no blank).
    static QByteArray savedCell(const QString& text) { return '"' + text.toUtf8() + '"'; }

    TempConfig dir;
    RecordingHost host;
    MainWindow window;
    SheetView* sheet = nullptr;
    QTableView* view = nullptr;
    CellEditorWidget* editor = nullptr;
};

// A cell past the editor's limit shows its start at once, read-only, with a word saying so. No key
// changes it, on the grid or in the editor, where a key would go out of sight: each says why, the note
// stays as it was, and Ctrl+S saves the cell that was shown. The next cell takes keys again.
TEST_F(GiantCells, ACellTooLongForTheEditorShowsItsStartAndTakesNoKey)
{
    const QString big = u"BEGIN"_qs + u"q"_qs.repeated(kEditorTextLimit) + u"FINISH"_qs;
    const QString part = big.left(kEditorPartLength);
    QApplication::clipboard()->setText(u"pasted"_qs);
    grid().setCell(1, 3, u"1\r\n2"_qs);
    grid().setCell(2, 3, big);
    grid().setCell(2, 2, u"small"_qs);
    click(2, 2);
    click(2, 3);
    EXPECT_TRUE(editor->editorText() == part);
    EXPECT_TRUE(readOnly());
    const QString note = partNote();
    // Thousands are grouped with no-break spaces.
    EXPECT_EQ(note, u"Ячейка слишком длинная для редактора: показаны первые 1\u00a0048\u00a0576 из 5\u00a0242\u00a0891 "
                    u"символов, только для просмотра."_qs);

    struct Key {
        const char* name;
        QWidget* where;
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers mods;
    };
    const Key keys[] = {
        {"a key on the grid", view, Qt::Key_Z, u"z"_qs, {}},
        {"a key in the editor", editor, Qt::Key_Z, u"z"_qs, {}},
        {"Backspace in the editor", editor, Qt::Key_Backspace, QString(), {}},
        {"Delete in the editor", editor, Qt::Key_Delete, QString(), {}},
        {"Ctrl+V in the editor", editor, Qt::Key_V, u"\x16"_qs, Qt::ControlModifier},
        {"quick paste 1 in the editor", editor, Qt::Key_1, u"1"_qs, Qt::ControlModifier},
        {"Shift+F6 in the editor", editor, Qt::Key_F6, QString(), Qt::ShiftModifier},
    };
    for (const auto& [name, where, key, text, mods] : keys) {
        host.messages.clear();
        where->setFocus();
        editor->setCursorPosition(0, 10);
        type(key, text, mods);
        runPostedEvents();
        EXPECT_EQ(host.messages, QStringList{kCellShownReadOnly}) << name;
        EXPECT_EQ(QApplication::focusWidget(), where) << name;
        EXPECT_TRUE(grid().cell(2, 3) == big) << name;
        EXPECT_EQ(grid().cell(1, 3), u"1\r\n2") << name;
        EXPECT_TRUE(editor->editorText() == part) << name;
        EXPECT_EQ(partNote(), note) << name;
        EXPECT_FALSE(changedMark()) << name;
    }

    // Backspace on the grid only hands the keyboard to the editor, which takes no key either.
    host.messages.clear();
    view->setFocus();
    type(Qt::Key_Backspace, QString());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    type(Qt::Key_Z, u"z"_qs);
    runPostedEvents();
    EXPECT_EQ(host.messages, QStringList{kCellShownReadOnly});
    EXPECT_TRUE(grid().cell(2, 3) == big);

    // The next cell is shown and edited whole again.
    click(2, 2);
    EXPECT_EQ(editor->editorText(), u"small");
    EXPECT_FALSE(readOnly());
    EXPECT_FALSE(partNoteShown());
    editor->setFocus();
    editor->SendScintilla(Sci::SCI_DOCUMENTEND);
    type(Qt::Key_Exclam, u"!"_qs);
    EXPECT_EQ(grid().cell(2, 2), u"small!");

    const QByteArray file = saved();
    EXPECT_TRUE(file.contains(savedCell(big)));
    EXPECT_TRUE(file.contains(savedCell(u"small!"_qs)));
}

// A key on the grid that would take a cell shown whole past the editor's limit is refused as the editor
// refuses it: the cell would go on cut short, the key out of sight.
TEST_F(GiantCells, AKeyOnTheGridTakesNoCellPastTheEditorsLimit)
{
    const QString full = u"abcdefghijklmno "_qs.repeated(kEditorTextLimit / 16);
    ASSERT_EQ(full.size(), kEditorTextLimit);
    grid().setCell(2, 2, full);
    click(2, 2);
    view->setFocus();
    type(Qt::Key_Z, u"z"_qs);
    EXPECT_EQ(host.messages, QStringList{kTextTooLongForEditor});
    EXPECT_TRUE(grid().cell(2, 2) == full);
    EXPECT_FALSE(partNoteShown());
    EXPECT_FALSE(readOnly());
    EXPECT_FALSE(changedMark());
}

// Memory is short for a cell's whole text: a key typed on the grid and the one-line choice (which
// splits the cell of column 1) say so and change no cell, and the program goes on.
TEST_F(GiantCells, KeysThatNeedMoreMemoryThanIsLeftChangeNoCell)
{
    const QString big = u"Описание товара "_qs.repeated(64 * 1024);  // 2 MB as UTF-16
    const QString list = big + u"\r\nвторая строка"_qs;
    grid().setCell(1, 3, list);
    grid().setCell(2, 3, big);
    click(2, 3);
    ASSERT_TRUE(editor->editorText() == big);

    editor->setCursorPosition(0, 0);
    struct Step {
        const char* name;
        QWidget* where;
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers mods;
    };
    const Step steps[] = {
        {"a key on the grid", view, Qt::Key_X, u"x"_qs, {}},
        {"Shift+F6 in the editor", editor, Qt::Key_F6, QString(), Qt::ShiftModifier},
    };
    for (const auto& [name, where, key, text, mods] : steps) {
        host.messages.clear();
        where->setFocus();
        failAllocationsOver(1 << 20);
        type(key, text, mods);
        failAllocationsOver(0);
        EXPECT_EQ(host.messages, QStringList{kCellNotChangedNoMemory}) << name;
        EXPECT_TRUE(grid().cell(2, 3) == big) << name;
        EXPECT_TRUE(grid().cell(1, 3) == list) << name;
        EXPECT_FALSE(changedMark()) << name;
    }

    view->setFocus();
    type(Qt::Key_Y, u"y"_qs);  // with memory back
    const QByteArray file = saved();
    EXPECT_TRUE(file.contains(savedCell(big + u"y"_qs)));
    EXPECT_TRUE(file.contains(savedCell(list)));
}

// Memory is short for a pasted text: Ctrl+V and Ctrl+Shift+V on the grid say so, the table as it was,
// and the program goes on; with memory back the same paste goes in whole.
TEST_F(GiantCells, APasteThatNeedsMoreMemoryThanIsLeftSaysSo)
{
    const QString big = u"Описание товара "_qs.repeated(64 * 1024) + u"конец"_qs;  // 2 MB as UTF-16
    host.clipboard = big;
    grid().setCell(2, 3, u"kept"_qs);
    click(2, 2);
    const Qt::KeyboardModifiers pastes[] = {Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier};
    for (const Qt::KeyboardModifiers mods : pastes) {
        host.messages.clear();
        view->setFocus();
        failAllocationsOver(1 << 20);
        type(Qt::Key_V, u"\x16"_qs, mods);
        failAllocationsOver(0);
        EXPECT_EQ(host.messages, QStringList{kCommandNeedsMoreMemory});
        EXPECT_EQ(grid().cell(2, 2), u"");
        EXPECT_FALSE(changedMark());
    }
    type(Qt::Key_V, u"\x16"_qs, Qt::ControlModifier);
    EXPECT_TRUE(grid().cell(2, 2) == big);
    const QByteArray file = saved();
    EXPECT_TRUE(file.contains(savedCell(big)));
    EXPECT_TRUE(file.contains(savedCell(u"kept"_qs)));
}

// A paste that would take the editor past its limit is refused with a word (laying it out would keep
// the program busy for minutes); the grid's own paste puts it into the cell, which then shows its
// start. A cell under the limit whose UTF-8 is longer than the limit still takes keys in the editor.
TEST_F(GiantCells, APastePastTheEditorsLimitGoesIntoTheCellFromTheGrid)
{
    const QString big = u"a"_qs.repeated(kEditorTextLimit - 2) + u"Ж😀"_qs;
    ASSERT_EQ(big.size(), kEditorTextLimit + 1);
    QApplication::clipboard()->setText(big);
    host.clipboard = big;
    grid().setCell(2, 2, u"small"_qs);
    click(2, 2);
    editor->setFocus();
    editor->SendScintilla(Sci::SCI_DOCUMENTEND);
    type(Qt::Key_V, u"\x16"_qs, Qt::ControlModifier);
    runPostedEvents();
    EXPECT_EQ(host.messages, QStringList{kTextTooLongForEditor});
    EXPECT_EQ(editor->editorText(), u"small");
    EXPECT_EQ(grid().cell(2, 2), u"small");
    EXPECT_FALSE(changedMark());

    view->setFocus();
    type(Qt::Key_V, u"\x16"_qs, Qt::ControlModifier);
    EXPECT_TRUE(grid().cell(2, 2) == big);
    EXPECT_TRUE(editor->editorText() == big.left(kEditorPartLength));
    EXPECT_TRUE(readOnly());

    const QString russian = u"Описание товара "_qs.repeated(200000);  // 3,200,000 characters, 6 MB of UTF-8
    grid().setCell(2, 4, russian);
    click(2, 4);
    editor->setFocus();
    editor->SendScintilla(Sci::SCI_DOCUMENTEND);
    type(Qt::Key_X, u"x"_qs);
    EXPECT_TRUE(grid().cell(2, 4) == russian + u"x"_qs);
    EXPECT_EQ(host.messages, QStringList{kTextTooLongForEditor});

    const QByteArray file = saved();
    EXPECT_TRUE(file.contains(savedCell(big)));
    EXPECT_TRUE(file.contains(savedCell(russian + u"x"_qs)));
}

}  // namespace
