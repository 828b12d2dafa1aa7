#include "workbook/grid_hooks.h"
#include "mainwindow/ui/browser_commands.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/product_data_commands.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/sort_panel.h"
#include "web/characteristics_helper.h"
#include "web/script_answer_place.h"
#include "web/shown_page.h"
#include "web/ui/characteristics_autofill_window.h"
#include "web/ui/characteristics_helper_window.h"
#include "web/ui/web_preview_window.h"
#include "workbook/string_grid.h"

#include "browser_test_support.h"
#include "support/printers.h"
#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The characteristics auto-fill over the real engine: the helper keyed on column 1 of three products,
// row 2 open, and the preview showing row 2's shop page with "Вес" and "Мощность" (whose address
// stands for the shop's: the loopback server has no shop domain). A click on a title loads its page.
class AutoFillWaits : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareBrowserEngine(); }

    void SetUp() override
    {
        if (!t_ChromiumModuleIsOnline())
            GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
        mainGridState() = MainGridState();
        ASSERT_FALSE(server.base().isEmpty());
        window = std::make_unique<MainWindow>(nullptr, true);
        window->show();
        clickToolButton(*window, "ToolButton31");
        preview = window->findChild<BrowserCommands*>()->webPreview();
        ASSERT_NE(preview->browser(), nullptr);
        form58 = window->findChild<ProductDataCommands*>()->characteristicsHelper();

        const QStringList rows[] = {{"Товар", "Масса", "Мощность, Вт"}, {"Блендер A"}, {"Утюг B"}, {"Чайник C"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                grid().setCell(c + 1, r + 1, rows[r][c]);
        form58->autoFillWindow()->setPageSource([this] { return preview->GETChromium1HTMLSourceV(); },
                                                [] { return u"https://kaspi.kz/p/1"_qs; });
        preview->findChild<QLineEdit*>(u"Edit3"_qs)->setText(server.base() + u"shop_characteristics.html?[CELL]"_qs);
        preview->findChild<QPushButton*>(u"Button12"_qs)->click();
        form58->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(2);
        clickCell(1, 2);
        form58->findChild<QToolButton*>(u"ToolButton3"_qs)->click();
        ASSERT_EQ(form58->helper().t_F58CurrentRow, 2);
        waitForThePage();
    }
    void waitForThePage()
    {
        ASSERT_TRUE(waitUntil([this] { return !preview->pageLoading(); }));
        ASSERT_TRUE(preview->GETChromium1WebPageSourceV().contains(u"Мощность"_qs));
    }
    void TearDown() override
    {
        window.reset();
        mainGridState() = MainGridState();
    }

    StringGrid& grid() { return window->activeSheetView()->grid(); }
    void clickCell(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTableView* view = window->activeSheetView()->gridView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row - 1, col - 1)).center());
    }
    // The page's renderer stays busy in a request the server holds: the page's HTML comes only
    // after server.release().
    void holdThePage()
    {
        preview->browser()->runScript(u"setTimeout(function(){var r=new XMLHttpRequest();"
                                      "r.open('GET','/hold',false);r.send();},0); 1"_qs,
                                      [](const QVariant&) {});
        ASSERT_TRUE(server.waitHeld());
    }
    // A left click on ToolButton9 with `during` run while the page is awaited, then the page let go.
    void autoFillWith(const std::function<void()>& during)
    {
        QTimer::singleShot(0, window.get(), [this, during] {
            during();
            server.release();
        });
        QTest::mouseClick(form58->findChild<QToolButton*>(u"ToolButton9"_qs), Qt::LeftButton);
    }
    // Z-A on the titles from row 2 by the sort panel: "Чайник C" comes to row 2, "Блендер A" to row 4.
    void sortTitlesZToA()
    {
        clickCell(1, 2, Qt::ControlModifier | Qt::ShiftModifier);
        auto* panel = window->findChild<SortPanel*>();
        ASSERT_TRUE(waitUntil([panel] { return panel->isVisible(); }));
        QTest::mouseClick(panel->findChild<QRadioButton*>(u"RadioButton4"_qs), Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(panel->findChild<QPushButton*>(u"Button10"_qs), Qt::LeftButton);
        ASSERT_EQ(grid().cell(1, 2), u"Чайник C"_qs);
    }
    // No characteristic cell of any product row was written.
    void expectNothingWritten()
    {
        for (int row = 2; row <= 4; ++row)
            for (int col = 2; col <= 3; ++col)
                EXPECT_EQ(grid().cell(col, row), QString()) << col << "," << row;
    }

    static inline TempConfig config;
    RecordingHost rec;
    PageServer server;
    std::unique_ptr<MainWindow> window;
    WebPreviewWindow* preview = nullptr;
    CharacteristicsHelperWindow* form58 = nullptr;
};

}  // namespace

