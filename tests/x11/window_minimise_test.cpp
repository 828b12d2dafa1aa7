#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/sheet_view.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "support/printers.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTableView>

using namespace korvel;
using namespace korvel::testing;

// Minimising windows on a desktop whose window manager minimises a window together with the one it
// belongs to (openbox).

namespace {

QString id(const QWidget* w)
{
    return QString::number(w->internalWinId());
}

// Whether the X server shows `w` (a minimised window is unmapped).
bool shown(const QWidget* w)
{
    return programOutput(u"xwininfo"_qs, {u"-id"_qs, id(w)}).contains(u"Map State: IsViewable"_qs);
}

// The window's Motif hints offer a minimise button: the function and the decoration (MWM_FUNC_ALL or
// MWM_FUNC_MINIMIZE, MWM_DECOR_ALL or MWM_DECOR_MINIMIZE).
bool offersMinimise(const QWidget* w)
{
    const QString out = programOutput(u"xprop"_qs, {u"-id"_qs, id(w), u"_MOTIF_WM_HINTS"_qs});
    static const QRegularExpression fields(u"= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)"_qs);
    const QRegularExpressionMatch m = fields.match(out);
    if (!m.hasMatch())
        return true;  // no hints: the window manager offers everything
    const uint flags = m.captured(1).toUInt(nullptr, 16);
    const uint functions = m.captured(2).toUInt(nullptr, 16);
    const uint decorations = m.captured(3).toUInt(nullptr, 16);
    const bool function = !(flags & 1) || (functions & (1 | 8));
    const bool decoration = !(flags & 2) || (decorations & (1 | 32));
    return function && decoration;
}

// The X windows of the program's top levels from the bottom of the stack to its top.
QStringList stackingOrder()
{
    const QString out = programOutput(u"xprop"_qs, {u"-root"_qs, u"_NET_CLIENT_LIST_STACKING"_qs});
    QStringList ids;
    static const QRegularExpression hex(u"0x[0-9a-f]+"_qs);
    for (const auto& m : hex.globalMatch(out))
        ids << QString::number(m.captured().toULongLong(nullptr, 16));
    return ids;
}

class WindowMinimise : public MaximisedMainWindowOnDesktop {
protected:
    void minimise(const QWidget* w) { xdotool({u"windowminimize"_qs, id(w)}); }
};

// The preview is minimised alone, ToolButton31 brings it back, and it stays above the main window
// while the user works in the grid; minimising the main window takes the preview with it.
TEST_F(WindowMinimise, PreviewIsMinimisedAloneAndToolButton31RestoresIt)
{
    if (!t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
    QWidget* form30 = openByUser(*window, {command("ToolButton31")}, "Form30");
    ASSERT_NE(form30, nullptr);
    steadyRect([form30] { return form30->frameGeometry(); });
    EXPECT_TRUE(offersMinimise(form30));

    minimise(form30);
    ASSERT_TRUE(waitFor([form30] { return !shown(form30); })) << "the preview was not minimised";
    settle(500);
    EXPECT_TRUE(shown(window.get())) << "the main window was minimised with the preview";

    runCommandByUser(*window, window->commands().action(u"ToolButton31"_qs));
    ASSERT_TRUE(waitFor([form30] { return shown(form30) && !form30->isMinimized(); }))
        << "ToolButton31 did not bring the preview back";

    // A click in the grid, where the preview does not cover it.
    QTableView* grid = window->activeSheetView()->gridView();
    clickAt(grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(2, 2)).center()));
    settle(500);
    const QStringList order = stackingOrder();
    ASSERT_TRUE(order.contains(id(form30)) && order.contains(id(window.get())));
    EXPECT_GT(order.indexOf(id(form30)), order.indexOf(id(window.get()))) << "the preview went behind the main window";

    minimise(window.get());
    EXPECT_TRUE(waitFor([this, form30] { return !shown(window.get()) && !shown(form30); }))
        << "the preview stayed on the screen without the main window";
}

// The multi-search window, a normal window of its own, is minimised by itself; the right click on its
// tool button brings it back.
TEST_F(WindowMinimise, MultiSearchComesBackFromItsToolButton)
{
    const std::vector<Step> open{click("Form1", "ToolButton17", Qt::RightButton)};
    QWidget* form67 = openByUser(*window, open, "Form67");
    ASSERT_NE(form67, nullptr);
    minimise(form67);
    ASSERT_TRUE(waitFor([form67] { return !shown(form67); })) << "the window was not minimised";
    EXPECT_TRUE(shown(window.get()));

    ASSERT_EQ(openByUser(*window, open, "Form67"), form67);
    EXPECT_TRUE(waitFor([form67] { return shown(form67) && activeTopLevel() == form67; }))
        << "the tool button did not bring the window back";
}

// A window that may not be minimised asks the window manager for no minimise button.
TEST_F(WindowMinimise, NotesOfferNoMinimiseButton)
{
    QWidget* form46 = openByUser(*window, {command("ToolButton67")}, "Form46");
    ASSERT_NE(form46, nullptr);
    ASSERT_TRUE(waitFor([form46] { return shown(form46); }));
    EXPECT_FALSE(offersMinimise(form46));
}

}  // namespace
