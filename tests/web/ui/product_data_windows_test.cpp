/*
 * Tests the product-data windows reached from the main window: the characteristics helper (Form58)
 * with its auto-fill window (Form63), and the option tool (Form29) with its values window (Form6).
 * The fixture builds a MainWindow over a sheet with a heading row and three product rows. A
 * RecordingHost captures messages, questions, scripted answers and the clipboard, and a TempConfig
 * holds the settings. Each test drives the windows through their named child widgets, clicks and
 * key events. It then checks grid cells, the remembered sheet's HasChanges and HasSnapShot flags,
 * and the windows' lists. OptionToolTest first opens the option tool with SpinEdit1 at 2 and
 * Button1 clicked, then keeps its three lists at hand.
 */
#include "workbook/grid_hooks.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/product_data_commands.h"
#include "storage/settings_registry.h"
#include "web/ui/characteristics_autofill_window.h"
#include "web/ui/characteristics_helper_window.h"
#include "web/ui/option_tool_settings_window.h"
#include "web/ui/option_tool_window.h"
#include "web/ui/option_values_window.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "support/recording_host.h"
#include "support/item_click.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

using namespace korvel;

namespace {

// Looks a widget up by object name in the given window. A miss is recorded as a non-fatal failure
// naming the widget, and the null result is still returned, so the helper can sit inside
// expressions.
template <typename T>
T* child(const QWidget& window, const char* name)
{
    T* w = ownChild<T>(window, QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QStringList texts(const QListWidget* list)
{
    // Item texts in list order. An empty list gives an empty QStringList, so tests can compare
    // whole lists, including with isEmpty().
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void click(const QWidget& window, const char* name)
{
    // A left click at the button's centre, found through child, so a wrong name is reported by
    // name.
    QTest::mouseClick(child<QAbstractButton>(window, name), Qt::LeftButton);
}

class ProductDataTest : public ::testing::Test {
protected:
    // The window is shown before the cells are filled. Cells are 1-based as (col, row): the
    // heading row lands in row 1 and the three links in rows 2 to 4. For example, "2 кг" of the
    // second product goes to cell(2, 3).
    void SetUp() override
    {
        window.show();
        const QStringList rows[] = {
            {"Ссылка", "Масса", "Цвет", "Мощность, Вт"},
            {"https://kaspi.kz/p/1", "", "red,Blue,green", ""},
            {"https://kaspi.kz/p/2", "2 кг", "1,5", "900"},
            {"https://kaspi.kz/p/3", "", "Red", ""},
        };
        // Every entry of rows has four strings, so the grid gets columns 1 to 4 of rows 1 to 4.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                grid().setCell(c + 1, r + 1, rows[r][c]);
        // The data sheet's index is kept because several tests create another sheet, which then
        // becomes the active one.
        sheet = model().t_ActiveDataEntryIndex();
    }
    Sheets& model() { return window.sheetModel(); }
    StringGrid& grid() { return *model().GETActiveStringGrid(); }
    // Reads the change flag of the remembered sheet, not of whichever sheet is active now; the
    // flag is the string "1" when set.
    bool changed() { return model().data(sheet).HasChanges == u"1"; }
    void pressKey(QWidget* target, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Only a KeyPress goes straight to the target, bypassing focus and window activation; no
        // release follows.
        QKeyEvent press(QEvent::KeyPress, k, m);
        QApplication::sendEvent(target, &press);
    }
    // `k` pressed in the main window's grid, the window as the user makes it active with a click.
    void pressInGrid(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The window must be active so the key reaches the grid as a user's would. The ASSERT
        // below ends only this helper on failure, not the calling test.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTableView* view = window.activeSheetView()->gridView();
        view->setFocus();
        QTest::keyClick(view, k, m);
    }
    // A click on cell (col, row) of the main window's grid.
    void clickCell(int col, int row)
    {
        // Converts the 1-based (col, row) into the model's 0-based index; clickCell(2, 4) clicks
        // model index (3, 1).
        QTableView* view = window.activeSheetView()->gridView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, col - 1)).center());
    }
    // F7 in the main window from the first row of the helper's list: it opens row 4, the next with the
    // most empty characteristics when the list was made, and says nothing.
    void expectF7OpensRow4(const QStringList& characteristics)
    {
        // Item 0 of ListBox2 is sheet row 2, the first product row, so F7 must skip row 3, whose
        // cells are all filled.
        clickItem(child<QListWidget>(form58, "ListBox2"), 0);
        pressInGrid(Qt::Key_F7);
        // Any message here is joined with '|' into the failure text.
        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
        EXPECT_EQ(form58.helper().t_F58CurrentRow, 4);
        EXPECT_EQ(texts(child<QListWidget>(form58, "ListBox1")), characteristics);
        // The row list was kept: the row visited first is still marked so.
        EXPECT_EQ(form58.helper().t_F58LB2VisualData.value(0).state, HelperRowInfo::Visited);
    }
    // The helper on this sheet with key column 1, opened on row 2, characteristics from column 2.
    void openHelper()
    {
        form58.show();
        child<QSpinBox>(form58, "SpinEdit1")->setValue(2);
        // The current cell, column 1 of row 2, decides the row the helper opens on when
        // ToolButton3 is clicked.
        grid().setCurrentCell(1, 2);
        click(form58, "ToolButton3");
    }

    // Members are built in declaration order, so the recording host and the temporary
    // configuration exist before the main window is constructed.
    RecordingHost host;
    TempConfig dir;
    MainWindow window;
    int sheet = -1;
    // commands must be found before form58 and form29 are bound, which the declaration order
    // ensures.
    ProductDataCommands& commands = *window.findChild<ProductDataCommands*>();
    CharacteristicsHelperWindow& form58 = *commands.characteristicsHelper();
    OptionToolWindow& form29 = *commands.optionTool();
};

TEST_F(ProductDataTest, WindowsAndTagsAreRegistered)
{
    EXPECT_EQ(form58.objectName(), u"Form58");
    EXPECT_EQ(form58.windowTitle(), u"Props Afterburner");
    EXPECT_EQ(form58.autoFillWindow()->objectName(), u"Form63");
    EXPECT_EQ(form29.windowTitle(), u"Работа с опциями товаров");
    EXPECT_EQ(form29.valuesWindow()->objectName(), u"Form6");
    // The settings of the option tool belong to the web preview, which shows them.
    const QWidget* form4 = window.findChild<QWidget*>(u"Form4"_qs);
    ASSERT_NE(form4, nullptr);
    EXPECT_EQ(form4->parentWidget()->objectName(), u"Form30");
    // Each of these four tags must have a registered setting binding.
    for (const char* tag : {"F4_EDIT1", "F4_EDIT2", "F63_SYNEDIT1", "F63_SYNEDIT2"})
        EXPECT_NE(settingsRegistry().find(QLatin1String(tag)), nullptr) << tag;
    // The synonym rules are stored as they stand.
    const SettingBinding* synonyms = settingsRegistry().find(u"F63_SYNEDIT1"_qs);
    // apply then read must give back the same text, with its '|' separators untouched.
    synonyms->apply(u"вес|масса"_qs);
    EXPECT_EQ(synonyms->read(), std::optional<QString>(u"вес|масса"_qs));
}

TEST_F(ProductDataTest, HelperListsRowsAndWritesPageValues)
{
    // Before the helper is opened on a sheet it takes no page values.
    EXPECT_FALSE(form58.acceptsPageValues());
    openHelper();
    EXPECT_TRUE(mainGridState().t_UseEmptyPropsAfterBurner);
    EXPECT_TRUE(form58.acceptsPageValues());
    QListWidget* rows = child<QListWidget>(form58, "ListBox2");
    QListWidget* characteristics = child<QListWidget>(form58, "ListBox1");
    EXPECT_EQ(texts(rows),
              (QStringList{u"https://kaspi.kz/p/1"_qs, u"https://kaspi.kz/p/2"_qs, u"https://kaspi.kz/p/3"_qs}));
    // Row 2 leaves Масса (column 2) and Мощность, Вт (column 4) empty, so those two are listed,
    // each prefixed by its column number; Цвет is filled and left out.
    EXPECT_EQ(texts(characteristics), (QStringList{u"2 | Масса"_qs, u"4 | Мощность, Вт"_qs}));
    EXPECT_EQ(child<QLabel>(form58, "Label1")->text(), u"Key: 1");

    // The value is trimmed before it is written into the current characteristic's cell, column 2
    // of row 2. That characteristic then leaves the list and the next one becomes current.
    form58.writePageValue(u" 3 кг "_qs);
    EXPECT_EQ(grid().cell(2, 2), u"3 кг");
    EXPECT_TRUE(changed());
    EXPECT_EQ(texts(characteristics), QStringList{u"4 | Мощность, Вт"_qs});
    EXPECT_EQ(characteristics->currentRow(), 0);
    EXPECT_TRUE(child<QToolButton>(form58, "ToolButton1")->isEnabled());
    // The next characteristic is searched in the page at once: the memo shows its name.
    EXPECT_EQ(child<QPlainTextEdit>(form58, "Memo1")->toPlainText(), u"мощность, вт");

    // ToolButton1 takes the last written value back: the cell is emptied again and Масса returns
    // to the list.
    click(form58, "ToolButton1");
    EXPECT_EQ(grid().cell(2, 2), QString());
    EXPECT_EQ(texts(characteristics), (QStringList{u"2 | Масса"_qs, u"4 | Мощность, Вт"_qs}));

    // The typed text goes the same way; the last characteristic leaves the memo with the value.
    characteristics->setCurrentRow(1);
    // ToolButton5 writes the memo's text the same way, trimmed, into the selected characteristic,
    // column 4.
    child<QPlainTextEdit>(form58, "Memo1")->setPlainText(u"  800 "_qs);
    click(form58, "ToolButton5");
    EXPECT_EQ(grid().cell(4, 2), u"800");
    EXPECT_EQ(child<QPlainTextEdit>(form58, "Memo1")->toPlainText(), u"масса");
    // Writing the last empty characteristic leaves the memo with the heading, a blank line and the
    // value, and empties the list.
    form58.writePageValue(u"3 кг"_qs);
    EXPECT_EQ(child<QPlainTextEdit>(form58, "Memo1")->toPlainText(), u"Масса\n\n3 кг");
    EXPECT_TRUE(texts(characteristics).isEmpty());

    // Closing the helper clears the main grid's flag that opening it set.
    form58.close();
    EXPECT_FALSE(mainGridState().t_UseEmptyPropsAfterBurner);
}

TEST_F(ProductDataTest, CharacteristicClickFindsItInThePage)
{
    // The page text replaces the real page, so the search terms below are taken against this text.
    form58.setPageTextSource([] { return u"Масса нетто: 2 кг. Мощн. 800 Вт"_qs; });
    openHelper();
    QSignalSpy finds(&form58, &CharacteristicsHelperWindow::findInPageRequested);
    QListWidget* characteristics = child<QListWidget>(form58, "ListBox1");
    // Item 1 is Мощность, Вт. The first two clicks both ask for "мощн" and the third asks for
    // "вт"; each request is counted by the spy on findInPageRequested.
    clickItem(characteristics, 1);
    clickItem(characteristics, 1);
    ASSERT_EQ(finds.size(), 2);
    EXPECT_EQ(finds[0][0].toString(), u"мощн");
    EXPECT_EQ(finds[1][0].toString(), u"мощн");
    EXPECT_EQ(child<QLineEdit>(form58, "Edit1")->text(), u"мощн");
    clickItem(characteristics, 1);
    EXPECT_EQ(finds.last()[0].toString(), u"вт");
}

TEST_F(ProductDataTest, F7MovesToTheRowWithMostEmptyCharacteristics)
{
    openHelper();
    QListWidget* rows = child<QListWidget>(form58, "ListBox2");
    // List row 0 is sheet row 2, the row the helper opened on.
    rows->setCurrentRow(0);
    // The main window's F7 reaches the helper through its hook while the helper is shown.
    ASSERT_TRUE(mainGridHooks().SelectMostPreferedRow);
    // From row 2 the jump skips row 3, whose cells are all filled, and lands on row 4, whose Масса
    // and Мощность are empty: list row 2, sheet row 4.
    mainGridHooks().SelectMostPreferedRow(true);
    EXPECT_EQ(rows->currentRow(), 2);
    EXPECT_EQ(form58.helper().t_F58CurrentRow, 4);
    EXPECT_EQ(texts(child<QListWidget>(form58, "ListBox1")), (QStringList{u"2 | Масса"_qs, u"4 | Мощность, Вт"_qs}));
    EXPECT_EQ(grid().row(), 4);
}

// A word pasted with Ctrl+V into one cell moves no row: the helper's row list stays good.
TEST_F(ProductDataTest, APasteIntoOneCellKeepsTheHelpersRowList)
{
    openHelper();
    // The recorded clipboard is what Ctrl+V in the grid reads.
    host.clipboard = u"5 кг"_qs;
    clickCell(2, 4);
    pressInGrid(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(grid().cell(2, 4), u"5 кг");
    // After the paste, row 4 has only Мощность left empty, so the helper must list only that one.
    expectF7OpensRow4({u"4 | Мощность, Вт"_qs});
}

TEST_F(ProductDataTest, HelperRowPasteTakesTheUndoSnapshot)
{
    openHelper();
    QListWidget* rows = child<QListWidget>(form58, "ListBox2");
    rows->setCurrentRow(1);
    // Ctrl+C on list row 1 (sheet row 3) copies columns 2 to 4 of that row, joined by the [CSVCS]
    // separator.
    pressKey(rows, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(host.clipboard, u"2 кг[CSVCS]1,5[CSVCS]900");
    rows->setCurrentRow(2);
    // The paste into sheet row 4 fills only its empty cells. Columns 2 and 4 get "2 кг" and "900",
    // and "Red" in column 3 stays.
    pressKey(rows, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid().cell(2, 4), u"2 кг");
    EXPECT_EQ(grid().cell(3, 4), u"Red");
    EXPECT_EQ(grid().cell(4, 4), u"900");
    EXPECT_TRUE(changed());
    // The paste also records an undo snapshot of the sheet.
    EXPECT_EQ(model().data(sheet).HasSnapShot, u"1");
    EXPECT_EQ(child<QPlainTextEdit>(form58, "Memo1")->toPlainText(), u"Данные вставлены в строку 4");
}

TEST_F(ProductDataTest, HelperRowPasteThatWritesNothingClaimsNoSuccess)
{
    openHelper();
    QListWidget* rows = child<QListWidget>(form58, "ListBox2");
    QPlainTextEdit* memo = child<QPlainTextEdit>(form58, "Memo1");
    host.clipboard = u"x[CSVCS]y[CSVCS]z"_qs;
    // Row 3's cells are all filled, so nothing goes in.
    rows->setCurrentRow(1);
    pressKey(rows, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), u"Ничего не вставлено!!!");
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_FALSE(changed());

    // Another sheet is active: the helper says where to go and writes nowhere.
    StringGrid& helperSheet = grid();
    // The new blank sheet becomes the active one.
    model().CreateBlankSheet();
    rows->setCurrentRow(0);
    pressKey(rows, Qt::Key_V, Qt::ControlModifier);
    // Exactly one message is shown, and neither the new sheet nor the helper's sheet gets a value.
    EXPECT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.value(0).startsWith(u"Перейдите к той таблице"));
    EXPECT_EQ(memo->toPlainText(), u"Ничего не вставлено!!!");
    EXPECT_TRUE(grid().cell(2, 2).isEmpty());
    EXPECT_TRUE(helperSheet.cell(2, 2).isEmpty());
}

TEST_F(ProductDataTest, HelperNeverWritesIntoAnotherOrClosedSheet)
{
    openHelper();
    model().CreateBlankSheet();
    // The value goes nowhere while another sheet is active.
    form58.writePageValue(u"x"_qs);
    EXPECT_TRUE(model().GETActiveStringGrid()->cell(2, 2).isEmpty());
    model().ToolButton10Click();  // the new sheet
    // The helper's own sheet is made active again by its tab, its change flag is cleared, and that
    // sheet is then closed as well.
    ASSERT_TRUE(model().PageControl1Change(model().tabOfSheet(sheet)));
    model().data(sheet).HasChanges = u"0"_qs;
    ASSERT_TRUE(model().ToolButton10Click());
    host.messages.clear();
    // With the helper's sheet closed, this write and the ToolButton2 click together give exactly
    // one message.
    form58.writePageValue(u"x"_qs);
    click(form58, "ToolButton2");
    EXPECT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.value(0).startsWith(u"Перейдите к той таблице"));
}

