/*
 * Tests the web preview window through a fake browser that records loads, scripts, finds and HTML
 * and can answer a script with alert messages. The fixture makes a blank sheet, builds the window
 * with a factory that hands it the fake, and shows it; the fixture asserts the fake exists only
 * after that show. loadCell sets a cell and loads it the way a plain cell selection does.
 * runAnswered queues the fake's replies, runs a command, then drains posted events so the answers
 * reach the grid.
 */
#include "web/ui/web_preview_window.h"
#include "web/script_answer_place.h"

#include "storage/settings_registry.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "fake_browser.h"
#include "browser_test_support.h"
#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/window_controls.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace korvel;
using namespace korvel::testing;

namespace {

// Members are destroyed in reverse order, so the window goes before the model it was built with
// and before the temporary config.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.CreateBlankSheet();
        // The window calls this factory with a parent of its own choosing; keeping the raw pointer
        // lets each test drive and inspect the fake.
        window = std::make_unique<WebPreviewWindow>(model, [this](QWidget* parent) {
            fake = new FakeBrowser(parent);
            return fake;
        }, nullptr);
        window->show();
        // A null fake here means showing the window never asked the factory for a browser.
        ASSERT_NE(fake, nullptr);
    }

    // A control of the preview itself, not of its small windows (which reuse names such as "Edit1").
    template <typename T>
    T* control(const char* name)
    {
        T* w = ownChild<T>(*window, QLatin1String(name));
        // EXPECT rather than ASSERT, since gtest's fatal assertions only compile in functions
        // returning void.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    StringGrid& grid() { return *model.GETActiveStringGrid(); }
    void select(int col, int row) { grid().setCurrentCell(col, row); }
    void loadCell(int col, int row, const QString& text)
    {
        grid().setCell(col, row, text);
        // PerformF30ItemLoad takes row before column, the reverse of setCell. With a true first
        // flag, the call at 464 loads a cell that this pattern leaves alone.
        window->PerformF30ItemLoad(grid(), row, col, false, true, false, false);
    }
    // Gives an empty string before any load, so tests can compare without indexing an empty list.
    QString lastLoad() const { return fake->loads.isEmpty() ? QString() : fake->loads.last().toString(); }
    // Runs a window command whose script the fake answers with `messages`, and lets the answer arrive.
    void runAnswered(const std::function<void()>& command, const QStringList& messages)
    {
        fake->replyWithMessages(messages);
        // Counting scripts first lets the assertion prove the command really ran one; otherwise
        // the queued replies would wait for a later command.
        const int before = int(fake->scripts.size());
        command();
        // A fatal failure here leaves only this helper, not the calling test.
        ASSERT_GT(fake->scripts.size(), before);
        // Answers arrive as posted events, so without this the grid would not yet hold the value.
        runPostedEvents();
    }

    TempConfig config;
    RecordingHost rec;
    Sheets model;
    FakeBrowser* fake = nullptr;
    std::unique_ptr<WebPreviewWindow> window;
};

}  // namespace

TEST_F(PreviewTest, TheBrowserComesWithTheFirstShowAndTheWindowTakesItsSize)
{
    EXPECT_EQ(window->objectName(), u"Form30"_qs);
    EXPECT_EQ(window->browser(), fake);
    const QRect work = window->screen()->availableGeometry();
    // The size is the frame's, title bar included, in the bottom-right corner of the work area.
    EXPECT_EQ(window->frameGeometry(), QRect(work.x() + work.width() - 700, work.y() + work.height() - 500, 700, 500));

    // The loading indicator follows the page.
    auto* state = control<QToolButton>("ToolButton4");
    emit fake->loadingChanged(true);
    EXPECT_TRUE(state->property("loading").toBool());
    emit fake->loadingChanged(false);
    EXPECT_FALSE(state->property("loading").toBool());

    // The maximum is raised first so the spin box can hold a width wider than the screen; Button4
    // then clamps it, for example 1920 + 500 back to 1920.
    control<QSpinBox>("SpinEdit1")->setMaximum(100000);
    control<QSpinBox>("SpinEdit1")->setValue(work.width() + 500);
    QTest::mouseClick(control<QPushButton>("Button4"), Qt::LeftButton);
    EXPECT_EQ(control<QSpinBox>("SpinEdit1")->value(), work.width());
}

