/*
 * Checks where tool windows open and how large they are on the primary screen. The fixture sets
 * the main window to three quarters of the available area, 10 px in from its top-left corner. It
 * opens windows by running their commands as the user would and then compares frame geometries.
 * Other tests cover the table functions window's size, the viewer frame's margins, the width of
 * one page's duplicate lists, folder choosers starting at the folder typed in their field, and a
 * QtHost message box being parented to the active tool window and handing activation back to it.
 */
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_host.h"
#include "workbook/ui/window_manners.h"

#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTest>

#include <cstdlib>

using namespace korvel;

namespace {

class ToolWindowPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window smaller than the screen and away from its middle, so that "centred on the
        // owner" differs from "centred on the screen".
        const QRect area = QApplication::primaryScreen()->availableGeometry();
        // On a 1920x1040 area, the window is 1440x780, with its top-left corner 10 px in from the
        // area's.
        window.setGeometry(area.left() + 10, area.top() + 10, area.width() * 3 / 4, area.height() * 3 / 4);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kSharedWaitMs));
    }
    QWidget* open(const char* command, const char* name)
    {
        runByUser(window, command);
        auto* w = window.findChild<QWidget*>(QLatin1String(name));
        EXPECT_TRUE(w && w->isVisible()) << name;
        // Lets placement made after showing take effect before any geometry is read.
        QApplication::processEvents();
        return w;
    }
    static QRect area() { return QApplication::primaryScreen()->availableGeometry(); }
    // The frame lies on the screen; one larger than the screen (the offscreen screen is small) at
    // least has its title bar's corner there.
    static bool onScreen(const QRect& frame)
    {
        // For a frame larger than the area, only its top-left corner is required to lie inside it.
        if (frame.width() > area().width() || frame.height() > area().height())
            return area().contains(frame.topLeft());
        return area().contains(frame);
    }

    RecordingHost rec;
    TempConfig dir;
    MainWindow window;
};

TEST_F(ToolWindowPlacement, WindowsCentredOnTheMainWindowOpenThere)
{
    // The windows whose descriptions centre them on the main window (their owner).
    const std::pair<const char*, const char*> windows[] = {
        {"ToolButton28", "Form22"}, {"ToolButton7", "Form23"}, {"ToolButton21", "Form24"},
        {"N116", "Form52"},         {"N102", "Form43"},        {"CSV1GB1", "Form10"},
    };
    int centred = 0;
    for (const auto& [command, name] : windows) {
        // Each window is shown twice, so placement is checked both on first opening and on
        // reopening.
        for (int showing = 0; showing < 2; ++showing) {
            QWidget* w = open(command, name);
            ASSERT_NE(w, nullptr) << name;
            const QRect frame = w->frameGeometry();
            const QPoint middle = window.frameGeometry().center();
            EXPECT_TRUE(onScreen(frame)) << name;
            // On each axis where the screen leaves room, the middles meet.
            const bool roomX = middle.x() - frame.width() / 2 >= area().left() &&
                               middle.x() + frame.width() / 2 <= area().right();
            const bool roomY = middle.y() - frame.height() / 2 >= area().top() &&
                               middle.y() + frame.height() / 2 <= area().bottom();
            if (roomX) {
                // One pixel of slack allows for halving odd sizes.
                EXPECT_LE(std::abs(frame.center().x() - middle.x()), 1) << name;
            }
            if (roomY) {
                EXPECT_LE(std::abs(frame.center().y() - middle.y()), 1) << name;
            }
            centred += roomX && roomY;
            w->close();
            // After being moved into the corner, the second showing only passes if the window is
            // centred again.
            w->move(area().topLeft());  // moved away: the next showing centres it again
        }
    }
    // There are twelve showings, and at least six must have had room on both axes for the test to
    // mean anything.
    EXPECT_GE(centred, 6) << "too few windows had room to be checked in the middle";
}

// 1008 wide, and at least 176 high: taller where its pages need it (the desktop tests look at them).
TEST_F(ToolWindowPlacement, TableFunctionsWindowHasItsClientWidthWhereTheScreenHoldsIt)
{
    QWidget* form11 = open("ToolButton6", "Form11");
    ASSERT_NE(form11, nullptr);
    // The area minus the frame's decoration gives the largest client size that fits on the screen.
    const QSize room = area().size() - (form11->frameGeometry().size() - form11->size());
    EXPECT_EQ(form11->width(), std::min(1008, room.width()));
    EXPECT_GE(form11->height(), std::min(176, room.height()));
    EXPECT_TRUE(onScreen(form11->frameGeometry()));
}

