#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/qt_host.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/host.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "grid_cells.h"
#include "main_window_fixture.h"
#include "sample_sheets.h"
#include "support/printers.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <map>
#include <ostream>
#include <vector>

using namespace korvel;
using namespace korvel::testing;

// Minimising windows on a desktop whose window manager minimises a window together with the one it
// belongs to (openbox).

namespace {

// The window's Motif hints offer a minimise button: the function and the decoration (MWM_FUNC_ALL or
// MWM_FUNC_MINIMIZE, MWM_DECOR_ALL or MWM_DECOR_MINIMIZE).
bool offersMinimise(const QWidget* w)
{
    const QString out = programOutput(u"xprop"_qs, {u"-id"_qs, windowIdText(w), u"_MOTIF_WM_HINTS"_qs});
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

// The program's windows that the X server shows, with their frames.
std::map<QString, QRect> shownWindows()
{
    std::map<QString, QRect> frames;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && windowId(w) && shown(w))
            frames[w->objectName()] = drawnFrame(w);
    }
    return frames;
}

// Runs `act` once the modal window `find` names is on the screen (its event loop runs inside the
// command that opened it); a window that `act` left up is closed, with a failure.
class WhenModalShows {
public:
    WhenModalShows(std::function<QWidget*()> find, std::function<void(QWidget*)> act)
    {
        QObject::connect(&look_, &QTimer::timeout, [this, find = std::move(find), act = std::move(act)] {
            QPointer<QWidget> modal = find();
            if (!modal || !modal->isVisible() || !shown(modal))
                return;
            look_.stop();
            act(modal);
            if (modal && modal->isVisible() && !waitFor([modal] { return !modal || !modal->isVisible(); })) {
                ADD_FAILURE() << "the modal window " << modal->objectName().toStdString() << " stayed open";
                modal->close();
            }
            done_ = true;
        });
        look_.start(100);
    }
    // `act` has run and its window has closed.
    bool done() const { return done_; }

private:
    QTimer look_;
    bool done_ = false;
};

// The program's own dialogs and questions in place of the recording host, for the length of a test.
class RealDialogs {
public:
    explicit RealDialogs(QWidget* mainWindow) : dialogs_(mainWindow), previous_(&host()) { setHost(&dialogs_); }
    ~RealDialogs() { setHost(previous_); }

private:
    QtHost dialogs_;
    Host* previous_;
};

class WindowMinimise : public MaximisedMainWindowOnDesktop {
protected:
    // A click on the window's task bar entry: the window manager is asked to activate it.
    void restore(const QWidget* w) { xdotool({u"windowactivate"_qs, windowIdText(w)}); }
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

    minimiseByUser(form30);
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
    ASSERT_TRUE(order.contains(windowIdText(form30)) && order.contains(windowIdText(window.get())));
    EXPECT_GT(order.indexOf(windowIdText(form30)), order.indexOf(windowIdText(window.get())))
        << "the preview went behind the main window";

    minimiseByUser(window.get());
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
    minimiseByUser(form67);
    ASSERT_TRUE(waitFor([form67] { return !shown(form67); })) << "the window was not minimised";
    EXPECT_TRUE(shown(window.get()));

    ASSERT_EQ(openByUser(*window, open, "Form67"), form67);
    EXPECT_TRUE(waitFor([form67] { return shown(form67) && activeTopLevel() == form67; }))
        << "the tool button did not bring the window back";
}



// The About window is modal: while it is up the main window takes no command that could bring it
// back. Asked to minimise it, the window manager leaves it on the screen with the keyboard, and the
// main window with it; Esc closes it.
TEST_F(WindowMinimise, ModalAboutWindowStaysOnTheScreen)
{
    bool checked = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* about = topLevel(u"Form8"_qs);
        if (!about || !about->isVisible() || !shown(about))
            return;
        look.stop();
        minimiseByUser(about);
        settle(1000);
        EXPECT_TRUE(waitFor([this, about] {
            return shown(about) && normalState(about) && shown(window.get()) && normalState(window.get());
        })) << "the About window or the main window left the screen";
        EXPECT_TRUE(waitFor([about] { return activeTopLevel() == about; })) << "the About window lost the keyboard";
        typeKeys(u"Escape"_qs);
        if (!waitFor([about] { return !about->isVisible(); })) {
            ADD_FAILURE() << "Esc did not close the About window";
            about->close();
        }
        checked = true;
    });
    look.start(100);
    runCommandByUser(*window, window->commands().action(u"N6"_qs));
    EXPECT_TRUE(waitFor([&checked] { return checked; })) << "the About window did not open";
}

