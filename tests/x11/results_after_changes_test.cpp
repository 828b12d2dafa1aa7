#include "mainwindow/table_multi_search.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/sort_panel.h"
#include "workbook/grid_primitives.h"
#include "workbook/run_rows.h"
#include "workbook/string_grid.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "sample_sheets.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

using namespace korvel;
using namespace korvel::testing;

namespace {

// Windows that keep row numbers from a run, used after the sheet's rows changed.
class ResultsAfterChanges : public MainWindowOnDesktop {
protected:
    StringGrid& grid() { return window->activeSheetView()->grid(); }
    QAction* command(const char* name) { return window->commands().action(QLatin1String(name)); }

    // Clicks the item `text` of `list` and waits until it is the current one.
    static void clickItem(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        clickWidgetAt(list->viewport(), list->visualItemRect(items.front()).center());
        ASSERT_TRUE(waitFor([list, &items] { return list->currentItem() == items.front() && list->hasFocus(); }));
    }

    // Opens the multi search by the right button on its tool button, or brings it back.
    QWidget* showMultiSearch()
    {
        auto* searchButton = window->findChild<QToolButton*>(QStringLiteral("ToolButton17"));
        EXPECT_TRUE(searchButton && searchButton->isVisible());
        if (!searchButton)
            return nullptr;
        clickWidget(searchButton, Qt::RightButton);
        QWidget* form = nullptr;
        EXPECT_TRUE(waitFor([&form] { return (form = topLevel(QStringLiteral("Form67"))) && activeTopLevel() == form; }))
            << "Form67 did not open";
        return form;
    }
    // Searches `terms` in `column` and goes back to the main window with Esc.
    void multiSearch(int column, const QString& terms)
    {
        QWidget* form = showMultiSearch();
        ASSERT_TRUE(form);
        form->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->setValue(column);
        form->findChild<QPlainTextEdit*>(QStringLiteral("SynEdit1"))->setPlainText(terms);
        clickWidget(form->findChild<QWidget*>(QStringLiteral("Button1")));
        auto* found = form->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        ASSERT_TRUE(waitFor([found] { return found->count() > 0; })) << "no term was found";
        typeKeys(QStringLiteral("Escape"));
        ASSERT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); }));
    }
};

// A multi search finds "x" in rows 2 and 5; a Z-A sort moves other rows there; the deletion of the
// found rows is refused and no row goes.
TEST_F(ResultsAfterChanges, MultiSearchDeletesNothingAfterASort)
{
    for (int row = 1; row <= 6; ++row) {
        grid().setCell(1, row, QStringLiteral("row %1").arg(row));
        grid().setCell(2, row, row == 2 || row == 5 ? QStringLiteral("x") : QStringLiteral("other"));
    }
    ASSERT_NO_FATAL_FAILURE(multiSearch(2, QStringLiteral("x")));

    // Z-A from row 2 on column 1 (the sort panel put at that cell).
    clickCell(*window, 1, 2, QStringLiteral("ctrl+shift"));
    auto* panel = window->findChild<SortPanel*>();
    ASSERT_TRUE(waitFor([panel] { return panel->isVisible(); })) << "the sort panel is not shown";
    settle(200);  // the panel is placed at the cell once shown
    auto* zToA = panel->findChild<QRadioButton*>(QStringLiteral("RadioButton4"));
    clickWidgetAt(zToA, QPoint(8, zToA->height() / 2));  // on its circle: the button is wider than its text
    ASSERT_TRUE(waitFor([zToA] { return zToA->isChecked(); })) << "Z-A was not chosen";
    clickWidget(panel->findChild<QWidget*>(QStringLiteral("Button10")));
    ASSERT_TRUE(waitFor([this] { return grid().cell(1, 2) == u"row 6"; })) << "the rows were not sorted";

    QWidget* form = showMultiSearch();
    ASSERT_TRUE(form);
    clickWidget(form->findChild<QWidget*>(QStringLiteral("Button3")));
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    clickWidgetAt(menu, menu->actionGeometry(menu->findChild<QAction*>(QStringLiteral("N1"))).center());
    ASSERT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); })) << "the deletion said nothing";

    EXPECT_EQ(rec.messages, QStringList{kRowsChangedSinceRun});
    EXPECT_EQ(GETLastRow(grid()), 6);
    const QStringList sorted{"row 1", "row 6", "row 5", "row 4", "row 3", "row 2"};
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(grid().cell(1, row), sorted[row - 1]) << row;
}

