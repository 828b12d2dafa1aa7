/*
 * Tests the main window's command table on a live MainWindow. Every command in its CommandRegistry
 * must carry a caption, a hint, the expected shortcut and a handler. Tool bars and menus list
 * their actions in a set order, and forwarding controls reach their target commands. The search
 * and select-all buttons act on mouse release, and F2, F6 and F7 are taken by the window itself.
 * The timers, the calculator item and the about window are checked as well. The CommandTable
 * fixture builds one window per test, and RecordingHost gathers the messages the window shows. A
 * test that replaces the shared MainGridHooks restores them before it ends.
 */
#include "workbook/grid_hooks.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/command_table.h"
#include "mainwindow/ui/grid_commands.h"
#include "mainwindow/ui/program_session.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/main_window_commands.h"
#include "mainwindow/ui/multi_search_window.h"
#include "mainwindow/ui/search_panel.h"
#include "workbook/ui/own_child.h"
#include "mainwindow/ui/sheet_view.h"
#include "rules/ui/automator_window.h"
#include "workbook/string_grid.h"

#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include "support/wait_for.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace korvel;

namespace {

// Object names of a widget's visible, non-separator actions in their order, so menu and bar checks
// see only what the user is offered.
QStringList actionNames(const QWidget* widget)
{
    QStringList names;
    for (QAction* a : widget->actions())
        if (!a->isSeparator() && a->isVisible())
            names << a->objectName();
    return names;
}

// rec is declared before window, so it exists while the window is built and is destroyed after it.
struct CommandTable : ::testing::Test {
    RecordingHost rec;
    MainWindow window;
    // A reference into the window's registry, valid only while window lives.
    CommandRegistry& commands = window.commands();

    QAction* action(const char* name) { return commands.action(QString::fromLatin1(name)); }
    QToolBar* bar(const char* name) { return ownChild<QToolBar>(window, QString::fromLatin1(name)); }
};

}  // namespace

