/*
 * Checks that right-clicking each text editor of the program's windows opens a context menu whose
 * items contain no Latin letter. Every kEditors row names a window, an editor in it and the user
 * steps that open it. The parameterized test opens the window with openByUser, then
 * expectRussianMenu right-clicks the editor, reads the items of the active popup menu and closes
 * it with Escape. Rows marked `browser` are skipped when the browser module is offline. Form38
 * runs its own modal loop, so its check runs from a timer inside that loop.
 */
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include <ostream>
#include <string>
#include <vector>

using namespace korvel;
using namespace korvel::testing;

namespace {

// A text editor of a window and the way the user opens the window.
struct Editor {
    const char* window;
    const char* editor;
    std::vector<Step> open;
    // True for windows reached through the preview; such rows are skipped when
    // t_ChromiumModuleIsOnline() is false.
    bool browser = false;
};

// GoogleTest uses this to print a parameter in failure messages, as "window.editor".
void PrintTo(const Editor& e, std::ostream* out)
{
    *out << e.window << "." << e.editor;
}

const Step kCell = click("Form1", "StringGrid");
const Step kPreview = command("ToolButton31");
// The three steps that reach Form29; the Form6 row reuses them and then waits for the program to
// show Form6.
const Step kOptionTool[] = {command("ToolButton31"), click("Form30", "ToolButton6"), click("Form30", "Panel19")};

// Form30 and Form63 each appear twice, once per editor, with the same opening steps.
const Editor kEditors[] = {
    {"Form46", "SynEdit1", {command("ToolButton67")}},
    {"Form45", "SynEdit1", {click("Form1", "ToolButton58", Qt::RightButton)}},
    {"Form34", "SynEdit1", {kCell, click("Form1", "SynEdit", Qt::RightButton), menuItem("N66")}},
    {"Form14", "SynEdit1", {command("N42")}},
    {"Form51", "SynEdit1", {command("N50"), click("Form11", "Label60")}},
    {"Form11", "SynEdit1", {command("N81")}},
    {"Form30", "SynEdit1", {kPreview, click("Form30", "ToolButton7")}, true},
    {"Form30", "SynEdit2", {kPreview, click("Form30", "ToolButton7")}, true},
    {"Form63", "SynEdit1", {kPreview, click("Form30", "Button12"), click("Form58", "ToolButton9", Qt::RightButton)}, true},
    {"Form63", "SynEdit2", {kPreview, click("Form30", "Button12"), click("Form58", "ToolButton9", Qt::RightButton)}, true},
    {"Form29", "SynEdit1", {std::begin(kOptionTool), std::end(kOptionTool)}, true},
    {"Form6", "SynEdit1", {kOptionTool[0], kOptionTool[1], kOptionTool[2], shownByTheProgram("Form6")}, true},
};

// The items of the menu that is open, without separators.
QStringList openMenuItems()
{
    QStringList items;
    // The list stays empty when no popup is open or the popup is not a QMenu, so callers can poll
    // until it fills.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (const QAction* a : menu->actions()) {
            if (!a->isSeparator())
                items << a->text();
        }
    }
    return items;
}

// Right-clicks in the editor `name` of the open window `w` and expects a menu whose items have no Latin
// letter; closes the menu with Esc.
void expectRussianMenu(QWidget* w, const char* name)
{
    auto* editor = ownChild<QsciScintilla>(*w, QLatin1String(name));
    ASSERT_TRUE(editor && editor->isVisible()) << name << " is not shown";
    steadyRect([w] { return w->frameGeometry(); });
    clickWidget(editor->viewport(), Qt::RightButton);
    QStringList items;
    // The assignment inside the lambda keeps the last non-empty item list for the checks below.
    EXPECT_TRUE(waitFor([&items] { return !(items = openMenuItems()).isEmpty(); })) << "no menu opened";
    // Static, so the pattern is built once for all calls.
    static const QRegularExpression latin(u"[A-Za-z]"_qs);
    for (const QString& item : items)
        EXPECT_FALSE(item.contains(latin)) << item.toStdString();
    typeKeys(u"Escape"_qs);
    // Waiting for the popup to close keeps a stale menu from being read by the next check.
    EXPECT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

class EditorMenus : public MainWindowOnDesktop, public ::testing::WithParamInterface<Editor> {};

TEST_P(EditorMenus, ARightClickShowsARussianMenu)
{
    const Editor& e = GetParam();
    if (e.browser && !t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
    QWidget* w = openByUser(*window, e.open, e.window);
    ASSERT_NE(w, nullptr);
    expectRussianMenu(w, e.editor);
}

using SetTextEditorMenu = MainWindowOnDesktop;

// The set-text window (Enter on two chosen cells) holds its own event loop: the menu is looked at
// from there, and the window closed afterwards.
TEST_F(SetTextEditorMenu, ARightClickShowsARussianMenu)
{
    bool looked = false;
    QTimer poll;
    poll.setInterval(50);
    // The timer fires inside Form38's nested event loop. It is stopped before the check so it
    // cannot fire again while expectRussianMenu waits. Closing Form38 ends that loop and lets
    // typeKeys return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != u"Form38")
            return;
        poll.stop();
        expectRussianMenu(w, "SynEdit1");
        looked = true;
        w->close();
    });
    poll.start();
    // A click followed by Shift+Right selects two cells, so that Return opens Form38.
    openByUser(*window, {click("Form1", "StringGrid"), keys("shift+Right")}, "Form1");
    typeKeys(u"Return"_qs);
    EXPECT_TRUE(waitFor([&looked] { return looked; })) << "Form38 did not open";
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorMenus, ::testing::ValuesIn(kEditors),
                         [](const ::testing::TestParamInfo<Editor>& info) {
                             // Test names come out as "Form30_SynEdit2"; each window and editor
                             // pair in kEditors is distinct, so the names are unique.
                             return std::string(info.param.window) + "_" + info.param.editor;
                         });

}  // namespace