// A multi search on a 40-row sheet finds "x" in row 20. Down, again and again into the grid's last
// row, adds 30 empty rows below the table: no row moved, so a click on the found term still selects
// row 20.
TEST_F(ResultsAfterChanges, MultiSearchSelectsItsRowAfterTheGridGrewBelow)
{
    grid().setRowCount(43);  // as a load leaves a 40-row table: two empty rows below it
    for (int row = 1; row <= 40; ++row)
        grid().setCell(1, row, row == 20 ? QStringLiteral("x") : QStringLiteral("row %1").arg(row));
    ASSERT_NO_FATAL_FAILURE(multiSearch(1, QStringLiteral("x")));

    clickCell(*window, 1, 40);
    ASSERT_EQ(grid().row(), 40);
    for (int i = 0; i < 30; ++i)
        typeKeys(QStringLiteral("Down"));
    ASSERT_TRUE(waitFor([this] { return grid().row() == 70; })) << "the current cell is in row " << grid().row();
    EXPECT_EQ(grid().rowCount(), 72);

    QWidget* form = showMultiSearch();
    ASSERT_TRUE(form);
    clickItem(form->findChild<QListWidget*>(QStringLiteral("ListBox1")), QStringLiteral("x"));
    EXPECT_TRUE(waitFor([this] { return grid().row() == 20; })) << "the found row was not selected";
    EXPECT_EQ(grid().selection(), (GridRect{1, 20, grid().colCount() - 1, 20}));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'|').toStdString();
}

// The duplicate viewer lists group "a" (rows 2, 4); a row above 4 is deleted, so row 4 holds a "b".
// Space on row 2 of the group marks no row; with the rows as they were found it marks row 4.
TEST_F(ResultsAfterChanges, DuplicateViewerMarksNoRowAfterARowDeletion)
{
    fillDuplicateKeys(*window);
    runCommandByUser(*window, command("N50"));
    QWidget* form11 = topLevel(QStringLiteral("Form11"));
    ASSERT_TRUE(waitFor([form11] { return form11 && form11->isVisible(); })) << "Form11 did not open";
    clickWidget(form11->findChild<QWidget*>(QStringLiteral("RadioButton3")));
    clickWidget(form11->findChild<QWidget*>(QStringLiteral("Button1")));
    auto* groups = form11->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    auto* rows = form11->findChild<QListWidget*>(QStringLiteral("ListBox2"));
    ASSERT_TRUE(waitFor([groups] { return groups->isVisible() && groups->count() == 2; })) << "no groups listed";

    // Space with the rows unchanged: the group's other row gets the note.
    clickItem(rows, QStringLiteral("2"));
    typeKeys(QStringLiteral("space"));
    ASSERT_TRUE(waitFor([this] { return grid().cell(2, 4) == u"Дубль с: a"; })) << "the note was not written";
    EXPECT_TRUE(rec.messages.isEmpty());
    // Its own note moved no row: Space again is still taken.
    grid().setCell(2, 4, QString());
    typeKeys(QStringLiteral("space"));
    ASSERT_TRUE(waitFor([this] { return grid().cell(2, 4) == u"Дубль с: a"; })) << "the second note was refused";
    grid().setCell(2, 4, QString());

    // Row 3 ("b") goes with the tool button: row 4 now holds the "b" that was row 5.
    clickCell(*window, 1, 3);
    ASSERT_EQ(grid().row(), 3);
    runCommandByUser(*window, command("ToolButton50"));
    ASSERT_TRUE(waitFor([this] { return grid().cell(1, 4) == u"b"; })) << "row 3 was not deleted";

    clickItem(rows, QStringLiteral("2"));
    rec.messages.clear();
    typeKeys(QStringLiteral("space"));
    EXPECT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); })) << "Space said nothing";
    EXPECT_EQ(rec.messages, QStringList{kRowsChangedSinceRun});
    for (int row = 1; row < grid().rowCount(); ++row)
        EXPECT_TRUE(grid().cell(2, row).isEmpty()) << "row " << row << " got " << grid().cell(2, row).toStdString();
}

}  // namespace
