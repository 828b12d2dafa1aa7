#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/qt_host.h"
#include "workbook/host.h"
#include "workbook/ui/own_child.h"

#include "desktop.h"
#include "main_window_fixture.h"
#include "sample_sheets.h"
#include "user_steps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <optional>
#include <ostream>
#include <vector>

using namespace korvel;
using namespace korvel::testing;

namespace {

// A key pressed in the open window. With `ownAction` the key must run that action of the window
// once; without, the key closes the window. The owner's action on the same key (`ownerAction` of
// window `owner`, the main window by default) must not run. A key that `opens` a window of its own
// gives it the keyboard; Esc there closes it and gives the keyboard back.
struct Key {
    const char* key;
    const char* ownAction = nullptr;
    const char* ownerAction = nullptr;
    const char* owner = "Form1";
    const char* opens = nullptr;
};
const Key kEsc{"Escape", nullptr, "Esc"};

struct ToolWindow {
    const char* name;
    std::vector<Step> open;
    std::vector<Key> keys;  // a closing key last
    bool browser = false;
    void (*fill)(MainWindow&) = nullptr;  // the sheet the way to the window needs
};

void PrintTo(const ToolWindow& t, std::ostream* out)
{
    *out << t.name;
}

// The tool windows, the way the user opens each and the keys their descriptions give them. The
// window that opened one (the owner of the last click, else the main window) gets the keyboard back.
const ToolWindow kToolWindows[] = {
    {"Form3", {command("CSV2")}, {kEsc}},
    {"Form2", {command("CSV1")}, {kEsc}},
    {"Form20", {command("ToolButton19")}, {kEsc}},
    {"Form9", {command("N10")}, {kEsc}},
    {"Form35", {command("ToolButton32")}, {kEsc}},
    {"Form50", {command("ToolButton62")}, {kEsc}},
    {"Form10", {command("CSV1GB1")}, {kEsc}},
    {"Form41", {command("CSV5")}, {kEsc}},
    {"Form64", {command("CSV5"), click("Form41", "ToolButton3")}, {{"Escape", nullptr, "Esc", "Form41"}}},
    {"Form49", {command("CSV5"), click("Form41", "Button5")}, {{"Escape", nullptr, "Esc", "Form41"}}},
    {"Form26", {command("ToolButton25")}, {kEsc}},
    {"Form11", {command("ToolButton6")}, {kEsc}},
    {"Form51", {command("N50"), click("Form11", "Label60")}, {{"Escape", nullptr, "Esc", "Form11"}}},
    {"Form44",
     {command("N50"), click("Form11", "RadioButton3"), click("Form11", "Button1"), click("Form11", "Label55")},
     {{"Escape", nullptr, "Esc", "Form11"}},
     false,
     fillDuplicateKeys},
    {"Form22", {command("ToolButton28")}, {kEsc}},
    {"Form23", {command("ToolButton7")}, {kEsc}},
    {"Form24", {command("ToolButton21")}, {kEsc}},
    {"Form52", {command("N116")}, {kEsc}},
    {"Form53", {command("N116"), click("Form52", "Label1")}, {{"Escape"}}},
    {"Form43", {command("N102")}, {kEsc}},
    {"Form47", {command("N109")}, {kEsc}},
    {"Form17", {command("ToolButton18")}, {kEsc}},
    {"Form18", {command("ToolButton18"), click("Form17", "Image32")}, {{"Escape", nullptr, "Esc", "Form17"}}},
    {"Form19", {command("ToolButton18"), click("Form17", "Image24")}, {{"Escape", nullptr, "Esc", "Form17"}}},
    {"Form25", {command("ToolButton23")}, {kEsc}},
    {"Form27", {command("ToolButton24")}, {kEsc}},
    {"Form37", {command("ToolButton33")}, {{"F3", "F3_F37_37", "F3_F37"}, kEsc}},
    {"Form32", {shownByTheProgram("Form32")}, {{"F1", "MakeF1", "F1"}, kEsc}},
    {"Form12", {command("ToolButton16")}, {kEsc}},
    {"Form16", {command("ToolButton16"), click("Form12", "Image41")}, {{"Escape"}}},
    {"Form14", {command("N42")}, {kEsc}},
    {"Form15", {command("N42"), click("Form14", "ToolButton1")}, {{"Escape", nullptr, "Esc", "Form14"}}},
    {"Form67", {click("Form1", "ToolButton17", Qt::RightButton)}, {kEsc}},
    {"Form40", {command("ToolButton55")}, {kEsc}},
    {"Form46", {command("ToolButton67")}, {kEsc}},
    {"Form56", {command("ToolButton70")}, {kEsc}},
    {"Form57", {command("ToolButton72")}, {kEsc}},
    {"Form30",
     {command("ToolButton31")},
     {{"F2", "Action2", "ActionF2"}, {"F6", "Action6", "Action3"}, {"F7", "Action4", "Action2"}, kEsc},
     true},
    {"Form61",
     {command("ToolButton31"), click("Form30", "ToolButton3")},
     {{"Escape", nullptr, "Action1", "Form30"}},
     true},
    {"Form59",
     {command("ToolButton31"), click("Form30", "Button1", Qt::RightButton)},
     {{"Escape", nullptr, "Action1", "Form30"}},
     true},
    {"Form58",
     {command("ToolButton31"), click("Form30", "Button12")},
     {{"F7", "Action3", "Action2"}, {"Escape", nullptr, "Action1", "Form30"}},
     true},
    {"Form63",
     {command("ToolButton31"), click("Form30", "Button12"), click("Form58", "ToolButton9", Qt::RightButton)},
     {{"Escape", nullptr, "Action1", "Form58"}},
     true},
    {"Form29",
     {command("ToolButton31"), click("Form30", "ToolButton6"), click("Form30", "Panel19")},
     {{"Escape", nullptr, "Action1", "Form30"}},
     true},
    {"Form4",
     {command("ToolButton31"), click("Form30", "ToolButton6", Qt::RightButton)},
     {{"Escape", nullptr, "Action1", "Form30"}},
     true},
    {"Form28",
     {command("ToolButton29")},
     {{"F1", "GETDOMElementDATA", "F1"},
      {"F2", "SelectNextRow", "ActionF2"},
      {"F3", "F3_F37_28", "F3_F37", "Form1", "Form37"},
      kEsc},
     true},
};

// Warnings logged while it lives.
class WarningLog {
public:
    WarningLog() : previous_(qInstallMessageHandler(&WarningLog::keep)) { current() = this; }
    ~WarningLog()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    QStringList lines;

private:
    static WarningLog*& current()
    {
        static WarningLog* log = nullptr;
        return log;
    }
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (current() && type == QtWarningMsg)
            current()->lines << text;
    }
    QtMessageHandler previous_;
};

