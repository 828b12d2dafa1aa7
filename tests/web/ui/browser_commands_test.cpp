#include "workbook/grid_hooks.h"
#include "mainwindow/ui/browser_commands.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/product_data_commands.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/web_commands.h"
#include "images/ui/image_viewer_window.h"
#include "web/ui/characteristics_helper_window.h"
#include "web/shown_page.h"
#include "web/ui/image_picker_window.h"
#include "web/ui/web_preview_window.h"
#include "workbook/string_grid.h"

#include "browser_test_support.h"
#include "support/printers.h"
#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

using namespace korvel;
using namespace korvel::testing;

namespace {

// Keeps a profile's requests on the loopback server: others are recorded and blocked.
class LoopbackOnly final : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.requestUrl().host() != u"127.0.0.1") {
            blocked << info.requestUrl();
            info.block(true);
        }
    }
    QList<QUrl> blocked;
};

// Sends the image searches to the loopback server's results page; the results for a text with "slow"
// are held by the server until the test lets them go, those for a text with "moved" come through the
// server's 302.
class SearchesToLoopback final : public QWebEngineUrlRequestInterceptor {
public:
    explicit SearchesToLoopback(QString base) : base_(std::move(base)) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (url.host() != u"www.google.com")
            return;
        QString page = url.query().contains(u"slow"_qs) ? u"hold/google_images.html"_qs : u"google_images.html"_qs;
        if (url.query().contains(u"moved"_qs))
            page = u"redirect/302/"_qs + page;
        info.redirect(QUrl(base_ + page + u'?' + url.query(QUrl::FullyEncoded)));
    }

private:
    QString base_;
};

// The main window with its browser tools over the real engine and the loopback pages.
class BrowserTools : public ::testing::Test {
protected:
    // A point 20 pixels into the page element `id`, at half its height; (-1, -1) when the page did not say.
    static QPoint elementPoint(BrowserView* browser, const QString& id)
    {
        QVariantList point;
        bool measured = false;
        browser->runScript(u"(function(){var b=document.getElementById('%1').getBoundingClientRect();"
                           "return [Math.round(b.left+20),Math.round(b.top+b.height/2)];})()"_qs.arg(id),
                           [&](const QVariant& r) {
                               point = r.toList();
                               measured = true;
                           });
        if (!waitUntil([&] { return measured; }) || point.size() != 2)
            return QPoint(-1, -1);
        return QPoint(point[0].toInt(), point[1].toInt());
    }

    // A click on page element `id` of `browser`, as the user makes it.
    static void clickInPage(BrowserView* browser, const QString& id)
    {
        const QPoint at = elementPoint(browser, id);
        ASSERT_NE(at, QPoint(-1, -1));
        QTest::mouseClick(browser->widget()->focusProxy(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The value of `code` run in the program's world of the page.
    static QVariant evaluate(BrowserView* browser, const QString& code)
    {
        QVariant value;
        bool read = false;
        browser->runScript(code, [&](const QVariant& r) {
            value = r;
            read = true;
        });
        waitUntil([&] { return read; });
        return value;
    }
    static QString pageTitle(BrowserView* browser) { return evaluate(browser, u"document.title"_qs).toString(); }

    static void SetUpTestSuite() { prepareBrowserEngine(); }

    void SetUp() override
    {
        if (!t_ChromiumModuleIsOnline())
            GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
        mainGridState() = MainGridState();
        ASSERT_FALSE(server.base().isEmpty());
        window = std::make_unique<MainWindow>(nullptr, true);
        window->show();
        tools = window->findChild<BrowserCommands*>();
        ASSERT_NE(tools, nullptr);
    }
    void TearDown() override
    {
        window.reset();
        mainGridState() = MainGridState();
    }

    StringGrid& grid() { return window->activeSheetView()->grid(); }
    // A click on grid cell (col, row) of the active sheet.
    void selectCell(int col, int row)
    {
        QTableView* view = window->activeSheetView()->gridView();
        view->setCurrentIndex(view->model()->index(row - 1, col - 1));
    }
    // The same with the mouse, the grid keeping the keyboard.
    void clickCell(int col, int row)
    {
        QTableView* view = window->activeSheetView()->gridView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, col - 1)).center());
    }
    // Key `k` pressed in the main window's grid.
    void pressInGrid(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kSharedWaitMs));
        QTableView* view = window->activeSheetView()->gridView();
        view->setFocus();
        QTest::keyClick(view, k, modifiers);
    }
    // The mouse's back button pressed over the page of `browser`.
    static void mouseBack(BrowserView* browser)
    {
        QWidget* page = browser->widget()->focusProxy();
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(page, Qt::BackButton, Qt::NoModifier, QPoint(300, 300));
    }
    QAction* command(const char* name) { return window->commands().action(QLatin1String(name)); }

    static inline TempConfig config;
    RecordingHost rec;
    PageServer server;
    std::unique_ptr<MainWindow> window;
    BrowserCommands* tools = nullptr;
};

}  // namespace

TEST_F(BrowserTools, ThePreviewFollowsTheCellsAndItsScriptAnswersIntoTheRow)
{
    ASSERT_TRUE(command("ToolButton31")->isEnabled());
    clickToolButton(*window, "ToolButton31");
    WebPreviewWindow* preview = tools->webPreview();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_TRUE(mainGridState().t_UseF30WB);
    ASSERT_NE(preview->browser(), nullptr);

    const QString page = server.base() + u"page.html"_qs;
    grid().setCell(2, 2, page);
    selectCell(2, 2);
    ASSERT_TRUE(waitUntil([&] { return preview->browser()->url().toString() == page; }));
    ASSERT_TRUE(waitUntil([&] { return preview->GETChromium1WebPageSourceV() == u"Привет, страница"_qs; }));

    preview->findChild<QsciScintilla*>(u"SynEdit1"_qs)
        ->setText(u"alert('[JSRESULT]:' + document.getElementById('greeting').textContent);"_qs);
    preview->findChild<QSpinBox*>(u"SpinEdit3"_qs)->setValue(3);
    // The main window's F2 runs the preview's script.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kSharedWaitMs));
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_TRUE(waitUntil([&] { return !grid().cell(3, 2).isEmpty(); }));
    EXPECT_EQ(grid().cell(3, 2), u"Привет, страница"_qs);

    preview->close();
    EXPECT_FALSE(mainGridState().t_UseF30WB);
}

