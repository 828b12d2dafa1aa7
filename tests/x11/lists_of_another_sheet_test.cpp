#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/list_rows.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "support/printers.h"
#include "sample_sheets.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <ostream>

using namespace korvel;
using namespace korvel::testing;

namespace {

QWidget* control(const char* window, const char* name)
{
    QWidget* w = topLevel(QLatin1String(window));
    return w ? w->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

QListWidget* list(const char* window, const char* name)
{
    return qobject_cast<QListWidget*>(control(window, name));
}

// A click on a control of a window that has stopped moving, as a user makes it.
void clickControl(const char* window, const char* name)
{
    QWidget* c = control(window, name);
    ASSERT_TRUE(c && c->isVisible()) << window << "." << name;
    steadyRect([c] { return c->window()->frameGeometry(); });
    clickWidget(c);
}

QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The image viewer (F3 on D2) over the pictures a.jpg, b.jpg, c.jpg, a.jpg of rows 2-5, all in its folder.
void viewPictures(MainWindow& window, const TempConfig& config)
{
    const QString folder = config.path() + u"pictures/"_qs;
    QDir().mkpath(folder);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(picture.save(folder + QLatin1String(name), "PNG"));
    StringGrid& grid = window.activeSheetView()->grid();
    const QStringList names{"a.jpg", "b.jpg", "c.jpg", "a.jpg"};
    for (int i = 0; i < names.size(); ++i)
        grid.setCell(4, i + 2, names[i]);
    auto* viewer = window.findChild<QWidget*>(u"Form37"_qs);
    ASSERT_NE(viewer, nullptr);
    ownChild<QLineEdit>(*viewer, u"Edit22"_qs)->setText(folder);
    clickCell(window, 4, 2);
    runCommandByUser(window, window.commands().action(u"F3_F37"_qs));
    ASSERT_TRUE(waitFor([] { return list("Form37", "LB1") && list("Form37", "LB1")->count() == 4; }))
        << "the viewer does not list four pictures";
}

// A highlighting run of the duplicate rows function over keys "a" (rows 2, 4) and "b" (3, 5, 6).
void highlightDuplicates(MainWindow& window, const TempConfig&)
{
    fillDuplicateKeys(window);
    runCommandByUser(window, window.commands().action(u"N50"_qs));
    ASSERT_TRUE(waitFor([] { return topLevel(u"Form11"_qs); })) << "Form11 did not open";
    clickControl("Form11", "RadioButton3");
    clickControl("Form11", "Button1");
    ASSERT_TRUE(waitFor([] { return list("Form11", "ListBox1")->isVisible() && list("Form11", "ListBox1")->count() == 2; }))
        << "no groups listed";
}

// "Получить данные" in the near-duplicate finder over four titles in rows 2-5.
void loadTitles(MainWindow& window, const TempConfig&)
{
    fillTitles(window);
    runCommandByUser(window, window.commands().action(u"N116"_qs));
    ASSERT_TRUE(waitFor([] { return topLevel(u"Form52"_qs); })) << "Form52 did not open";
    clickControl("Form52", "Button1");
    ASSERT_TRUE(waitFor([] { return list("Form52", "ListBox1")->count() == 4 && control("Form52", "Button1")->isEnabled(); }))
        << "the titles were not loaded";
}

// The multi search for "a" and "b" in the duplicate keys; the rows of "b" (3, 5, 6) listed.
void searchTerms(MainWindow& window, const TempConfig&)
{
    fillDuplicateKeys(window);
    ASSERT_TRUE(openByUser(window, {click("Form1", "ToolButton17", Qt::RightButton)}, "Form67"));
    clickControl("Form67", "SynEdit1");
    for (const char* key : {"a", "Return", "b"})
        typeKeys(QLatin1String(key));
    clickControl("Form67", "Button1");
    ASSERT_TRUE(waitFor([] { return list("Form67", "ListBox1")->count() == 2; })) << "the terms were not found";
    ASSERT_NO_FATAL_FAILURE(clickListItem(list("Form67", "ListBox1"), u"b"_qs));
    ASSERT_TRUE(waitFor([] { return list("Form67", "ListBox2")->count() == 3; })) << "the rows of b are not listed";
}

// "Генерация описаний" with the template {CELL(5)} into column 6 over five products of four columns,
// invalid ones skipped: every row 2-6 is listed as invalid.
void generateDescriptions(MainWindow& window, const TempConfig&)
{
    StringGrid& grid = window.activeSheetView()->grid();
    for (int row = 2; row <= 6; ++row) {
        for (int col = 1; col <= 4; ++col)
            grid.setCell(col, row, u"p%1 c%2"_qs.arg(row).arg(col));
    }
    QWidget* form = openByUser(window, {command("N81")}, "Form11");
    ASSERT_NE(form, nullptr);
    ownChild<QsciScintilla>(*form, u"SynEdit1"_qs)->setText(u"{CELL(5)}"_qs);
    ownChild<QCheckBox>(*form, u"CheckBox11"_qs)->setChecked(true);
    ownChild<QWidget>(*form, u"SpinEdit1"_qs)->setProperty("value", 6);
    clickControl("Form11", "Button1");
    ASSERT_TRUE(waitFor([] { return list("Form11", "ListBox3")->count() == 5; })) << "the invalid rows are not listed";
}

// A list that points at rows of the sheet it was made from: how it is made on the active sheet, the
// item clicked and the row of that sheet the click selects.
struct RowList {
    const char* name;
    const char* window;
    const char* list;
    std::function<void(MainWindow&, const TempConfig&)> make;
    const char* item;
    int row;
    bool doubleClick = false;
    // A refused click leaves the highlight on the item shown in the window (the viewer's large picture).
    bool highlightStaysOnShownItem = false;
};

void PrintTo(const RowList& l, std::ostream* out)
{
    *out << l.name;
}

const RowList kLists[] = {
    {"image viewer", "Form37", "LB1", viewPictures, "/c.jpg", 4, false, true},
    {"duplicate groups", "Form11", "ListBox1", highlightDuplicates, "b", 3},
    {"duplicate rows", "Form11", "ListBox2", highlightDuplicates, "4", 4},
    {"near duplicate titles", "Form52", "ListBox1", loadTitles, "blue table pine", 4, true},
    {"multi search rows", "Form67", "ListBox2", searchTerms, "5", 5},
    {"invalid descriptions", "Form11", "ListBox3", generateDescriptions, "4", 4},
};

class ListOfAnotherSheet : public MainWindowOnDesktop, public ::testing::WithParamInterface<RowList> {
protected:
    Sheets& model() { return window->sheetModel(); }
    StringGrid& gridOf(int sheet) { return *model().grid(sheet); }

    // Makes the list on the active sheet, then leaves that sheet with its current cell in row 1.
    void makeList()
    {
        listSheet = model().t_ActiveDataEntryIndex();
        ASSERT_NO_FATAL_FAILURE(GetParam().make(*window, config));
        moveToScreenCorner(list(GetParam().window, GetParam().list)->window());
        clickMainWindow();
        clickCell(*window, 1, 1);
        ASSERT_EQ(gridOf(listSheet).row(), 1);
    }
    // A new sheet on its own tab, with cell (2, 3) selected.
    void openAnotherSheet()
    {
        clickMainWindow();
        runCommandByUser(*window, window->commands().action(u"ToolButton8"_qs));
        ASSERT_TRUE(waitFor([this] { return model().t_ActiveDataEntryIndex() != listSheet; })) << "no new sheet";
        otherSheet = model().t_ActiveDataEntryIndex();
        clickCell(*window, 2, 3);
        ASSERT_EQ(gridOf(otherSheet).selection(), (GridRect{2, 3, 2, 3}));
    }
    void clickTab(int sheet)
    {
        QTabBar* tabs = window->pageControl()->tabBar();
        clickWidgetAt(tabs, tabs->tabRect(model().tabOfSheet(sheet)).center());
        ASSERT_TRUE(waitFor([this, sheet] { return model().t_ActiveDataEntryIndex() == sheet; })) << "the tab was not taken";
    }
    void clickMainWindow()
    {
        if (activeTopLevel() == window.get())
            return;
        QTabBar* tabs = window->pageControl()->tabBar();
        clickWidgetAt(tabs, tabs->tabRect(tabs->currentIndex()).center());
        ASSERT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); })) << "the main window is not active";
    }

    int listSheet = -1;
    int otherSheet = -1;
};

