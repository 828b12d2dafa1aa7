#include "workbook/ui/window_manners.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace korvel;

// Two tool windows that opened each other in turn (A opened B, then B brought A back) form a ring of
// openers; when both have gone the keyboard goes to the window they belong to, and the program does
// not walk the ring for ever.
TEST(WindowManners, KeyboardLeavesARingOfOpenersForTheOwner)
{
    installWindowManners();
    QWidget owner;
    auto* a = new QWidget(&owner, Qt::Tool);
    auto* b = new QWidget(&owner, Qt::Tool);
    owner.show();

    bringForward(a);
    bringForward(b);  // opened from a
    a->hide();
    bringForward(a);  // opened from b
    b->hide();
    a->hide();

    EXPECT_EQ(keyboardWindow(), &owner);
}
