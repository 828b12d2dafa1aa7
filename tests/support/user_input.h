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
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLatin1String>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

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

// Shows the tool buttons that did not fit on their tool bar, as the user does with a click on its
// extension arrow.
inline void expandToolBarOf(QWidget* button)
{
    if (button->isVisible())
        return;
    auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
    QWidget* extension = bar ? bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")) : nullptr;
    if (!extension || !extension->isVisible())
        return;
    QTest::mouseClick(extension, Qt::LeftButton);
    // The caller checks that the button is then on the screen.
    (void)QTest::qWaitFor([button] { return button->isVisible(); }, kSharedWaitMs);
}

// A left click on the tool button of the command `name`.
inline void clickToolButton(const QMainWindow& window, const char* name)
{
    QWidget* button = toolButtonOf(window, name);
    ASSERT_NE(button, nullptr) << "no tool button " << name;
    expandToolBarOf(button);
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

// A right click at `at` on `widget`: the press and release, and the context menu request that the window
// system sends with the press (QTest's mouse events for a widget skip the window system, which makes it).
inline void rightClick(QWidget* widget, QPoint at)
{
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    QTest::mouseRelease(widget, Qt::RightButton, {}, at);
}

// Opens, with a click on the menu bar, the menu that holds the item `name` and clicks the item.
inline void clickMenuBarItem(QMainWindow& window, const char* name)
{
    QMenuBar* bar = window.menuBar();
    ASSERT_TRUE(bar->isVisible()) << "the menu bar of " << name << " is not shown";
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

// The tool button whose drop-down menu holds the item `name`; null when there is none.
inline QToolButton* toolButtonWithItem(const QMainWindow& window, const char* name)
{
    for (QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        for (auto* button : bar->findChildren<QToolButton*>())
            if (QMenu* menu = button->menu())
                for (QAction* a : menu->actions())
                    if (a->objectName() == QLatin1String(name))
                        return button;
    return nullptr;
}

// Opens the drop-down menu of the tool button that holds the item `name` (a press on the button, or on
// its arrow when the button runs a command of its own) and clicks the item. The menu runs its own event
// loop, in which a timer clicks the item.
inline void clickToolButtonMenuItem(const QMainWindow& window, const char* name)
{
    QToolButton* button = toolButtonWithItem(window, name);
    ASSERT_NE(button, nullptr) << "no tool button menu holds " << name;
    expandToolBarOf(button);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QMenu* menu = button->menu();
    auto* poll = new QTimer(button);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, menu, name] {
        if (!menu->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        clickMenuItem(*menu, name);
    });
    poll->start(10);
    const QPoint at = button->popupMode() == QToolButton::MenuButtonPopup
                          ? QPoint(button->width() - 3, button->height() / 2)
                          : button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    ASSERT_FALSE(menu->isVisible()) << "the item " << name << " was not clicked";
}

// The command `name` through its tool button or, when no tool bar shows it, through the menu bar or the
// drop-down menu of a tool button.
inline void runByUser(QMainWindow& window, const char* name)
{
    if (toolButtonOf(window, name))
        clickToolButton(window, name);
    else if (toolButtonWithItem(window, name))
        clickToolButtonMenuItem(window, name);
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

// Runs `answer` with the modal window once one shows: a modal window runs its own event loop, so the test
// answers it from a timer, which `owner` ends with itself when no modal window came.
inline void answerModalWhenShown(QObject* owner, std::function<void(QWidget*)> answer)
{
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start(10);
}

}  // namespace korvel