// Every command shows its caption and hint, has its key, and runs its handler.
TEST_F(CommandTable, EveryCommandHasCaptionHintKeyAndHandler)
{
    // Only these commands have shortcuts. keys.value gives an empty QKeySequence for any other
    // name, so every other command must have none.
    const QHash<QString, QKeySequence> keys = {
        {u"CtrlO"_qs, QKeySequence(u"Ctrl+O"_qs)}, {u"CtrlS"_qs, QKeySequence(u"Ctrl+S"_qs)},
        {u"CtrlF"_qs, QKeySequence(u"Ctrl+F"_qs)}, {u"CtrlD"_qs, QKeySequence(u"Ctrl+D"_qs)},
        {u"F1"_qs, QKeySequence(u"F1"_qs)},        {u"F3_F37"_qs, QKeySequence(u"F3"_qs)},
        {u"ActionF2"_qs, QKeySequence(u"F2"_qs)},  {u"Action3"_qs, QKeySequence(u"F6"_qs)},
        {u"Action2"_qs, QKeySequence(u"F7"_qs)},   {u"Esc"_qs, QKeySequence(u"Esc"_qs)},
    };
    // Not offered to the user: a hidden item without effect and the usage hints of the grid menu.
    const QStringList inert = {u"N63"_qs, u"UsageHint1"_qs, u"UsageHint2"_qs, u"UsageHint3"_qs, u"UsageHint4"_qs};
    QStringList unboundHere;
    // The lower bound keeps an empty or partly filled registry from passing the loop below.
    ASSERT_GE(commands.names().size(), 150);
    for (const QString& name : commands.names()) {
        QAction* a = commands.action(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        EXPECT_EQ(a->parent(), &window) << name.toStdString();
        EXPECT_FALSE(a->text().isEmpty()) << name.toStdString();
        EXPECT_FALSE(a->toolTip().isEmpty()) << name.toStdString();
        EXPECT_EQ(a->shortcut(), keys.value(name)) << name.toStdString();
        // Commands without a handler are gathered and reported together, apart from the inert
        // names that are meant to have none.
        if (!inert.contains(name) && !commands.hasHandler(name)) {
            unboundHere << name;
        }
        // The browser tools stay off in a run without a browser.
        const bool browserTool = name == u"ToolButton29" || name == u"ToolButton31";
        // The enabled check skips N111, which depends on a desktop calculator (tested below), and
        // ToolButton14. It also skips the two browser tools when t_ChromiumModuleIsOnline() is
        // false.
        if (commands.hasHandler(name) && name != u"N111" && name != u"ToolButton14" &&
            !(browserTool && !t_ChromiumModuleIsOnline())) {
            EXPECT_TRUE(a->isEnabled()) << name.toStdString();
        }
    }
    EXPECT_TRUE(unboundHere.isEmpty()) << unboundHere.join(u' ').toStdString();
}

TEST_F(CommandTable, CaptionsAndHintsAsWritten)
{
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // For each of these commands the caption and the hint are the same text. fromUtf8 decodes the
    // UTF-8 bytes of the char literals.
    const Case cases[] = {
        {"N3", "&Загрузить CSV", "&Загрузить CSV"},
        {"CSV2", "&Параметры загрузки/сохранения CSV", "&Параметры загрузки/сохранения CSV"},
        {"N42", "Автоматор", "Автоматор"},
        {"N111", "Открыть калькулятор Windows", "Открыть калькулятор Windows"},
        {"GROUP1", "Генератор [GROUP]", "Генератор [GROUP]"},
        {"ToolButton1", "Загрузить один или несколько CSV", "Загрузить один или несколько CSV"},
        {"ToolButton41", "Вставить одно и то же значение во все выделенные ячейки (shift+ctrl+v)",
         "Вставить одно и то же значение во все выделенные ячейки (shift+ctrl+v)"},
        {"ToolButton17", "Поиск по таблице (Ctrl+F)\nПоиск в выбранном столбце (Ctrl+D)\n\nМульти поиск - правый клик!",
         "Поиск по таблице (Ctrl+F)\nПоиск в выбранном столбце (Ctrl+D)\n\nМульти поиск - правый клик!"},
        {"ToolButton35", "Выделить всю таблицу (Ctrl+A)\n\nВыделить выбранные строки целиком - правый клик!",
         "Выделить всю таблицу (Ctrl+A)\n\nВыделить выбранные строки целиком - правый клик!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(action(c.name)->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(action(c.name)->toolTip(), QString::fromUtf8(c.hint)) << c.name;
    }
    // ToolButton60's long hint is checked only at its start and its end.
    EXPECT_TRUE(
        action("ToolButton60")->toolTip().startsWith(u"Справка: у программы нет сайта и страниц справки\n\nПодсказки по управлению:\n"_qs));
    EXPECT_TRUE(action("ToolButton60")->toolTip().endsWith(u"нажимайте стрелки с зажатым Shift+Ctrl"_qs));
}

// A tool bar's or dock's title shows where Qt lists them and on a floating bar: it is Russian, or
// there is none, in every window of the program.
TEST_F(CommandTable, ToolBarAndDockTitlesAreRussianOrNone)
{
    // Any ASCII letter in a title fails the check.
    static const QRegularExpression latin(u"[A-Za-z]"_qs);
    int bars = 0;
    // allWidgets covers every window the program has built, not only this main window.
    for (QWidget* w : QApplication::allWidgets()) {
        if (!qobject_cast<QToolBar*>(w) && !qobject_cast<QDockWidget*>(w))
            continue;
        ++bars;
        EXPECT_FALSE(w->windowTitle().contains(latin)) << w->objectName().toStdString() << ": \""
                                                        << w->windowTitle().toStdString() << '"';
    }
    EXPECT_GE(bars, 4);
}

TEST_F(CommandTable, ToolBarsAndMenusInTheirOrder)
{
    // Only the first ten buttons of ToolBar1 are pinned, plus its last one.
    EXPECT_EQ(actionNames(bar("ToolBar1")).mid(0, 10),
              (QStringList{u"ToolButton1"_qs, u"ToolButton2"_qs, u"ToolButton3"_qs, u"ToolButton8"_qs,
                           u"ToolButton10"_qs, u"ToolButton11"_qs, u"ToolButton19"_qs, u"ToolButton20"_qs,
                           u"ToolButton32"_qs, u"ToolButton16"_qs}));
    EXPECT_EQ(actionNames(bar("ToolBar1")).last(), u"ToolButton14");
    EXPECT_EQ(actionNames(bar("ToolBar2")).first(), u"ToolButton55");
    EXPECT_EQ(actionNames(bar("ToolBar2")).last(), u"ToolButton60");
    // Every tool button is a control of its own name.
    for (const char* barName : {"ToolBar1", "ToolBar2"}) {
        // widgetForAction gives the button made for each action, and its object name must match
        // the action's.
        for (QAction* a : bar(barName)->actions()) {
            if (!a->isSeparator()) {
                EXPECT_EQ(bar(barName)->widgetForAction(a)->objectName(), a->objectName());
            }
        }
    }

    QStringList titles;
    // The menu bar's titles, including their & mnemonics.
    for (QAction* a : window.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{u"&Файл"_qs, u"&Отображение"_qs, u"&Инструменты"_qs, u"&Доп функции"_qs,
                                   u"&Настройка"_qs, u"&Справка"_qs}));
    EXPECT_EQ(actionNames(commands.menu(u"PopupMenu4"_qs)),
              (QStringList{u"N88"_qs, u"N89"_qs, u"N102"_qs, u"N111"_qs}));
    // PopupMenu1 offers 21 visible items.
    EXPECT_EQ(actionNames(commands.menu(u"PopupMenu1"_qs)).size(), 21);
    // Hidden grid menu items are reached by keys and tool buttons only.
    EXPECT_FALSE(actionNames(commands.menu(u"PopupMenu2"_qs)).contains(u"N11"_qs));
    EXPECT_FALSE(actionNames(commands.menu(u"N1"_qs)).contains(u"N63"_qs));
    EXPECT_TRUE(actionNames(commands.menu(u"PopupMenu2"_qs)).contains(u"N58"_qs));
    // ToolButton6's drop-down is the PopupMenu1 object itself, not a copy.
    EXPECT_EQ(ownChild<QToolButton>(window, u"ToolButton6"_qs)->menu(), commands.menu(u"PopupMenu1"_qs));
    EXPECT_EQ(ownChild<QToolButton>(window, u"ToolButton52"_qs)->menu(), commands.menu(u"PopupMenu4"_qs));
}

// Each forwarding control reaches the command the table names, and runs it.
TEST_F(CommandTable, ToolButtonsAndMenuItemsReachTheSameCommand)
{
    // Each forwarding control mapped to the command it must resolve to through commandOf.
    const QHash<QString, QString> forwards = {
        {u"ToolButton1"_qs, u"N3"_qs},      {u"CSV4"_qs, u"ToolButton2"_qs},    {u"CtrlO"_qs, u"N3"_qs},
        {u"CtrlS"_qs, u"ToolButton2"_qs},   {u"ToolButton3"_qs, u"CSV2"_qs},    {u"ToolButton61"_qs, u"CSV5"_qs},
        {u"ToolButton11"_qs, u"CSV1GB1"_qs}, {u"ToolButton35"_qs, u"N15"_qs},   {u"ToolButton36"_qs, u"N16"_qs},
        {u"ToolButton37"_qs, u"N17"_qs},    {u"ToolButton38"_qs, u"N84"_qs},    {u"ToolButton42"_qs, u"N11"_qs},
        {u"ToolButton44"_qs, u"N12"_qs},    {u"ToolButton39"_qs, u"CtrlV1"_qs}, {u"ToolButton51"_qs, u"N13"_qs},
        {u"ToolButton43"_qs, u"N58"_qs},    {u"ToolButton40"_qs, u"N82"_qs},    {u"ToolButton41"_qs, u"N777"_qs},
        {u"ToolButton53"_qs, u"N59"_qs},    {u"ToolButton45"_qs, u"N18"_qs},    {u"ToolButton46"_qs, u"N19"_qs},
        {u"ToolButton47"_qs, u"N20"_qs},    {u"ToolButton48"_qs, u"N21"_qs},    {u"ToolButton49"_qs, u"N24"_qs},
        {u"ToolButton50"_qs, u"N25"_qs},
    };
    for (auto it = forwards.begin(); it != forwards.end(); ++it)
        EXPECT_EQ(commands.commandOf(it.key()), it.value()) << it.key().toStdString();
    // The reverse check: any command with a forwardTo must be in the map, so a new forwarding
    // control cannot go untested.
    for (const QString& name : commands.names()) {
        if (!commands.definition(name)->forwardTo.isEmpty()) {
            EXPECT_TRUE(forwards.contains(name)) << name.toStdString();
        }
    }

    // Live: the control runs its command exactly once, and is offered exactly when the command is.
    for (auto it = forwards.begin(); it != forwards.end(); ++it) {
        QAction* control = commands.action(it.key());
        QAction* target = commands.action(it.value());
        // A control must be enabled exactly when its target is; disabled targets are not
        // triggered.
        EXPECT_EQ(control->isEnabled(), target->isEnabled()) << it.key().toStdString();
        if (!target->isEnabled())
            continue;
        // Counts the target's triggered signals, so a control that ran it twice, or not at all,
        // fails.
        QSignalSpy ran(target, &QAction::triggered);
        control->trigger();
        EXPECT_EQ(ran.count(), 1) << it.key().toStdString();
    }
}

// The search and the select-all tool buttons act as a mouse button comes up on them: the right one runs
// their second command, every other one their own, the middle one as the left one.
TEST_F(CommandTable, MiddleButtonActsAsTheLeftOneOnTheButtonsThatActOnRelease)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Panel2 is the search panel that ToolButton17 toggles.
    auto* search = window.findChild<SearchPanel*>(u"Panel2"_qs);
    QWidget* searchButton = toolButtonOf(window, "ToolButton17");
    ASSERT_TRUE(search && searchButton);
    // Middle, left, middle: each click must flip the panel's shown state.
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::LeftButton, Qt::MiddleButton}) {
        const bool shown = search->isPanelShown();
        QTest::mouseClick(searchButton, button);
        EXPECT_NE(search->isPanelShown(), shown) << "button " << button;
    }
    // The right button opens the multi-search window and leaves the panel shown.
    QTest::mouseClick(searchButton, Qt::RightButton);
    EXPECT_TRUE(search->isPanelShown()) << "the right button toggled the panel";
    EXPECT_TRUE(search->multiSearchWindow()->isVisible());
    search->multiSearchWindow()->close();

    StringGrid& grid = window.activeSheetView()->grid();
    // A filled cell at column 4, row 5 makes select-all produce a range larger than the single
    // selected cell.
    grid.setCell(4, 5, u"x"_qs);
    QWidget* selectButton = toolButtonOf(window, "ToolButton35");
    const GridRect one{2, 3, 2, 3};
    grid.setSelection(one);
    QTest::mouseClick(selectButton, Qt::LeftButton);
    const GridRect whole = grid.selection();
    // The left click must have changed the selection, so the middle click's result proves
    // something.
    ASSERT_NE(whole, one);
    grid.setSelection(one);
    QTest::mouseClick(selectButton, Qt::MiddleButton);
    EXPECT_EQ(grid.selection(), whole);
}