TEST_F(PreviewTest, TemplatesBuildTheAddressOfTheCell)
{
    control<QLineEdit>("Edit3")->setText(u"https://shop.example/search?q=[CELL]"_qs);
    // The cell is trimmed and its "&" percent-encoded as %26 before replacing [CELL].
    loadCell(2, 3, u" Чай & кофе "_qs);
    EXPECT_EQ(fake->loads.last(), QUrl(u"https://shop.example/search?q=Чай %26 кофе"_qs));
    EXPECT_EQ(window->windowTitle(), u"Webpage Preview (https://shop.example/search?q=Чай %26 кофе)"_qs);
    // The entity "&AMP;" is decoded to "&" first, so both cells give the same address.
    loadCell(2, 4, u"Чай &AMP; кофе"_qs);
    EXPECT_EQ(fake->loads.last(), QUrl(u"https://shop.example/search?q=Чай %26 кофе"_qs));

    // A template without "[CELL]" shows the cell only when it is an address.
    control<QRadioButton>("RadioButton2")->click();
    // After the mode switch the template comes from Edit4; it has no [CELL], so only a cell that
    // is itself an address loads.
    control<QLineEdit>("Edit4")->setText(u"no placeholder"_qs);
    const int loads = int(fake->loads.size());
    loadCell(2, 5, u"plain words"_qs);
    EXPECT_EQ(fake->loads.size(), loads);
    loadCell(2, 6, u"http://site.example/p"_qs);
    EXPECT_EQ(lastLoad(), u"http://site.example/p"_qs);

    // A reacting column makes cells of other columns do nothing.
    control<QSpinBox>("SpinEdit5")->setValue(4);
    // SpinEdit5 set to 4 makes column 4 the reacting one, so a column-3 cell loaded like a
    // selection is ignored.
    loadCell(3, 7, u"http://site.example/other"_qs);
    EXPECT_EQ(lastLoad(), u"http://site.example/p"_qs);
    window->PerformF30ItemLoad(grid(), 7, 3, true, false, false, false);
    EXPECT_EQ(lastLoad(), u"http://site.example/other"_qs);
}

TEST_F(PreviewTest, LocalFilesSeveralLinksAndHtml)
{
    // In this mode the cell is joined to the folder in Edit1, its backslashes turned to slashes;
    // the title shows the cell's path only.
    control<QRadioButton>("RadioButton3")->click();
    control<QLineEdit>("Edit1")->setText(u"/home/u/Images"_qs);
    loadCell(2, 2, u"shop\\kettle.jpg"_qs);
    EXPECT_EQ(fake->loads.last(), QUrl::fromLocalFile(u"/home/u/Images/shop/kettle.jpg"_qs));
    EXPECT_EQ(window->windowTitle(), u"Webpage Preview (shop/kettle.jpg)"_qs);
    // A comma-separated cell loads its first path and lists every path in ListBox1; clicking the
    // second item loads that one.
    loadCell(2, 2, u"/data/a.jpg,/data/b.jpg"_qs);
    EXPECT_EQ(fake->loads.last(), QUrl::fromLocalFile(u"/data/a.jpg"_qs));
    auto* links = control<QListWidget>("ListBox1");
    EXPECT_FALSE(links->isHidden());
    ASSERT_EQ(links->count(), 2);
    QTest::mouseClick(links->viewport(), Qt::LeftButton, {}, links->visualItemRect(links->item(1)).center());
    EXPECT_EQ(fake->loads.last(), QUrl::fromLocalFile(u"/data/b.jpg"_qs));
    const QString title = window->windowTitle();
    loadCell(2, 2, u"http://site.example/x"_qs);
    EXPECT_EQ(lastLoad(), u"http://site.example/x"_qs);
    // The title set by the list click stays when the http cell loads in this mode.
    EXPECT_EQ(window->windowTitle(), title);

    // HTML mode: the cell is the page and its scripts do not run; a mode change reloads the cell.
    grid().setCell(2, 8, u"<b>x</b>"_qs);
    // The cell is loaded under the current mode first; switching to RadioButton4 reloads it as
    // HTML with scripts off.
    window->PerformF30ItemLoad(grid(), 8, 2, false, true, false, false);
    control<QRadioButton>("RadioButton4")->click();
    EXPECT_EQ(fake->htmls.last(), u"<b>x</b>"_qs);
    EXPECT_FALSE(fake->htmlScripts.last());
}

