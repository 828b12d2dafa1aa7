#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "rules/ui/rule_editor_window.h"
#include "rules/ui/search_replace_window.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

#include <cmath>

using namespace korvel;
using namespace korvel::testing;

namespace {

class RuleEditorOnDesktop : public MainWindowOnDesktop {
protected:
    // The search-replace window, opened by its tool button.
    SearchReplaceWindow* openSearchReplace()
    {
        runCommandByUser(*window, window->commands().action(QStringLiteral("ToolButton16")));
        auto* form12 = qobject_cast<SearchReplaceWindow*>(topLevel(QStringLiteral("Form12")));
        EXPECT_TRUE(waitFor([form12] { return form12 && activeTopLevel() == form12; })) << "Form12 did not open";
        return form12;
    }

    // A click on the tab of set `set`, which brings the search-replace window forward.
    void clickSetTab(SearchReplaceWindow* form12, int set)
    {
        auto* tabs = form12->findChild<QTabWidget*>(QStringLiteral("PageControl5"));
        QTabBar* bar = tabs->tabBar();
        clickWidgetAt(bar, bar->tabRect(set - 1).center());
        ASSERT_TRUE(waitFor([tabs, set] { return tabs->currentIndex() == set - 1; })) << "Set " << set << " tab";
        ASSERT_TRUE(waitFor([form12] { return activeTopLevel() == form12; })) << "Form12 did not come forward";
    }
    // A click on the ✎ of the shown set: the rule-list editor of that set.
    void clickPencil(SearchReplaceWindow* form12, int set)
    {
        static const char* const pencils[] = {"Image41", "Image1", "Image2", "Image3", "Image4"};
        clickWidget(form12->findChild<QWidget*>(QLatin1String(pencils[set - 1])));
    }

    RuleEditorWindow* editor()
    {
        return qobject_cast<RuleEditorWindow*>(topLevel(QStringLiteral("Form16")));
    }
    bool editorActive()
    {
        RuleEditorWindow* form16 = editor();
        return form16 && form16->isVisible() && activeTopLevel() == form16;
    }
};

// On its first opening the test source and the result share the bottom area beside the narrow tool bar.
TEST_F(RuleEditorOnDesktop, FirstOpeningSplitsTheBottomAreaInHalves)
{
    SearchReplaceWindow* form12 = openSearchReplace();
    ASSERT_NE(form12, nullptr);
    clickPencil(form12, 1);
    ASSERT_TRUE(waitFor([this] { return editorActive(); })) << "Form16 did not open";
    settle(300);

    RuleEditorWindow* form16 = editor();
    const int bottom = form16->findChild<QWidget*>(QStringLiteral("Panel3"))->width();
    const int narrow = form16->findChild<QWidget*>(QStringLiteral("Panel4"))->width();
    const int source = form16->findChild<QWidget*>(QStringLiteral("Panel6"))->width();
    EXPECT_GT(bottom, 600);
    EXPECT_EQ(source, int(std::nearbyint((bottom - narrow) / 2.0)))
        << "bottom area " << bottom << ", narrow bar " << narrow;
}

// A ✎ clicked while the editor is open brings the editor to the front with that set's rules.
TEST_F(RuleEditorOnDesktop, SecondPencilBringsTheEditorForwardWithThatSet)
{
    SearchReplaceWindow* form12 = openSearchReplace();
    ASSERT_NE(form12, nullptr);
    form12->ruleMemo(3)->setPlainText(QStringLiteral("груша|яблоко"));
    clickPencil(form12, 1);
    ASSERT_TRUE(waitFor([this] { return editorActive(); })) << "Form16 did not open";
    settle(200);

    // Back in the search-replace window, the ✎ of set 3. Both windows open over the grid: the editor,
    // which covers the other, is moved aside first, to the right edge of the screen.
    RuleEditorWindow* opened = editor();
    const QRect frame = opened->frameGeometry();
    const QRect screen = opened->screen()->availableGeometry();
    xdotool({QStringLiteral("windowmove"), QString::number(opened->internalWinId()),
             QString::number(screen.right() + 1 - frame.width()), QString::number(frame.top())});
    settle(300);
    clickSetTab(form12, 3);
    settle(200);
    clickPencil(form12, 3);
    EXPECT_TRUE(waitFor([this] { return editorActive(); })) << "Form16 stays behind";
    RuleEditorWindow* form16 = editor();
    EXPECT_EQ(form16->t_F16_ReplaceCodeSource, 3);
    EXPECT_EQ(form16->findChild<QsciScintilla*>(QStringLiteral("Memo1"))->text(), QStringLiteral("груша|яблоко"));
}

}  // namespace