// The progress window, minimised during a run, leaves the main window on the screen and shows again
// with the next run, with the keyboard for its Esc.
TEST_F(WindowMinimise, ProgressWindowShowsAgainWithTheNextRun)
{
    QtHost qtHost(window.get());
    setHost(&qtHost);
    host().showProgress();
    QWidget* progress = topLevel(u"Form7"_qs);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(waitFor([progress] { return shown(progress) && activeTopLevel() == progress; }));
    minimiseByUser(progress);
    EXPECT_TRUE(waitFor([progress] { return !shown(progress); })) << "the progress window was not minimised";
    settle(500);
    EXPECT_TRUE(normalState(window.get())) << "the main window was minimised with the progress window";
    host().closeProgress();

    host().showProgress();
    EXPECT_TRUE(waitFor([progress] { return shown(progress) && activeTopLevel() == progress; }))
        << "the next run's progress window is not on the screen";
    host().closeProgress();
    setHost(&rec);
}

// The image viewer stays on top of the program's other windows; the folder dialog of its "..."
// stands above it with the keyboard, and Esc gives the keyboard back to the viewer.
TEST_F(WindowMinimise, FolderDialogStandsAboveTheStayOnTopImageViewer)
{
    RealDialogs dialogs(window.get());
    QWidget* form37 = openByUser(*window, {command("ToolButton33")}, "Form37");
    ASSERT_NE(form37, nullptr);
    ASSERT_TRUE(waitFor([form37] { return activeTopLevel() == form37; })) << "Form37 did not open";
    steadyRect([form37] { return drawnFrame(form37); });

    WhenModalShows user([] { return QApplication::activeModalWidget(); }, [form37](QWidget* dialog) {
        EXPECT_TRUE(waitFor([form37, dialog] { return above(dialog, form37); })) << "the dialog is under the viewer";
        EXPECT_TRUE(waitFor([dialog] { return activeTopLevel() == dialog; })) << "the dialog has no keyboard";
        typeKeys(u"Escape"_qs);
    });
    clickWidget(ownChild<QWidget>(*form37, u"Button1"_qs));
    ASSERT_TRUE(waitFor([&user] { return user.done(); })) << "the folder dialog did not open";
    EXPECT_TRUE(waitFor([form37] { return activeTopLevel() == form37; })) << "the viewer did not get the keyboard back";
}

// A question the user meets with the main window; Esc answers it.
struct Question {
    const char* name;
    void (*before)(MainWindow&);  // what the question is about
    void (*ask)(MainWindow&);     // brings the question up; it shows inside this call
};

void PrintTo(const Question& q, std::ostream* out)
{
    *out << q.name;
}

// Changed rules in the rule-list editor: its Esc asks whether to apply them.
void editRules(MainWindow& window)
{
    QWidget* form16 = openByUser(window, {command("ToolButton16"), click("Form12", "Image41")}, "Form16");
    ASSERT_NE(form16, nullptr);
    ASSERT_TRUE(waitFor([form16] { return activeTopLevel() == form16; })) << "Form16 did not open";
    typeKeys(u"q"_qs);
    auto* rules = ownChild<QsciScintilla>(*form16, u"Memo1"_qs);
    ASSERT_TRUE(waitFor([rules] { return rules->text().endsWith(u'q'); }));
}

const Question kQuestions[] = {
    {"SaveChangesAtExit", startAndChangeACell, [](MainWindow&) { typeKeys(u"alt+F4"_qs); }},
    {"ApplyRuleChanges", editRules, [](MainWindow&) { typeKeys(u"Escape"_qs); }},
};

class RestoreDuringQuestion : public WindowMinimise, public ::testing::WithParamInterface<Question> {};

