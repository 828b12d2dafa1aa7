#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "sample_sheets.h"
#include "support/printers.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QToolBar>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

using namespace korvel;
using namespace korvel::testing;

// Where the windows open on a real desktop. A frame is the window as the window manager draws it
// (title bar and borders included), read from the X server; the sizes and places expected are the
// windows' own numbers, written out here.

namespace {

// The work area (the screen without panels).
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

std::string text(const QRect& r)
{
    return ::testing::PrintToString(r);
}

// `inner` lies in the middle of `outer` (to the pixel that an odd difference leaves).
void expectCentredIn(const QRect& inner, const QRect& outer)
{
    const int dx = (inner.left() - outer.left()) - (outer.right() - inner.right());
    const int dy = (inner.top() - outer.top()) - (outer.bottom() - inner.bottom());
    EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1)
        << text(inner) << " is not centred in " << text(outer);
}

// Whether openbox shows the whole caption of `w` in its frame `frame`: the caption (its title font
// is as wide as the window's own in bold) and, beside it, the window's icon, three buttons and the
// margins, six times the title bar's height in all (measured: " Опции загрузки/сохранения CSV" is
// whole from a frame 332 pixels wide with a title bar of 20, cut at 322).
bool captionFits(const QWidget* w, const QRect& frame)
{
    QFont bold = w->font();
    bold.setBold(true);
    const int titleBar = drawnClient(w).top() - frame.top();
    return frame.width() >= QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 6 * titleBar;
}

// What a check sees of an opened window.
struct Opened {
    QWidget* window;
    QRect frame;
    QSize client;
    QRect work;
    QRect mainFrame;
    std::function<QRect(const char*)> frameOf;  // the frame of another open window
    MainWindow* main;
};

struct Placement {
    const char* name;
    std::vector<Step> open;
    std::function<void(const Opened&)> check;
    bool browser = false;
    void (*fill)(MainWindow&) = nullptr;  // the sheet the way to the window needs
};

void PrintTo(const Placement& p, std::ostream* out)
{
    *out << p.name;
}

QRect globalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Over the cells of the grid: no other control of the main window (menu, tool bars, cell editor)
// lies under the frame.
void expectOverTheCellsOnly(const Opened& o)
{
    const QWidget* cells = o.main->activeSheetView()->gridView()->viewport();
    for (const QWidget* w : o.main->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != o.main || w == cells || w->isAncestorOf(cells) || cells->isAncestorOf(w))
            continue;
        EXPECT_FALSE(globalRect(w).intersects(o.frame))
            << o.window->objectName().toStdString() << " " << text(o.frame) << " covers "
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
}

// Clear of the menu bar, the tool bars and the cell editor.
void expectClearOfTheBars(const Opened& o)
{
    const QWidget* editor = o.main->activeSheetView()->cellEditor();
    QList<const QWidget*> bars{o.main->menuBar(), editor};
    for (const QToolBar* bar : o.main->findChildren<QToolBar*>())
        bars << bar;
    for (const QWidget* bar : bars) {
        EXPECT_FALSE(bar->isVisible() && globalRect(bar).intersects(o.frame))
            << o.window->objectName().toStdString() << " " << text(o.frame) << " covers "
            << bar->metaObject()->className() << " " << bar->objectName().toStdString();
    }
}

void expectWholeCaption(const Opened& o)
{
    EXPECT_TRUE(captionFits(o.window, o.frame)) << o.frame.width();
}

void expectWholeCaptionOverTheCells(const Opened& o)
{
    expectWholeCaption(o);
    expectOverTheCellsOnly(o);
}

// At the top of the work area, 20 pixels from its right edge, 20 pixels shorter than it.
void expectNavigationPlace(const Opened& o)
{
    EXPECT_EQ(o.client.width(), 173);
    EXPECT_EQ(o.frame.top(), o.work.top());
    EXPECT_EQ(o.frame.left(), o.work.left() + o.work.width() - o.frame.width() - 20);
    EXPECT_EQ(o.frame.height(), o.work.height() - 20);
}

// At the bottom of the work area, 27 pixels from its left and bottom edges, 53 pixels narrower than it.
void expectMergePlace(const Opened& o)
{
    EXPECT_EQ(o.frame.left(), o.work.left() + 27);
    EXPECT_EQ(o.frame.width(), o.work.width() - 53);
    EXPECT_EQ(o.frame.bottom(), o.work.bottom() - 27);
}

