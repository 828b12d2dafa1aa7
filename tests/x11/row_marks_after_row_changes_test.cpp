#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/sort_panel.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

class RowMarksAfterRowChanges;

// Rows changed around two marked products: the steps before the marks are taken, those after them,
// and the products that must be left once «Удалить отмеченные строки» has run.
struct RowChange {
    const char* name;
    std::function<void(RowMarksAfterRowChanges&)> before;
    std::function<void(RowMarksAfterRowChanges&)> after;
    QStringList gone;
};

void PrintTo(const RowChange& c, std::ostream* out)
{
    *out << c.name;
}

// A header and the products Item A1 .. Item A20 in rows 2 .. 21.
class RowMarksAfterRowChanges : public MainWindowOnDesktop, public ::testing::WithParamInterface<RowChange> {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        grid().setCell(1, 1, u"name"_qs);
        for (int i = 1; i <= 20; ++i)
            grid().setCell(1, i + 1, u"Item A"_qs + QString::number(i));
        settle(100);
    }

public:
    StringGrid& grid() { return window->activeSheetView()->grid(); }
    int rowOf(const QString& product)
    {
        for (int row = 1; row < grid().rowCount(); ++row) {
            if (grid().cell(1, row) == product)
                return row;
        }
        return -1;
    }
    void runByUser(const char* command) { runCommandByUser(*window, window->commands().action(QLatin1String(command))); }
    // Makes the row of `product` current and runs `command` on it.
    void onRowOf(const QString& product, const char* command)
    {
        clickCell(*window, 1, rowOf(product));
        ASSERT_EQ(grid().row(), rowOf(product));
        runByUser(command);
    }
    // Z-A on column 1 from row 2, through the sort panel put at that cell.
    void sortZToA()
    {
        clickCell(*window, 1, 2, u"ctrl+shift"_qs);
        auto* panel = window->findChild<SortPanel*>();
        ASSERT_TRUE(waitFor([panel] { return panel->isVisible(); })) << "the sort panel is not shown";
        settle(200);  // the panel is placed at the cell once shown
        auto* zToA = panel->findChild<QRadioButton*>(u"RadioButton4"_qs);
        clickWidgetAt(zToA, QPoint(8, zToA->height() / 2));  // on its circle: the button is wider than its text
        ASSERT_TRUE(waitFor([zToA] { return zToA->isChecked(); })) << "Z-A was not chosen";
        clickWidget(panel->findChild<QWidget*>(u"Button10"_qs));
        ASSERT_TRUE(waitFor([this] { return grid().cell(1, 2) != u"Item A1"; })) << "the rows were not sorted";
    }
    QStringList products()
    {
        QStringList list;
        for (int row = 2; row < grid().rowCount(); ++row) {
            if (!grid().cell(1, row).isEmpty())
                list << grid().cell(1, row);
        }
        list.sort();
        return list;
    }
};

const RowChange kRowChanges[] = {
    // The delete button clicked right after the Ctrl+clicks.
    {"NoChange", nullptr, nullptr, {}},
    {"InsertAbove", nullptr, [](RowMarksAfterRowChanges& t) { t.onRowOf(u"Item A2"_qs, "ToolButton47"); }, {}},
    {"DeleteAbove", nullptr, [](RowMarksAfterRowChanges& t) { t.onRowOf(u"Item A1"_qs, "ToolButton50"); },
     {u"Item A1"_qs}},
    {"Sort", nullptr, [](RowMarksAfterRowChanges& t) { t.sortZToA(); }, {}},
    // The marks are taken after a deletion that the undo then takes back.
    {"UndoOfADeletion", [](RowMarksAfterRowChanges& t) { t.onRowOf(u"Item A1"_qs, "ToolButton50"); },
     [](RowMarksAfterRowChanges& t) { t.runByUser("ToolButton14"); }, {}},
};

// Item A3 and Item A4 are marked by Ctrl+click; whatever moved their rows, the deletion takes them and
// no other product.
TEST_P(RowMarksAfterRowChanges, DeleteOnlyTheMarkedProducts)
{
    const RowChange& c = GetParam();
    QStringList expected = products();
    if (c.before) {
        c.before(*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    clickCell(*window, 1, rowOf(u"Item A3"_qs), u"ctrl"_qs);
    clickCell(*window, 1, rowOf(u"Item A4"_qs), u"ctrl"_qs);
    auto* counter = ownChild<QWidget>(*window, u"Label3"_qs);
    ASSERT_TRUE(waitFor([counter] { return counter && counter->property("text").toString().startsWith(u"Строк отмечено: 2"); }))
        << "the two rows were not marked";
    if (c.after) {
        c.after(*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    rec.messages.clear();
    clickWidget(ownChild<QPushButton>(*window, u"Button8"_qs));
    ASSERT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); })) << "the deletion said nothing";

    EXPECT_EQ(rec.messages, QStringList{u"Удалено: 2"_qs});
    for (const QString& product : c.gone + QStringList{u"Item A3"_qs, u"Item A4"_qs})
        expected.removeOne(product);
    EXPECT_EQ(products(), expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, RowMarksAfterRowChanges, ::testing::ValuesIn(kRowChanges),
                         [](const ::testing::TestParamInfo<RowChange>& info) { return info.param.name; });

}  // namespace