TEST_F(CommandTable, BrowserButtonsOnlyWithTheBrowser)
{
    // Each flag gets its own window and registry. The browser flag alone decides whether
    // ToolButton29 and ToolButton31 are visible, while ToolButton33 is visible either way.
    for (bool browser : {false, true}) {
        QMainWindow other;
        CommandRegistry registry(other);
        declareMainWindowCommands(registry, browser);
        EXPECT_EQ(registry.action(u"ToolButton29"_qs)->isVisible(), browser);
        EXPECT_EQ(registry.action(u"ToolButton31"_qs)->isVisible(), browser);
        EXPECT_TRUE(registry.action(u"ToolButton33"_qs)->isVisible());
    }
}

TEST_F(CommandTable, RegistryRefusesASecondHandler)
{
    int runs = 0;
    // bind returns nullptr when it refuses: N3 already has a handler, ToolButton1 forwards, and
    // the third name is unknown.
    EXPECT_EQ(commands.bind(u"N3"_qs, [&runs] { ++runs; }), nullptr);  // the file commands hold it
    EXPECT_EQ(commands.bind(u"ToolButton1"_qs, [&runs] { ++runs; }), nullptr);  // a forwarding control
    EXPECT_EQ(commands.bind(u"NoSuchCommand"_qs, [&runs] { ++runs; }), nullptr);
    action("N3")->trigger();
    // None of the refused lambdas was attached, so triggering N3 does not run them.
    EXPECT_EQ(runs, 0);
}