TEST_F(BrowserTools, TheHelperTakesTheElementUnderTheMouseAndTheSelectedText)
{
    clickToolButton(*window, "ToolButton31");
    WebPreviewWindow* preview = tools->webPreview();
    ASSERT_NE(preview->browser(), nullptr);
    auto* form58 = window->findChild<ProductDataCommands*>()->characteristicsHelper();
    for (int c = 1; c <= 3; ++c)
        grid().setCell(c, 1, QStringList{u"Ссылка"_qs, u"Приветствие"_qs, u"Выделено"_qs}[c - 1]);
    grid().setCell(1, 2, server.base() + u"page.html"_qs);

    preview->findChild<QPushButton*>(u"Button12"_qs)->click();
    ASSERT_TRUE(form58->isVisible());
    form58->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(2);
    selectCell(1, 2);
    ASSERT_TRUE(waitUntil([&] { return preview->GETChromium1WebPageSourceV() == u"Привет, страница"_qs; }));
    form58->findChild<QToolButton*>(u"ToolButton3"_qs)->click();
    ASSERT_EQ(form58->findChild<QListWidget*>(u"ListBox1"_qs)->count(), 2);

    // The main window's Action1: the element under the mouse goes into the first characteristic.
    BrowserView* browser = preview->browser();
    const QPoint at = elementPoint(browser, u"greeting"_qs);
    ASSERT_NE(at, QPoint(-1, -1));
    QCursor::setPos(browser->widget()->mapToGlobal(at));
    ASSERT_EQ(browser->mousePointInPage(), at);
    command("Action1")->trigger();
    EXPECT_TRUE(waitUntil([&] { return !grid().cell(2, 2).isEmpty(); }));
    EXPECT_EQ(grid().cell(2, 2), u"Привет, страница"_qs);

    // The helper's "S": the page's selection goes into the next one.
    browser->runScript(u"window.getSelection().selectAllChildren(document.getElementById('greeting')); 1"_qs,
                       [](const QVariant&) {});
    form58->findChild<QToolButton*>(u"ToolButton7"_qs)->click();
    EXPECT_TRUE(waitUntil([&] { return !grid().cell(3, 2).isEmpty(); }));
    EXPECT_EQ(grid().cell(3, 2), u"Привет, страница"_qs);

    preview->close();
    EXPECT_FALSE(form58->isVisible());
}

TEST_F(BrowserTools, AfterARightClickPickTheNextCharacteristicIsSearchedAtOnce)
{
    clickToolButton(*window, "ToolButton31");
    WebPreviewWindow* preview = tools->webPreview();
    ASSERT_NE(preview->browser(), nullptr);
    auto* form58 = window->findChild<ProductDataCommands*>()->characteristicsHelper();
    const QStringList headers{u"Ссылка"_qs, u"Название"_qs, u"Цвет"_qs};
    for (int c = 1; c <= 3; ++c)
        grid().setCell(c, 1, headers[c - 1]);
    grid().setCell(1, 2, server.base() + u"product.html"_qs);
    preview->findChild<QPushButton*>(u"Button12"_qs)->click();
    form58->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(2);
    selectCell(1, 2);
    ASSERT_TRUE(waitUntil([&] { return preview->GETChromium1WebPageSourceV().contains(u"Цвет: белый"_qs); }));
    form58->findChild<QToolButton*>(u"ToolButton3"_qs)->click();
    ASSERT_EQ(form58->findChild<QListWidget*>(u"ListBox1"_qs)->count(), 2);
    auto* edit1 = form58->findChild<QLineEdit*>(u"Edit1"_qs);
    edit1->clear();

    // A right click on the product's name in the page.
    BrowserView* browser = preview->browser();
    const QPoint at = elementPoint(browser, u"name"_qs);
    ASSERT_NE(at, QPoint(-1, -1));
    QCursor::setPos(browser->widget()->mapToGlobal(at));
    QWidget* page = browser->widget()->focusProxy();
    ASSERT_NE(page, nullptr);
    preview->activateWindow();
    QTest::mouseClick(page, Qt::RightButton, Qt::NoModifier, at);
    ASSERT_TRUE(waitUntil([&] { return !grid().cell(2, 2).isEmpty(); }));
    EXPECT_EQ(grid().cell(2, 2), u"Чайник электрический"_qs);
    // The next characteristic, "Цвет", is found in the page's text and searched there with no further
    // step of the user's.
    EXPECT_TRUE(waitUntil([&] { return edit1->text().compare(u"Цвет"_qs, Qt::CaseInsensitive) == 0; }))
        << edit1->text().toStdString();
    preview->close();
}

TEST_F(BrowserTools, ThePreviewsScriptReadsThePageAndAnswersOnlyForItsRow)
{
    clickToolButton(*window, "ToolButton31");
    WebPreviewWindow* preview = tools->webPreview();
    ASSERT_NE(preview->browser(), nullptr);
    const QString page = server.base() + u"product.html"_qs;
    grid().setCell(2, 2, page);
    grid().setCell(2, 3, u"не адрес"_qs);
    selectCell(2, 2);
    ASSERT_TRUE(waitUntil([&] { return preview->GETChromium1WebPageSourceV().contains(u"Цвет"_qs); }));
    auto* script = preview->findChild<QsciScintilla*>(u"SynEdit1"_qs);
    preview->findChild<QSpinBox*>(u"SpinEdit3"_qs)->setValue(3);

    // A variable of the page, and a plain alert shown as a message.
    script->setText(u"alert('[JSRESULT]:' + productSku); alert('hello');"_qs);
    preview->Action2Execute();
    EXPECT_TRUE(waitUntil([&] { return !grid().cell(3, 2).isEmpty(); }));
    EXPECT_EQ(grid().cell(3, 2), u"SKU-42"_qs);
    EXPECT_TRUE(waitUntil([&] { return rec.messages.contains(u"hello"_qs); }));

    // An answer from a timer after the script returned.
    script->setText(u"setTimeout(function(){ alert('[JSRESULT]:' + document.getElementById('power').textContent); }, 500);"_qs);
    preview->Action2Execute();
    EXPECT_TRUE(waitUntil([&] { return grid().cell(3, 2).contains(u"Мощность"_qs); }));
    EXPECT_EQ(grid().cell(3, 2), u"SKU-42,Мощность: 2000 Вт"_qs);

    // An answer that comes after the user moved to another row is not written there. The page's title
    // changes once the alert has returned, that is once the program has taken the answer.
    script->setText(u"setTimeout(function(){ alert('[JSRESULT]:late'); document.title = 'late'; }, 800);"_qs);
    preview->Action2Execute();
    selectCell(2, 3);  // not an address: the page stays
    ASSERT_TRUE(waitUntil([&] { return pageTitle(preview->browser()) == u"late"; }));
    runPostedEvents();
    EXPECT_EQ(grid().cell(3, 3), QString());
    EXPECT_EQ(grid().cell(3, 2), u"SKU-42,Мощность: 2000 Вт"_qs);

    // The page's own forged result outside a run is ignored.
    selectCell(2, 2);
    ASSERT_TRUE(waitUntil([&] { return !preview->browser()->userScriptRunOpen(); }));
    const int shown = rec.messages.size();
    bool clicked = false;
    preview->browser()->runScript(u"document.getElementById('name').setAttribute('onclick','forge()');"
                                  "document.getElementById('name').click(); 1"_qs,
                                  [&](const QVariant&) { clicked = true; });
    ASSERT_TRUE(waitUntil([&] { return clicked; }));
    runPostedEvents();  // the forged alert came before the script's end
    EXPECT_EQ(grid().cell(3, 2), u"SKU-42,Мощность: 2000 Вт"_qs);
    EXPECT_EQ(rec.messages.size(), shown);
    preview->close();
}

