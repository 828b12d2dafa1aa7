#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QTableView>

using namespace korvel;
using namespace korvel::testing;

namespace {

QRect globalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

using TableInfoWindow = MainWindowOnDesktop;

// "Информация о таблице" opens over the grid's cells, clear of every control of the main window (its
// own tool button included, so that a second click closes it), with its whole caption in the title bar.
TEST_F(TableInfoWindow, OpensBesideTheGridCoveringNoControl)
{
    QAction* toggle = window->commands().action(QStringLiteral("ToolButton34"));
    ASSERT_NE(toggle, nullptr);
    runCommandByUser(*window, toggle);
    QWidget* form = topLevel(QStringLiteral("Form42"));
    ASSERT_TRUE(waitFor([form] { return form && form->isVisible() && activeTopLevel() == form; }))
        << "Form42 did not open";
    // The window manager frames it: the frame, as the X server has it, has a title bar.
    const QRect frame = settledFrame(form);
    ASSERT_TRUE(frame.isValid()) << "Form42 was not framed";

    const QWidget* cells = window->activeSheetView()->gridView()->viewport();
    EXPECT_TRUE(globalRect(cells).contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window.get() || w == cells || w->isAncestorOf(cells) ||
            cells->isAncestorOf(w))
            continue;
        EXPECT_FALSE(globalRect(w).intersects(frame))
            << "Form42 covers " << w->metaObject()->className() << " " << w->objectName().toStdString();
    }

    // The caption in a bold title font, with the icon and three buttons of the title bar's height beside it.
    QFont bold = form->font();
    bold.setBold(true);
    const int titleBar = drawnClient(form).top() - frame.top();
    EXPECT_GE(frame.width(), QFontMetrics(bold).horizontalAdvance(form->windowTitle()) + 4 * titleBar)
        << "the caption does not fit its title bar";

    // The pointer leaves the button first: a move to where it already is never ends.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    runCommandByUser(*window, toggle);
    EXPECT_TRUE(waitFor([form] { return !form->isVisible(); })) << "a second click did not close Form42";
}

}  // namespace
