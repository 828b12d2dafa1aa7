#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/search_panel.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "support/printers.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

class SearchWindows : public MainWindowOnDesktop {
protected:
    StringGrid& grid() { return window->activeSheetView()->grid(); }
    QTableView* table() { return window->activeSheetView()->gridView(); }
    QAction* mainEsc() { return window->commands().action(QStringLiteral("Esc")); }

    // The multi-search window, opened as the user does: the right button on the search tool button.
    QWidget* openMultiSearch()
    {
        auto* button = window->findChild<QToolButton*>(QStringLiteral("ToolButton17"));
        EXPECT_TRUE(button && button->isVisible());
        if (!button)
            return nullptr;
        clickWidget(button, Qt::RightButton);
        QWidget* form = topLevel(QStringLiteral("Form67"));
        EXPECT_TRUE(waitFor([form] { return form && activeTopLevel() == form; })) << "Form67 did not open";
        settle(300);  // placed over the main window once framed
        return form;
    }
};

// Esc closes the multi-search window whichever of its controls the user clicked last; the main
// window's Esc (which hides the sort panel) does not run.
class MultiSearchEsc : public SearchWindows, public ::testing::WithParamInterface<const char*> {};

TEST_P(MultiSearchEsc, ClosesTheWindow)
{
    QWidget* form = openMultiSearch();
    ASSERT_NE(form, nullptr);
    if (QString control = QLatin1String(GetParam()); !control.isEmpty()) {
        auto* w = form->findChild<QWidget*>(control);
        ASSERT_NE(w, nullptr) << GetParam();
        clickWidget(w);
        ASSERT_TRUE(waitFor([w] { return w->hasFocus(); })) << GetParam() << " did not take the focus";
    }
    QSignalSpy mainEscRan(mainEsc(), &QAction::triggered);
    typeKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([form] { return !form->isVisible(); })) << "Form67 stays open on Esc";
    EXPECT_EQ(mainEscRan.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(AfterAClickOn, MultiSearchEsc, ::testing::Values("", "SynEdit1", "ListBox1", "SpinEdit2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return *info.param ? std::string(info.param) : std::string("Nothing");
                         });

// A found row shown from the multi-search window: the grid scrolls only its rows, and only when the
// row is out of view.
struct FoundRow {
    const char* name;
    int topBefore;
    int row;
    int (*expectedTop)(int row, int visibleRows);
};

void PrintTo(const FoundRow& f, std::ostream* out)
{
    *out << f.name;
}

const FoundRow kFoundRows[] = {
    {"InView", 1, 6, [](int, int) { return 1; }},
    {"BelowTheView", 1, 90, [](int row, int visible) { return row - visible + 2; }},
    {"AboveTheView", 60, 6, [](int row, int) { return row; }},
};

class MultiSearchFoundRow : public SearchWindows, public ::testing::WithParamInterface<FoundRow> {};

TEST_P(MultiSearchFoundRow, KeepsTheDataColumnsInView)
{
    const FoundRow& f = GetParam();
    grid().setRowCount(101);
    for (int row = 1; row <= 100; ++row) {
        grid().setCell(1, row, QStringLiteral("item %1").arg(row));
        grid().setCell(2, row, QString::number(row * 10));
        grid().setCell(3, row, QStringLiteral("note"));
    }
    grid().setCell(1, f.row, QStringLiteral("pear"));
    settle(100);
    setTopRow(table(), f.topBefore);
    settle(100);
    const int visible = visibleRowCount(table());
    ASSERT_GT(visible, 8);
    ASSERT_EQ(topRow(table()), f.topBefore);
    ASSERT_EQ(leftCol(table()), 1);

    QWidget* form = openMultiSearch();
    ASSERT_NE(form, nullptr);
    form->findChild<QPlainTextEdit*>(QStringLiteral("SynEdit1"))->setPlainText(QStringLiteral("pear"));
    clickWidget(form->findChild<QWidget*>(QStringLiteral("Button1")));
    auto* terms = form->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    ASSERT_TRUE(waitFor([terms] { return terms->count() == 1; })) << "the term was not found";
    // Selecting the term shows its first row.
    clickWidgetAt(terms->viewport(), terms->visualItemRect(terms->item(0)).center());
    ASSERT_TRUE(waitFor([this, f] { return grid().row() == f.row; })) << "the found row was not selected";
    settle(200);

    EXPECT_EQ(grid().selection(), (GridRect{1, f.row, grid().colCount() - 1, f.row}));
    EXPECT_EQ(leftCol(table()), 1) << "the grid scrolled away from the data columns";
    EXPECT_GE(visibleColCount(table()), 3);
    EXPECT_EQ(topRow(table()), f.expectedTop(f.row, visible));
}

INSTANTIATE_TEST_SUITE_P(Rows, MultiSearchFoundRow, ::testing::ValuesIn(kFoundRows),
                         [](const ::testing::TestParamInfo<FoundRow>& info) { return std::string(info.param.name); });

// Hiding the search panel from its search box (Esc, or a click on "Закрыть") after a search leaves the
// keyboard in the grid: the next key moves the current cell, and no key reaches the cell editor.
class SearchPanelHides : public SearchWindows, public ::testing::WithParamInterface<const char*> {};

TEST_P(SearchPanelHides, GivesTheKeyboardToTheGrid)
{
    grid().setCell(2, 3, QStringLiteral("banana"));
    // The search tool button shows the panel; the user clicks into the search box and finds the text.
    runCommandByUser(*window, window->commands().action(QStringLiteral("ToolButton17")));
    auto* panel = window->findChild<SearchPanel*>();
    ASSERT_NE(panel, nullptr);
    QWidget* box = panel->findChild<QWidget*>(QStringLiteral("Edit1"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitFor([box] { return box->isVisible(); })) << "the search panel did not open";
    settle(200);
    clickWidget(box);
    ASSERT_TRUE(waitFor([box] { return box->hasFocus(); })) << "the search box did not take the focus";
    xdotool({QStringLiteral("type"), QStringLiteral("banana")});
    typeKeys(QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([this] { return grid().col() == 2 && grid().row() == 3; })) << "the search found nothing";

    if (QString(QLatin1String(GetParam())) == u"Button3")
        clickWidget(panel->findChild<QWidget*>(QStringLiteral("Button3")));
    else
        typeKeys(QLatin1String(GetParam()));
    ASSERT_TRUE(waitFor([box] { return !box->isVisible(); })) << "the search panel stays shown";
    settle(200);
    EXPECT_EQ(QApplication::focusWidget(), table()) << "the keyboard is in "
                                                    << (QApplication::focusWidget()
                                                            ? QApplication::focusWidget()->objectName().toStdString()
                                                            : std::string("no control"));

    typeKeys(QStringLiteral("Down"));
    EXPECT_TRUE(waitFor([this] { return grid().row() == 4; })) << "Down did not move the current cell";
    EXPECT_EQ(grid().cell(2, 3), QStringLiteral("banana"));
}

INSTANTIATE_TEST_SUITE_P(By, SearchPanelHides, ::testing::Values("Escape", "Button3"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