TEST_F(CommandTable, AutomatorItemShowsForm14)
{
    window.show();
    // Opens the automator through the menu item N42.
    clickMenuBarItem(window, "N42");
    auto* form14 = window.findChild<AutomatorWindow*>(u"Form14"_qs);
    ASSERT_NE(form14, nullptr);
    EXPECT_TRUE(form14->isVisible());
}

TEST_F(CommandTable, AboutWindowIsModalWithItsLinks)
{
    QWidget* shown = nullptr;
    // The callback receives the modal dialog when it appears, records it and closes it with
    // Escape. That is why it is no longer visible at the end.
    answerModalWhenShown(&window, [&shown](QWidget* modal) {
        shown = modal;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    window.show();
    clickMenuBarItem(window, "N6");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), u"Form8");
    EXPECT_EQ(shown->windowTitle(), u" О программе");
    EXPECT_EQ(shown->findChild<QLabel*>(u"Label1"_qs)->text(), u"KORVEL");
    EXPECT_EQ(shown->findChild<QLabel*>(u"Label2"_qs)->text(), u"Посетить WEB сайт программы");
    EXPECT_EQ(shown->findChild<QLabel*>(u"Label3"_qs)->text(), u"Поддержать проект");
    EXPECT_FALSE(shown->isVisible());
}