const Placement kPlacements[] = {
    {"Form40", {command("ToolButton55")}, expectNavigationPlace},
    {"Form3", {command("CSV2")},
     [](const Opened& o) {
         expectCentredIn(o.frame, o.mainFrame);
         expectWholeCaption(o);
     }},
    // Windows whose captions are longer than their controls are wide; those without a place of
    // their own open over the grid.
    {"Form19", {command("ToolButton18"), click("Form17", "Image24")}, expectWholeCaptionOverTheCells},
    {"Form26", {command("ToolButton25")}, expectWholeCaptionOverTheCells},
    {"Form39", {shownByTheProgram("Form39")}, expectWholeCaption},
    {"Form51", {command("N50"), click("Form11", "Label60")}, expectWholeCaptionOverTheCells},
    {"Form65", {command("ToolButton32"), click("Form35", "ToolButton4"), menuItem("FILTERROWS1")}, expectWholeCaption},
    // Windows without a place of their own open over the grid.
    {"Form56", {command("ToolButton70")}, expectOverTheCellsOnly},
    {"Form57", {command("ToolButton72")}, expectOverTheCellsOnly},
    {"Form45", {click("Form1", "ToolButton58", Qt::RightButton)}, expectOverTheCellsOnly},
    {"Form12", {command("ToolButton16")}, expectOverTheCellsOnly},
    {"Form14", {command("N42")}, expectOverTheCellsOnly},
    {"Form15", {command("N42"), click("Form14", "ToolButton1")}, expectOverTheCellsOnly},
    {"Form2", {command("CSV1")}, expectOverTheCellsOnly},
    {"Form20", {command("ToolButton19")}, expectOverTheCellsOnly},
    {"Form9", {command("N10")}, expectOverTheCellsOnly},
    {"Form35", {command("ToolButton32")}, expectOverTheCellsOnly},
    {"Form50", {command("ToolButton62")}, expectOverTheCellsOnly},
    {"Form21", {command("ToolButton20")}, expectOverTheCellsOnly},
    {"Form49", {command("CSV5"), click("Form41", "Button5")}, expectOverTheCellsOnly},
    {"Form44",
     {command("N50"), click("Form11", "RadioButton3"), click("Form11", "Button1"), click("Form11", "Label55")},
     expectOverTheCellsOnly,
     false,
     fillDuplicateKeys},
    {"Form47", {command("N109")}, expectOverTheCellsOnly},
    {"Form17", {command("ToolButton18")}, expectOverTheCellsOnly},
    {"Form18", {command("ToolButton18"), click("Form17", "Image32")}, expectOverTheCellsOnly},
    {"Form25", {command("ToolButton23")}, expectOverTheCellsOnly},
    {"Form27", {command("ToolButton24")}, expectOverTheCellsOnly},
    {"Form46", {command("ToolButton67")}, expectOverTheCellsOnly},
    {"Form4", {command("ToolButton31"), click("Form30", "ToolButton6", Qt::RightButton)}, expectOverTheCellsOnly, true},
    {"Form52", {command("N116")},
     [](const Opened& o) {
         EXPECT_EQ(o.client, QSize(812, 473));
         expectCentredIn(o.frame, o.mainFrame);
     }},
    {"Form64", {command("CSV5"), click("Form41", "ToolButton3")},
     [](const Opened& o) {
         // At the left edge of the screen, as wide as the screen less 100 pixels inside.
         EXPECT_EQ(o.frame.left(), o.window->screen()->geometry().left());
         EXPECT_EQ(o.client.width(), o.window->screen()->geometry().width() - 100);
         expectClearOfTheBars(o);
     }},
    {"Form30", {command("ToolButton31")},
     [](const Opened& o) {
         // 700 x 500 in the bottom-right corner of the work area.
         const QPoint corner = o.work.bottomRight() + QPoint(1, 1);
         EXPECT_EQ(o.frame, QRect(corner - QPoint(700, 500), QSize(700, 500)));
     },
     true},
    {"Form28", {command("ToolButton29")},
     [](const Opened& o) {
         // The whole width of the work area, 600 high, on its bottom edge.
         EXPECT_EQ(o.frame, QRect(o.work.left(), o.work.top() + o.work.height() - 600, o.work.width(), 600));
     },
     true},
    {"Form58", {command("ToolButton31"), click("Form30", "Button12")},
     [](const Opened& o) {
         // Beside the preview, on its left, as high as it.
         const QRect preview = o.frameOf("Form30");
         EXPECT_EQ(o.client.width(), 234);
         EXPECT_EQ(o.frame.top(), preview.top());
         EXPECT_EQ(o.frame.height(), preview.height());
         EXPECT_EQ(o.frame.right() + 1, preview.left());
     },
     true},
    {"Form29", {command("ToolButton31"), click("Form30", "ToolButton6"), click("Form30", "Panel19")},
     [](const Opened& o) {
         EXPECT_EQ(o.client, QSize(435, 556));
         EXPECT_EQ(o.frame.topLeft(), QPoint(23, 100));
     },
     true},
    {"Form61", {command("ToolButton31"), click("Form30", "ToolButton3")},
     [](const Opened& o) {
         expectWholeCaption(o);
         expectCentredIn(o.frame, o.frameOf("Form30"));
     },
     true},
    {"Form59", {command("ToolButton31"), click("Form30", "Button1", Qt::RightButton)},
     [](const Opened& o) {
         expectWholeCaption(o);
         expectCentredIn(o.frame, o.frameOf("Form30"));
     },
     true},
};