TEST_F(ProductDataTest, AutoFillFillsTheRowFromTheShopPage)
{
    // The page holds name/value pairs in dt/dd elements under the characteristics section.
    const QString page =
        u"<div id=\"section-characteristics\"><dl class=\"g\"><dt>Вес</dt><dd>1 кг</dd>"
        "<dt>Мощность</dt><dd>800</dd><dt>Цвет</dt><dd>чёрный</dd></dl></div>"_qs;
    // Both the page HTML and its address come from these lambdas instead of a browser.
    form58.autoFillWindow()->setPageSource([page] { return page; }, [] { return u"https://kaspi.kz/p/1"_qs; });
    form58.autoFillWindow()->setPageCheck([](int, int) { return true; });  // the page stands for row 2's
    openHelper();
    // Вес goes to Масса and Мощность to Мощность, Вт. Цвет already has a value in column 3, so it
    // is not counted, and the memo reports 2 cells.
    click(form58, "ToolButton9");
    EXPECT_EQ(grid().cell(2, 2), u"1 кг");
    EXPECT_EQ(grid().cell(4, 2), u"800");
    EXPECT_EQ(grid().cell(3, 2), u"red,Blue,green");
    EXPECT_TRUE(changed());
    EXPECT_EQ(model().data(sheet).HasSnapShot, u"1");
    EXPECT_EQ(child<QPlainTextEdit>(form58, "Memo1")->toPlainText(), u"Заполнено ячеек: 2\nвес: 1 кг\nмощность: 800");
    EXPECT_TRUE(texts(child<QListWidget>(form58, "ListBox1")).isEmpty());

    // The settings list every characteristic of the row, and a manual link teaches a synonym.
    CharacteristicsAutoFillWindow& form63 = *form58.autoFillWindow();
    // Lists the page's and the table's characteristic names in lower case.
    form63.MakeF63AUTO(true);
    QListWidget* pageNames = child<QListWidget>(form63, "ListBox1");
    QListWidget* tableNames = child<QListWidget>(form63, "ListBox2");
    EXPECT_EQ(texts(pageNames), (QStringList{u"вес"_qs, u"мощность"_qs, u"цвет"_qs}));
    EXPECT_EQ(texts(tableNames), (QStringList{u"масса"_qs, u"цвет"_qs, u"мощность, вт"_qs}));
    EXPECT_EQ(tableNames->item(0)->background().color(), QColor(0xC0, 0xDC, 0xC0));
    // Page item 2 is "цвет" and table item 0 is "масса". ToolButton3 links them, so the masса rule
    // in SynEdit1 gains "цвет" after its existing synonyms.
    pageNames->setCurrentRow(2);
    tableNames->setCurrentRow(0);
    click(form63, "ToolButton3");
    EXPECT_TRUE(child<QsciScintilla>(form63, "SynEdit1")->text().endsWith(u"вес|масса|вес товара|цвет"));
}