TEST_F(BrowserTools, ThePreviewAndThePickerShowTheCurrentCellWhenFirstShown)
{
    const QString page = server.base() + u"product.html"_qs;
    grid().setCell(2, 2, page);
    selectCell(2, 2);
    clickToolButton(*window, "ToolButton31");
    WebPreviewWindow* preview = tools->webPreview();
    ASSERT_NE(preview->browser(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return preview->browser()->url().toString() == page; }));

    grid().setCell(3, 4, u"kettle"_qs);
    selectCell(3, 4);
    ImagePickerWindow* picker = tools->imagePicker();
    clickToolButton(*window, "ToolButton29");
    ASSERT_TRUE(picker->isVisible());
    // The search service stays unreached: its request is blocked before it leaves.
    auto* view = picker->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    LoopbackOnly interceptor;
    view->page()->profile()->setUrlRequestInterceptor(&interceptor);
    EXPECT_EQ(picker->currentRow(), 4);
    EXPECT_EQ(picker->currentColumn(), 3);
    ASSERT_TRUE(waitUntil([&] { return !interceptor.blocked.isEmpty(); }));
    EXPECT_EQ(interceptor.blocked.first().toString(),
              u"https://www.google.com/search?q=kettle&newwindow=1&source=lnms&tbm=isch&sa=X"_qs);
    picker->close();
    view->page()->profile()->setUrlRequestInterceptor(nullptr);
    preview->close();
}

TEST_F(BrowserTools, MainF1OpensThePickerAndTimer2SearchesTheCurrentCell)
{
    ASSERT_TRUE(command("ToolButton29")->isEnabled());
    grid().setCell(2, 3, u"kettle"_qs);
    selectCell(2, 3);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kSharedWaitMs));
    pressKeys(Qt::Key_F1);
    ImagePickerWindow* picker = tools->imagePicker();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_TRUE(mainGridState().t_UseF28WB);
    auto* view = picker->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    LoopbackOnly interceptor;
    view->page()->profile()->setUrlRequestInterceptor(&interceptor);
    auto* timer2 = window->findChild<QTimer*>(u"Timer2"_qs);
    ASSERT_NE(timer2, nullptr);
    EXPECT_TRUE(timer2->isActive());
    ASSERT_TRUE(waitUntil([&] { return !timer2->isActive(); }));
    EXPECT_EQ(picker->currentRow(), 3);
    EXPECT_EQ(picker->currentColumn(), 2);
    ASSERT_TRUE(waitUntil([&] { return !interceptor.blocked.isEmpty(); }));
    EXPECT_EQ(interceptor.blocked.first().toString(),
              u"https://www.google.com/search?q=kettle&newwindow=1&source=lnms&tbm=isch&sa=X"_qs);

    // F3 in the picker opens the image viewer.
    auto* viewer = window->findChild<WebCommands*>()->imageViewerWindow();
    ASSERT_FALSE(viewer->isVisible());
    picker->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker, kSharedWaitMs));
    pressKeys(Qt::Key_F3);
    EXPECT_TRUE(viewer->isVisible());

    picker->close();
    view->page()->profile()->setUrlRequestInterceptor(nullptr);
    EXPECT_FALSE(mainGridState().t_UseF28WB);
}

namespace {

// The picker over the loopback results page, "next row after a picture" on, addresses written into
// column 3; searches are made in column 2.
class PickerPages : public BrowserTools {
protected:
    void SetUp() override
    {
        BrowserTools::SetUp();
        if (IsSkipped())
            return;
        selectCell(2, 1);  // nothing to search yet
        clickToolButton(*window, "ToolButton29");
        picker = tools->imagePicker();
        ASSERT_TRUE(picker->isVisible());
        auto* view = picker->findChild<QWebEngineView*>();
        ASSERT_NE(view, nullptr);
        profile = view->page()->profile();
        profile->setUrlRequestInterceptor(&searches);
        picker->findChild<QToolButton*>(u"ToolButton1"_qs)->setChecked(true);
        picker->findChild<QToolButton*>(u"ToolButton3"_qs)->setChecked(false);
        picker->findChild<QSpinBox*>(u"SpinEdit3"_qs)->setValue(3);
    }
    void TearDown() override
    {
        if (profile)
            profile->setUrlRequestInterceptor(nullptr);
        BrowserTools::TearDown();
    }
    void waitForResults()
    {
        ASSERT_TRUE(waitUntil([this] { return !picker->pageLoading(); }));
        ASSERT_NE(elementPoint(picker->browser(), u"hit"_qs), QPoint(-1, -1));
    }
    // A click on the results page's link to a place within it; returns once the place is shown.
    void openMorePlace()
    {
        clickInPage(picker->browser(), u"more"_qs);
        ASSERT_TRUE(waitUntil([this] { return picker->browser()->url().toString().endsWith(u"#more"_qs); }))
            << picker->browser()->url().toString().toStdString();
    }
    // F1 in the picker with the mouse over the first picture of the page on screen; the status line
    // after the pick.
    QString pickThePicture()
    {
        BrowserView* browser = picker->browser();
        const QPoint at = elementPoint(browser, u"hit"_qs);
        EXPECT_NE(at, QPoint(-1, -1));
        QCursor::setPos(browser->widget()->mapToGlobal(at));
        picker->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(picker, kSharedWaitMs));
        auto* status = picker->findChild<QLabel*>(u"Label1"_qs);
        status->clear();
        pressKeys(Qt::Key_F1);
        EXPECT_TRUE(waitUntil([status] {
            return !status->text().isEmpty() && status->text() != u"Получение ссылки на изображение..."_qs;
        }));
        return status->text();
    }