bool hasFocusableControl(const QWidget* w)
{
    const QList<QWidget*> children = w->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [w](const QWidget* c) {
        return c->window() == w && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus);
    });
}

class ToolWindowFocus : public MainWindowOnDesktop, public ::testing::WithParamInterface<ToolWindow> {
protected:
    // Takes the steps to the window as the user does; the window is then left to take the keyboard.
    QWidget* open(const ToolWindow& t)
    {
        if (t.fill)
            t.fill(*window);
        return openByUser(*window, t.open, t.name);
    }

    // The window that opened `t`: the owner of the last click on the way, else the main window.
    QWidget* opener(const ToolWindow& t)
    {
        const Step& last = t.open.back();
        return last.owner ? topLevel(QLatin1String(last.owner)) : window.get();
    }
};

TEST_P(ToolWindowFocus, TakesTheKeyboardAndGivesItBackToItsOpener)
{
    const ToolWindow& t = GetParam();
    if (t.browser && !t_ChromiumModuleIsOnline())
        GTEST_SKIP() << "built without Qt WebEngine or KORVEL_NO_BROWSER is set";
    WarningLog log;
    QWidget* w = open(t);
    ASSERT_NE(w, nullptr);
    QWidget* back = opener(t);
    ASSERT_NE(back, nullptr);

    EXPECT_TRUE(waitFor([w] { return activeTopLevel() == w; }))
        << t.name << " did not take the keyboard; active: "
        << (activeTopLevel() ? activeTopLevel()->objectName().toStdString() : std::string("none"));
    if (hasFocusableControl(w)) {
        EXPECT_TRUE(waitFor([w] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == w; }))
            << t.name << ": no control of it has the focus";
    }
    EXPECT_GE(w->frameGeometry().top(), 0) << t.name << " opens with its title bar above the screen";

    for (const Key& k : t.keys) {
        std::optional<QSignalSpy> own;
        if (k.ownAction) {
            QAction* a = w->findChild<QAction*>(QLatin1String(k.ownAction));
            ASSERT_NE(a, nullptr) << t.name << " " << k.ownAction;
            own.emplace(a, &QAction::triggered);
        }
        std::optional<QSignalSpy> owner;
        if (k.ownerAction) {
            QWidget* ownerWindow = topLevel(QLatin1String(k.owner));
            QAction* a = ownerWindow ? ownerWindow->findChild<QAction*>(QLatin1String(k.ownerAction)) : nullptr;
            ASSERT_NE(a, nullptr) << k.owner << " " << k.ownerAction;
            owner.emplace(a, &QAction::triggered);
        }
        typeKeys(QLatin1String(k.key));
        if (own) {
            EXPECT_TRUE(waitFor([&] { return own->count() > 0; })) << t.name << " " << k.key << ": "
                                                                        << k.ownAction << " did not run";
            settle(100);
            EXPECT_EQ(own->count(), 1) << t.name << " " << k.key;
        } else {
            EXPECT_TRUE(waitFor([w] { return !w->isVisible(); })) << t.name << " stays open on " << k.key;
        }
        if (owner) {
            EXPECT_EQ(owner->count(), 0) << t.name << " " << k.key << ": " << k.owner << " took it";
        }
        if (k.opens) {
            QWidget* opened = topLevel(QLatin1String(k.opens));
            ASSERT_TRUE(opened && waitFor([opened] { return activeTopLevel() == opened; }))
                << k.key << " in " << t.name << ": " << k.opens << " does not have the keyboard";
            typeKeys(QStringLiteral("Escape"));
            EXPECT_TRUE(waitFor([opened, w] { return !opened->isVisible() && activeTopLevel() == w; }))
                << "closing " << k.opens << " did not give the keyboard back to " << t.name;
        }
    }
    EXPECT_TRUE(log.lines.filter(QStringLiteral("Ambiguous")).isEmpty()) << log.lines.join(u'\n').toStdString();

    // Closed, it gives the keyboard back to the window that opened it: a second Esc closes that one.
    EXPECT_TRUE(waitFor([back] { return activeTopLevel() == back; }))
        << t.name << " gave the keyboard to "
        << (activeTopLevel() ? activeTopLevel()->objectName().toStdString() : std::string("none")) << ", not to "
        << back->objectName().toStdString();
    if (back != window.get()) {
        typeKeys(QStringLiteral("Escape"));
        EXPECT_TRUE(waitFor([back] { return !back->isVisible(); }))
            << "Esc after closing " << t.name << " did not close " << back->objectName().toStdString();
    } else {
        // Back in the main window its own keys work again: F3 runs its viewer command.
        QSignalSpy f3(window->commands().action(u"F3_F37"_qs), &QAction::triggered);
        typeKeys(QStringLiteral("F3"));
        EXPECT_TRUE(waitFor([&f3] { return f3.count() == 1; })) << "F3 after closing " << t.name;
    }
}