TEST_F(ProductDataTest, UnknownShopWritesNothing)
{
    // This page has no characteristics section, and its address is not a known shop's.
    form58.autoFillWindow()->setPageSource([] { return u"<p>x</p>"_qs; }, [] { return u"https://example.com"_qs; });
    form58.autoFillWindow()->setPageCheck([](int, int) { return true; });
    openHelper();
    click(form58, "ToolButton9");
    EXPECT_EQ(host.messages, QStringList{u"Не удалось получить характеристики из этой WEB страницы."_qs});
    EXPECT_TRUE(grid().cell(2, 2).isEmpty());
}

class OptionToolTest : public ProductDataTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the window, the sheet and its cells exist before the
        // option tool is opened.
        ProductDataTest::SetUp();
        form29.show();
        child<QSpinBox>(form29, "SpinEdit1")->setValue(2);
        click(form29, "Button1");
        headings = child<QListWidget>(form29, "ListBox2");
        values = child<QListWidget>(form29, "ListBox5");
        options = child<QListWidget>(form29, "ListBox3");
    }
    void chooseColumn(int item)
    {
        headings->setCurrentRow(item);
        // The signal is emitted directly, standing in for a double click on the item without mouse
        // events.
        emit headings->itemDoubleClicked(headings->item(item));
    }
    QListWidget* headings = nullptr;
    QListWidget* values = nullptr;
    QListWidget* options = nullptr;
};

