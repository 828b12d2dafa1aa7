#include "web/image_picker_search.h"
#include "web/page_messages.h"
#include "web/shown_page.h"
#include "web/thumbnail_page.h"
#include "web/ui/browser_view.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "browser_test_support.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

using namespace korvel;
using namespace korvel::testing;

#ifdef KORVEL_HAVE_WEBENGINE

namespace {

// One real browser in a shown window over the fixture pages.
class RealBrowser : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareBrowserEngine(); }
    // The profile's files go to a temporary configuration folder.
    static inline TempConfig config;

    void SetUp() override
    {
        ASSERT_FALSE(server.base().isEmpty());
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        browser = createWebEngineBrowser(host.get(), u"test"_qs);
        ASSERT_NE(browser, nullptr);
        browser->widget()->resize(800, 600);
        host->show();
        QObject::connect(browser, &BrowserView::loadingChanged, [this](bool loading) { loaded = !loading; });
    }

    void open(const QString& page)
    {
        loaded = false;
        browser->load(QUrl(server.base() + page));
        ASSERT_TRUE(waitUntil([this] { return loaded; }));
    }

    QVariant run(const QString& code) { return scriptValue(browser, code); }

    QStringList messagesOf(const QString& code)
    {
        QStringList messages;
        bool done = false;
        browser->runMessageScript(code + u"\nalert('[END]');"_qs, [&](const QString& m) {
            if (m == u"[END]")
                done = true;
            else
                messages << m;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return messages;
    }

    // The centre of element `id` in page coordinates.
    QPoint centreOf(const QString& id)
    {
        const QVariantList r =
            run(u"(function(){var b=document.getElementById('%1').getBoundingClientRect();"
                "return [Math.round(b.left+b.width/2),Math.round(b.top+b.height/2)];})()"_qs.arg(id))
                .toList();
        return r.size() == 2 ? QPoint(r[0].toInt(), r[1].toInt()) : QPoint(-1, -1);
    }

    PageServer server;
    std::unique_ptr<QWidget> host;
    BrowserView* browser = nullptr;
    bool loaded = false;
};

}  // namespace

TEST_F(RealBrowser, ProgramScriptsAnswerThroughTheirCallbacks)
{
    open(u"page.html"_qs);
    EXPECT_EQ(messagesOf(u"alert('[JSRESULT]:' + document.getElementById('greeting').textContent);"_qs),
              QStringList{u"[JSRESULT]:Привет, страница"_qs});
    // The isolated world shares the document, not the page's script variables.
    EXPECT_EQ(run(u"typeof pageSecret"_qs).toString(), u"undefined"_qs);
    EXPECT_EQ(waitForText([this](BrowserView::TextDone done) { browser->requestText(std::move(done)); }, kSharedWaitMs),
              u"Привет, страница"_qs);
    const QString html =
        waitForText([this](BrowserView::TextDone done) { browser->requestHtml(std::move(done)); }, kSharedWaitMs);
    EXPECT_TRUE(html.contains(u"id=\"picture\""_qs));
}

TEST_F(RealBrowser, PictureUnderAPointAndItsSource)
{
    open(u"page.html"_qs);
    const QPoint p = centreOf(u"picture"_qs);
    const QStringList m = messagesOf(
        u"var elementMouseIsOver = document.elementFromPoint(%1,%2); alert('[JSRESULT6]:' + elementMouseIsOver.src);"_qs
            .arg(p.x())
            .arg(p.y()));
    EXPECT_EQ(m, QStringList{u"[JSRESULT6]:"_qs + server.base() + u"red.png"_qs});
}