TEST(CommandTableCalculator, OfferedOnlyWhenTheDesktopHasOne)
{
    RecordingHost rec;
    TempConfig dir;
    // PATH is saved and pointed at an empty temporary directory, so no calculator can be found; it
    // is restored at the end.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());
    {
        // A fresh window is built after each PATH change, and N111's enabled state follows what
        // desktopCalculator finds.
        MainWindow window;
        EXPECT_TRUE(MainWindowCommands::desktopCalculator().isEmpty());
        EXPECT_FALSE(window.commands().action(u"N111"_qs)->isEnabled());
    }
    // A script made executable for its owner in the PATH directory is then found, and its full
    // path is returned.
    const QString program = dir.writeFile(u"galculator"_qs, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        MainWindow window;
        EXPECT_EQ(MainWindowCommands::desktopCalculator(), program);
        EXPECT_TRUE(window.commands().action(u"N111"_qs)->isEnabled());
    }
    qputenv("PATH", oldPath);
}

TEST(CommandTableTimers, TimersOfTheMainWindow)
{
    RecordingHost rec;
    MainWindow window;
    // Timer2 runs at a 1000 ms interval and Timer3 is single-shot; neither is running before the
    // window is shown.
    auto* timer2 = window.findChild<QTimer*>(u"Timer2"_qs);
    auto* timer3 = window.findChild<QTimer*>(u"Timer3"_qs);
    ASSERT_NE(timer2, nullptr);
    ASSERT_NE(timer3, nullptr);
    EXPECT_FALSE(timer2->isActive());
    EXPECT_EQ(timer2->interval(), 1000);
    EXPECT_FALSE(timer3->isActive());
    EXPECT_TRUE(timer3->isSingleShot());

    // Scrolling a grid restarts the repaint timer.
    window.resize(600, 400);
    window.show();
    QTableView* view = window.activeSheetView()->gridView();
    // Scrolling the grid by three steps must start Timer3.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 3);
    EXPECT_TRUE(timer3->isActive());
}

