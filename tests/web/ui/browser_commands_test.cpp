#include "mainwindow/grid_hooks.h"
#include "mainwindow/ui/browser_commands.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/web_commands.h"
#include "images/ui/image_viewer_window.h"
#include "web/ui/image_picker_window.h"
#include "web/ui/web_preview_window.h"
#include "workbook/string_grid.h"

#include "browser_test_support.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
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

// The main window with its browser tools over the real engine and the loopback pages.
class BrowserTools : public ::testing::Test {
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
    command("ToolButton31")->trigger();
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
    command("ActionF2")->trigger();  // the main window's F2 runs the preview's script
    EXPECT_TRUE(waitUntil([&] { return !grid().cell(3, 2).isEmpty(); }));
    EXPECT_EQ(grid().cell(3, 2), u"Привет, страница"_qs);

    preview->close();
    EXPECT_FALSE(mainGridState().t_UseF30WB);
}

TEST_F(BrowserTools, MainF1OpensThePickerAndTimer2SearchesTheCurrentCell)
{
    ASSERT_TRUE(command("ToolButton29")->isEnabled());
    grid().setCell(2, 3, u"kettle"_qs);
    selectCell(2, 3);
    command("F1")->trigger();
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
    ASSERT_TRUE(waitUntil([&] { return !timer2->isActive(); }, 3000));
    EXPECT_EQ(picker->currentRow(), 3);
    EXPECT_EQ(picker->currentColumn(), 2);
    ASSERT_TRUE(waitUntil([&] { return !interceptor.blocked.isEmpty(); }, 5000));
    EXPECT_EQ(interceptor.blocked.first().toString(),
              u"https://www.google.com/search?q=kettle&newwindow=1&source=lnms&tbm=isch&sa=X"_qs);

    // F3 in the picker opens the image viewer.
    auto* viewer = window->findChild<WebCommands*>()->imageViewerWindow();
    ASSERT_FALSE(viewer->isVisible());
    picker->findChild<QAction*>(u"F3_F37_28"_qs)->trigger();
    EXPECT_TRUE(viewer->isVisible());

    picker->close();
    view->page()->profile()->setUrlRequestInterceptor(nullptr);
    EXPECT_FALSE(mainGridState().t_UseF28WB);
}