    ImagePickerWindow* picker = nullptr;
    QWebEngineProfile* profile = nullptr;
    SearchesToLoopback searches{server.base()};
    const QString picture = u"/red.png?from=google"_qs;
};

}  // namespace

// The next row has no text to search: the page still shows the row before's results, and a pick
// there writes nowhere.
TEST_F(PickerPages, APickAfterMovingToARowWithoutASearchWritesNothing)
{
    grid().setCell(2, 4, u"kettle"_qs);
    selectCell(2, 4);
    waitForResults();
    pickThePicture();
    EXPECT_EQ(grid().cell(3, 4), picture);
    EXPECT_EQ(picker->currentRow(), 5);
    EXPECT_EQ(grid().row(), 5);

    EXPECT_EQ(pickThePicture(), kPageOfAnotherRow.arg(4).arg(5));
    EXPECT_EQ(grid().cell(3, 5), QString());
    EXPECT_EQ(grid().cell(3, 4), picture);
}

// The next row's results are still on their way: the picture on the screen is the row before's.
TEST_F(PickerPages, APickWhileTheNextRowsResultsLoadWritesNothing)
{
    grid().setCell(2, 2, u"Alpha product"_qs);
    grid().setCell(2, 3, u"slow Beta product"_qs);
    selectCell(2, 2);
    waitForResults();
    pickThePicture();
    EXPECT_EQ(grid().cell(3, 2), picture);
    ASSERT_TRUE(server.waitHeld());
    EXPECT_EQ(picker->currentRow(), 3);

    EXPECT_EQ(pickThePicture(), kPageLoading);
    EXPECT_EQ(grid().cell(3, 3), QString());

    // Once its own results have come the row takes its picture.
    server.release();
    waitForResults();
    pickThePicture();
    EXPECT_EQ(grid().cell(3, 3), picture);
}

// A page that sends the program's messages of its own, at load and again and again, while the user's
// script runs on it and the characteristics helper, closed, has another row open: only the user's
// script writes, and only its result.
TEST_F(BrowserTools, APagesOwnMessagesWriteNothing)
{
    clickToolButton(*window, "ToolButton31");
    WebPreviewWindow* preview = tools->webPreview();
    ASSERT_NE(preview->browser(), nullptr);
    auto* form58 = window->findChild<ProductDataCommands*>()->characteristicsHelper();
    const QStringList headers{u"Картинка"_qs, u"Ссылка"_qs, u"Результат"_qs, u"Цвет"_qs, u"Вес"_qs};
    for (int c = 1; c <= 5; ++c)
        grid().setCell(c, 1, headers[c - 1]);
    grid().setCell(2, 2, server.base() + u"own_alerts.html"_qs);
    grid().setCell(2, 3, u"Другой товар"_qs);

    // The helper keyed on column 2 with row 3 open, then closed.
    preview->findChild<QPushButton*>(u"Button12"_qs)->click();
    form58->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(4);
    selectCell(2, 3);
    form58->findChild<QToolButton*>(u"ToolButton3"_qs)->click();
    ASSERT_EQ(form58->findChild<QListWidget*>(u"ListBox1"_qs)->count(), 2);
    form58->close();

    selectCell(2, 2);
    ASSERT_TRUE(waitUntil([&] { return !preview->pageLoading(); }));
    ASSERT_EQ(pageTitle(preview->browser()), u"Evil"_qs);
    auto* script = preview->findChild<QsciScintilla*>(u"SynEdit1"_qs);
    script->setText(u"alert('[JSRESULT]:' + document.title);"_qs);
    preview->findChild<QSpinBox*>(u"SpinEdit3"_qs)->setValue(3);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kSharedWaitMs));
    QTest::keyClick(window.get(), Qt::Key_F2);
    ASSERT_TRUE(waitUntil([&] { return !grid().cell(3, 2).isEmpty(); }));
    // The page goes on imitating the program while the run is open (for 10 s after the script).
    const auto rounds = [&] {
        return evaluate(preview->browser(), u"Number(document.body.getAttribute('data-rounds'))"_qs).toInt();
    };
    const int before = rounds();
    ASSERT_TRUE(waitUntil([&] { return rounds() >= before + 2; }));
    ASSERT_TRUE(preview->browser()->userScriptRunOpen());
    runPostedEvents();
    EXPECT_EQ(grid().cell(3, 2), u"Evil"_qs);
    EXPECT_EQ(grid().cell(1, 2), QString());
    EXPECT_EQ(grid().cell(4, 3), QString());
    EXPECT_EQ(grid().cell(5, 3), QString());
    EXPECT_EQ(rec.messages, QStringList());
    // The user's script does not report through the page's alert(), which the page may watch.
    const QString seen =
        evaluate(preview->browser(), u"document.documentElement.getAttribute('data-seen')"_qs).toString();
    EXPECT_TRUE(seen.contains(u"[JSRESULT]:EVIL1"_qs));
    EXPECT_FALSE(seen.contains(u"Evil"_qs));
    EXPECT_FALSE(seen.contains(u"[KORVEL:"_qs));

    // The user's own script may answer for the helper, but not while the helper is closed.
    script->setText(u"alert('[JSRESULT3]:mine'); alert('[JSRESULT]:done');"_qs);
    QTest::keyClick(window.get(), Qt::Key_F2);
    ASSERT_TRUE(waitUntil([&] { return grid().cell(3, 2) == u"Evil,done"_qs; })) << grid().cell(3, 2).toStdString();
    runPostedEvents();
    EXPECT_EQ(grid().cell(4, 3), QString());
    EXPECT_EQ(grid().cell(5, 3), QString());
    preview->close();
}