TEST_F(OptionToolTest, AttributesColumnsAndValidity)
{
    // Each table row gives an attribute name from its second cell and a link from the anchor in
    // its first.
    form29.readAttributePage(
        u"<tr class=\"ant-table-row r\"><td><a href=\"/attr/1\">e</a></td><td>Цвет</td></tr>\n"
        "<tr class=\"ant-table-row r\"><td><a href=\"/attr/2\">e</a></td><td>Вес</td></tr>"_qs,
        false);
    EXPECT_EQ(texts(child<QListWidget>(form29, "ListBox1")), (QStringList{u"Цвет"_qs, u"Вес"_qs}));
    EXPECT_EQ(form29.attributeLinks(), (QStringList{u"/attr/1"_qs, u"/attr/2"_qs}));
    // The headings list skips column 1. Цвет, among the attribute names, gets one background, and
    // Масса, not among them, another.
    EXPECT_EQ(texts(headings), (QStringList{u"Масса"_qs, u"Цвет"_qs, u"Мощность, Вт"_qs}));
    EXPECT_EQ(headings->item(1)->background().color(), QColor(0, 128, 0));
    EXPECT_EQ(headings->item(0)->background().color(), QColor(255, 0, 0));

    // The options are the lines between the two clipboard markers, split on CRLF: Red and Blue.
    host.clipboard = u"Наименование опции (RU)Red\r\nBlue\r\nНаименование опции (KZ)"_qs;
    click(form29, "Button4");
    EXPECT_EQ(texts(options), (QStringList{u"Red"_qs, u"Blue"_qs}));
    chooseColumn(1);
    // chooseColumn(1) is Цвет, column 3; the values list holds its cells from rows 2 to 4.
    EXPECT_EQ(texts(values), (QStringList{u"red,Blue,green"_qs, u"1,5"_qs, u"Red"_qs}));
    // Only row 4's "Red" is made of options alone, so 1 of 3 values pass. Row 2 holds "green",
    // which is no option, and row 3 holds "1,5".
    EXPECT_EQ(child<QLabel>(form29, "Label7")->text(), u"Валидность столбца: 1/3");
    click(form29, "RadioButton4");
    EXPECT_EQ(values->item(0)->background().color(), QColor(255, 128, 0));

    // Right arrow: the first value that did not pass.
    values->setCurrentRow(2);
    // From item 2 the right arrow goes to item 0, the first value that does not pass, and selects
    // its cell: column 3 of row 2.
    pressKey(values, Qt::Key_Right);
    EXPECT_EQ(values->currentRow(), 0);
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(grid().col(), 3);
    // In "С2" the values of the cell that are no option go to Form6.
    EXPECT_EQ(form29.valuesWindow()->values(), u"green");
    EXPECT_TRUE(form29.valuesWindow()->isVisible());
    // Adding it as an option passes the value.
    click(*form29.valuesWindow(), "Button1");
    EXPECT_EQ(texts(options), (QStringList{u"Red"_qs, u"Blue"_qs, u"green"_qs}));
    EXPECT_EQ(values->item(0)->background().color(), QColor(0, 128, 0));
    EXPECT_EQ(form29.valuesWindow()->values(), QString());
}