TEST_F(AutoFillWaits, AClickOnAnotherRowWhileThePageIsAwaitedWritesNothing)
{
    holdThePage();
    int openedMeanwhile = 0;
    autoFillWith([&] {
        clickCell(1, 3);
        openedMeanwhile = form58->helper().t_F58CurrentRow;
    });
    EXPECT_EQ(openedMeanwhile, 3);
    expectNothingWritten();
    EXPECT_EQ(rec.messages, QStringList{kHelperRowLeft});
}

TEST_F(AutoFillWaits, ClosingTheSheetWhileThePageIsAwaitedWritesNothing)
{
    holdThePage();
    QAction* close = window->commands().action(u"ToolButton10"_qs);
    QToolButton* closeButton = nullptr;
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->defaultAction() == close && b->isVisible())
            closeButton = b;
    ASSERT_NE(closeButton, nullptr);
    rec.answers.push_back(Host::Answer::Yes);  // whether the sheet counts as unsaved
    StringGrid* closed = &grid();
    autoFillWith([&] { QTest::mouseClick(closeButton, Qt::LeftButton); });
    ASSERT_NE(&grid(), closed) << "the sheet was not closed";
    EXPECT_EQ(form58->helper().grid(), nullptr);
    EXPECT_EQ(rec.messages, QStringList{kHelperRowLeft});
}

TEST_F(AutoFillWaits, AfterASortTheOpenRowNumberIsNotFilled)
{
    sortTitlesZToA();
    QTest::mouseClick(form58->findChild<QToolButton*>(u"ToolButton9"_qs), Qt::LeftButton);
    expectNothingWritten();
    EXPECT_EQ(rec.messages, QStringList{kHelperRowsChanged});
}

// The preview's script answers for its row: a sort while it runs moves another product to that row
// number, and the answer goes nowhere.
TEST_F(AutoFillWaits, AScriptAnswerAfterASortIsNotWritten)
{
    preview->findChild<QsciScintilla*>(u"SynEdit1"_qs)
        ->setText(u"var r=new XMLHttpRequest(); r.open('GET','/hold',false); r.send(); alert('[JSRESULT]:late');"_qs);
    preview->findChild<QSpinBox*>(u"SpinEdit3"_qs)->setValue(3);
    clickCell(1, 2);
    waitForThePage();
    preview->Action2Execute();
    ASSERT_TRUE(server.waitHeld());
    sortTitlesZToA();
    server.release();
    EXPECT_TRUE(waitUntil([this] { return !rec.messages.isEmpty() || !grid().cell(3, 2).isEmpty(); }));
    expectNothingWritten();
    EXPECT_EQ(rec.messages, QStringList{u"Таблица изменилась во время выполнения скрипта! Результат не вставлен."_qs});
}