namespace {

// The preview with script 1 reporting the page's title and place into column 3; the addresses are in
// column 2.
class PreviewRows : public BrowserTools {
protected:
    void SetUp() override
    {
        BrowserTools::SetUp();
        if (IsSkipped())
            return;
        clickToolButton(*window, "ToolButton31");
        preview = tools->webPreview();
        ASSERT_NE(preview->browser(), nullptr);
        preview->findChild<QsciScintilla*>(u"SynEdit1"_qs)
            ->setText(u"alert('[JSRESULT]:' + document.title + location.hash);"_qs);
        preview->findChild<QSpinBox*>(u"SpinEdit3"_qs)->setValue(3);
    }
    // A click on the address of `row`; returns once its page has loaded.
    void showRow(int row)
    {
        clickCell(2, row);
        const QString address = grid().cell(2, row);
        ASSERT_TRUE(waitUntil([&] { return !preview->pageLoading() && shown() == address; })) << shown().toStdString();
    }
    QString shown() const { return preview->browser()->url().toString(); }
    // F2 in the main window on the current row: the word it said, "" when the script's answer was written.
    QString runScriptOnRow()
    {
        const int row = grid().row();
        rec.messages.clear();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kSharedWaitMs));
        QTest::keyClick(window.get(), Qt::Key_F2);
        EXPECT_TRUE(waitUntil([&] { return !rec.messages.isEmpty() || !grid().cell(3, row).isEmpty(); }));
        return rec.messages.join(u'|');
    }

    WebPreviewWindow* preview = nullptr;
};

}  // namespace

// Every step through the browser's history leaves the row, within one document too, where the engine
// loads nothing: F2 then writes nothing and says why.
TEST_F(PreviewRows, AStepThroughTheHistoryLeavesTheRow)
{
    const QString page = server.base() + u"page.html"_qs;
    const QString product = server.base() + u"product.html"_qs;
    grid().setCell(2, 2, page + u"#one"_qs);
    grid().setCell(2, 3, page + u"#two"_qs);
    grid().setCell(2, 4, product);
    auto* back = preview->findChild<QPushButton*>(u"Button8"_qs);
    auto* forward = preview->findChild<QPushButton*>(u"Button9"_qs);
    const auto stepTo = [&](const QString& address) {
        return waitUntil([&] { return shown() == address && !preview->pageLoading(); });
    };
    struct Case {
        const char* name;
        int first, second;  // the rows shown, the second one current
        std::function<void()> step;
        QString shown;  // the page on screen after the step
    };
    const Case cases[] = {
        {"the back button within one document", 2, 3, [&] { back->click(); }, page + u"#one"_qs},
        {"the forward button within one document", 2, 3,
         [&] {
             back->click();
             ASSERT_TRUE(stepTo(page + u"#one"_qs));
             forward->click();
         },
         page + u"#two"_qs},
        {"the mouse's back button within one document", 2, 3, [&] { mouseBack(preview->browser()); },
         page + u"#one"_qs},
        {"the page's own script within one document", 2, 3,
         [&] { preview->browser()->runScript(u"history.back(); 1"_qs, [](const QVariant&) {}); }, page + u"#one"_qs},
        {"the back button across documents", 4, 2, [&] { back->click(); }, product},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().setCell(3, c.second, QString());
        showRow(c.first);
        showRow(c.second);
        c.step();
        ASSERT_TRUE(stepTo(c.shown)) << shown().toStdString();
        EXPECT_EQ(runScriptOnRow(), kPageOfNoRow);
        EXPECT_EQ(grid().cell(3, c.second), QString());
    }
    // The row's page loaded again answers for it.
    showRow(3);
    EXPECT_EQ(runScriptOnRow(), QString());
    EXPECT_EQ(grid().cell(3, 3), u"Test page#two"_qs);
}

