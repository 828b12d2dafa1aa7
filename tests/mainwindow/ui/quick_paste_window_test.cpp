/*
 * Tests the quick-paste commands of the main window. Ctrl with a digit pastes that numbered
 * snippet from the quick-paste list editor into the current cell's editor, wrapping any selection
 * at the snippet's [SELECTED] mark. The popup menu's captions are refilled from the list as it
 * opens, and the list is also reachable as an options item. The fixture shows and activates the
 * window, puts the current cell at (1, 1) and focuses its editor before each test.
 */
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/quick_paste_commands.h"
#include "mainwindow/ui/quick_paste_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "storage/settings_registry.h"
#include "workbook/sheets.h"

#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <Qsci/qsciscintilla.h>

using namespace korvel;

namespace {

class QuickPasteWindow : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;
    MainWindow window;
    // Declared after `window`, so this and `list` initialise from an already constructed window;
    // moving them above it would search an unbuilt object.
    QuickPasteCommands* commands = window.findChild<PeripheryCommands*>()->quickPastes();
    QsciScintilla* list = window.findChild<QuickPasteSettingsWindow*>(u"Form34"_qs)->listEditor();
    SheetView* view = nullptr;
    CellEditorWidget* editor = nullptr;

    void SetUp() override
    {
        window.show();
        window.activateWindow();
        // Stops the test if the window is not active within kSharedWaitMs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
        view = window.activeSheetView();
        editor = view->cellEditor();
        view->gridView()->setCurrentIndex(view->gridView()->model()->index(0, 0));  // cell (1, 1)
        editor->setFocus();
    }
    void ctrl(int digit, Qt::KeyboardModifiers more = {})
    {
        // Digit key codes are consecutive, so digit 2 gives Qt::Key_2; extra modifiers are added
        // to Control.
        QTest::keyClick(editor, Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier | more);
    }
    // The item `name` of the cell editor's right-click menu.
    void editorMenuItem(const char* name)
    {
        rightClick(editor->viewport(), QPoint(5, 5));
        clickMenuItem(*commands->popupMenu(), name);
    }
    QAction* item(const char* name)
    {
        // Returns nullptr when no action has that object name.
        for (QAction* a : commands->popupMenu()->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
};

TEST_F(QuickPasteWindow, DefaultListWrapsTheSelection)
{
    editor->insert(u"Цена со скидкой"_qs);  // as typed
    editor->setSelection(0, 0, 0, 4);
    ctrl(1);
    EXPECT_EQ(view->grid().cell(1, 1), u"<b>Цена</b> со скидкой");
    EXPECT_EQ(window.sheetModel().data(0).HasChanges, u"1");
    EXPECT_TRUE(editor->hasFocus());

    // Nothing selected: the empty element goes in at the caret; Shift does not matter.
    editor->setCursorPosition(0, 0);
    ctrl(1, Qt::ShiftModifier);
    EXPECT_EQ(view->grid().cell(1, 1), u"<b></b><b>Цена</b> со скидкой");
}

TEST_F(QuickPasteWindow, WrapsASelectionHoldingANulWhole)
{
    const QString text = u"ab"_qs + QChar(u'\0') + u"cd"_qs;
    view->grid().setCell(1, 2, text);
    // Row 1, column 0 of the grid model is cell (1, 2), the one just set.
    view->gridView()->setCurrentIndex(view->gridView()->model()->index(1, 0));
    editor->setFocus();
    editor->selectAll();
    ctrl(1);
    EXPECT_EQ(view->grid().cell(1, 2), u"<b>"_qs + text + u"</b>"_qs);
    QTest::keyClick(editor, Qt::Key_X);  // the caret is after the paste
    EXPECT_EQ(view->grid().cell(1, 2), u"<b>"_qs + text + u"</b>x"_qs);
}

TEST_F(QuickPasteWindow, ListChangesTakeEffectAtOnce)
{
    // The snippets are "a" and "b{br}c": the blank line is not counted and {br} becomes a line
    // break, so Ctrl+2 pastes "b\r\nc" and Ctrl+3 finds nothing.
    list->setText(u"a\r\n\r\nb{br}c"_qs);
    ctrl(2);
    EXPECT_EQ(view->grid().cell(1, 1), u"b\r\nc");
    ctrl(3);  // no third snippet
    EXPECT_EQ(view->grid().cell(1, 1), u"b\r\nc");
    ctrl(1);
    // With the caret left after "b\r\nc", Ctrl+1 appends "a".
    EXPECT_EQ(editor->text(), u"b\r\nca");
}

TEST_F(QuickPasteWindow, MenuCaptions)
{
    list->setText(u"Tom & Jerry\n\n<a href=\"x\">[SELECTED]</a>"_qs);
    commands->PopupMenu3Popup();
    EXPECT_EQ(item("N68")->text(), u"(Ctrl+1) Tom && Jerry");  // shows a single "&"
    EXPECT_TRUE(item("N68")->isVisible());
    EXPECT_EQ(item("N69")->text(), u"(Ctrl+2) <a href=\"x\">[SELECTED]</a>");
    // The list has two snippets, so the third caption stays hidden.
    EXPECT_FALSE(item("N70")->isVisible());
    EXPECT_TRUE(item("N66")->isVisible());

    editorMenuItem("N69");
    // Nothing is selected, so [SELECTED] is replaced by an empty string.
    EXPECT_EQ(view->grid().cell(1, 1), u"<a href=\"x\"></a>");

    list->clear();
    commands->PopupMenu3Popup();
    // With an empty list, the first item becomes a disabled hint and Ctrl+1 pastes nothing.
    EXPECT_EQ(item("N68")->text(), u"Добавьте хотя бы одну строку в настройках быстрой вставки");
    EXPECT_TRUE(item("N68")->isVisible());
    EXPECT_FALSE(item("N68")->isEnabled());
    EXPECT_FALSE(item("N69")->isVisible());
    ctrl(1);
    EXPECT_EQ(view->grid().cell(1, 1), u"<a href=\"x\"></a>");

    editorMenuItem("N66");
    EXPECT_TRUE(window.findChild<QuickPasteSettingsWindow*>(u"Form34"_qs)->isVisible());
}

TEST_F(QuickPasteWindow, EditorContextMenuIsTheQuickPasteMenu)
{
    const QPoint at(5, 5);
    // Sending the event straight to the viewport checks that it opens the quick-paste menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->viewport()->mapToGlobal(at));
    QApplication::sendEvent(editor->viewport(), &event);
    QMenu* menu = commands->popupMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(item("N68")->text(), u"(Ctrl+1) <b>[SELECTED]</b>");  // filled as it opened
    EXPECT_EQ(item("N69")->text(), u"(Ctrl+2) <a href=\"\" rel=\"nofollow ugc\">[SELECTED]</a>");
    menu->close();
}

TEST_F(QuickPasteWindow, ListIsAnOptionsItem)
{
    const SettingBinding* binding = settingsRegistry().find(u"F34_SE1"_qs);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->read(), u"<b>[SELECTED]</b>\r\n<a href=\"\" rel=\"nofollow ugc\">[SELECTED]</a>");
    commands->PopupMenu3Popup();  // builds the array from the default text
    // Applying the setting replaces the snippets at once; the next Ctrl+2 uses the new second
    // line.
    binding->apply(u"first\r\nsecond"_qs);
    ctrl(2);
    EXPECT_EQ(view->grid().cell(1, 1), u"second");
}

}  // namespace
