/*
 * Right-clicks tool buttons and checks that each one runs its own command rather than showing the
 * main window's list of tool bars. Each RightClick case gives an optional `prepare`, a `done`
 * predicate and a failure text. The test first asserts that `done` is false, then right-clicks,
 * waits for `done`, and counts visible menus that hold a tool bar or dock toggle action.
 */
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/highlight_state.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The visible menus that list tool bars or docks (Qt's own menu of a main window).
int barMenusShown()
{
    // Gathers the show or hide action of every tool bar and dock widget in the application. A menu
    // that holds any of them is taken to be the tool-bar list.
    QList<QAction*> toggles;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* bar = qobject_cast<QToolBar*>(w))
            toggles << bar->toggleViewAction();
        else if (auto* dock = qobject_cast<QDockWidget*>(w))
            toggles << dock->toggleViewAction();
    }
    int shown = 0;
    // Counts each visible top-level menu at most once, because of the break at 679, however many
    // toggles it lists.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu || !menu->isVisible())
            continue;
        for (QAction* a : menu->actions()) {
            if (toggles.contains(a)) {
                ++shown;
                break;
            }
        }
    }
    return shown;
}

// Used by the ToolButton55 case to require that the navigation menu is the only menu open.
QList<QMenu*> visibleMenus()
{
    QList<QMenu*> menus;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            menus << menu;
    }
    return menus;
}

struct RightClick {
    const char* button;
    // What is there before the click, if anything.
    std::function<void(MainWindow&)> prepare;
    // What the right click must have done.
    std::function<bool(MainWindow&)> done;
    // Shown with the button name when `done` never becomes true.
    const char* what;
};

void PrintTo(const RightClick& r, std::ostream* out)
{
    *out << r.button;
}

// Looks up a top-level window by object name. It is false when no such window exists.
bool windowShown(const char* name)
{
    QWidget* w = topLevel(QLatin1String(name));
    return w && w->isVisible();
}

const RightClick kRightClicks[] = {
    {"ToolButton17", nullptr, [](MainWindow&) { return windowShown("Form67"); }, "the multi search opens"},
    {"ToolButton58", nullptr, [](MainWindow&) { return windowShown("Form45"); }, "the smart copy settings open"},
    {"ToolButton55", nullptr,
     [](MainWindow& w) {
         QMenu* menu = w.commands().menu(QStringLiteral("PopupMenu5"));
         return menu && menu->isVisible() && visibleMenus().size() == 1;
     },
     "the table navigation menu opens, alone"},
    {"ToolButton35",
     [](MainWindow& w) {
         // The table's last column with text is column 5.
         for (int row = 1; row <= 5; ++row)
             w.activeSheetView()->grid().setCell(5, row, QStringLiteral("x"));
         // Selects columns 2 to 3 of rows 3 to 4. With text up to column 5, `done` expects {1, 3,
         // 5, 4}: the same rows, widened from column 1 to column 5.
         w.activeSheetView()->grid().setSelection({2, 3, 3, 4});
     },
     [](MainWindow& w) { return w.activeSheetView()->grid().selection() == GridRect{1, 3, 5, 4}; },
     "the selected rows are selected whole"},
    {"ToolButton70", [](MainWindow&) { ColorizeSGCells(3, 2, 5, true); },
     [](MainWindow&) { return !ColorArrayToStr(GETActiveDataIndex()).contains(QStringLiteral("5,")); },
     "the fill of the selection is removed"},
    {"ToolButton68", [](MainWindow&) { highlightState().t_ShowSGHeaderCaptions = true; },
     [](MainWindow&) { return !highlightState().t_ShowSGHeaderCaptions; }, "the column statistics are hidden"},
};

class ToolButtonRightClick : public MainWindowOnDesktop, public ::testing::WithParamInterface<RightClick> {};

TEST_P(ToolButtonRightClick, RunsItsCommandAndShowsNoToolBarMenu)
{
    const RightClick& r = GetParam();
    // Rows 3 and 4 of columns 2 and 3 selected.
    window->activeSheetView()->grid().setSelection({2, 3, 3, 4});
    // A null `prepare` means the case needs nothing beyond the common selection.
    if (r.prepare)
        r.prepare(*window);
    settle(100);
    // Ensures that `done` only becomes true because of the click, not because of the preparation.
    ASSERT_FALSE(r.done(*window)) << r.button << ": done before the click";
    auto* button = window->findChild<QToolButton*>(QLatin1String(r.button));
    ASSERT_TRUE(button && button->isVisible()) << r.button;

    clickWidget(button, Qt::RightButton);
    // Gives the right click time to act before waitFor starts polling `done`.
    settle(300);
    EXPECT_TRUE(waitFor([&] { return r.done(*window); })) << r.button << ": " << r.what;
    // Counted after `done` holds, so a tool-bar menu that opens alongside the command's own result
    // still fails.
    EXPECT_EQ(barMenusShown(), 0) << r.button << " shows the list of tool bars";
    // Sends Escape to close any menu or popup the right click left open.
    typeKeys(QStringLiteral("Escape"));
    settle(100);
}

// Names each instance after its button, so the button names in kRightClicks must be unique.
INSTANTIATE_TEST_SUITE_P(ToolBars, ToolButtonRightClick, ::testing::ValuesIn(kRightClicks),
                         [](const ::testing::TestParamInfo<RightClick>& info) { return std::string(info.param.button); });

}  // namespace