// The main window minimised while a question is up and restored from the task bar comes back with
// the question above it; the question has the keyboard, and after the answer the program is still
// on the screen.
TEST_P(RestoreDuringQuestion, BringsBackTheMainWindowWithTheQuestion)
{
    const Question& q = GetParam();
    RealDialogs dialogs(window.get());
    q.before(*window);
    if (HasFatalFailure())
        return;

    QWidget* main = window.get();
    WhenModalShows user([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                        [this, main](QWidget* question) {
                            ASSERT_TRUE(waitFor([question] { return activeTopLevel() == question; }));
                            minimiseByUser(main);
                            ASSERT_TRUE(waitFor([] { return shownWindows().empty(); }))
                                << "windows of the program stayed on the screen without the main window";
                            restore(main);
                            EXPECT_TRUE(waitFor([main, question] {
                                return shown(main) && normalState(main) && shown(question) && normalState(question);
                            })) << "the main window or the question is not on the screen";
                            const QWidget* owner = question->parentWidget()->window();
                            EXPECT_TRUE(waitFor([main, owner, question] {
                                return above(question, main) && above(question, owner);
                            })) << "the question is under the window it belongs to";
                            EXPECT_TRUE(waitFor([question] { return activeTopLevel() == question; }))
                                << "the question has no keyboard";
                            typeKeys(u"Escape"_qs);
                        });
    q.ask(*window);
    ASSERT_TRUE(waitFor([&user] { return user.done(); })) << "the question did not show";
    EXPECT_TRUE(waitFor([main] { return shown(main) && normalState(main); })) << "the main window left the screen";
    EXPECT_TRUE(waitFor([] {
        const QWidget* active = activeTopLevel();
        return active && shown(active);
    })) << "no window of the program has the keyboard";
}

INSTANTIATE_TEST_SUITE_P(Questions, RestoreDuringQuestion, ::testing::ValuesIn(kQuestions),
                         [](const ::testing::TestParamInfo<Question>& info) { return std::string(info.param.name); });

// The tool windows and the way the user opens each: the same way brings a minimised one back, or
// `back` where a step of the way toggles what the next one clicks.
struct ToolWindow {
    const char* name;
    std::vector<Step> open;
    bool browser = false;
    void (*fill)(MainWindow&) = nullptr;  // the sheet the way to the window needs
    std::vector<Step> back = {};
    const char* by = "";  // told apart from another way to the same window
};

void PrintTo(const ToolWindow& t, std::ostream* out)
{
    *out << t.name;
}

const ToolWindow kToolWindows[] = {
    {"Form40", {command("ToolButton55")}},
    {"Form42", {command("ToolButton34")}},
    {"Form46", {command("ToolButton67")}},
    {"Form3", {command("CSV2")}},
    {"Form12", {command("ToolButton16")}},
    {"Form16", {command("ToolButton16"), click("Form12", "Image41")}},
    {"Form14", {command("N42")}},
    {"Form15", {command("N42"), click("Form14", "ToolButton1")}},
    {"Form2", {command("CSV1")}},
    {"Form20", {command("ToolButton19")}},
    {"Form21", {command("ToolButton20")}},
    {"Form9", {command("N10")}},
    {"Form35", {command("ToolButton32")}},
    {"Form65", {command("ToolButton32"), click("Form35", "ToolButton4"), menuItem("FILTERROWS1")}},
    {"Form50", {command("ToolButton62")}},
    {"Form10", {command("CSV1GB1")}},
    {"Form41", {command("CSV5")}},
    {"Form64", {command("CSV5"), click("Form41", "ToolButton3")}},
    {"Form49", {command("CSV5"), click("Form41", "Button5")}},
    {"Form26", {command("ToolButton25")}},
    {"Form11", {command("ToolButton6")}},
    {"Form51", {command("N50"), click("Form11", "Label60")}},
    {"Form44",
     {command("N50"), click("Form11", "RadioButton3"), click("Form11", "Button1"), click("Form11", "Label55")},
     false,
     fillDuplicateKeys},
    {"Form22", {command("ToolButton28")}},
    {"Form23", {command("ToolButton7")}},
    {"Form24", {command("ToolButton21")}},
    {"Form52", {command("N116")}},
    {"Form53", {command("N116"), click("Form52", "Label1")}},
    {"Form43", {command("N102")}},
    {"Form47", {command("N109")}},
    {"Form17", {command("ToolButton18")}},
    {"Form18", {command("ToolButton18"), click("Form17", "Image32")}},
    {"Form19", {command("ToolButton18"), click("Form17", "Image24")}},
    {"Form25", {command("ToolButton23")}},
    {"Form27", {command("ToolButton24")}},
    {"Form37", {command("ToolButton33")}},
    {"Form45", {click("Form1", "ToolButton58", Qt::RightButton)}},
    {"Form34", {click("Form1", "StringGrid"), click("Form1", "SynEdit", Qt::RightButton), menuItem("N66")}},
    {"Form56", {command("ToolButton70")}},
    {"Form57", {command("ToolButton72")}},
    {"Form61", {command("ToolButton31"), click("Form30", "ToolButton3")}, true},
    {"Form59", {command("ToolButton31"), click("Form30", "Button1", Qt::RightButton)}, true},
    {"Form58", {command("ToolButton31"), click("Form30", "Button12")}, true},
    {"Form63",
     {command("ToolButton31"), click("Form30", "Button12"), click("Form58", "ToolButton9", Qt::RightButton)},
     true},
    {"Form29",
     {command("ToolButton31"), click("Form30", "ToolButton6"), click("Form30", "Panel19")},
     true,
     nullptr,
     {click("Form30", "Panel19")}},
    {"Form4", {command("ToolButton31"), click("Form30", "ToolButton6", Qt::RightButton)}, true},
    {"Form28", {command("ToolButton29")}, true},
    {"Form28", {keys("F1")}, true, nullptr, {}, "F1"},
};

class ToolWindowMinimise : public WindowMinimise, public ::testing::WithParamInterface<ToolWindow> {};

// A tool window minimised by the window manager goes alone: the main window and the other windows
// stay where they were, and the way that opened the window brings it back with the keyboard.
TEST_P(ToolWindowMinimise, GoesAloneAndComesBackTheWayItOpened)
{
    const ToolWindow& t = GetParam();
    if (t.browser && !t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
    if (t.fill)
        t.fill(*window);
    QWidget* w = openByUser(*window, t.open, t.name);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitFor([w] { return shown(w) && activeTopLevel() == w; })) << t.name << " did not open";
    steadyRect([w] { return drawnFrame(w); });
    std::map<QString, QRect> others = shownWindows();
    others.erase(w->objectName());
    ASSERT_TRUE(others.count(u"Form1"_qs));

    minimiseByUser(w);
    ASSERT_TRUE(waitFor([w] { return !shown(w); })) << t.name << " was not minimised";
    settle(500);
    EXPECT_TRUE(normalState(window.get())) << "the main window was minimised with " << t.name;
    for (const auto& [name, frame] : others) {
        const QWidget* other = topLevel(name);
        ASSERT_NE(other, nullptr) << name.toStdString();
        EXPECT_TRUE(shown(other)) << name.toStdString() << " left the screen with " << t.name;
        EXPECT_EQ(drawnFrame(other), frame) << name.toStdString() << " moved";
    }

    // The main window minimised and restored from the task bar comes back alone, with the keyboard.
    QWidget* main = window.get();
    minimiseByUser(main);
    ASSERT_TRUE(waitFor([main] { return !shown(main); })) << "the main window was not minimised";
    restore(main);
    ASSERT_TRUE(waitFor([main] { return shown(main) && activeTopLevel() == main; }))
        << "the main window did not come back with the keyboard";
    settle(500);
    EXPECT_FALSE(shown(w)) << t.name << " came back with the main window";
    EXPECT_EQ(activeTopLevel(), main);

    ASSERT_EQ(openByUser(*window, t.back.empty() ? t.open : t.back, t.name), w);
    EXPECT_TRUE(waitFor([w] { return shown(w) && !w->isMinimized() && activeTopLevel() == w; }))
        << "the way that opened " << t.name << " did not bring it back with the keyboard";

    // Minimising the main window takes it along, and restoring the main window brings it back.
    minimiseByUser(main);
    EXPECT_TRUE(waitFor([main, w] { return !shown(main) && !shown(w); }))
        << t.name << " stayed on the screen without the main window";
    restore(main);
    EXPECT_TRUE(waitFor([main, w] { return shown(main) && shown(w); }))
        << t.name << " did not come back with the main window";
}

INSTANTIATE_TEST_SUITE_P(AllToolWindows, ToolWindowMinimise, ::testing::ValuesIn(kToolWindows),
                         [](const ::testing::TestParamInfo<ToolWindow>& info) {
                             return std::string(info.param.name) + (*info.param.by ? "_by" : "") + info.param.by;
                         });

}  // namespace
