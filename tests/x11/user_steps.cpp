#include "user_steps.h"

#include "workbook/ui/own_child.h"

#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"

#include "desktop.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace korvel::testing {

QRect steadyRect(const std::function<QRect()>& look)
{
    QRect last;
    int still = 0;
    waitFor(
        [&] {
            settle(100);
            const QRect now = look();
            still = now.isValid() && now == last ? still + 1 : 0;
            last = now;
            return still >= 3;
        },
        6000);
    return last;
}

QWidget* openByUser(MainWindow& window, const std::vector<Step>& steps, const char* name)
{
    for (const Step& step : steps) {
        if (step.command) {
            QAction* a = window.commands().action(QLatin1String(step.command));
            EXPECT_TRUE(a && a->isEnabled()) << step.command;
            if (!a)
                return nullptr;
            runCommandByUser(window, a);
        } else if (step.menuItem) {
            QMenu* menu = nullptr;
            EXPECT_TRUE(waitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
                << "no menu is open for " << step.menuItem;
            QAction* item = nullptr;
            for (QAction* a : menu ? menu->actions() : QList<QAction*>())
                item = a->objectName() == QLatin1String(step.menuItem) ? a : item;
            EXPECT_NE(item, nullptr) << "the open menu has no " << step.menuItem;
            if (!item)
                return nullptr;
            clickWidgetAt(menu, menu->actionGeometry(item).center());
        } else if (step.keys) {
            typeKeys(QLatin1String(step.keys));
        } else if (step.shown) {
            QWidget* w = topLevel(QLatin1String(step.shown));
            EXPECT_NE(w, nullptr) << step.shown;
            if (!w)
                return nullptr;
            w->show();
        } else {
            QWidget* owner = topLevel(QLatin1String(step.owner));
            EXPECT_TRUE(owner && owner->isVisible()) << step.owner;
            QWidget* control = owner ? ownChild<QWidget>(*owner, QLatin1String(step.control)) : nullptr;
            EXPECT_NE(control, nullptr) << step.owner << "." << step.control;
            if (!control)
                return nullptr;
            steadyRect([owner] { return owner->frameGeometry(); });
            clickWidget(control, step.button);
        }
        settle(150);
    }
    QWidget* w = topLevel(QLatin1String(name));
    EXPECT_TRUE(waitFor([w] { return w && w->isVisible(); })) << name << " did not open";
    return w && w->isVisible() ? w : nullptr;
}

}  // namespace korvel::testing
