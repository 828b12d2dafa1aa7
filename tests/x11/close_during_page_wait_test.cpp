#include "mainwindow/ui/browser_commands.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/qt_host.h"
#include "mainwindow/ui/sheet_view.h"
#include "web/ui/characteristics_helper_window.h"
#include "web/ui/web_preview_window.h"
#include "workbook/host.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "modal_steps.h"
#include "user_steps.h"
#include "support/printers.h"
#include "web/ui/browser_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The program as it runs: its own dialogs, its session (save questions, project file) and its event
// loop, which ends when the program would end.
class ProgramOnDesktop : public MainWindowOnDesktop {
protected:
    void SetUp() override
    {
        MainWindowOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        qtHost.emplace(window.get());
        setHost(&*qtHost);
        new ProgramSession(*window, QString());  // owned by the window
    }
    void TearDown() override
    {
        QApplication::instance()->removeEventFilter(&shownAfterTheMainWindow);
        setHost(&rec);
        qtHost.reset();
        MainWindowOnDesktop::TearDown();
    }

    StringGrid& grid() { return window->activeSheetView()->grid(); }
    // A click on the active sheet's tab: the main window takes the keyboard.
    void clickMainWindow()
    {
        QTabBar* tabs = window->pageControl()->tabBar();
        clickWidgetAt(tabs, tabs->tabRect(tabs->currentIndex()).center());
        waitFor([this] { return activeTopLevel() == window.get(); });
    }

    // Keeps every window shown once the main window has gone.
    class ShownAfter : public QObject {
    public:
        const QWidget* mainWindow = nullptr;
        QStringList shown;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* w = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Show && w && w->isWindow() && w != mainWindow && mainWindow
                && !mainWindow->isVisible()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                shown << QString::fromStdString(windowName(w)) + (box ? u": "_qs + box->text() : QString());
            }
            return false;
        }
    } shownAfterTheMainWindow;

    std::optional<QtHost> qtHost;
};

// Whether an event loop runs inside the program's loop: a command waits with the events running.
bool insideANestedLoop()
{
    return QThread::currentThread()->loopLevel() >= 2;
}

// The user at the program's close, from inside whatever event loop runs: starts the command, closes
// the main window while the command waits, answers every message and every question («Нет»), the
// first one only once the page the program waits for has given its answer (late); with none up and
// the wait over, closes the main window again, or whatever is left once it has gone.
class UserAtTheClose : public QObject {
    static constexpr int kTickMs = 50;

public:
    struct Steps {
        std::function<void()> start;
        std::function<void()> closeMainWindow;
        std::function<void()> answerThePage;
        std::function<bool()> pageAnswered;
    };

    UserAtTheClose(Steps steps, QWidget* mainWindow) : steps_(std::move(steps)), mainWindow_(mainWindow)
    {
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(kTickMs);
    }

    QStringList boxes;  // the texts of the messages and questions, in order
    bool closedDuringTheWait = false;
    // The steps ended with the program still running and nothing left on the screen to close.
    bool programLeftRunning = false;
    bool hung = false;  // a step waited in vain

private:
    void acted()
    {
        ticksSinceActed_ = 0;
        idleTicks_ = 0;
    }
    void end(bool& why)
    {
        why = true;
        timer_.stop();
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
        QCoreApplication::exit(1);
    }
    void step()
    {
        // Counted in ticks, which come later on a busy machine, never sooner.
        if (++ticksSinceActed_ == 2 * kSharedWaitMs / kTickMs)
            return end(hung);
        if (!started_) {
            started_ = true;
            steps_.start();
            acted();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            if (box == answered_ || activeTopLevel() != box)
                return;
            if (!answeredLate_) {
                if (!released_) {
                    released_ = true;
                    steps_.answerThePage();
                }
                if (!steps_.pageAnswered())
                    return;
                runPostedEvents();
                answeredLate_ = true;
            }
            boxes << box->text();
            answered_ = box;
            QAbstractButton* no = box->button(QMessageBox::No);
            no ? clickWidget(no) : typeKeys(u"Return"_qs);
            acted();
            return;
        }
        if (!closedDuringTheWait) {
            if (!insideANestedLoop())
                return;
            closedDuringTheWait = true;
            steps_.closeMainWindow();
            acted();
            return;
        }
        if (insideANestedLoop() || !answeredLate_)
            return;
        if (mainWindow_->isVisible()) {
            if (!closedAgain_) {
                closedAgain_ = true;
                steps_.closeMainWindow();
                acted();
            }
            return;
        }
        // The main window has gone and the loop still runs: the user closes what is left.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowType() != Qt::Popup) {
                clickWidget(w);
                typeKeys(u"alt+F4"_qs);
                acted();
                return;
            }
        }
        // Nothing on the screen, the posted events run again and again, and the program runs on.
        runPostedEvents();
        if (++idleTicks_ == 40)
            end(programLeftRunning);
    }

    Steps steps_;
    QWidget* mainWindow_;
    QTimer timer_;
    QPointer<QMessageBox> answered_;  // its answer may still be on its way
    bool started_ = false;
    bool released_ = false;
    bool answeredLate_ = false;
    bool closedAgain_ = false;
    int ticksSinceActed_ = 0;
    int idleTicks_ = 0;
};

}  // namespace