// A step the user or the page takes while the next row's page is still on its way ends that row's
// request: the page that comes instead, the row before's or one opened from it, is no row's.
TEST_F(PreviewRows, AStepWhileARowsPageIsComingLeavesThePageToNoRow)
{
    const QString rowPage = server.base() + u"row_page.html"_qs;
    grid().setCell(2, 2, rowPage);
    grid().setCell(2, 3, server.base() + u"hold/product.html"_qs);
    BrowserView* browser = preview->browser();
    struct Case {
        const char* name;
        bool hashEntry;  // the row before's page has a place of its own in the history
        std::function<void()> step;
    };
    const Case cases[] = {
        {"«Обновить»", false, [&] { preview->findChild<QPushButton*>(u"Button10"_qs)->click(); }},
        {"a link of the page before", false, [&] { clickInPage(browser, u"link"_qs); }},
        {"the page's own history.back() across a place", true, [&] { clickInPage(browser, u"back"_qs); }},
        {"«< Назад» across a place", true, [&] { preview->findChild<QPushButton*>(u"Button8"_qs)->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().setCell(3, 3, QString());
        showRow(2);
        if (c.hashEntry) {
            evaluate(browser, u"location.hash = 'x'; 1"_qs);
            ASSERT_TRUE(waitUntil([&] { return shown() == rowPage + u"#x"_qs; })) << shown().toStdString();
        }
        clickCell(2, 3);
        ASSERT_TRUE(server.waitHeld());
        c.step();
        ASSERT_TRUE(waitUntil([&] { return !preview->pageLoading(); }));
        EXPECT_EQ(runScriptOnRow(), kPageOfNoRow);
        EXPECT_EQ(grid().cell(3, 3), QString());
        server.release();
    }
}

// An answer already on its way is written only while the page is still its row's when it arrives:
// after an edit of the address cell meanwhile F6 writes nothing and says why.
TEST_F(PreviewRows, AnAnswerArrivingAfterAnEditOfTheAddressCellIsNotWritten)
{
    grid().setCell(2, 2, server.base() + u"row_page.html"_qs);
    showRow(2);
    BrowserView* browser = preview->browser();
    const QPoint picture = elementPoint(browser, u"picture"_qs);
    ASSERT_NE(picture, QPoint(-1, -1));
    // The page stays busy until the server answers its request: F6's script waits meanwhile.
    clickInPage(browser, u"busy"_qs);
    ASSERT_TRUE(server.waitHeld());
    QCursor::setPos(browser->widget()->mapToGlobal(picture));
    rec.messages.clear();
    pressInGrid(Qt::Key_F6);
    pressInGrid(Qt::Key_Z);
    ASSERT_EQ(grid().cell(2, 2), server.base() + u"row_page.htmlz"_qs);
    server.release();
    EXPECT_TRUE(waitUntil([&] { return !rec.messages.isEmpty() || !grid().cell(1, 2).isEmpty(); }));
    EXPECT_EQ(grid().cell(1, 2), QString());
    EXPECT_EQ(rec.messages, QStringList{kPageSourceChanged.arg(2)});
}

// A page stays its row's only while the cell it was asked from holds the text it was asked from: after
// a paste or an edit there F2 writes nothing and says why.
TEST_F(PreviewRows, AChangeOfTheAddressCellLeavesThePageToNoRow)
{
    const QString pageA = server.base() + u"page.html"_qs;
    const QString pageB = server.base() + u"product.html"_qs;
    struct Case {
        const char* name;
        std::function<void()> steps;  // row 2 current at the end
        QString address;              // row 2's address then
        QString word;
    };
    const Case cases[] = {
        {"a paste",
         [&] {
             showRow(3);
             pressInGrid(Qt::Key_C, Qt::ControlModifier);
             showRow(2);
             pressInGrid(Qt::Key_V, Qt::ControlModifier);
         },
         pageB, kPageSourceChanged.arg(2)},
        {"a typed letter",
         [&] {
             showRow(2);
             pressInGrid(Qt::Key_X);
         },
         pageA + u'x', kPageSourceChanged.arg(2)},
        // The undo puts the whole table back: its rows count as moved.
        {"an undo",
         [&] {
             showRow(3);
             pressInGrid(Qt::Key_C, Qt::ControlModifier);
             showRow(2);
             pressInGrid(Qt::Key_V, Qt::ControlModifier);
             showRow(3);
             showRow(2);
             clickToolButton(*window, "ToolButton14");
         },
         pageA, kPageRowsMoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().setCell(2, 2, pageA);
        grid().setCell(2, 3, pageB);
        grid().setCell(3, 2, QString());
        clickCell(2, 4);
        c.steps();
        ASSERT_EQ(grid().row(), 2);
        ASSERT_EQ(grid().cell(2, 2), c.address);
        EXPECT_EQ(runScriptOnRow(), c.word);
        EXPECT_EQ(grid().cell(3, 2), QString());
    }
}

// An answer the user's script sends later counts only while the page is still the row's: after a
// paste into the address cell it is not written.
TEST_F(PreviewRows, ALaterAnswerAfterAPasteIntoTheAddressCellIsNotWritten)
{
    grid().setCell(2, 2, server.base() + u"page.html"_qs);
    grid().setCell(2, 3, server.base() + u"product.html"_qs);
    showRow(3);
    pressInGrid(Qt::Key_C, Qt::ControlModifier);
    showRow(2);
    // The script answers once the test lets it.
    preview->findChild<QsciScintilla*>(u"SynEdit1"_qs)
        ->setText(u"var wait = setInterval(function() { if (!document.body.getAttribute('data-go')) return;"
                  " clearInterval(wait); alert('[JSRESULT]:' + document.title); document.title = 'answered'; }, 50);"_qs);
    rec.messages.clear();
    QTest::keyClick(window.get(), Qt::Key_F2);
    ASSERT_TRUE(waitUntil([this] { return preview->browser()->userScriptRunOpen(); }));
    pressInGrid(Qt::Key_V, Qt::ControlModifier);
    preview->browser()->runScript(u"document.body.setAttribute('data-go', '1'); 1"_qs, [](const QVariant&) {});
    ASSERT_TRUE(waitUntil([this] { return pageTitle(preview->browser()) == u"answered"; }));
    runPostedEvents();
    EXPECT_EQ(grid().cell(3, 2), QString());
    EXPECT_EQ(rec.messages, QStringList{kPageSourceChanged.arg(2)});
}

// Every step through the picker's history leaves the searched row: a pick then writes nothing and
// says why.
TEST_F(PickerPages, AStepThroughTheHistoryLeavesTheRow)
{
    grid().setCell(2, 2, u"kettle"_qs);
    grid().setCell(2, 3, u"teapot"_qs);
    BrowserView* browser = picker->browser();
    const auto shown = [browser] { return browser->url().toString(); };
    struct Case {
        const char* name;
        std::function<void()> steps;  // row 3 searched last
    };
    const Case cases[] = {
        {"the mouse's back button within one document",
         [&] {
             selectCell(2, 3);
             waitForResults();
             // A link within the results page is the row's still.
             openMorePlace();
             mouseBack(browser);
             ASSERT_TRUE(waitUntil([&] { return !shown().contains(u'#'); })) << shown().toStdString();
         }},
        {"the mouse's back button across documents",
         [&] {
             selectCell(2, 2);
             waitForResults();
             selectCell(2, 3);
             waitForResults();
             mouseBack(browser);
             ASSERT_TRUE(waitUntil([&] { return shown().contains(u"kettle"_qs) && !picker->pageLoading(); }))
                 << shown().toStdString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().setCell(3, 3, QString());
        c.steps();
        ASSERT_EQ(picker->currentRow(), 3);
        EXPECT_EQ(pickThePicture(), kPageOfNoRow);
        EXPECT_EQ(grid().cell(3, 3), QString());
    }
}

namespace {

// The characteristics helper over the preview, keyed on the addresses in column 1, with the
// characteristics "Название" and "Выделено" in columns 2 and 3.
class HelperRows : public BrowserTools {
protected:
    void SetUp() override
    {
        BrowserTools::SetUp();
        if (IsSkipped())
            return;
        clickToolButton(*window, "ToolButton31");
        preview = tools->webPreview();
        ASSERT_NE(preview->browser(), nullptr);
        form58 = window->findChild<ProductDataCommands*>()->characteristicsHelper();
        const QStringList headers{u"Ссылка"_qs, u"Название"_qs, u"Выделено"_qs};
        for (int c = 1; c <= 3; ++c)
            grid().setCell(c, 1, headers[c - 1]);
        preview->findChild<QPushButton*>(u"Button12"_qs)->click();
        ASSERT_TRUE(form58->isVisible());
        form58->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(2);
    }
    // A click on the address of `row`, the key column's, and the helper opening that row; returns once
    // its page has loaded.
    void openRow(int row)
    {
        clickCell(1, row);
        const QString address = grid().cell(1, row);
        ASSERT_TRUE(waitUntil([&] {
            return !preview->pageLoading() && preview->browser()->url().toString() == address;
        }));
        form58->findChild<QToolButton*>(u"ToolButton3"_qs)->click();
        ASSERT_EQ(form58->findChild<QListWidget*>(u"ListBox1"_qs)->count(), 2);
    }
    // A click on the row's first characteristic in the helper's list: it takes the next value.
    void selectFirstCharacteristic()
    {
        auto* list = form58->findChild<QListWidget*>(u"ListBox1"_qs);
        ASSERT_EQ(list->count(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    }
    // A right click on page element `id`, the mouse left there: the helper takes the element's text.
    void rightClickInPage(const QString& id)
    {
        BrowserView* browser = preview->browser();
        const QPoint at = elementPoint(browser, id);
        ASSERT_NE(at, QPoint(-1, -1));
        QCursor::setPos(browser->widget()->mapToGlobal(at));
        QTest::mouseClick(browser->widget()->focusProxy(), Qt::RightButton, Qt::NoModifier, at);
    }

    WebPreviewWindow* preview = nullptr;
    CharacteristicsHelperWindow* form58 = nullptr;
};

}  // namespace

// «Обновить» while the next row's page is on its way reloads the row before's page: a right click on
// it writes nothing into the row opened and says why.
TEST_F(HelperRows, AReloadWhileARowsPageIsComingLeavesThePageToNoRow)
{
    grid().setCell(1, 2, server.base() + u"row_page.html"_qs);
    grid().setCell(1, 3, server.base() + u"hold/product.html"_qs);
    openRow(2);
    clickCell(1, 3);
    ASSERT_TRUE(server.waitHeld());
    selectFirstCharacteristic();
    preview->findChild<QPushButton*>(u"Button10"_qs)->click();
    ASSERT_TRUE(waitUntil([&] { return !preview->pageLoading(); }));
    rec.messages.clear();
    rightClickInPage(u"link"_qs);
    EXPECT_TRUE(waitUntil([&] { return !rec.messages.isEmpty() || !grid().cell(2, 3).isEmpty(); }));
    EXPECT_EQ(grid().cell(2, 3), QString());
    EXPECT_EQ(rec.messages, QStringList{kPageOfNoRow});
    server.release();

    // The row's own page, asked for again, takes the click.
    clickCell(2, 3);
    clickCell(1, 3);
    ASSERT_TRUE(server.waitHeld());
    server.release();
    ASSERT_TRUE(waitUntil([&] { return !preview->pageLoading(); }));
    selectFirstCharacteristic();
    rightClickInPage(u"name"_qs);
    EXPECT_TRUE(waitUntil([&] { return !grid().cell(2, 3).isEmpty(); }));
    EXPECT_EQ(grid().cell(2, 3), u"Чайник электрический"_qs);
}

// The helper's «S» answers once the busy page is free: after an edit of the row's address meanwhile
// it writes nothing and says why.
TEST_F(HelperRows, AnAnswerArrivingAfterAnEditOfTheAddressCellIsNotWritten)
{
    grid().setCell(1, 2, server.base() + u"row_page.html"_qs);
    openRow(2);
    BrowserView* browser = preview->browser();
    evaluate(browser, u"window.getSelection().selectAllChildren(document.getElementById('link')); 1"_qs);
    // The page stays busy until the server answers its request.
    browser->runScript(u"var r = new XMLHttpRequest(); r.open('GET', '/hold', false); r.send(); 1"_qs,
                       [](const QVariant&) {});
    ASSERT_TRUE(server.waitHeld());
    rec.messages.clear();
    form58->findChild<QToolButton*>(u"ToolButton7"_qs)->click();
    pressInGrid(Qt::Key_Z);
    ASSERT_EQ(grid().cell(1, 2), server.base() + u"row_page.htmlz"_qs);
    server.release();
    EXPECT_TRUE(waitUntil([&] { return !rec.messages.isEmpty() || !grid().cell(2, 2).isEmpty(); }));
    EXPECT_EQ(grid().cell(2, 2), QString());
    EXPECT_EQ(rec.messages, QStringList{kPageSourceChanged.arg(1)});
}

// A step back within the row before's results while the next row's results are on their way: the page
// on screen is no row's.
TEST_F(PickerPages, AStepBackWhileTheNextRowsResultsComeLeavesThePageToNoRow)
{
    grid().setCell(2, 2, u"kettle"_qs);
    grid().setCell(2, 3, u"slow teapot"_qs);
    BrowserView* browser = picker->browser();
    const auto shown = [browser] { return browser->url().toString(); };
    selectCell(2, 2);
    waitForResults();
    openMorePlace();
    selectCell(2, 3);
    ASSERT_TRUE(server.waitHeld());
    mouseBack(browser);
    ASSERT_TRUE(waitUntil([&] { return !shown().contains(u'#') && !picker->pageLoading(); })) << shown().toStdString();
    ASSERT_EQ(picker->currentRow(), 3);
    EXPECT_EQ(pickThePicture(), kPageOfNoRow);
    EXPECT_EQ(grid().cell(3, 3), QString());
    server.release();
}

// A paste into the searched cell makes the row another product's: its pick writes nothing.
TEST_F(PickerPages, APickAfterThePasteIntoTheSearchedCellWritesNothing)
{
    grid().setCell(2, 2, u"kettle"_qs);
    selectCell(2, 2);
    waitForResults();
    rec.clipboard = u"teapot"_qs;
    pressInGrid(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(grid().cell(2, 2), u"teapot"_qs);
    // The keyboard goes back to the picker before its F1.
    picker->activateWindow();
    ASSERT_TRUE(waitUntil([this] {
        return QApplication::focusWidget() && QApplication::focusWidget()->window() == picker;
    }));
    EXPECT_EQ(pickThePicture(), kPageSourceChanged.arg(2));
    EXPECT_EQ(grid().cell(3, 2), QString());
}

namespace {

// The preview with the characteristics helper keyed on the addresses in column 2; F6 writes the
// pictures into column 1, the helper its values into "Название" and "Выделено", columns 3 and 4.
// Row 2's page has a button that replaces it by another product's page.
class ReplacedPages : public BrowserTools {
protected:
    void SetUp() override
    {
        BrowserTools::SetUp();
        if (IsSkipped())
            return;
        clickToolButton(*window, "ToolButton31");
        preview = tools->webPreview();
        ASSERT_NE(preview->browser(), nullptr);
        form58 = window->findChild<ProductDataCommands*>()->characteristicsHelper();
        const QStringList headers{u"Картинка"_qs, u"Ссылка"_qs, u"Название"_qs, u"Выделено"_qs};
        for (int c = 1; c <= 4; ++c)
            grid().setCell(c, 1, headers[c - 1]);
        grid().setCell(2, 2, server.base() + u"row_page.html"_qs);
        preview->findChild<QPushButton*>(u"Button12"_qs)->click();
        ASSERT_TRUE(form58->isVisible());
        form58->findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(3);
        showRow(2);
        form58->findChild<QToolButton*>(u"ToolButton3"_qs)->click();
        ASSERT_EQ(form58->findChild<QListWidget*>(u"ListBox1"_qs)->count(), 2);
    }
    QString shown() const { return preview->browser()->url().toString(); }
    // A click on the address of `row`; returns once its page has loaded.
    void showRow(int row)
    {
        clickCell(2, row);
        const QString address = grid().cell(2, row);
        ASSERT_TRUE(waitUntil([&] { return !preview->pageLoading() && shown() == address; })) << shown().toStdString();
    }
    // A click on characteristic `index` in the helper's list: it takes the next value.
    void selectCharacteristic(int index)
    {
        auto* list = form58->findChild<QListWidget*>(u"ListBox1"_qs);
        ASSERT_EQ(list->count(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(index)).center());
    }
    // The mouse left over page element `id`.
    void pointAt(const QString& id)
    {
        BrowserView* browser = preview->browser();
        const QPoint at = elementPoint(browser, id);
        ASSERT_NE(at, QPoint(-1, -1));
        QCursor::setPos(browser->widget()->mapToGlobal(at));
    }

    WebPreviewWindow* preview = nullptr;
    CharacteristicsHelperWindow* form58 = nullptr;
};

}  // namespace

// A page that comes while the row's own is on its way is the row's only when the row's load brought it:
// the row before's page replacing itself at a click is no row's, and F6, the helper's element text and
// its «S» write nothing into the row and say why; a server's redirects of the row's load and the row's
// page replacing itself at its load give the row its page.
TEST_F(ReplacedPages, OnlyTheRowsOwnLoadGivesItsPage)
{
    BrowserView* browser = preview->browser();
    const QString page = server.base() + u"page.html"_qs;
    struct Navigation {
        const char* name;
        QString address;       // row 3's
        bool replacedMeanwhile;  // the row before's page is replaced by the other page while row 3's is held
    };
    const Navigation navigations[] = {
        {"the page before replaced while the row's is held", server.base() + u"hold/page.html"_qs, true},
        {"a 302", server.base() + u"redirect/302/page.html"_qs, false},
        {"a 302 then a 307", server.base() + u"redirect/302/redirect/307/page.html"_qs, false},
        {"the row's page replacing itself at its load", server.base() + u"replace_at_load.html"_qs, false},
    };
    struct Tool {
        const char* name;
        int column;
        QString value;  // of the row's page
        std::function<void()> take;
    };
    const Tool tools[] = {
        {"F6 over the picture", 1, server.base() + u"red.png"_qs,
         [&] {
             pointAt(u"picture"_qs);
             pressInGrid(Qt::Key_F6);
         }},
        {"the helper's right click", 3, u"Привет, страница"_qs,
         [&] {
             selectCharacteristic(0);
             pointAt(u"greeting"_qs);
             QTest::mouseClick(browser->widget()->focusProxy(), Qt::RightButton, Qt::NoModifier,
                               elementPoint(browser, u"greeting"_qs));
         }},
        {"the helper's «S»", 4, u"Привет, страница"_qs,
         [&] {
             selectCharacteristic(1);
             evaluate(browser, u"window.getSelection().selectAllChildren(document.getElementById('greeting')); 1"_qs);
             form58->findChild<QToolButton*>(u"ToolButton7"_qs)->click();
         }},
    };
    for (const Tool& tool : tools) {
        for (const Navigation& n : navigations) {
            SCOPED_TRACE(std::string(tool.name) + ", " + n.name);
            grid().setCell(2, 3, n.address);
            for (const int column : {1, 3, 4})
                grid().setCell(column, 3, QString());
            showRow(2);
            clickCell(2, 3);
            if (n.replacedMeanwhile) {
                ASSERT_TRUE(server.waitHeld());
                clickInPage(browser, u"replace"_qs);
            }
            const QString comes = n.replacedMeanwhile ? server.base() + u"other_page.html"_qs : page;
            ASSERT_TRUE(waitUntil([&] { return !preview->pageLoading() && shown() == comes; })) << shown().toStdString();
            rec.messages.clear();
            tool.take();
            EXPECT_TRUE(waitUntil([&] { return !rec.messages.isEmpty() || !grid().cell(tool.column, 3).isEmpty(); }));
            if (n.replacedMeanwhile) {
                EXPECT_EQ(grid().cell(tool.column, 3), QString());
                EXPECT_EQ(rec.messages, QStringList{kPageOfNoRow});
                server.release();
            } else {
                EXPECT_EQ(grid().cell(tool.column, 3), tool.value);
                EXPECT_EQ(rec.messages, QStringList());
            }
        }
    }
}

// The row before's results replacing themselves at a click while the row's own are held are no row's:
// a pick there writes nothing and says why. The row's results through the server's 302, or held and
// then let go, take the pick.
TEST_F(PickerPages, OnlyTheRowsOwnSearchGivesItsPicture)
{
    struct Case {
        const char* name;
        QString search;          // row 3's
        bool replacedMeanwhile;  // the row before's results are replaced by another search's while row 3's are held
    };
    const Case cases[] = {
        {"the results before replaced while the row's are held", u"slow teapot"_qs, true},
        {"the row's results held and let go", u"slow teapot"_qs, false},
        {"the row's results through a 302", u"moved teapot"_qs, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().setCell(2, 2, u"kettle"_qs);
        grid().setCell(2, 3, c.search);
        grid().setCell(3, 3, QString());
        selectCell(2, 2);
        waitForResults();
        selectCell(2, 3);
        if (c.search.startsWith(u"slow"_qs)) {
            ASSERT_TRUE(server.waitHeld());
            if (c.replacedMeanwhile) {
                clickInPage(picker->browser(), u"replace"_qs);
                ASSERT_TRUE(waitUntil([&] {
                    return picker->browser()->url().path() == u"/other_images.html" && !picker->pageLoading();
                })) << picker->browser()->url().toString().toStdString();
            } else {
                server.release();
            }
        }
        waitForResults();
        ASSERT_EQ(picker->currentRow(), 3);
        if (c.replacedMeanwhile) {
            EXPECT_EQ(pickThePicture(), kPageOfNoRow);
            EXPECT_EQ(grid().cell(3, 3), QString());
            server.release();
        } else {
            const QString said = pickThePicture();
            EXPECT_TRUE(said.startsWith(u"Ссылка на картинку успешно вставлена"_qs)) << said.toStdString();
            EXPECT_EQ(grid().cell(3, 3), picture);
        }
    }
}