// "red" is found without regard to case. Row 2 "red,Blue,green" becomes "Blue, green", rejoined
// with ", ", and row 4's "Red" becomes empty, so 2 values are deleted. Row 3 stays as it is.
TEST_F(OptionToolTest, DeleteAndReplaceRewriteOnlyCellsHoldingTheValue)
{
    chooseColumn(1);
    OptionValuesWindow& form6 = *form29.valuesWindow();
    form6.setValues(u"red"_qs);
    host.answers = {Host::Answer::Yes};
    click(form6, "Button2");
    EXPECT_EQ(host.questions, QStringList{u"Подтвердите удаление значения \"red\" из ячеек столбца \"Цвет\""_qs});
    EXPECT_EQ(grid().cell(3, 2), u"Blue, green");
    EXPECT_EQ(grid().cell(3, 3), u"1,5");
    EXPECT_EQ(grid().cell(3, 4), QString());
    EXPECT_EQ(child<QStatusBar>(form6, "StatusBar1")->currentMessage(), u"Удалено значений: 2");
    EXPECT_TRUE(changed());
    // The emptied cell of row 4 leaves the values list.
    EXPECT_EQ(texts(values), (QStringList{u"Blue, green"_qs, u"1,5"_qs}));

    form6.setValues(u"BLUE"_qs);
    // The new value is trimmed: " Синий " goes in as "Синий" in place of "Blue", matched as
    // "BLUE".
    child<QLineEdit>(form6, "Edit1")->setText(u" Синий "_qs);
    host.answers = {Host::Answer::Yes};
    click(form6, "Button3");
    EXPECT_EQ(host.questions.last(), u"Подтвердите замену значения \"BLUE\" на \"Синий\"");
    EXPECT_EQ(grid().cell(3, 2), u"Синий, green");
    EXPECT_EQ(grid().cell(3, 3), u"1,5");
    EXPECT_EQ(child<QStatusBar>(form6, "StatusBar1")->currentMessage(), u"Заменено значений: 1");

    // With no value given, Button3 shows a message and replaces nothing.
    form6.setValues(QString());
    click(form6, "Button3");
    EXPECT_EQ(host.messages.last(), u"Сначала выделите текст значения для замены");
}