TEST_F(ToolWindowPlacement, ViewerAndPreviewFramesStayOnTheScreen)
{
    QWidget* form37 = open("ToolButton33", "Form37");
    ASSERT_NE(form37, nullptr);
    const QRect frame = form37->frameGeometry();
    EXPECT_EQ(frame.top(), area().top());
    // The viewer spans the area's top and sits 14 px short of its bottom and right edges.
    EXPECT_EQ(frame.height(), area().height() - 14);
    EXPECT_EQ(frame.right(), area().right() - 14);
    EXPECT_TRUE(area().contains(frame));
}

TEST_F(ToolWindowPlacement, DuplicateViewerListsTakeTheRoomRightOfTheKeyField)
{
    QWidget* form11 = open("ToolButton6", "Form11");
    ASSERT_NE(form11, nullptr);
    auto* pages = form11->findChild<QTabWidget*>(u"PageControl1"_qs);
    QWidget* page7 = form11->findChild<QWidget*>(u"TabSheet7"_qs);
    ASSERT_TRUE(pages && page7);
    pages->setCurrentWidget(page7);
    form11->resize(1008, 400);
    QWidget* panel1 = page7->findChild<QWidget*>(u"Panel1"_qs);
    QWidget* edit14 = page7->findChild<QWidget*>(u"Edit14"_qs);
    ASSERT_TRUE(panel1 && edit14);
    panel1->show();
    QApplication::processEvents();
    const int keyLeft = edit14->mapTo(page7, QPoint(0, 0)).x();
    // With a page 1000 px wide and a 200 px key field at x 100, the panel gets 1000 - 200 - 100 -
    // 12 = 688 px.
    EXPECT_EQ(panel1->width(), page7->width() - edit14->width() - keyLeft - 12);
    // QRect::right is width - 1 of the last pixel, so the panel reaches the page's right edge.
    EXPECT_EQ(panel1->geometry().right(), page7->width() - 1);
    auto* groups = panel1->findChild<QListWidget*>(u"ListBox1"_qs);
    auto* rows = panel1->findChild<QListWidget*>(u"ListBox2"_qs);
    ASSERT_TRUE(groups && rows);
    EXPECT_GT(groups->width(), 150);
    EXPECT_GT(rows->width(), 150);
}

TEST_F(ToolWindowPlacement, FolderChoosersStartAtTheTypedFolder)
{
    const struct {
        const char* command;  // nullptr: the window is found, not opened
        const char* window;
        const char* field;
        const char* button;
    } choosers[] = {
        {"ToolButton18", "Form17", "Edit27", "Image1"},
        {"ToolButton24", "Form27", "Edit34", "Image7"},
        {"ToolButton33", "Form37", "Edit22", "Button1"},
        {nullptr, "Form28", "Edit2", "Button3"},
    };
    for (const auto& c : choosers) {
        // Form28 is only looked up: it is not opened by a command before its chooser is tried.
        QWidget* w = c.command ? open(c.command, c.window) : window.findChild<QWidget*>(QLatin1String(c.window));
        ASSERT_NE(w, nullptr) << c.window;
        const QString typed = dir.path() + u"/typed-"_qs + QLatin1String(c.window) + u"/"_qs;
        w->findChild<QLineEdit*>(QLatin1String(c.field))->setText(typed);
        rec.folderStarts.clear();
        // An empty folder answer stands for a cancel, so the typed field must keep its text.
        rec.folder.clear();  // the user cancels
        auto* button = w->findChild<QAbstractButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr) << c.window;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier);  // Ctrl up: the chooser, not the file browser
        ASSERT_EQ(rec.folderStarts.size(), 1) << c.window;
        // cleanPath drops the trailing slash, so the typed path and the start folder can be
        // compared.
        EXPECT_EQ(QDir::cleanPath(rec.folderStarts.first()), QDir::cleanPath(typed)) << c.window;
        EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(c.field))->text(), typed) << c.window;
    }
}

TEST(QtHostDialogs, BelongToTheToolWindowThatAskedAndGiveItTheKeyboardBack)
{
    // The window manners are installed before the widgets are built, so they apply to them.
    installWindowManners();
    QWidget main;
    main.show();
    QWidget tool(&main, Qt::Tool);
    tool.show();
    tool.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&tool] { return QApplication::activeWindow() == &tool; }, kSharedWaitMs));
    QtHost host(&main);
    QWidget* owner = nullptr;
    // The zero timer fires inside message's modal loop. It records the parent of the active modal
    // box and closes it, which lets message return.
    QTimer::singleShot(0, [&owner] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            owner = box->parentWidget();
            box->close();
        }
    });
    host.message(u"Готово"_qs);
    EXPECT_EQ(owner, &tool);
    // Once the box is closed, activation must return to the tool window, not to main.
    EXPECT_TRUE(QTest::qWaitFor([&tool] { return QApplication::activeWindow() == &tool; }, kSharedWaitMs));
}

}  // namespace
