#include "workbook/ui/window_placement.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace korvel;

namespace {

// A window closed while its placement still waits for the window manager's frame is not made again
// by it: on the offscreen platform a window made counts as activated, and took the keyboard from the
// window shown after it (tool windows opened one after another on a busy machine).
TEST(PlacementAfterClose, AClosedWindowIsNotMadeAgain)
{
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    QWidget tool(&owner, Qt::Tool);
    tool.resize(200, 100);
    centreOnOwnerWhenShown(&tool);
    tool.show();
    // The frame comes after the first placement: the window is placed again, and watched a while.
    QTest::qWait(150);
    tool.close();
    ASSERT_FALSE(tool.testAttribute(Qt::WA_WState_Created)) << "a closed window keeps its native window here";
    // The next tool window the user opens takes the keyboard as it is shown.
    QWidget next(&owner, Qt::Tool);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&next, kSharedWaitMs));

    QTest::qWait(300);
    EXPECT_FALSE(tool.testAttribute(Qt::WA_WState_Created));
    EXPECT_EQ(QApplication::activeWindow(), &next);

    // Shown again, it is placed again.
    tool.show();
    EXPECT_EQ(tool.frameGeometry().center(), owner.frameGeometry().center());
}

}  // namespace