// The main window as the test starts it: 1200 x 800, where the window manager put it.
class PlacementOnDesktop : public MainWindowOnDesktop {
protected:
    // Takes the steps to a window as the user does; the window is then left to place itself.
    QWidget* open(const std::vector<Step>& steps, const char* name) { return openByUser(*window, steps, name); }

    // The frame of the open window `name`.
    static QRect frameOf(const char* name)
    {
        QWidget* w = topLevel(QLatin1String(name));
        return w && w->isVisible() ? drawnFrame(w) : QRect();
    }

    // Opens the window of `p` and checks its frame.
    void expectPlaced(const Placement& p)
    {
        if (p.browser && !t_ChromiumModuleIsOnline())
            GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
        if (p.fill)
            p.fill(*window);
        const QRect mainFrame = settledFrame(window.get());
        QWidget* w = open(p.open, p.name);
        ASSERT_NE(w, nullptr);
        const QRect frame = settledFrame(w);
        const QRect work = workArea();
        EXPECT_TRUE(work.contains(frame)) << p.name << " " << text(frame) << " reaches out of the work area "
                                          << text(work);
        p.check({w, frame, drawnClient(w).size(), work, mainFrame, &PlacementOnDesktop::frameOf, window.get()});
    }
};

std::string nameOf(const ::testing::TestParamInfo<Placement>& info)
{
    return info.param.name;
}

class WindowPlacement : public PlacementOnDesktop {
protected:
    // The program starts with its main window maximised.
    void SetUp() override
    {
        PlacementOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        window->showMaximized();
        ASSERT_TRUE(waitFor([this] { return drawnFrame(window.get()) == workArea(); }))
            << "the main window was not maximised: " << text(drawnFrame(window.get()));
        settle(200);
    }
};

class WindowPlacements : public WindowPlacement, public ::testing::WithParamInterface<Placement> {};

TEST_P(WindowPlacements, OpensAtItsPlaceAndSizeInsideTheWorkArea)
{
    expectPlaced(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPlacements, ::testing::ValuesIn(kPlacements), nameOf);

// Windows placed by the work area open at their places beside a main window that is not maximised.
const Placement kBesideARestoredMainWindow[] = {
    {"Form40", {command("ToolButton55")}, expectNavigationPlace},
    {"Form41", {command("CSV5")}, expectMergePlace},
};

class PlacementsBesideARestoredMainWindow : public PlacementOnDesktop,
                                            public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementsBesideARestoredMainWindow, OpensAtItsPlaceAndSizeInsideTheWorkArea)
{
    ASSERT_FALSE(window->isMaximized());
    expectPlaced(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Windows, PlacementsBesideARestoredMainWindow, ::testing::ValuesIn(kBesideARestoredMainWindow),
                         nameOf);

// "Расположить окна рядом": the main window on the left of the work area, the navigation window on
// its right, both as high as the work area.
TEST_F(WindowPlacement, SideBySidePutsBothFramesInTheWorkArea)
{
    QWidget* form40 = open({command("ToolButton55")}, "Form40");
    ASSERT_NE(form40, nullptr);
    settledFrame(form40);
    QWidget* label = form40->findChild<QWidget*>(u"Label11"_qs);
    ASSERT_NE(label, nullptr);
    clickWidget(label);
    settle(300);
    const QRect work = workArea();
    const QRect own = settledFrame(form40);
    const QRect main = settledFrame(window.get());
    EXPECT_EQ(own, QRect(work.left() + work.width() - own.width(), work.top(), own.width(), work.height()));
    EXPECT_EQ(main, QRect(work.left(), work.top(), work.width() - own.width(), work.height()));
}

// The attribute tool's settings, opened from the preview, stay above the main window while the user
// works in the grid.
TEST_F(WindowPlacement, OptionToolSettingsStayAboveTheMainWindowAfterAClickInTheGrid)
{
    if (!t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
    QWidget* form4 = open({command("ToolButton31"), click("Form30", "ToolButton6", Qt::RightButton)}, "Form4");
    ASSERT_NE(form4, nullptr);
    settledFrame(form4);
    SheetView* sheet = window->activeSheetView();
    ASSERT_NE(sheet, nullptr);
    QTableView* grid = sheet->gridView();
    // A cell near the grid's top-left corner, where no other window covers it.
    const QRect cell = grid->visualRect(grid->model()->index(2, 2));
    const QPoint at = grid->viewport()->mapToGlobal(cell.center());
    ASSERT_EQ(QApplication::widgetAt(at) ? QApplication::widgetAt(at)->window() : nullptr, window.get());
    clickAt(at);
    settle(500);
    ASSERT_TRUE(form4->isVisible());
    EXPECT_TRUE(above(form4, window.get())) << "Form4 went behind the main window";
}

}  // namespace