// A value deleted from the cells of a column moves no row: the helper's row list stays good.
TEST_F(OptionToolTest, AValueDeletedKeepsTheHelpersRowList)
{
    openHelper();
    chooseColumn(1);
    OptionValuesWindow& form6 = *form29.valuesWindow();
    form6.setValues(u"red"_qs);
    host.answers = {Host::Answer::Yes};
    click(form6, "Button2");
    // Row 4's Цвет is now empty too, so F7 must list three empty characteristics for that row.
    ASSERT_EQ(grid().cell(3, 4), QString());
    expectF7OpensRow4({u"2 | Масса"_qs, u"3 | Цвет"_qs, u"4 | Мощность, Вт"_qs});
}

// The values list names rows by its items: after a row deletion a click on "Red" (row 4, now row 3)
// selects no cell and says why; before it, the click selected the value's cell.
TEST_F(OptionToolTest, AValueClickSelectsNoCellAfterARowDeletion)
{
    chooseColumn(1);
    // Item 2 is row 4's "Red"; before any deletion the click selects its cell.
    clickItem(values, 2);
    ASSERT_EQ(grid().row(), 4);
    // Deleting sheet row 2 shifts the rows below it up, so the list's items no longer match their
    // rows.
    DeleteSGRow(grid(), 2);
    grid().setCurrentCell(1, 1);
    clickItem(values, 0);
    EXPECT_EQ(host.messages, QStringList{kOptionValuesRowsChanged});
    // The current cell, set to (1, 1) before the click, is left where it was.
    EXPECT_EQ(grid().row(), 1);
    EXPECT_EQ(grid().col(), 1);
}

