/*
 * Checks that each main-window shortcut, typed while the cell editor has focus, triggers its
 * action exactly once and leaves the cell and the editor's text unchanged. A table gives each key
 * its action, an optional preparation and an optional check of the command's effect. A second test
 * checks that this table covers every shortcut of every window action.
 */
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/search_panel.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/sort_panel.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QSpinBox>

#include <algorithm>
#include <functional>
#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

// True only when the panel exists and is visible.
bool searchPanelShown(MainWindow& window)
{
    auto* panel = window.findChild<SearchPanel*>();
    return panel && panel->isVisible();
}

// A key of the main window, the action it runs, and where the command shows something in a blank
// sheet, what has to be there before (true once it is) and what the user sees of it after.
struct WindowKey {
    const char* key;
    const char* action;
    // An empty prepare or done is skipped by the test.
    std::function<bool(MainWindow&)> prepare = {};
    std::function<bool(MainWindow&)> done = {};
};

// Lets gtest print the key when a parameter is shown.
void PrintTo(const WindowKey& k, std::ostream* out)
{
    *out << k.key;
}

// Entries without prepare or done only check that the action ran once and the cell kept its text.
const WindowKey kWindowKeys[] = {
    {"ctrl+o", "CtrlO"},
    {"ctrl+s", "CtrlS"},
    {"ctrl+f", "CtrlF", {}, searchPanelShown},
    {"ctrl+d", "CtrlD", {},
     [](MainWindow& w) {
         // The search panel opens on the current column.
         return searchPanelShown(w) &&
                w.findChild<SearchPanel*>()->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->value() == 2;
     }},
    {"Escape", "Esc",
     [](MainWindow& w) {
         // Esc needs something to close, so the sort panel is opened and awaited first.
         runCommandByUser(w, w.commands().action(QStringLiteral("ToolButton30")));
         return waitFor([&w] { return w.findChild<SortPanel*>()->isVisible(); });
     },
     [](MainWindow& w) { return !w.findChild<SortPanel*>()->isVisible(); }},
    {"F1", "F1"},
    {"F2", "ActionF2"},
    {"F3", "F3_F37"},
    {"F6", "Action3"},
    {"F7", "Action2"},
};

class CellEditorWindowKey : public MainWindowOnDesktop, public ::testing::WithParamInterface<WindowKey> {};

TEST_P(CellEditorWindowKey, RunsTheWindowCommandAndLeavesTheCell)
{
    const WindowKey& k = GetParam();
    SheetView* sheet = window->activeSheetView();
    StringGrid& grid = sheet->grid();
    CellEditorWidget* editor = sheet->cellEditor();
    // Column 2 becomes current, which the Ctrl+D entry expects in the search panel's spin box.
    grid.setCell(2, 3, QStringLiteral("банан 12"));
    clickCell(*window, 2, 3);
    if (k.prepare) {
        ASSERT_TRUE(k.prepare(*window)) << k.key;
    }
    // The editor is clicked after prepare, so focus comes back to it even if prepare opened a
    // panel.
    clickWidget(editor);
    ASSERT_TRUE(waitFor([editor] { return QApplication::focusWidget() == editor; })) << "the cell editor has no focus";
    ASSERT_EQ(editor->text(), u"банан 12");
    auto* action = window->findChild<QAction*>(QLatin1String(k.action));
    ASSERT_NE(action, nullptr) << k.action;
    // The spy starts after setup, so only triggers caused by the key are counted.
    QSignalSpy ran(action, &QAction::triggered);

    typeKeys(QLatin1String(k.key));

    EXPECT_TRUE(waitFor([&ran] { return ran.count() > 0; })) << k.key << " did not run " << k.action;
    // Settling before the exact count catches a second trigger that arrives late.
    settle();
    EXPECT_EQ(ran.count(), 1) << k.key;
    EXPECT_EQ(grid.cell(2, 3), u"банан 12") << k.key << " changed the cell";
    EXPECT_EQ(editor->text(), u"банан 12") << k.key << " changed the editor's text";
    if (k.done) {
        EXPECT_TRUE(k.done(*window)) << k.key << ": " << k.action << " did not do its work";
    }
}

// Tests are named by action, so action names in the table must be unique and valid test names.
INSTANTIATE_TEST_SUITE_P(MainWindowKeys, CellEditorWindowKey, ::testing::ValuesIn(kWindowKeys),
                         [](const ::testing::TestParamInfo<WindowKey>& info) { return std::string(info.param.action); });

using CellEditorWindowKeys = MainWindowOnDesktop;

// The table above holds every key of the main window.
TEST_F(CellEditorWindowKeys, TableHoldsEveryKeyOfTheWindow)
{
    for (const QAction* action : window->actions()) {
        for (const QKeySequence& key : action->shortcuts()) {
            // A shortcut counts as listed only when both its key name and its action's object name
            // match one row; otherwise the failure names both.
            const auto listed = std::find_if(std::begin(kWindowKeys), std::end(kWindowKeys), [&](const WindowKey& k) {
                return keyName(key) == QLatin1String(k.key) && action->objectName() == QLatin1String(k.action);
            });
            EXPECT_NE(listed, std::end(kWindowKeys)) << action->objectName().toStdString() << " " << key.toString().toStdString();
        }
    }
}

}  // namespace
