#include "workbook/ui/escape_closes.h"
#include "workbook/ui/window_keys.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace korvel;

namespace {

// A tool window with a line edit, over an owner that closes on Esc and keeps a key of its own.
struct OwnerAndTool {
    OwnerAndTool()
    {
        installActiveWindowKeys();
        closeOnEscape(&owner, "OwnerEsc");
        f5->setShortcut(Qt::Key_F5);
        owner.addAction(f5);
        new QVBoxLayout(tool);
        tool->layout()->addWidget(edit);
        owner.show();
        tool->show();
    }
    QWidget owner;
    QWidget* tool = new QWidget(&owner, Qt::Tool);
    QLineEdit* edit = new QLineEdit(tool);
    QAction* f5 = new QAction(&owner);
};

// Qt keeps an owner's window keys live while a tool window of it is active: Esc there must not close
// the owner, whether the tool window closes on Esc itself or not; the owner's other keys still work.
TEST(EscapeOfActiveWindow, NeverClosesTheWindowBehind)
{
    for (const bool ownEsc : {false, true}) {
        OwnerAndTool w;
        if (ownEsc)
            closeOnEscape(w.tool, "Esc");
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.tool, kSharedWaitMs));
        w.edit->setFocus();
        QTest::keyClick(w.edit, Qt::Key_Escape);
        EXPECT_TRUE(w.owner.isVisible()) << "own Esc: " << ownEsc;
        EXPECT_EQ(w.tool->isVisible(), !ownEsc);

        if (!ownEsc) {
            QSignalSpy f5(w.f5, &QAction::triggered);
            QTest::keyClick(w.edit, Qt::Key_F5);
            EXPECT_EQ(f5.count(), 1) << "the owner's F5 from its tool window";
        }
    }
}

}  // namespace
