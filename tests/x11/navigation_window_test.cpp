#include "mainwindow/ui/main_window.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "support/printers.h"
#include "user_steps.h"

#include "workbook/ui/own_child.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace korvel;
using namespace korvel::testing;

namespace {

// A drag of the window's title bar by `by`, as the user moves a window.
void dragTitleBar(const QWidget* w, const QPoint& by)
{
    const QRect frame = w->frameGeometry();
    const QPoint from(frame.center().x(), frame.top() + (w->geometry().top() - frame.top()) / 2);
    auto n = [](int v) { return QString::number(v); };
    xdotool({u"mousemove"_qs, u"--sync"_qs, n(from.x()), n(from.y()), u"mousedown"_qs, u"1"_qs});
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = from + by * step / 5;
        xdotool({u"mousemove"_qs, u"--sync"_qs, n(at.x()), n(at.y())});
    }
    xdotool({u"mouseup"_qs, u"1"_qs});
}

class NavigationPlace : public MaximisedMainWindowOnDesktop, public ::testing::WithParamInterface<const char*> {
protected:
    QWidget* open() { return openByUser(*window, {command("ToolButton55")}, "Form40"); }
    static QRect frameOf(const QWidget* w)
    {
        return steadyRect([w] { return w->frameGeometry(); });
    }
};

// A click on a scroll label or on "Расположить окна рядом" is not a click on the window's background:
// the next opening keeps the window where it was.
TEST_P(NavigationPlace, LabelClickKeepsThePlaceForTheNextOpening)
{
    QWidget* form40 = open();
    ASSERT_NE(form40, nullptr);
    const QRect placed = frameOf(form40);
    dragTitleBar(form40, QPoint(-300, 0));
    const QRect moved = frameOf(form40);
    ASSERT_NE(moved.topLeft(), placed.topLeft()) << "the drag did not move the window";

    clickWidget(ownChild<QWidget>(*form40, QLatin1String(GetParam())));
    settle(300);
    const QRect before = frameOf(form40);
    typeKeys(u"Escape"_qs);
    ASSERT_TRUE(waitFor([form40] { return !form40->isVisible(); })) << "Esc did not close Form40";

    ASSERT_EQ(open(), form40);
    EXPECT_EQ(frameOf(form40), before) << "placed again at the screen's right edge";
}

INSTANTIATE_TEST_SUITE_P(Labels, NavigationPlace, ::testing::Values("Label1", "Label11"));

}  // namespace