TEST_F(PreviewTest, ScriptResultsGoIntoTheCurrentRow)
{
    // [CURSOR_X] is replaced before the script is sent, as checked at 509.
    window->findChild<QsciScintilla*>(u"SynEdit1"_qs)->setText(u"alert('[JSRESULT]:' + [CURSOR_X]);"_qs);
    // SpinEdit3 picks the column that receives results, here 4.
    control<QSpinBox>("SpinEdit3")->setValue(4);
    loadCell(2, 5, u"https://shop.example/p/5"_qs);
    select(2, 5);
    // A value already in the cell shows that results are appended after a comma.
    grid().setCell(4, 5, u"old"_qs);
    // The user's script runs in the page's world and marks its alerts with its run's token.
    EXPECT_TRUE(fake->pageAlert(u"[JSRESULT]:before"_qs));  // no run yet: a forgery, dropped without a dialog
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kSharedWaitMs));
    QTest::keyClick(window.get(), Qt::Key_F2);  // F2 runs the script
    // The user's script goes to the page world, not to the window's own script channel.
    ASSERT_EQ(fake->pageScripts.size(), 1);
    EXPECT_TRUE(fake->scripts.isEmpty());
    EXPECT_FALSE(fake->pageScripts.last().contains(u"[CURSOR_X]"_qs));
    // " 42 " is trimmed to 42, the empty result adds nothing, and unmarked text is shown as a
    // message.
    EXPECT_TRUE(fake->userScriptAlert(u"[JSRESULT]: 42 "_qs));
    EXPECT_TRUE(fake->userScriptAlert(u"[JSRESULT]:"_qs));
    EXPECT_TRUE(fake->userScriptAlert(u"plain text"_qs));
    // The page's own alerts during the run are not the run's.
    EXPECT_TRUE(fake->pageAlert(u"[JSRESULT]:forged"_qs));
    EXPECT_FALSE(fake->pageAlert(u"the page's own"_qs));
    runPostedEvents();
    // "old" + "," + "42"; the forged page alert added nothing.
    EXPECT_EQ(grid().cell(4, 5), u"old,42"_qs);
    EXPECT_EQ(model.data(model.GETActiveDataIndex()).HasChanges, u"1"_qs);
    EXPECT_EQ(rec.messages, QStringList{u"plain text"_qs});

    // The run belongs to its row: after a move its answers are dropped, and the user is told.
    select(2, 6);
    // The selection moved to row 6, so this answer is dropped and kScriptRowLeft is reported.
    EXPECT_TRUE(fake->userScriptAlert(u"[JSRESULT]:late"_qs));
    runPostedEvents();
    EXPECT_EQ(grid().cell(4, 6), QString());
    EXPECT_EQ(grid().cell(4, 5), u"old,42"_qs);
    EXPECT_EQ(rec.messages, (QStringList{u"plain text"_qs, kScriptRowLeft}));
    // Once the run has ended its token counts for nothing either.
    fake->endUserScriptRun();
    // After the run ends its answers are dropped with no message.
    EXPECT_TRUE(fake->userScriptAlert(u"[JSRESULT]:ended"_qs));
    runPostedEvents();
    EXPECT_EQ(grid().cell(4, 6), QString());
    EXPECT_EQ(rec.messages, (QStringList{u"plain text"_qs, kScriptRowLeft}));

    // Row 0 is the header row, so running the script from there only asks the user to pick a row.
    select(2, 0);
    window->Action2Execute();
    fake->userScriptAlert(u"[JSRESULT]:x"_qs);
    runPostedEvents();
    EXPECT_EQ(rec.messages.last(), u"Сначала выберите нужную строку в таблице!"_qs);

    // Mode L runs no script.
    control<QRadioButton>("RadioButton3")->click();
    const int scripts = int(fake->pageScripts.size());
    window->Action2Execute();
    EXPECT_EQ(fake->pageScripts.size(), scripts);
}

TEST_F(PreviewTest, PictureAddressesFromThePage)
{
    loadCell(2, 3, u"http://WWW.Shop.example/catalog/item"_qs);
    select(2, 3);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kSharedWaitMs));
    // F6 asks the page for the picture under the cursor; the address goes into column 1 of the
    // current row and into the title.
    runAnswered([] { pressKeys(Qt::Key_F6); }, {u"[JSRESULT6]:/img/1.jpg"_qs});
    EXPECT_TRUE(fake->scripts.last().contains(u"elementFromPoint("_qs));
    EXPECT_EQ(grid().cell(1, 3), u"http://www.shop.example/img/1.jpg"_qs);
    EXPECT_EQ(window->windowTitle(), u"http://www.shop.example/img/1.jpg"_qs);

    // A protocol-relative address gets "https:" and is appended after a comma.
    runAnswered([this] { window->Action6Execute(); }, {u"[JSRESULT6]://cdn.example/2.jpg"_qs});
    // It differs from the stored one only by case and spaces, so it counts as a duplicate.
    runAnswered([this] { window->Action6Execute(); }, {u"[JSRESULT6]: //CDN.example/2.jpg "_qs});
    runAnswered([this] { window->Action6Execute(); }, {u"[JSRESULT6]:undefined"_qs});
    runAnswered([this] { window->Action6Execute(); }, {u"[JSRESULT6]:img/relative.jpg"_qs});
    EXPECT_EQ(grid().cell(1, 3), u"http://www.shop.example/img/1.jpg,https://cdn.example/2.jpg"_qs);
    // Neither "undefined" nor the relative path without a leading slash is stored; the messages
    // hold one duplicate notice and one bad-source notice.
    EXPECT_EQ(rec.messages, (QStringList{u"Dup detected!!!"_qs, u"Bad SRC!!!"_qs}));

    // With column 1 itself selected the answer is not written.
    select(1, 3);  // the first data column takes nothing
    runAnswered([this] { window->Action6Execute(); }, {u"[JSRESULT6]:https://cdn.example/3.jpg"_qs});
    EXPECT_FALSE(grid().cell(1, 3).contains(u"3.jpg"_qs));
}