INSTANTIATE_TEST_SUITE_P(AllToolWindows, ToolWindowFocus, ::testing::ValuesIn(kToolWindows),
                         [](const ::testing::TestParamInfo<ToolWindow>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using ModalDialogFocus = MainWindowOnDesktop;

// The options dialog of the merge's load (Ctrl held on "Загрузить") runs a loop of its own: it is
// checked from a timer that fires inside that loop.
TEST_F(ModalDialogFocus, TheLoadOptionsDialogGivesTheKeyboardBackToTheMerge)
{
    rec.openFiles = {config.writeFile(u"added.csv"_qs, "a;b\r\n1;2\r\n")};
    runCommandByUser(*window, window->commands().action(u"CSV5"_qs));
    QWidget* merge = topLevel(u"Form41"_qs);
    ASSERT_TRUE(merge && waitFor([merge] { return activeTopLevel() == merge; }));
    QWidget* dialog = topLevel(u"Form39"_qs);
    ASSERT_NE(dialog, nullptr);

    // Ctrl is held until the click has been taken (the dialog shows).
    bool ctrlDown = true;
    bool dialogHadTheKeyboard = false;
    QTimer inDialog;
    QObject::connect(&inDialog, &QTimer::timeout, [&] {
        if (!dialog->isVisible())
            return;
        if (std::exchange(ctrlDown, false))
            xdotool({u"keyup"_qs, u"ctrl"_qs});
        if (activeTopLevel() != dialog)
            return;
        inDialog.stop();
        dialogHadTheKeyboard = true;
        typeKeys(u"Escape"_qs);
    });
    inDialog.start(100);
    xdotool({u"keydown"_qs, u"ctrl"_qs});
    clickWidget(ownChild<QWidget>(*merge, u"Button2"_qs));
    EXPECT_TRUE(waitFor([&] { return dialogHadTheKeyboard && !dialog->isVisible(); }, 20000))
        << "the dialog did not take the keyboard or did not close on Esc";
    if (ctrlDown)
        xdotool({u"keyup"_qs, u"ctrl"_qs});
    EXPECT_TRUE(waitFor([merge] { return activeTopLevel() == merge; }))
        << "closing the dialog gave the keyboard to "
        << (activeTopLevel() ? activeTopLevel()->objectName().toStdString() : std::string("none"));
}

}  // namespace

namespace {

using ProgressWindowFocus = MainWindowOnDesktop;

// The progress window of a long run takes the keyboard, so that Esc stops the run at once.
TEST_F(ProgressWindowFocus, TakesTheKeyboardAndEscStopsTheRun)
{
    QtHost qtHost(window.get());
    setHost(&qtHost);
    host().showProgress();
    QWidget* progress = topLevel(u"Form7"_qs);
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(waitFor([progress] { return activeTopLevel() == progress; })) << "the progress window has no keyboard";
    ASSERT_FALSE(t_MainGaugeStop);
    typeKeys(u"Escape"_qs);
    EXPECT_TRUE(waitFor([progress] { return !progress->isVisible(); }));
    EXPECT_TRUE(t_MainGaugeStop);
    EXPECT_TRUE(waitFor([this] { return activeTopLevel() == window.get(); }));
    setHost(&rec);
}

}  // namespace