TEST_F(RealBrowser, TheWindowMayTakeThePagesContextMenu)
{
    open(u"page.html"_qs);
    QList<Qt::KeyboardModifiers> asked;
    browser->setContextMenuTaker([&](Qt::KeyboardModifiers modifiers) {
        asked << modifiers;
        return true;
    });
    QWidget* page = browser->widget()->focusProxy();
    ASSERT_NE(page, nullptr);
    host->activateWindow();
    QTest::mouseClick(page, Qt::RightButton, Qt::ControlModifier, QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    EXPECT_TRUE(asked.first() & Qt::ControlModifier);
    // Nothing but the window acted: no menu of the engine opened.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(RealBrowser, APagesOwnAlertWithAProgramPrefixIsIgnored)
{
    QStringList tokenMessages;
    QObject::connect(browser, &BrowserView::tokenMessage, [&](const QString& t) { tokenMessages << t; });
    browser->setAlertToken(u"[TOKEN]"_qs);
    open(u"page.html"_qs);
    // The page's forge() runs in the page's world; its alert neither shows a dialog (which would stop
    // the script before the title changes) nor reaches the program.
    run(u"document.getElementById('greeting').setAttribute('onclick','forge()');"
        "document.getElementById('greeting').click(); 1"_qs);
    EXPECT_TRUE(waitUntil([this] { return run(u"document.title"_qs).toString() == u"forged"; }));
    EXPECT_TRUE(tokenMessages.isEmpty());
}

TEST_F(RealBrowser, TheThumbnailPageSendsItsClicksWithItsToken)
{
    StringGrid grid(4, 4);
    grid.setCell(2, 3, QStringLiteral("%1red.png, %1red.png?2").arg(server.base()));
    grid.setSelection({2, 3, 2, 3});
    const QString token = u"[T1]"_qs;
    browser->setAlertToken(token);
    QStringList clicks;
    QObject::connect(browser, &BrowserView::tokenMessage, [&](const QString& t) { clicks << t; });
    loaded = false;
    browser->setHtml(buildThumbnailPage(grid, 50, token).html, true);
    ASSERT_TRUE(waitUntil([this] { return loaded; }));
    // Both pictures arrive from the loopback server.
    EXPECT_TRUE(waitUntil([this] {
        return run(u"Array.from(document.images).every(function(i){return i.complete && i.naturalWidth==40;})"_qs)
            .toBool();
    }));
    run(u"document.images[1].click(); 1"_qs);
    EXPECT_TRUE(waitUntil([&] { return !clicks.isEmpty(); }));
    EXPECT_EQ(clicks, QStringList{u"[JSRESULT_MULTI][GTSGROW]:3,2"_qs});
}

TEST_F(RealBrowser, HtmlWithoutScriptsRunsNoPageScript)
{
    loaded = false;
    browser->setHtml(u"<p id='x'>static</p><script>document.getElementById('x').textContent='changed';</script>"_qs,
                     false);
    ASSERT_TRUE(waitUntil([this] { return loaded; }));
    EXPECT_EQ(waitForText([this](BrowserView::TextDone done) { browser->requestText(std::move(done)); }, kSharedWaitMs),
              u"static"_qs);
    // The program's own scripts still work on such a page (F6 over a picture of a cell's HTML).
    EXPECT_EQ(run(u"document.getElementById('x').textContent"_qs).toString(), u"static"_qs);
}

TEST_F(RealBrowser, PickerReadsBothSearchServicesPages)
{
    open(u"google_images.html"_qs);
    QPoint p = centreOf(u"hit"_qs);
    QStringList m = messagesOf(elementReportScript(p.x(), p.y()));
    ASSERT_EQ(m.size(), 1);
    PickedPicture picked = pictureFromElementReport(m[0], ImageSearchService::Google);
    EXPECT_EQ(picked.kind, PickedPicture::Address);
    EXPECT_EQ(picked.address, u"/red.png?from=google"_qs);

    p = centreOf(u"thumb"_qs);
    m = messagesOf(elementReportScript(p.x(), p.y()));
    ASSERT_EQ(m.size(), 1);
    picked = pictureFromElementReport(m[0], ImageSearchService::Google);
    EXPECT_EQ(picked.address, u"/red.png?set=1 1x"_qs);

    open(u"yandex_images.html"_qs);
    p = centreOf(u"hit"_qs);
    m = messagesOf(elementReportScript(p.x(), p.y()));
    ASSERT_EQ(m.size(), 1);
    picked = pictureFromElementReport(m[0], ImageSearchService::Yandex);
    EXPECT_EQ(picked.kind, PickedPicture::Address);
    EXPECT_EQ(picked.address, u"https://shop.example/чайник.jpg"_qs);
}

TEST_F(RealBrowser, AnUntrustedCertificateAsksOncePerHostForTheRun)
{
    PageServer tlsServer(true);
    ASSERT_FALSE(tlsServer.base().isEmpty());
    RecordingHost rec;
    const auto pageText = [this](const QString& address) {
        loaded = false;
        browser->load(QUrl(address));
        EXPECT_TRUE(waitUntil([this] { return loaded; }));
        return waitForText([this](BrowserView::TextDone done) { browser->requestText(std::move(done)); },
                           kSharedWaitMs);
    };
    // Refused by default: the user answers No.
    EXPECT_FALSE(pageText(tlsServer.base() + u"page.html"_qs).contains(u"Привет, страница"_qs));
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_TRUE(rec.questions[0].contains(u"127.0.0.1"_qs));
    EXPECT_TRUE(rec.questions[0].endsWith(u"Открыть всё равно?"_qs));
    // The answer holds for the host: no second question, still refused.
    EXPECT_FALSE(pageText(tlsServer.base() + u"page.html"_qs).contains(u"Привет, страница"_qs));
    EXPECT_EQ(rec.questions.size(), 1);

    // Another host (the same server by its name) is asked on its own; Yes opens it.
    const QString byName = QString(tlsServer.base()).replace(u"127.0.0.1"_qs, u"localhost"_qs);
    rec.answers.push_back(Host::Answer::Yes);
    EXPECT_EQ(pageText(byName + u"page.html"_qs), u"Привет, страница"_qs);
    ASSERT_EQ(rec.questions.size(), 2);
    EXPECT_TRUE(rec.questions[1].contains(u"localhost"_qs));
    EXPECT_EQ(pageText(byName + u"page.html?again"_qs), u"Привет, страница"_qs);
    EXPECT_EQ(rec.questions.size(), 2);
    // The first host's No still holds.
    EXPECT_FALSE(pageText(tlsServer.base() + u"page.html?again"_qs).contains(u"Привет, страница"_qs));
    EXPECT_EQ(rec.questions.size(), 2);
}

TEST_F(RealBrowser, AThumbnailPageOfSixThousandCyrillicAddressesShowsEveryPicture)
{
    // 1,000 rows of 6 addresses; the Cyrillic names make the page far longer than the engine takes
    // as a page given directly.
    StringGrid grid(3, 1001);
    const QString name = u"фотография-электрического-чайника-номер-"_qs;
    for (int r = 1; r <= 1000; ++r) {
        QStringList cell;
        for (int i = 0; i < 6; ++i)
            cell << server.base() + u"red.png#"_qs + name + QString::number(r * 6 + i);
        grid.setCell(2, r, cell.join(u", "_qs));
    }
    grid.setSelection({2, 1, 2, 1000});
    const QString token = newPageToken();
    const ThumbnailPage page = buildThumbnailPage(grid, 20, token);
    ASSERT_FALSE(page.truncated);
    ASSERT_EQ(page.rows, 1000);
    ASSERT_GT(page.html.size(), 800000);
    browser->setAlertToken(token);
    QStringList clicks;
    QObject::connect(browser, &BrowserView::tokenMessage, [&](const QString& t) { clicks << t; });
    loaded = false;
    browser->setHtml(page.html, true);
    ASSERT_TRUE(waitUntil([this] { return loaded; }));
    EXPECT_TRUE(waitUntil([this] {
        return run(u"document.images.length == 6000 && Array.from(document.images).every("
                   "function(i){return i.complete && i.naturalWidth==40;})"_qs)
            .toBool();
    }, 30000)) << run(u"document.images.length + ' pictures, ' + Array.from(document.images).filter("
                         "function(i){return i.complete && i.naturalWidth==40;}).length + ' shown'"_qs)
                           .toString()
                           .toStdString();
    // The last picture still sends its click with the page's token; the address kept its letters.
    EXPECT_EQ(run(u"decodeURIComponent(document.images[5999].src.split('#')[1])"_qs).toString(), name + u"6005"_qs);
    run(u"document.images[5999].click(); 1"_qs);
    EXPECT_TRUE(waitUntil([&] { return !clicks.isEmpty(); }));
    EXPECT_EQ(clicks, QStringList{u"[JSRESULT_MULTI][GTSGROW]:1000,2"_qs});
}

TEST_F(RealBrowser, UserScriptsSeeThePageAndTheirAlertsCountOnlyDuringTheirRun)
{
    open(u"product.html"_qs);
    QStringList messages;
    QStringList texts;
    QObject::connect(browser, &BrowserView::userScriptMessage, [&](const QString& t) { messages << t; });
    QObject::connect(browser, &BrowserView::userScriptText, [&](const QString& t) { texts << t; });
    // The page's own forged message before any run: neither the program nor a dialog.
    run(u"document.getElementById('name').setAttribute('onclick','forge()');"
        "document.getElementById('name').click(); 1"_qs);
    EXPECT_TRUE(waitUntil([this] { return run(u"document.title"_qs).toString() == u"forged"; }));

    // The user's script reads the page's variable, answers later from a timer and alerts plain text.
    browser->runUserScript(u"alert('[JSRESULT]:' + productSku);"
                           "setTimeout(function(){ alert('[JSRESULT]:later'); }, 300);"
                           "alert('hello');"_qs);
    EXPECT_TRUE(waitUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages, (QStringList{u"[JSRESULT]:SKU-42"_qs, u"[JSRESULT]:later"_qs}));
    EXPECT_EQ(texts, QStringList{u"hello"_qs});
    EXPECT_TRUE(browser->userScriptRunOpen());

    // A new page ends the run: the page's forgery counts for nothing again.
    open(u"product.html"_qs);
    EXPECT_FALSE(browser->userScriptRunOpen());
    run(u"document.getElementById('name').setAttribute('onclick','forge()');"
        "document.getElementById('name').click(); 1"_qs);
    EXPECT_TRUE(waitUntil([this] { return run(u"document.title"_qs).toString() == u"forged"; }));
    runPostedEvents();  // the title changed once the alert had returned
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(texts.size(), 1);
}

// The windows tie a page to its row by the end of its load: every load reports one, a load within
// the same document too, and a step through the history is reported as such, once, within the same
// document too, where the engine loads nothing.
TEST_F(RealBrowser, EveryLoadReportsItsEndAndTheHistoryItsSteps)
{
    int steps = 0;
    QObject::connect(browser, &BrowserView::historyMoved, [&] { ++steps; });
    open(u"page.html"_qs);
    open(u"page.html#picture"_qs);
    open(u"product.html"_qs);
    EXPECT_EQ(steps, 0);
    loaded = false;
    browser->back();
    ASSERT_TRUE(waitUntil([this] { return loaded; }));
    EXPECT_EQ(browser->url().toString(), server.base() + u"page.html#picture"_qs);
    EXPECT_EQ(steps, 1);

    const auto stepTo = [&](const QString& page) {
        return waitUntil([&] { return browser->url().toString() == server.base() + page; });
    };
    browser->back();
    ASSERT_TRUE(stepTo(u"page.html"_qs));
    EXPECT_EQ(steps, 2);
    browser->forward();
    ASSERT_TRUE(stepTo(u"page.html#picture"_qs));
    EXPECT_EQ(steps, 3);
    // A new place in the document, a link's or the program's, is no step.
    run(u"location.hash = 'greeting'; 1"_qs);
    ASSERT_TRUE(stepTo(u"page.html#greeting"_qs));
    open(u"page.html#picture"_qs);
    runPostedEvents();
    EXPECT_EQ(steps, 3);
}

// A step through the history is reported where the engine shows no new address or loads no document:
// within a document still loading its pictures, and between two places of one address.
TEST_F(RealBrowser, StepsWithinALoadingDocumentAndBetweenPlacesOfOneAddressAreReported)
{
    int steps = 0;
    QObject::connect(browser, &BrowserView::historyMoved, [&] { ++steps; });
    const auto shown = [this] { return browser->url().toString(); };
    browser->load(QUrl(server.base() + u"held_load.html"_qs));
    ASSERT_TRUE(server.waitHeld()) << "the page did not ask for its picture";
    // The user's clicks: the engine skips a place a script made without one.
    const auto click = [this](const QString& id) {
        const QPoint at = centreOf(id);
        ASSERT_NE(at, QPoint(-1, -1));
        QTest::mouseClick(browser->widget()->focusProxy(), Qt::LeftButton, Qt::NoModifier, at);
    };
    click(u"place"_qs);
    ASSERT_TRUE(waitUntil([&] { return shown().endsWith(u"#x"_qs); })) << shown().toStdString();
    click(u"back"_qs);
    ASSERT_TRUE(waitUntil([&] { return !shown().contains(u'#'); })) << shown().toStdString();
    runPostedEvents();
    EXPECT_EQ(steps, 1);
    server.release();

    open(u"row_page.html"_qs);
    click(u"push"_qs);
    ASSERT_TRUE(waitUntil([this] { return run(u"history.length"_qs).toInt() == 3; }));
    browser->back();
    EXPECT_TRUE(waitUntil([&] { return steps == 2; })) << steps;
    EXPECT_EQ(shown(), server.base() + u"row_page.html"_qs);
}

// A load asked for while the page on screen still loads its pictures ends, and shows what was asked
// for last: asked for at once after the stop, the engine would tell neither the end of the stopped
// load nor the start of the new one. A stop drops a load still waiting for that end.
TEST_F(RealBrowser, ALoadAskedWhileThePageBeforeStillLoadsEnds)
{
    ShownPage page;
    QObject::connect(browser, &BrowserView::loadingChanged, [&](bool loading) { page.loadingChanged(loading); });
    const QString held = server.base() + u"held_load.html"_qs;
    // Shows the page that stays loading, then runs `ask` and waits for the end of the loads.
    const auto askWhileLoading = [&](const std::function<void()>& ask) {
        page.requested(std::nullopt);
        browser->load(QUrl(held));
        ASSERT_TRUE(server.waitHeld()) << "the page did not ask for its picture";
        ask();
        EXPECT_TRUE(waitUntil([&] { return !page.loading(); }));
        server.release();
    };
    const auto load = [&](const QString& url) {
        page.requested(std::nullopt);
        browser->load(QUrl(url));
    };
    int closedPort = 0;
    {
        QTcpServer nobody;
        ASSERT_TRUE(nobody.listen(QHostAddress::LocalHost));
        closedPort = nobody.serverPort();
    }
    const QString refused = u"http://127.0.0.1:%1/refused.html"_qs.arg(closedPort);
    const QString shown = server.base() + u"page.html"_qs;
    for (const QStringList& asked : {QStringList{shown}, {refused}, {refused, shown}}) {
        SCOPED_TRACE(asked.join(u" then "_qs).toStdString());
        askWhileLoading([&] {
            for (const QString& url : asked)
                load(url);
        });
        EXPECT_EQ(browser->url().toString(), asked.last());
    }
    askWhileLoading([&] {
        page.requested(std::nullopt);
        browser->setHtml(u"<title>Shown HTML</title>"_qs, false);
    });
    EXPECT_EQ(run(u"document.title"_qs).toString(), u"Shown HTML"_qs);
    askWhileLoading([&] {
        load(shown);
        browser->stop();
        page.stopped();
    });
    // A load left waiting would have started by the time the page answers a script.
    run(u"1"_qs);
    EXPECT_FALSE(page.loading());
    EXPECT_EQ(browser->url().toString(), held);
}

// A reload while the load asked for waits for the end of the stopped one drops that load: the page the
// reload shows is no row's.
TEST_F(RealBrowser, AReloadBeforeTheLoadAskedForBeginsLeavesThePageToNoRow)
{
    Sheets model;
    model.CreateBlankSheet();
    const int sheet = model.GETActiveDataIndex();
    ShownPage page;
    QObject::connect(browser, &BrowserView::loadingChanged, [&](bool loading) { page.loadingChanged(loading); });
    QObject::connect(browser, &BrowserView::loadNotAsked, [&] { page.leftRow(); });
    browser->load(QUrl(server.base() + u"held_load.html"_qs));
    ASSERT_TRUE(server.waitHeld()) << "the page did not ask for its picture";
    page.requested(pageRowOf(model, sheet, 2, 2));
    browser->load(QUrl(server.base() + u"page.html"_qs));
    browser->reload();
    // The page reloaded asks for its picture afresh.
    ASSERT_TRUE(server.waitHeld());
    server.release();
    server.release();
    EXPECT_TRUE(waitUntil([&] { return !page.loading(); }));
    EXPECT_EQ(browser->url().toString(), server.base() + u"held_load.html"_qs);
    EXPECT_EQ(page.refusal(model, sheet, 2), kPageOfNoRow);
}

// The page on screen replacing its address at the user's click while the load asked for is on its way
// takes that load's place: the page that comes is reported as not the one asked for, a page given as
// HTML, whose navigations name no document that began them, too.
TEST_F(RealBrowser, APageOnScreenReplacingItselfMeanwhileIsNotThePageAskedFor)
{
    int notAsked = 0;
    QObject::connect(browser, &BrowserView::loadNotAsked, [&] { ++notAsked; });
    const QString other = server.base() + u"other_page.html"_qs;
    struct Case {
        const char* name;
        std::function<void()> show;  // a page with a button "replace" that replaces it by the other page
    };
    const Case cases[] = {
        {"a page of the server", [&] { open(u"row_page.html"_qs); }},
        {"a page given as HTML",
         [&] {
             loaded = false;
             browser->setHtml(u"<body style='margin:0'><button id='replace' style='width:120px;height:30px' "
                              "onclick=\"location.replace('%1')\">R</button></body>"_qs.arg(other),
                              true);
             ASSERT_TRUE(waitUntil([this] { return loaded; }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        notAsked = 0;
        browser->load(QUrl(server.base() + u"hold/page.html"_qs));
        ASSERT_TRUE(server.waitHeld());
        const QPoint at = centreOf(u"replace"_qs);
        ASSERT_NE(at, QPoint(-1, -1));
        QTest::mouseClick(browser->widget()->focusProxy(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(waitUntil([&] { return browser->url().toString() == other && loaded; }))
            << browser->url().toString().toStdString();
        runPostedEvents();
        EXPECT_EQ(notAsked, 1);
        server.release();
    }
}

TEST_F(RealBrowser, KeysPressedInThePageReachTheWindowsActions)
{
    open(u"page.html"_qs);
    int f6 = 0;
    int esc = 0;
    auto* takeF6 = new QAction(host.get());
    takeF6->setShortcut(Qt::Key_F6);
    QObject::connect(takeF6, &QAction::triggered, [&] { ++f6; });
    auto* takeEsc = new QAction(host.get());
    takeEsc->setShortcut(Qt::Key_Escape);
    QObject::connect(takeEsc, &QAction::triggered, [&] { ++esc; });
    host->addActions({takeF6, takeEsc});
    QWidget* page = browser->widget()->focusProxy();
    ASSERT_NE(page, nullptr);
    host->activateWindow();
    page->setFocus();
    ASSERT_TRUE(waitUntil([&] { return page->hasFocus(); }));
    QTest::keyClick(page, Qt::Key_F6);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(f6, 1);
    EXPECT_EQ(esc, 1);
}

#endif

TEST(BrowserWaits, LateAnswersAreDroppedAndTheWaitEnds)
{
    BrowserView::TextDone late;
    EXPECT_EQ(waitForText([&](BrowserView::TextDone done) { late = std::move(done); }, 50), QString());
    late(u"too late"_qs);  // the slot is closed: nothing happens
    EXPECT_EQ(waitForText([](BrowserView::TextDone done) { done(u"at once"_qs); }, 50), u"at once"_qs);
    BrowserView::TextDone soon;
    QTimer::singleShot(10, [&] { soon(u"soon"_qs); });
    EXPECT_EQ(waitForText([&](BrowserView::TextDone done) { soon = std::move(done); }, 5000), u"soon"_qs);
}
