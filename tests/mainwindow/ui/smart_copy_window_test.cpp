/*
 * Drives the smart-copy window through the main window. The fixture fills rows 1 to 4 of columns 1
 * and 2 with names and paths. The tests then do three things: left-click the copy tool button and
 * read the clipboard that RecordingHost records; right-press the button to toggle the window and
 * insert cell placeholders into its template editor; and apply stored settings to check that the
 * template and separator reach the form.
 */
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/smart_copy_commands.h"
#include "mainwindow/ui/smart_copy_window.h"
#include "storage/settings_registry.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

using namespace korvel;

namespace {

class SmartCopyWindowTest : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;
    MainWindow window;
    // form45 and button are looked up in the built window, so they must stay declared after
    // window; members initialise in declaration order.
    SmartCopyWindow* form45 = window.findChild<PeripheryCommands*>()->smartCopy()->smartCopyWindow();
    QToolButton* button = window.findChild<QToolButton*>(u"ToolButton58"_qs);

    void SetUp() override
    {
        window.show();
        StringGrid* g = window.sheetModel().GETActiveStringGrid();
        for (int r = 1; r <= 4; ++r) {
            // Column 1 gets "name r" and column 2 gets "/item/r", so row 3 holds "name 3" and
            // "/item/3".
            g->setCell(1, r, u"name "_qs + QString::number(r));
            g->setCell(2, r, u"/item/"_qs + QString::number(r));
        }
    }
};

TEST_F(SmartCopyWindowTest, ButtonCopiesTheSelection)
{
    EXPECT_EQ(form45->rowSeparator(), u"{br}");
    form45->templateEditor()->setText(u"<a href=\"[CELL(2)]\">[CELL(1)]</a>"_qs);
    // The selection spans rows 2 to 4, so the copy below yields three entries, one per row.
    window.sheetModel().GETActiveStringGrid()->setSelection({1, 2, 2, 4});
    QTest::mouseClick(button, Qt::LeftButton);
    // Each selected row fills the template once. With the separator {br}, rows come out joined by
    // CRLF, with nothing after the last one.
    EXPECT_EQ(host.clipboard, u"<a href=\"/item/2\">name 2</a>\r\n<a href=\"/item/3\">name 3</a>\r\n"
                              u"<a href=\"/item/4\">name 4</a>");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(SmartCopyWindowTest, RightPressTogglesTheWindowWhichTakesColumns)
{
    EXPECT_FALSE(form45->takeColumn(3));  // hidden: not taken
    QTest::mousePress(button, Qt::RightButton);
    ASSERT_TRUE(form45->isVisible());
    QsciScintilla* editor = form45->templateEditor();
    editor->setText(u"a b"_qs);
    editor->setSelection(0, 1, 0, 2);
    EXPECT_TRUE(form45->takeColumn(3));
    EXPECT_EQ(editor->text(), u"a[CELL(3)]b");
    QTest::mouseClick(form45->findChild<QLabel*>(u"Label2"_qs), Qt::LeftButton);
    // Label2 inserts [CELL(selected)] at the cursor, which sits right after the placeholder just
    // inserted.
    EXPECT_EQ(editor->text(), u"a[CELL(3)][CELL(selected)]b");
    QTest::mouseClick(form45->findChild<QLabel*>(u"Label4"_qs), Qt::LeftButton);
    // Label4 empties the whole template.
    EXPECT_TRUE(editor->text().isEmpty());
    QTest::mousePress(button, Qt::RightButton);
    EXPECT_FALSE(form45->isVisible());
}

TEST_F(SmartCopyWindowTest, TemplateAndSeparatorAreProjectItems)
{
    // Applying these two registry keys must update the editor and Edit1, and read must return the
    // stored separator.
    const SettingBinding* tpl = settingsRegistry().find(u"F45_SE1"_qs);
    const SettingBinding* sep = settingsRegistry().find(u"F45_EDIT1"_qs);
    ASSERT_TRUE(tpl && sep);
    tpl->apply(u"[CELL(1)]\r\n[CELL(2)]"_qs);
    sep->apply(u";"_qs);
    EXPECT_EQ(form45->copyTemplate(), u"[CELL(1)]\r\n[CELL(2)]");
    EXPECT_EQ(form45->findChild<QLineEdit*>(u"Edit1"_qs)->text(), u";");
    EXPECT_EQ(sep->read(), u";");
}

}  // namespace
