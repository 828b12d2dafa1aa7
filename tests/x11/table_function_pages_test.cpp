#include "mainwindow/ui/main_window.h"
#include "tablefuncs/ui/table_function_pages.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <string>

using namespace korvel;
using namespace korvel::testing;

namespace {

// The controls a user sees in `window`: its visible widgets, less those that only hold others (plain
// widgets, the page stack) and the parts of a composite control (a spin box's field, a list's scroll
// bars and viewport, the tab bar's scroll buttons).
QList<QWidget*> visibleControls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || w->metaObject() == &QWidget::staticMetaObject ||
            qobject_cast<QStackedWidget*>(w) || qobject_cast<QTabWidget*>(w))
            continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p != window && !part; p = p->parentWidget())
            part = qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QTabBar*>(p);
        if (!part)
            controls << w;
    }
    return controls;
}

// The height a control needs to show itself whole: a text that wraps needs the height of its lines at
// its width, a scrolling view only room for its frame and scroll bars.
int naturalHeight(const QWidget* w)
{
    if (w->hasHeightForWidth())
        return w->heightForWidth(w->width());
    if (qobject_cast<const QAbstractScrollArea*>(w))
        return w->minimumSizeHint().height();
    return w->sizeHint().height();
}

// The part of `w` that its window shows, in the window's coordinates: the control cut by each widget
// it lies in.
QRect shownRect(const QWidget* w)
{
    const QWidget* window = w->window();
    QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p != window; p = p->parentWidget())
        shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    shown &= window->rect();
    return shown;
}

std::string nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? std::string(w->metaObject()->className()) + " \"" +
                                           w->property("text").toString().left(30).toStdString() + "\""
                                     : w->objectName().toStdString();
}

class TableFunctionPages : public MainWindowOnDesktop, public ::testing::WithParamInterface<int> {};

// Each page opened from its menu item at the window's opening size: every control at least its natural
// height, whole inside the window, and clear of the others.
TEST_P(TableFunctionPages, ShowEveryControlWholeAtTheOpeningSize)
{
    const TableFunctionPage& page = tableFunctionPage(GetParam());
    QWidget* form = openByUser(*window, {command(page.menuItem)}, "Form11");
    ASSERT_NE(form, nullptr);
    steadyRect([form] { return form->frameGeometry(); });
    auto* pages = ownChild<QTabWidget>(*form, QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->currentWidget()->objectName(), QLatin1String(page.tabSheet));

    const QList<QWidget*> controls = visibleControls(form);
    for (const QWidget* w : controls) {
        EXPECT_GE(w->height(), naturalHeight(w)) << page.tabSheet << ": " << nameOf(w) << " is squeezed";
        EXPECT_EQ(shownRect(w), QRect(w->mapTo(form, QPoint(0, 0)), w->size()))
            << page.tabSheet << ": " << nameOf(w) << " is cut by the window";
        for (const QWidget* other : controls) {
            if (other != w && !other->isAncestorOf(w) && !w->isAncestorOf(other) && w < other) {
                EXPECT_FALSE(shownRect(w).intersects(shownRect(other)))
                    << page.tabSheet << ": " << nameOf(w) << " overlaps " << nameOf(other);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, TableFunctionPages, ::testing::Range(1, kTableFunctionCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(tableFunctionPage(info.param).tabSheet);
                         });

}  // namespace
