#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/fill_commands.h"
#include "mainwindow/ui/fill_map_window.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/merge_commands.h"
#include "mainwindow/ui/sheet_view.h"
#include "tablefuncs/ui/merge_table_window.h"
#include "workbook/list_rows.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "support/printers.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

constexpr int kProducts = 300;

// The rows that differ between two readings of a sheet, as "row: before → after".
QStringList changedRows(const QStringList& before, const QStringList& after)
{
    QStringList changed;
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (before.value(i) != after.value(i))
            changed << u"%1: %2 → %3"_qs.arg(i + 1).arg(before.value(i), after.value(i));
    }
    return changed;
}

void setRow(StringGrid& grid, int row, const QStringList& cells)
{
    for (int i = 0; i < cells.size(); ++i)
        grid.setCell(i + 1, row, cells[i]);
}

// Two sheets of the same products «Item A1»… under different headers: sheet A (the first tab) and
// sheet B (a new tab). Windows are filled from A; B is active or A closed when they are used.
class SheetWindows : public MainWindowOnDesktop {
public:
    MainWindow& mainWindow() { return *window; }
    Sheets& model() { return window->sheetModel(); }
    StringGrid& gridOf(int sheet) { return *model().grid(sheet); }
    QTableView* viewOf(int sheet) { return window->sheetView(sheet)->gridView(); }
    QWidget* form(const char* name) { return topLevel(QLatin1String(name)); }
    template <typename T>
    T* control(const char* window, const char* name)
    {
        QWidget* w = form(window);
        return w ? ownChild<T>(*w, QLatin1String(name)) : nullptr;
    }
    // A click on a control of a window that has stopped moving, as a user makes it.
    void clickControl(const char* window, const char* name)
    {
        auto* c = control<QWidget>(window, name);
        ASSERT_TRUE(c && c->isVisible()) << window << "." << name;
        steadyRect([c] { return c->window()->frameGeometry(); });
        clickWidget(c);
    }
    // The rows as the user reads them, cells joined by ";".
    QStringList cells(int sheet)
    {
        const StringGrid& grid = gridOf(sheet);
        QStringList rows;
        for (int row = 1; row < grid.rowCount(); ++row)
            rows << grid.rowCells(row).mid(1).join(u';');
        return rows;
    }
    void fill(int sheet, const QStringList& header)
    {
        StringGrid& grid = gridOf(sheet);
        grid.setSize(6, kProducts + 2);
        setRow(grid, 1, header);
        for (int n = 1; n <= kProducts; ++n)
            setRow(grid, n + 1, {u"Item A%1"_qs.arg(n), u"%1"_qs.arg(n * 10), u"p%1.jpg"_qs.arg(n), u"d%1"_qs.arg(n)});
    }
    void fillSheetA()
    {
        sheetA = model().t_ActiveDataEntryIndex();
        fill(sheetA, {u"name"_qs, u"price"_qs, u"img"_qs, u"desc"_qs});
    }
    // Sheet B on a new tab, which becomes the active one.
    void openSheetB()
    {
        clickMainWindow();
        runCommandByUser(*window, window->commands().action(u"ToolButton8"_qs));
        ASSERT_TRUE(waitFor([this] { return model().t_ActiveDataEntryIndex() != sheetA; })) << "no new sheet";
        sheetB = model().t_ActiveDataEntryIndex();
        fill(sheetB, {u"title"_qs, u"cost"_qs, u"pic"_qs, u"color"_qs});
    }
    void clickTab(int sheet)
    {
        QTabBar* tabs = window->pageControl()->tabBar();
        clickWidgetAt(tabs, tabs->tabRect(model().tabOfSheet(sheet)).center());
        ASSERT_TRUE(waitFor([this, sheet] { return model().t_ActiveDataEntryIndex() == sheet; })) << "the tab was not taken";
    }
    void closeSheetA()
    {
        ASSERT_NO_FATAL_FAILURE(clickTab(sheetA));
        rec.answers = {Host::Answer::Yes};  // close it without saving
        runCommandByUser(*window, window->commands().action(u"ToolButton10"_qs));
        ASSERT_TRUE(waitFor([this] { return !model().grid(sheetA); })) << "sheet A was not closed";
        rec.answers.clear();
        ASSERT_EQ(model().t_ActiveDataEntryIndex(), sheetB);
    }
    void clickMainWindow()
    {
        if (activeTopLevel() == window.get())
            return;
        QTabBar* tabs = window->pageControl()->tabBar();
        clickWidgetAt(tabs, tabs->tabRect(tabs->currentIndex()).center());
        ASSERT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); })) << "the main window is not active";
    }
    MergeTableWindow& mergeWindow() { return *window->findChild<MergeCommands*>()->mergeTable(); }

    int sheetA = -1;
    int sheetB = -1;
};

// A window filled from sheet A: how it is filled, the clicks that use it, and what those clicks do to
// sheet A when they reach it.
struct SheetWindow {
    const char* name;
    std::function<void(SheetWindows&)> make;
    std::function<void(SheetWindows&)> use;
    std::function<void(SheetWindows&)> expectDoneInA;
    QStringList words;  // said when the use reached sheet A
};