TEST_F(PreviewTest, PictureSettingsWindowsSetColumnAndHeight)
{
    // ToolButton3 opens Form61, whose SpinEdit1 moves captured pictures to column 5.
    control<QToolButton>("ToolButton3")->click();
    auto* form61 = window->findChild<QWidget*>(u"Form61"_qs);
    ASSERT_NE(form61, nullptr);
    EXPECT_TRUE(form61->isVisible());
    form61->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(5);
    loadCell(2, 3, u"https://shop.example/"_qs);
    select(2, 3);
    runAnswered([this] { window->Action6Execute(); }, {u"[JSRESULT6]:https://shop.example/a.jpg"_qs});
    EXPECT_EQ(grid().cell(5, 3), u"https://shop.example/a.jpg"_qs);

    // A right click on "IV" opens the height setting instead of building the page.
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::RightButton);
    auto* form59 = window->findChild<QWidget*>(u"Form59"_qs);
    ASSERT_NE(form59, nullptr);
    EXPECT_TRUE(form59->isVisible());
    EXPECT_TRUE(fake->htmls.isEmpty());
    form59->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(120);
    grid().setSelection({5, 3, 5, 3});
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_EQ(fake->htmls.size(), 1);
    // The cell at column 5, row 3 becomes an image whose click handler gets row 3 then column 5.
    EXPECT_TRUE(fake->htmls.last().contains(u"height=\"120\" onclick=\"myFunction(3,5)\""_qs));

    // Every other button builds the page as the left one does.
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::MiddleButton);
    EXPECT_EQ(fake->htmls.size(), 2) << "the middle button built no page";
}

TEST_F(PreviewTest, ThumbnailPageClicksSelectTheirCell)
{
    // Rows 2 to 9 hold addresses, so the thumbnail page has eight table rows at the default height
    // of 250.
    for (int r = 2; r <= 9; ++r)
        grid().setCell(3, r, u"https://a.example/%1.jpg"_qs.arg(r));
    grid().setSelection({3, 2, 5, 9});
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_EQ(fake->htmls.size(), 1);
    EXPECT_TRUE(fake->htmlScripts.last());
    EXPECT_EQ(fake->htmls.last().count(u"<tr>"_qs), 8);
    EXPECT_TRUE(fake->htmls.last().contains(u"height=\"250\""_qs));
    // The page carries the fake's token so its click alerts can be told from the page's own.
    ASSERT_FALSE(fake->token.isEmpty());
    EXPECT_TRUE(fake->htmls.last().contains(fake->token));

    int shownRow = -1;
    QObject::connect(window.get(), &WebPreviewWindow::gridCellShown, [&](int, int row) { shownRow = row; });
    fake->pageAlert(u"[JSRESULT_MULTI][GTSGROW]:7,3"_qs);  // without the token: not the program's page
    runPostedEvents();
    EXPECT_EQ(shownRow, -1);
    // "7,3" is row then column, so cell (3, 7) is selected and gridCellShown reports row 7.
    fake->pageAlert(fake->token + u"[JSRESULT_MULTI][GTSGROW]:7,3"_qs);
    runPostedEvents();
    EXPECT_EQ(shownRow, 7);
    EXPECT_EQ(grid().selection(), (GridRect{3, 7, 3, 7}));
    // Row 7000 lies outside the grid, so the selection stays.
    fake->pageAlert(fake->token + u"[JSRESULT_MULTI][GTSGROW]:7000,3"_qs);
    runPostedEvents();
    EXPECT_EQ(grid().selection(), (GridRect{3, 7, 3, 7}));

    // The page belongs to its sheet: a click with another sheet active goes back to it.
    const int pageSheet = model.GETActiveDataIndex();
    model.CreateBlankSheet();
    StringGrid& other = grid();
    const GridRect otherBefore = other.selection();
    // The click switches back to the page's sheet and leaves the other sheet's selection
    // untouched.
    fake->pageAlert(fake->token + u"[JSRESULT_MULTI][GTSGROW]:4,3"_qs);
    runPostedEvents();
    EXPECT_EQ(model.GETActiveDataIndex(), pageSheet);
    EXPECT_EQ(grid().selection(), (GridRect{3, 4, 3, 4}));
    EXPECT_EQ(other.selection(), otherBefore);
}

