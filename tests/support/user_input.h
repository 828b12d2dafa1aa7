#pragma once

// A command run in a ui test the way the user runs it: a click on its tool button, a click on its item in
// the menu bar or in a pop-up menu that is open, or its key sent to the widget that has the focus (QTest's
// key events pass through Qt's shortcut map). Each fails the test when the user could not reach the
// command that way (no such control, hidden, disabled, no focus), where QAction::trigger() would run it
// anyway.

#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLatin1String>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace korvel {

// The widget on the window's tool bars that shows the command `name`; null when no tool bar has it.
inline QWidget* toolButtonOf(const QMainWindow& window, const char* name)
{
    for (QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        for (QAction* a : bar->actions())
            if (a->objectName() == QLatin1String(name))
                return bar->widgetForAction(a);
    return nullptr;
}

// A left click on the tool button of the command `name`.
inline void clickToolButton(const QMainWindow& window, const char* name)
{
    QWidget* button = toolButtonOf(window, name);
    ASSERT_NE(button, nullptr) << "no tool button " << name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name << " is hidden or disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

// A click on the item `name` of `menu`, which is open.
inline void clickMenuItem(QMenu& menu, const char* name)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, kSharedWaitMs)) << "the menu of " << name << " is not open";
    QAction* item = nullptr;
    for (QAction* a : menu.actions())
        if (a->objectName() == QLatin1String(name))
            item = a;
    ASSERT_NE(item, nullptr) << "no item " << name << " in " << menu.objectName().toStdString();
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << name << " is hidden or disabled";
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
}

// Opens, with a click on the menu bar, the menu that holds the item `name` and clicks the item.
inline void clickMenuBarItem(QMainWindow& window, const char* name)
{
    QMenuBar* bar = window.menuBar();
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu)
            continue;
        for (QAction* a : menu->actions()) {
            if (a->objectName() != QLatin1String(name))
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            clickMenuItem(*menu, name);
            return;
        }
    }
    ADD_FAILURE() << "no menu bar item " << name;
}

// The command `name` through its tool button or, when no tool bar shows it, through the menu bar.
inline void runByUser(QMainWindow& window, const char* name)
{
    if (toolButtonOf(window, name))
        clickToolButton(window, name);
    else
        clickMenuBarItem(window, name);
}

// `keys` pressed where the focus is, as the keyboard gives them.
inline void pressKeys(const QKeySequence& keys)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
    QTest::keySequence(focus, keys);
}

}  // namespace korvel