// The list was made on tab 1; tab 2 is active. A click on an item goes to tab 1 and selects the
// item's row there; tab 2 keeps its selected cell.
TEST_P(ListOfAnotherSheet, GoesToItsOwnSheet)
{
    const RowList& l = GetParam();
    ASSERT_NO_FATAL_FAILURE(makeList());
    ASSERT_NO_FATAL_FAILURE(openAnotherSheet());
    rec.messages.clear();

    QListWidget* rows = list(l.window, l.list);
    ASSERT_NE(rows, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickListItem(rows, QLatin1String(l.item), l.doubleClick));
    EXPECT_TRUE(waitFor([&] { return model().t_ActiveDataEntryIndex() == listSheet; })) << "tab 1 was not taken";
    EXPECT_TRUE(waitFor([&] { return gridOf(listSheet).row() == l.row; }))
        << "tab 1's current row is " << gridOf(listSheet).row();
    EXPECT_EQ(gridOf(otherSheet).selection(), (GridRect{2, 3, 2, 3}));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'|').toStdString();
}

// The list was made on tab 1, which is closed since. A click on an item says so, changes no cell
// selection and leaves the list as it was (the viewer's highlight on the picture it shows).
TEST_P(ListOfAnotherSheet, SaysItsSheetIsClosed)
{
    const RowList& l = GetParam();
    ASSERT_NO_FATAL_FAILURE(makeList());
    ASSERT_NO_FATAL_FAILURE(openAnotherSheet());
    ASSERT_NO_FATAL_FAILURE(clickTab(listSheet));
    rec.answers = {Host::Answer::Yes};  // when the run changed the sheet: close it all the same
    runCommandByUser(*window, window->commands().action(u"ToolButton10"_qs));
    ASSERT_TRUE(waitFor([this] { return !model().grid(listSheet); })) << "tab 1 was not closed";
    rec.answers.clear();
    ASSERT_EQ(model().t_ActiveDataEntryIndex(), otherSheet);
    rec.messages.clear();

    QListWidget* rows = list(l.window, l.list);
    ASSERT_NE(rows, nullptr);
    const QStringList listed = itemTexts(rows);
    const int shown = rows->currentRow();
    ASSERT_NO_FATAL_FAILURE(pressListItem(rows, QLatin1String(l.item), l.doubleClick));
    EXPECT_TRUE(waitFor([this] { return !rec.messages.isEmpty(); })) << "the click said nothing";
    if (l.highlightStaysOnShownItem) {
        EXPECT_GE(shown, 0);
        EXPECT_EQ(rows->currentRow(), shown);
    }
    EXPECT_EQ(rec.messages.value(0), kListOfClosedSheet);
    EXPECT_EQ(rec.messages.size(), 1) << rec.messages.join(u'|').toStdString();
    EXPECT_EQ(model().t_ActiveDataEntryIndex(), otherSheet);
    EXPECT_EQ(gridOf(otherSheet).selection(), (GridRect{2, 3, 2, 3}));
    EXPECT_EQ(itemTexts(rows), listed);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListOfAnotherSheet, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<RowList>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = c == ' ' ? '_' : c;
                             return name;
                         });

}  // namespace