// Alt+F4 while the characteristics auto-fill waits for the page of the preview, with a changed sheet,
// and the first window that comes answered only after the page's answer has come: no window comes
// after the main window has gone, and the program ends (its event loop returns) once the user has
// closed it.
TEST_F(ProgramOnDesktop, ACloseDuringAPageWaitEndsTheProgramAndShowsNothingAfterIt)
{
    if (!t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
    PageServer server;
    ASSERT_FALSE(server.base().isEmpty());
    const QStringList rows[] = {{"Товар", "Масса", "Мощность, Вт"}, {"Блендер A"}, {"Утюг B"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid().setCell(c + 1, r + 1, rows[r][c]);
    window->sheetModel().markChanged(window->sheetModel().t_ActiveDataEntryIndex());

    // The helper keyed on column 1 with product row 2 open, beside the preview, which shows the row's
    // shop page: a title makes the page's address.
    QWidget* helper = openByUser(*window, {command("ToolButton31"), click("Form30", "Button12")}, "Form58");
    ASSERT_NE(helper, nullptr);
    WebPreviewWindow* preview = window->findChild<BrowserCommands*>()->webPreview();
    ASSERT_NE(preview->browser(), nullptr);
    ownChild<QLineEdit>(*preview, u"Edit3"_qs)->setText(server.base() + u"shop_characteristics.html?[CELL]"_qs);
    ownChild<QSpinBox>(*helper, u"SpinEdit1"_qs)->setValue(2);
    clickCell(*window, 1, 2);
    clickWidget(ownChild<QWidget>(*helper, u"ToolButton3"_qs));
    auto* form58 = static_cast<CharacteristicsHelperWindow*>(helper);
    ASSERT_TRUE(waitFor([form58] { return form58->helper().t_F58CurrentRow == 2; }));

    // The page's renderer is kept busy by a request the server holds: its HTML comes only after that.
    BrowserView* browser = preview->browser();
    ASSERT_TRUE(waitUntil([preview] { return !preview->pageLoading(); }));
    bool loaded = false;
    bool asked = false;
    ASSERT_TRUE(waitUntil([&] {
        if (!std::exchange(asked, true))
            browser->requestText([&](const QString& text) {
                loaded = text.contains(u"Мощность"_qs);
                asked = false;
            });
        return loaded;
    }));
    browser->runScript(u"setTimeout(function(){var r=new XMLHttpRequest();"
                       "r.open('GET','/hold',false);r.send();},0); 1"_qs,
                       [](const QVariant&) {});
    ASSERT_TRUE(server.waitHeld());

    bool ownRequestAnswered = false;
    shownAfterTheMainWindow.mainWindow = window.get();
    QApplication::instance()->installEventFilter(&shownAfterTheMainWindow);
    UserAtTheClose user({[&] { clickWidget(ownChild<QWidget>(*helper, u"ToolButton9"_qs)); },
                         [this] {
                             clickMainWindow();
                             typeKeys(u"alt+F4"_qs);
                         },
                         // The held request is answered, and a request of the test's own that comes
                         // after the program's on the same page shows that the page has answered
                         // the program too.
                         [&] {
                             server.release();
                             browser->requestHtml([&ownRequestAnswered](const QString&) { ownRequestAnswered = true; });
                         },
                         [&ownRequestAnswered] { return ownRequestAnswered; }},
                        window.get());
    const int code = QApplication::exec();

    ASSERT_FALSE(user.hung) << "the user's steps stopped after: " << user.boxes.join(u" | "_qs).toStdString();
    EXPECT_TRUE(user.closedDuringTheWait) << "the auto-fill did not wait for the page";
    EXPECT_FALSE(user.programLeftRunning) << "no window is left and the program runs on";
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shownAfterTheMainWindow.shown, QStringList()) << user.boxes.join(u" | "_qs).toStdString();
    // The close waited for the page with a word; the auto-fill said what it found over the main
    // window, and the next close asked about the changed sheet.
    EXPECT_EQ(user.boxes, QStringList({kWaitForAnswerToExit, u"Не удалось получить характеристики из этой WEB страницы."_qs,
                                       u"Сохранить изменения в открытом файле Unnamed.csv?"_qs}));
}