TEST_F(PreviewTest, ScrollPositionIsSavedFromTheAnswer)
{
    auto* go = control<QToolButton>("ToolButton2");
    // The answer is Y then X: "120,7" becomes X 7, Y 120 in the tooltip and in scrollTo.
    runAnswered([this] { control<QToolButton>("ToolButton1")->click(); }, {u"[JSDATA][ANSWER]:120,7"_qs});
    EXPECT_TRUE(go->isEnabled());
    EXPECT_EQ(go->toolTip(), u"Перейти к сохраненной позиции скроллинга\nX: 7\nY: 120"_qs);
    go->click();
    EXPECT_EQ(fake->scripts.last(), u"window.scrollTo(7,120);"_qs);
    // With a non-integer Y the saved position becomes 0,0.
    runAnswered([this] { control<QToolButton>("ToolButton1")->click(); }, {u"[JSDATA][ANSWER]:12.5,0"_qs});
    go->click();
    EXPECT_EQ(fake->scripts.last(), u"window.scrollTo(0,0);"_qs);
}

TEST_F(PreviewTest, FindBarAndPageTextWaits)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kSharedWaitMs));
    // Ctrl+F shows the find bar; each typed character searches forward ("+"), Up searches backward
    // ("-").
    pressKeys(Qt::CTRL | Qt::Key_F);
    EXPECT_FALSE(control<QWidget>("Panel26")->isHidden());
    QTest::keyClicks(control<QLineEdit>("Edit8"), u"ab"_qs);
    QTest::keyClick(control<QLineEdit>("Edit8"), Qt::Key_Up);
    EXPECT_EQ(fake->finds, (QStringList{u"+a"_qs, u"+ab"_qs, u"-ab"_qs}));
    // Escape with the bar open hides it and stops the find once, keeping the window open.
    pressKeys(Qt::Key_Escape);
    EXPECT_TRUE(control<QWidget>("Panel26")->isHidden());
    EXPECT_EQ(fake->stopFinds, 1);
    EXPECT_TRUE(window->isVisible());

    fake->text = u"page text"_qs;
    fake->html = u"<p>page</p>"_qs;
    // Both getters return the fake's page text and HTML straight away.
    EXPECT_EQ(window->GETChromium1WebPageSourceV(), u"page text"_qs);
    EXPECT_EQ(window->GETChromium1HTMLSourceV(), u"<p>page</p>"_qs);

    // With the bar already hidden, Escape closes the window.
    pressKeys(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PreviewTest, SettingsTagsTakeAndGiveTheirValues)
{
    const std::vector<std::pair<QString, QString>> stored = {
        {u"F30_RB1"_qs, u"4"_qs},         {u"F30_E1"_qs, u"/data/img/"_qs}, {u"F30_EDIT2"_qs, u"{br}"_qs},
        {u"F30_EDIT3"_qs, u"https://a/[CELL]"_qs}, {u"F30_EDIT7"_qs, u"https://e/[CELL]"_qs},
        {u"F30_SE1"_qs, u"900"_qs},       {u"F30_SE2"_qs, u"600"_qs},       {u"F30_SPIN3"_qs, u"5"_qs},
        {u"F30_SPIN4"_qs, u"6"_qs},       {u"F30_SPIN5"_qs, u"2"_qs},       {u"F30_SYNEDIT1"_qs, u"alert(1);\r\n"_qs},
        {u"F30_SYNEDIT2"_qs, u"x();\r\n"_qs},
    };
    // Each tag is found in the settings registry, applied, and read back unchanged.
    for (const auto& [tag, value] : stored) {
        const SettingBinding* b = settingsRegistry().find(tag);
        ASSERT_NE(b, nullptr) << tag.toStdString();
        b->apply(value);
        EXPECT_EQ(b->read().value_or(u"<none>"_qs), value) << tag.toStdString();
    }
    EXPECT_EQ(window->displayMode(), -1);
}