TEST_F(OptionToolTest, WritesOnlyIntoItsOwnSheet)
{
    chooseColumn(1);
    // The new blank sheet is active while Form6 acts on the first one.
    model().CreateBlankSheet();
    OptionValuesWindow& form6 = *form29.valuesWindow();
    form6.setValues(u"red"_qs);
    host.answers = {Host::Answer::Yes};
    click(form6, "Button2");
    // No confirmation is asked and the first sheet's cell, read by its index, keeps its value.
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_TRUE(host.messages.value(0).startsWith(u"Перейдите к таблице"));
    EXPECT_EQ(model().grid(sheet)->cell(3, 2), u"red,Blue,green");
}

TEST_F(OptionToolTest, HeadingAssignmentColumnDeletionAndRules)
{
    QListWidget* attributes = child<QListWidget>(form29, "ListBox1");
    attributes->addItem(u"Вес товара"_qs);
    attributes->setCurrentRow(0);
    headings->setCurrentRow(0);
    // Button2 gives the selected heading (column 2) the selected attribute's name, writes it into
    // row 1 and takes an undo snapshot.
    click(form29, "Button2");
    EXPECT_EQ(grid().cell(2, 1), u"Вес товара");
    EXPECT_EQ(headings->item(0)->text(), u"Вес товара");
    EXPECT_EQ(model().data(sheet).HasSnapShot, u"1");

    headings->setCurrentRow(2);
    host.answers = {Host::Answer::Yes};
    // Button7 deletes the selected column, Мощность, Вт, after the Yes answer.
    click(form29, "Button7");
    EXPECT_EQ(host.questions, QStringList{u"Пожалуйста, подтвердите удаление столбца Мощность, Вт"_qs});
    EXPECT_EQ(texts(headings), (QStringList{u"Вес товара"_qs, u"Цвет"_qs}));

    chooseColumn(0);
    // The rule " кг|" applied to column 2 by Button8 turns row 3's "2 кг" into "2"; it is the only
    // cell changed.
    child<QsciScintilla>(form29, "SynEdit1")->setText(u" кг|"_qs);
    click(form29, "Button8");
    EXPECT_EQ(grid().cell(2, 3), u"2");
    EXPECT_EQ(child<QLabel>(form29, "Label1")->text(), u" Затронуто ячеек: 1");
}

}  // namespace