namespace {

// F2, F6 and F7 are taken by the main window: with their windows closed they say which window they work
// in and change nothing (the grid does not start editing on F2); with a shown window they run its action.
struct WindowKeys : CommandTable {
    // The window must be active and the grid view focused for the key clicks to reach it. The "a"
    // in cell (1, 1) shows whether a key started editing or changed the cell.
    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
        view = window.activeSheetView()->gridView();
        view->setFocus();
        window.activeSheetView()->grid().setCell(1, 1, u"a"_qs);
    }
    QTableView* view = nullptr;
};

}  // namespace

TEST_F(WindowKeys, F2F6F7AreTakenAndSayWhereTheyWorkWhileTheirWindowsAreClosed)
{
    // Each key paired with the action it must trigger.
    const struct {
        Qt::Key key;
        const char* action;
    } keys[] = {{Qt::Key_F2, "ActionF2"}, {Qt::Key_F6, "Action3"}, {Qt::Key_F7, "Action2"}};
    for (const auto& k : keys) {
        QSignalSpy taken(action(k.action), &QAction::triggered);
        QTest::keyClick(view, k.key);
        EXPECT_EQ(taken.count(), 1) << k.action;
        // No cell editor opened over the grid.
        EXPECT_EQ(QApplication::focusWidget(), view) << k.action;
    }
    EXPECT_EQ(window.activeSheetView()->grid().cell(1, 1), u"a");
    // The sheet must not be marked as changed by the keys.
    EXPECT_FALSE(window.sheetModel().data(0).HasChanges == u"1");
    // One message per key, in the order the keys were pressed.
    EXPECT_EQ(rec.messages, (QStringList{kF2NeedsThePreview, kF6NeedsThePreview, kF7NeedsTheHelper}));
}

TEST_F(WindowKeys, F2AndF6ReachTheWebPreviewWhileItIsShown)
{
    bool shown = false;
    int f2 = 0;
    int f6 = 0;
    MainGridHooks& hooks = mainGridHooks();
    // mainGridHooks() returns shared state, so a copy is kept and put back at the end for other
    // tests.
    const MainGridHooks saved = hooks;
    // The hooks report the web preview as shown according to the flag and count each run of its
    // two actions.
    hooks.isF30Visible = [&shown] { return shown; };
    hooks.F30Action2Execute = [&f2] { ++f2; };
    hooks.F30Action6Execute = [&f6] { ++f6; };

    QTest::keyClick(view, Qt::Key_F2);
    QTest::keyClick(view, Qt::Key_F6);
    // While the preview is reported hidden, neither action runs.
    EXPECT_EQ(f2 + f6, 0);
    shown = true;
    QTest::keyClick(view, Qt::Key_F2);
    QTest::keyClick(view, Qt::Key_F6);
    EXPECT_EQ(f2, 1);
    EXPECT_EQ(f6, 1);
    hooks = saved;
}
