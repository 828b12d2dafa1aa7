/*
 * Drives the program through the X server as a user would: clicks, window moves and menu picks go
 * through xdotool and the desktop helpers, and each waits for the window manager to settle the
 * window it touches. openByUser walks a list of steps. Before a step that opens a menu, it arms a
 * timer that picks the menu item. It then waits for the named window to show. steadyRect underlies
 * most waits: it polls a rectangle until it repeats.
 */
#include "user_steps.h"

#include "workbook/ui/own_child.h"

#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"

#include "desktop.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace korvel::testing {

void pressListItem(QListWidget* list, const QString& text, bool twice)
{
    // Exactly one item must end with `text`, so a text shared by two items fails the test instead
    // of clicking the first of them.
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchEndsWith);
    ASSERT_EQ(items.size(), 1) << text.toStdString() << " is not one item of " << list->objectName().toStdString();
    // The click goes to screen coordinates, so it waits until the window's frame stops moving; a
    // click taken earlier could land beside the item.
    steadyRect([list] { return list->window()->frameGeometry(); });
    list->scrollToItem(items.front());
    clickWidgetAt(list->viewport(), list->visualItemRect(items.front()).center());
    // Of the three quick clicks Qt makes one double click: it never takes the third for another one.
    if (twice)
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
}

void clickListItem(QListWidget* list, const QString& text, bool twice)
{
    // A fatal failure in pressListItem returns here, so front() below is never called on an empty
    // list.
    ASSERT_NO_FATAL_FAILURE(pressListItem(list, text, twice));
    QListWidgetItem* item = list->findItems(text, Qt::MatchEndsWith).front();
    ASSERT_TRUE(waitFor([list, item] { return list->currentItem() == item; }))
        << "the click on " << text.toStdString() << " did not arrive";
}

QRect steadyRect(const std::function<QRect()>& look)
{
    QRect last;
    int still = 0;
    waitFor(
        [&] {
            settle(100);
            const QRect now = look();
            // `still` counts equal valid looks in a row; a change or an invalid rectangle resets
            // it. Looks A, B, B, B, B give 0, 0, 1, 2, 3, so the wait ends at the fifth look,
            // about 500 ms at 100 ms a look.
            still = now.isValid() && now == last ? still + 1 : 0;
            last = now;
            return still >= 3;
        });
    // On a timeout of waitFor the last look is returned anyway, steady or not.
    return last;
}

QRect settledFrame(const QWidget* w)
{
    return steadyRect([w] {
        const QRect frame = drawnFrame(w);
        // A frame equal to the client area has no decorations yet, so it is made invalid to keep
        // the wait going.
        return frame == drawnClient(w) ? QRect() : frame;
    });
}

namespace {

// Clicks the item `name` of the next menu that opens, from a timer: a menu may run an event loop of
// its own (a tool button's instant menu does). The flag tells when the item was clicked.
std::shared_ptr<bool> clickItemOfNextMenu(const char* name)
{
    auto clicked = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    // After 15 s without the item, the timer stops and deletes itself, and the flag stays false.
    const QDeadlineTimer deadline(15000);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* item = nullptr;
        // With two actions of the same name, the last one is clicked.
        for (QAction* a : menu ? menu->actions() : QList<QAction*>())
            item = a->objectName() == QLatin1String(name) ? a : item;
        if (item) {
            clickWidgetAt(menu, menu->actionGeometry(item).center());
            *clicked = true;
        }
        if (item || deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(50);
    return clicked;
}

}  // namespace

void moveByUser(const QWidget* w, const QPoint& at, const QSize& size)
{
    const QString id = windowIdText(w);
    if (size.isValid())
        xdotool({u"windowsize"_qs, id, QString::number(size.width()), QString::number(size.height())});
    xdotool({u"windowmove"_qs, id, QString::number(at.x()), QString::number(at.y())});
    settledFrame(w);
}

void moveToScreenCorner(const QWidget* w)
{
    const QRect frame = settledFrame(w);
    const QRect screen = w->screen()->geometry();
    // Subtracting size minus one puts the frame's last pixel on the screen's last pixel: a
    // 1920x1080 screen and a 400x300 frame give (1520, 780).
    moveByUser(w, screen.bottomRight() - QPoint(frame.width() - 1, frame.height() - 1));
}

void minimiseByUser(const QWidget* w)
{
    xdotool({u"windowminimize"_qs, windowIdText(w)});
}

QWidget* openByUser(MainWindow& window, const std::vector<Step>& steps, const char* name)
{
    std::shared_ptr<bool> itemClicked;
    for (auto step = steps.begin(); step != steps.end(); ++step) {
        // The clicker is armed before the step that opens the menu, because that step may block in
        // the menu's own loop until the timer picks the item.
        if (std::next(step) != steps.end() && std::next(step)->menuItem)
            itemClicked = clickItemOfNextMenu(std::next(step)->menuItem);
        if (step->command) {
            QAction* a = window.commands().action(QLatin1String(step->command));
            EXPECT_TRUE(a && a->isEnabled()) << step->command;
            if (!a)
                return nullptr;
            runCommandByUser(window, a);
        } else if (step->menuItem) {
            EXPECT_TRUE(itemClicked && waitFor([itemClicked] { return *itemClicked; }))
                << "no open menu showed " << step->menuItem;
        } else if (step->keys) {
            typeKeys(QLatin1String(step->keys));
        } else if (step->shown) {
            QWidget* w = topLevel(QLatin1String(step->shown));
            EXPECT_NE(w, nullptr) << step->shown;
            if (!w)
                return nullptr;
            w->show();
        } else {
            QWidget* owner = topLevel(QLatin1String(step->owner));
            EXPECT_TRUE(owner && owner->isVisible()) << step->owner;
            QWidget* control = owner ? ownChild<QWidget>(*owner, QLatin1String(step->control)) : nullptr;
            EXPECT_NE(control, nullptr) << step->owner << "." << step->control;
            if (!control)
                return nullptr;
            // The click is placed by coordinates, so the owner must have stopped moving first.
            steadyRect([owner] { return owner->frameGeometry(); });
            clickWidget(control, step->button);
        }
        settle(150);
    }
    QWidget* w = topLevel(QLatin1String(name));
    EXPECT_TRUE(waitFor([w] { return w && w->isVisible(); })) << name << " did not open";
    // waitFor may have timed out, so visibility is checked again and null is returned then.
    return w && w->isVisible() ? w : nullptr;
}

}  // namespace korvel::testing