namespace {

enum class AnswerCommand { ElementText, SelectedText, PictureAddress, UserScript, AutoFill };

// Commands that take a value from the page on screen into a row: the mouse over an element, the
// page's selection, and each command as the user runs it.
class PageCommands : public AutoFillWaits {
protected:
    // The mouse over element `id` of the page.
    void pointAt(const QString& id)
    {
        QVariantList box;
        preview->browser()->runScript(u"(function(){var b=document.getElementById('%1').getBoundingClientRect();"
                                      "return [Math.round(b.left+b.width/2),Math.round(b.top+b.height/2)];})()"_qs
                                          .arg(id),
                                      [&box](const QVariant& r) { box = r.toList(); });
        ASSERT_TRUE(waitUntil([&box] { return box.size() == 2; }));
        const QPoint inPage(box[0].toInt(), box[1].toInt());
        QCursor::setPos(preview->browser()->widget()->mapToGlobal(inPage));
        ASSERT_EQ(preview->browser()->mousePointInPage(), inPage);
    }
    void selectPickedText()
    {
        bool done = false;
        preview->browser()->runScript(u"(function(){var r=document.createRange();"
                                      "r.selectNodeContents(document.getElementById('picked'));"
                                      "var s=window.getSelection();s.removeAllRanges();s.addRange(r);})()"_qs,
                                      [&done](const QVariant&) { done = true; });
        ASSERT_TRUE(waitUntil([&done] { return done; }));
    }
    void send(AnswerCommand command)
    {
        auto* characteristics = form58->findChild<QListWidget*>(u"ListBox1"_qs);
        switch (command) {
        case AnswerCommand::ElementText:
            characteristics->setCurrentRow(0);
            preview->Action3Execute();
            break;
        case AnswerCommand::SelectedText:
            characteristics->setCurrentRow(0);
            QTest::mouseClick(form58->findChild<QToolButton*>(u"ToolButton7"_qs), Qt::LeftButton);
            break;
        case AnswerCommand::PictureAddress:
            preview->findChild<QWidget*>(u"Form61"_qs)->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(3);
            preview->Action6Execute();
            break;
        case AnswerCommand::UserScript:
            preview->findChild<QsciScintilla*>(u"SynEdit1"_qs)->setText(u"alert('[JSRESULT]:late');"_qs);
            preview->findChild<QSpinBox*>(u"SpinEdit3"_qs)->setValue(3);
            preview->Action2Execute();
            break;
        case AnswerCommand::AutoFill:
            QTest::mouseClick(form58->findChild<QToolButton*>(u"ToolButton9"_qs), Qt::LeftButton);
            break;
        }
    }
    bool anythingWritten()
    {
        for (int row = 2; row <= 4; ++row)
            for (int col = 2; col <= 3; ++col)
                if (!grid().cell(col, row).isEmpty())
                    return true;
        return false;
    }
};

// A command whose answer comes from a script in the page, the element under the mouse, the column of
// row 3 the user clicks while the answer is on its way (the key column opens the row in the helper),
// and what the user is told instead of a write.
struct AnswerCase {
    const char* name;
    AnswerCommand command;
    const char* element;
    int clickedColumn;
    QString message;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class LateAnswers : public PageCommands, public ::testing::WithParamInterface<AnswerCase> {};

const AnswerCase kLateAnswers[] = {
    {"ElementTextAfterTheHelperOpenedAnotherRow", AnswerCommand::ElementText, "picked", 1, kHelperRowLeft},
    {"SelectedTextAfterTheHelperOpenedAnotherRow", AnswerCommand::SelectedText, "picked", 1, kHelperRowLeft},
    {"PictureAddressAfterAClickOnAnotherRow", AnswerCommand::PictureAddress, "picture", 2, kScriptRowLeft},
    {"UserScriptResultAfterAClickOnAnotherRow", AnswerCommand::UserScript, "picked", 2, kScriptRowLeft},
};

}  // namespace

// The answer of a script comes through the event loop; a click on another row meanwhile leaves the
// answer unwritten, in the row it was asked for and in the row current since alike, and says so.
TEST_P(LateAnswers, AreWrittenNowhereOnceTheUserMovedOn)
{
    const AnswerCase& c = GetParam();
    // Row 2's characteristic cell current: the row the commands answer for; the helper has it open.
    clickCell(2, 2);
    pointAt(QString::fromLatin1(c.element));
    selectPickedText();
    holdThePage();
    send(c.command);
    clickCell(c.clickedColumn, 3);
    server.release();
    EXPECT_TRUE(waitUntil([this] { return !rec.messages.isEmpty() || anythingWritten(); }));
    expectNothingWritten();
    EXPECT_EQ(rec.messages, QStringList{c.message});
}

INSTANTIATE_TEST_SUITE_P(PageWaits, LateAnswers, ::testing::ValuesIn(kLateAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

namespace {

// A command run once row 3 is open and current while the page on screen is still row 2's: row 3's own
// page is on its way (the server holds it), or row 3 has none (its cells make no address).
struct OtherRowsPageCase {
    const char* name;
    AnswerCommand command;
    const char* element;
    bool rowsPageLoading;
};

void PrintTo(const OtherRowsPageCase& c, std::ostream* os)
{
    *os << c.name;
}

class OtherRowsPage : public PageCommands, public ::testing::WithParamInterface<OtherRowsPageCase> {};

const OtherRowsPageCase kOtherRowsPages[] = {
    {"AutoFillWhileTheRowsPageLoads", AnswerCommand::AutoFill, "picked", true},
    {"AutoFillOnThePageOfTheRowBefore", AnswerCommand::AutoFill, "picked", false},
    {"SelectedTextWhileTheRowsPageLoads", AnswerCommand::SelectedText, "picked", true},
    {"SelectedTextOnThePageOfTheRowBefore", AnswerCommand::SelectedText, "picked", false},
    {"ElementTextWhileTheRowsPageLoads", AnswerCommand::ElementText, "picked", true},
    {"PictureAddressWhileTheRowsPageLoads", AnswerCommand::PictureAddress, "picture", true},
    {"PictureAddressOnThePageOfTheRowBefore", AnswerCommand::PictureAddress, "picture", false},
    {"UserScriptWhileTheRowsPageLoads", AnswerCommand::UserScript, "picked", true},
    {"UserScriptOnThePageOfTheRowBefore", AnswerCommand::UserScript, "picked", false},
};

}  // namespace

// The page on screen gives values only to the row it was loaded for, once loaded: a command for
// another row writes nothing and says why.
TEST_P(OtherRowsPage, GivesItNothing)
{
    const OtherRowsPageCase& c = GetParam();
    clickCell(2, 2);
    pointAt(QString::fromLatin1(c.element));
    selectPickedText();
    // Row 3 opened in the helper by its title, which makes no page now; then a cell of row 3 that
    // takes no value and makes its page, or none.
    auto* pageAddress = preview->findChild<QLineEdit*>(u"Edit3"_qs);
    pageAddress->setText(u"[CELL]"_qs);
    clickCell(1, 3);
    ASSERT_EQ(form58->helper().t_F58CurrentRow, 3);
    if (c.rowsPageLoading)
        pageAddress->setText(server.base() + u"hold/shop_characteristics.html?[CELL]"_qs);
    grid().setCell(4, 3, u"Утюг B"_qs);
    clickCell(4, 3);
    if (c.rowsPageLoading) {
        ASSERT_TRUE(server.waitHeld());
    }
    send(c.command);
    EXPECT_TRUE(waitUntil([this] { return !rec.messages.isEmpty() || anythingWritten(); }));
    runPostedEvents();
    expectNothingWritten();
    EXPECT_EQ(rec.messages, QStringList{c.rowsPageLoading ? kPageLoading : kPageOfAnotherRow.arg(2).arg(3)});
    if (c.rowsPageLoading)
        server.release();
}

INSTANTIATE_TEST_SUITE_P(PageWaits, OtherRowsPage, ::testing::ValuesIn(kOtherRowsPages),
                         [](const ::testing::TestParamInfo<OtherRowsPageCase>& info) {
                             return std::string(info.param.name);
                         });