void PrintTo(const SheetWindow& w, std::ostream* out)
{
    *out << w.name;
}

// «⇄» of the merge window over the added table name;extra;weight;size: "Auto" shows A's headers.
void showHeaderTransfer(SheetWindows& t)
{
    StringGrid& added = t.mergeWindow().addedTable();
    setRow(added, 1, {u"name"_qs, u"extra"_qs, u"weight"_qs, u"size"_qs});
    setRow(added, 2, {u"Item A3"_qs, u"NEWVAL"_qs, u"1kg"_qs, u"L"_qs});
    QWidget* form64 = openByUser(t.mainWindow(), {command("CSV5"), click("Form41", "ToolButton3")}, "Form64");
    ASSERT_NE(form64, nullptr);
    moveToScreenCorner(t.form("Form41"));
    moveToScreenCorner(form64);
    ASSERT_EQ(t.control<QTableWidget>("Form64", "StringGrid1")->item(1, 3)->text(), u"img"_qs);
}

// Column 3 picked in both header grids, then «Заменить заголовки…».
void transferFromColumn3(SheetWindows& t)
{
    for (const char* name : {"StringGrid1", "StringGrid2"}) {
        auto* grid = t.control<QTableWidget>("Form64", name);
        steadyRect([grid] { return grid->window()->frameGeometry(); });
        clickWidgetAt(grid->viewport(), grid->visualItemRect(grid->item(1, 3)).center());
        ASSERT_TRUE(waitFor([grid] { return grid->currentColumn() == 3; })) << name << ": column 3 not picked";
    }
    ASSERT_NO_FATAL_FAILURE(t.clickControl("Form64", "Button1"));
}

void expectHeadersTransferred(SheetWindows& t)
{
    const QStringList a = t.cells(t.sheetA);
    EXPECT_EQ(a.value(0), u"name;price;weight;size"_qs);
    EXPECT_EQ(a.value(1), u"Item A1;10"_qs);
}

// "Ручное сопоставление" with both lists filled (the main one from A) and the mapping 2-4o.
void showManualMatching(SheetWindows& t)
{
    StringGrid& added = t.mergeWindow().addedTable();
    setRow(added, 1, {u"name"_qs, u"extra"_qs});
    setRow(added, 2, {u"Item A3"_qs, u"NEWVAL"_qs});
    setRow(added, 3, {u"Item A5"_qs, u"OTHER"_qs});
    QWidget* form49 = openByUser(t.mainWindow(), {command("CSV5"), click("Form41", "Button5")}, "Form49");
    ASSERT_NE(form49, nullptr);
    moveToScreenCorner(t.form("Form41"));
    moveToScreenCorner(form49);
    ASSERT_NO_FATAL_FAILURE(t.clickControl("Form49", "Button1"));
    ASSERT_NO_FATAL_FAILURE(t.clickControl("Form49", "Button2"));
    ASSERT_TRUE(waitFor([&t] { return t.control<QListWidget>("Form49", "ListBox2")->count() == kProducts; }))
        << "the main titles were not listed";
    t.control<QPlainTextEdit>("Form49", "Memo1")->setPlainText(u"2-4o"_qs);
}

// «Item A3» chosen in both lists, then «Добавить данные».
void addDataOfItemA3(SheetWindows& t)
{
    ASSERT_NO_FATAL_FAILURE(clickListItem(t.control<QListWidget>("Form49", "ListBox2"), u"Item A3"_qs));
    ASSERT_NO_FATAL_FAILURE(clickListItem(t.control<QListWidget>("Form49", "ListBox1"), u"|Item A3"_qs));
    ASSERT_NO_FATAL_FAILURE(t.clickControl("Form49", "Button3"));
}

void expectDataAdded(SheetWindows& t)
{
    EXPECT_TRUE(waitFor([&t] { return t.gridOf(t.sheetA).cell(4, 4) == u"NEWVAL"_qs; }))
        << "A's row of Item A3 reads " << t.cells(t.sheetA).value(3).toStdString();
    EXPECT_EQ(t.control<QLabel>("Form49", "Label4")->text(), u"Данные вставлены в строки основной таблицы: 4"_qs);
}

// The fill map of A.
void showFillMap(SheetWindows& t)
{
    QWidget* form57 = openByUser(t.mainWindow(), {command("ToolButton72")}, "Form57");
    ASSERT_NE(form57, nullptr);
    moveToScreenCorner(form57);
    ASSERT_NO_FATAL_FAILURE(t.clickControl("Form57", "Button1"));
    ASSERT_TRUE(waitFor([&t] { return t.mainWindow().findChild<FillCommands*>()->mapWindow()->map().lastRow == kProducts + 1; }))
        << "no map of A";
}

// A press on the map's pixel row of grid row 100.
void pressMapAtRow100(SheetWindows& t)
{
    QWidget* canvas = t.control<QScrollArea>("Form57", "ScrollBox1")->widget();
    steadyRect([canvas] { return canvas->window()->frameGeometry(); });
    clickWidgetAt(canvas, QPoint(5, 99));
}

void expectScrolledToRow100(SheetWindows& t)
{
    EXPECT_TRUE(waitFor([&t] { return topRow(t.viewOf(t.sheetA)) == 100; }))
        << "A's top row is " << topRow(t.viewOf(t.sheetA));
}

const SheetWindow kWindows[] = {
    {"header transfer", showHeaderTransfer, transferFromColumn3, expectHeadersTransferred, {u"Готово"_qs}},
    {"manual matching", showManualMatching, addDataOfItemA3, expectDataAdded, {}},
    {"fill map", showFillMap, pressMapAtRow100, expectScrolledToRow100, {}},
};

class WindowOfAnotherSheet : public SheetWindows, public ::testing::WithParamInterface<SheetWindow> {
protected:
    void SetUp() override
    {
        SheetWindows::SetUp();
        if (HasFatalFailure())
            return;
        fillSheetA();
        ASSERT_NO_FATAL_FAILURE(GetParam().make(*this));
    }
};

// Filled from A, used with B active: the window's work goes into A, whose tab it takes; B's cells and
// place stay as they were.
TEST_P(WindowOfAnotherSheet, WorksOnItsOwnSheet)
{
    ASSERT_NO_FATAL_FAILURE(openSheetB());
    const QStringList b = cells(sheetB);
    const int bTop = topRow(viewOf(sheetB));
    rec.messages.clear();

    ASSERT_NO_FATAL_FAILURE(GetParam().use(*this));
    EXPECT_TRUE(waitFor([this] { return model().t_ActiveDataEntryIndex() == sheetA; })) << "A's tab was not taken";
    GetParam().expectDoneInA(*this);
    EXPECT_EQ(changedRows(b, cells(sheetB)), QStringList());
    EXPECT_EQ(topRow(viewOf(sheetB)), bTop);
    EXPECT_EQ(rec.messages, GetParam().words);
}

// Filled from A, used once A is closed: the window says so and B's cells and place stay as they were.
TEST_P(WindowOfAnotherSheet, SaysItsSheetIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(openSheetB());
    ASSERT_NO_FATAL_FAILURE(closeSheetA());
    const QStringList b = cells(sheetB);
    const int bTop = topRow(viewOf(sheetB));
    rec.messages.clear();

    ASSERT_NO_FATAL_FAILURE(GetParam().use(*this));
    EXPECT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); })) << "the window said nothing";
    EXPECT_EQ(rec.messages, QStringList{kListOfClosedSheet});
    EXPECT_EQ(model().t_ActiveDataEntryIndex(), sheetB);
    EXPECT_EQ(changedRows(b, cells(sheetB)), QStringList());
    EXPECT_EQ(topRow(viewOf(sheetB)), bTop);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowOfAnotherSheet, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<SheetWindow>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = c == ' ' ? '_' : c;
                             return name;
                         });

QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The merge works on the active sheet: its list of the main table's columns follows the tabs.
TEST_F(SheetWindows, MergeListsTheActiveSheetsColumns)
{
    fillSheetA();
    ASSERT_NE(openByUser(*window, {command("CSV5")}, "Form41"), nullptr);
    moveToScreenCorner(form("Form41"));
    ASSERT_NO_FATAL_FAILURE(clickControl("Form41", "ToolButton1"));
    auto* columns = control<QListWidget>("Form41", "ListBox1");
    const QStringList a{u"name"_qs, u"price"_qs, u"img"_qs, u"desc"_qs};
    const QStringList b{u"title"_qs, u"cost"_qs, u"pic"_qs, u"color"_qs};
    ASSERT_TRUE(waitFor([&] { return itemTexts(columns) == a; })) << itemTexts(columns).join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(openSheetB());
    // The new sheet's headers are typed after it opened: a click on its tab lists them.
    ASSERT_NO_FATAL_FAILURE(clickTab(sheetA));
    ASSERT_NO_FATAL_FAILURE(clickTab(sheetB));
    EXPECT_TRUE(waitFor([&] { return itemTexts(columns) == b; })) << itemTexts(columns).join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(closeSheetA());
    EXPECT_EQ(itemTexts(columns), b);
}

// The navigation window's column list shows the names the header transfer wrote.
TEST_F(SheetWindows, NavigationListsTransferredHeaders)
{
    fillSheetA();
    ASSERT_NE(openByUser(*window, {command("ToolButton55")}, "Form40"), nullptr);
    auto* columns = control<QListWidget>("Form40", "ListBox2");
    ASSERT_TRUE(waitFor([&] { return itemTexts(columns).value(2) == u"img"_qs; })) << "A's columns are not listed";
    ASSERT_NO_FATAL_FAILURE(showHeaderTransfer(*this));
    rec.messages.clear();
    ASSERT_NO_FATAL_FAILURE(transferFromColumn3(*this));
    ASSERT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); }));
    ASSERT_EQ(rec.messages, QStringList{u"Готово"_qs});
    EXPECT_EQ(itemTexts(columns), (QStringList{u"name"_qs, u"price"_qs, u"weight"_qs, u"size"_qs}));
}

}  // namespace
