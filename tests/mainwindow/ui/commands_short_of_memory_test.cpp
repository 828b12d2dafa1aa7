#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/search_panel.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/command_guard.h"
#include "workbook/grid_hooks.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/allocation_failures.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/user_input.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

#include <sys/resource.h>
#include <unistd.h>

using namespace korvel;

namespace {

// Every kind of command on a sheet with a giant cell, while memory is short for a copy of that cell:
// each says so and the program goes on, the table as it was before the command (a run keeps the
// cells it finished).
class CommandsShortOfMemory : public ::testing::Test {
protected:
    // No block larger than this is to be had while a command runs; the giant cell is held in 6 MB
    // (one byte a character), a copy of it as a text takes 12 MB.
    static constexpr std::size_t kCeiling = 4 << 20;

    CommandsShortOfMemory()
    {
        mainGridState() = MainGridState{};
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kSharedWaitMs));
        sheet = window.activeSheetView();
        view = sheet->gridView();
        grid().setCell(1, 2, u"xE"_qs);
        grid().setCell(2, 2, u"small"_qs);
        grid().setCell(1, 3, giant);
        grid().setCell(2, 3, u"x"_qs);
        host.clipboard = u"before"_qs;
        click(1, 3);
    }
    ~CommandsShortOfMemory() override
    {
        failAllocationsOver(0);
        mainGridState() = MainGridState{};
    }

    StringGrid& grid() { return sheet->grid(); }
    bool changedMark() { return window.sheetModel().data(0).HasChanges == u"1"; }
    QPoint centre(int col, int row) { return view->visualRect(view->model()->index(row - 1, col - 1)).center(); }
    void click(int col, int row, Qt::KeyboardModifiers mods = {})
    {
        view->scrollTo(view->model()->index(row - 1, col - 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, centre(col, row));
    }
    // `command` as the user gives it, with no block over kCeiling to be had meanwhile. The window is
    // painted first: the editor lays out the part of the giant cell it shows once, as it is shown.
    void shortOfMemory(const std::function<void()>& command)
    {
        host.messages.clear();
        QCoreApplication::processEvents();
        failAllocationsOver(kCeiling);
        command();
        failAllocationsOver(0);
    }
    bool giantKept() { return grid().cellView(1, 3) == giant; }
    bool tableAsItWas()
    {
        return giantKept() && grid().cell(1, 2) == u"xE" && grid().cell(2, 2) == u"small" && grid().cell(2, 3) == u"x"
               && grid().colCount() == 33 && grid().rowCount() == 33;
    }
    template <typename T>
    T* control(const char* window, const char* name)
    {
        auto* tool = this->window.findChild<QObject*>(QString::fromLatin1(window));
        T* found = tool ? tool->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(found, nullptr) << window << " " << name;
        return found;
    }
    QWidget* shown(const char* name)
    {
        auto* tool = window.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(tool, nullptr) << name;
        tool->show();
        return tool;
    }

    const QString giant = QString(6'000'000, u'g') + u'E';
    RecordingHost host;
    MainWindow window;
    SheetView* sheet = nullptr;
    QTableView* view = nullptr;
};

TEST_F(CommandsShortOfMemory, ClipboardCommandsTheCommandTableAndDeleteLeaveTheTableAsItWas)
{
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"Ctrl+C on the grid", [&] { QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier); }},
        {"the copy tool button", [&] { clickToolButton(window, "ToolButton42"); }},
        {"Ctrl+X on the grid", [&] { QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier); }},
        {"the transpose tool button", [&] { clickToolButton(window, "ToolButton12"); }},
        {"Delete on a selection whose last row is copied with its giant cell",
         [&] {
             click(2, 2);
             click(2, 3, Qt::ShiftModifier);
             QTest::keyClick(view, Qt::Key_Delete);
         }},
    };
    for (const auto& [name, run] : commands) {
        click(1, 3);
        shortOfMemory(run);
        EXPECT_EQ(host.messages, QStringList{kCommandNeedsMoreMemory}) << name;
        EXPECT_TRUE(tableAsItWas()) << name;
        EXPECT_FALSE(changedMark()) << name;
        EXPECT_EQ(host.clipboard, u"before") << name;
    }

    // With memory back the same commands work.
    click(1, 2);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(host.clipboard, u"xE");
    EXPECT_EQ(grid().cell(1, 2), u"");
    EXPECT_TRUE(changedMark());
}

// Clearing a giant cell takes no copy of it, not even of the row it shares with the undo copy: it is
// what a user short of memory does first.
TEST_F(CommandsShortOfMemory, DeleteClearsAGiantCellWithoutCopyingIt)
{
    shortOfMemory([&] { QTest::keyClick(view, Qt::Key_Delete); });
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    EXPECT_EQ(grid().cell(1, 3), u"");
    EXPECT_EQ(grid().cell(2, 3), u"x");
    EXPECT_TRUE(changedMark());
    clickToolButton(window, "ToolButton14");
    EXPECT_TRUE(giantKept());
}

// The search reads a giant cell of one byte a character where it lies, a block at a time.
TEST_F(CommandsShortOfMemory, SearchFindsInAGiantCellWithoutCopyingIt)
{
    const QString russian = u"Описание товара "_qs.repeated(400'000) + u"конец"_qs;  // 6.4 MB, one byte a character
    grid().setCell(3, 3, russian);
    const struct {
        const char* text;
        QPoint hit;
    } searches[] = {{"gE", {1, 3}}, {"GE", {1, 3}}, {"ра КОНЕЦ", {3, 3}}};
    pressKeys(Qt::CTRL | Qt::Key_F);
    auto* panel = window.findChild<SearchPanel*>(u"Panel2"_qs);
    ASSERT_NE(panel, nullptr);
    auto* edit = panel->findChild<QLineEdit*>(u"Edit1"_qs);
    auto* notFound = panel->findChild<QLabel*>(u"Label2"_qs);
    for (const auto& [text, hit] : searches) {
        click(1, 1);
        edit->setFocus();
        edit->setText(QString::fromUtf8(text));
        shortOfMemory([&] { QTest::keyClick(edit, Qt::Key_Return); });
        EXPECT_EQ(QPoint(grid().col(), grid().row()), hit) << text;
        EXPECT_FALSE(notFound->isVisibleTo(panel)) << text;
        EXPECT_TRUE(host.messages.isEmpty()) << text << host.messages.join(u'\n').toStdString();
    }
}

// A rule-set run and a table function keep the cells they finished before memory ran short, and the
// undo brings the table back.
TEST_F(CommandsShortOfMemory, RunsKeepTheCellsTheyFinished)
{
    const struct {
        const char* name;
        std::function<void()> run;
        QString finished;
    } runs[] = {
        {"a rule set of the search-replace window",
         [&] {
             shown("Form12");
             control<QTabWidget>("Form12", "PageControl5")->setCurrentIndex(0);
             control<QLineEdit>("Form12", "Edit1")->setText(u"1"_qs);
             control<QSpinBox>("Form12", "SpinEdit2")->setValue(2);
             control<QPlainTextEdit>("Form12", "Memo2")->setPlainText(u"E|e"_qs);
             shortOfMemory([&] { QTest::mouseClick(control<QPushButton>("Form12", "Button14"), Qt::LeftButton); });
             EXPECT_TRUE(control<QPushButton>("Form12", "Button14")->isEnabled());
             // The one cell it changed is counted.
             EXPECT_EQ(control<QStatusBar>("Form12", "StatusBar1")->currentMessage(), u" Затронуто ячеек: 1"_qs);
         },
         u"xe"_qs},
        {"a table function",
         [&] {
             shown("Form11");
             control<QTabWidget>("Form11", "PageControl1")->setCurrentIndex(0);
             control<QSpinBox>("Form11", "SpinEdit1")->setValue(1);
             control<QSpinBox>("Form11", "SpinEdit2")->setValue(2);
             control<QLineEdit>("Form11", "Edit1")->setText(u"<"_qs);
             shortOfMemory([&] { QTest::mouseClick(control<QPushButton>("Form11", "Button1"), Qt::LeftButton); });
             EXPECT_TRUE(control<QPushButton>("Form11", "Button1")->isEnabled());
         },
         u"<xE"_qs},
    };
    for (const auto& [name, run, finished] : runs) {
        run();
        EXPECT_EQ(host.messages, QStringList{kRunNeedsMoreMemory}) << name;
        EXPECT_EQ(grid().cell(1, 2), finished) << name;
        EXPECT_TRUE(giantKept()) << name;
        EXPECT_TRUE(changedMark()) << name;
        clickToolButton(window, "ToolButton14");
        EXPECT_TRUE(tableAsItWas()) << name;
        window.sheetModel().data(0).HasChanges = u"0"_qs;
    }
}

// A tool window's run that reads the sheet outside a change frame says so too.
TEST_F(CommandsShortOfMemory, AToolWindowsRunSaysSo)
{
    QWidget* multi = shown("Form67");
    control<QSpinBox>("Form67", "SpinEdit1")->setValue(1);
    control<QPlainTextEdit>("Form67", "SynEdit1")->setPlainText(u"ge"_qs);
    shortOfMemory([&] { QTest::mouseClick(control<QPushButton>("Form67", "Button1"), Qt::LeftButton); });
    EXPECT_EQ(host.messages, QStringList{kCommandNeedsMoreMemory});
    EXPECT_TRUE(tableAsItWas());
    EXPECT_TRUE(multi->isVisible());
}

// The steps of AddressSpaceLimit.NoCommandEndsTheProgram in the process it starts: the main window
// loads `file`, the address space is limited, every kind of command runs on the giant cell, and after
// the limit is lifted the sheet is saved as `saved`. Returns 0 when every step did what it should, 10 + n
// when step n did not (the process went on), another number when the set-up failed.
int commandsUnderAddressSpaceLimit(const QString& file, const QString& saved, qsizetype length)
{
    RecordingHost host;
    mainGridState() = MainGridState{};
    MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowActive(&window, kSharedWaitMs))
        return 2;
    host.openFiles = {file};
    pressKeys(Qt::CTRL | Qt::Key_O);
    StringGrid& grid = *window.sheetModel().GETActiveStringGrid();
    if (grid.cellView(1, 2).size() != length)
        return 3;
    QTableView* view = window.activeSheetView()->gridView();
    const QPoint a2 = view->visualRect(view->model()->index(1, 0)).center();
    const QPoint a3 = view->visualRect(view->model()->index(2, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, a2);
    QCoreApplication::processEvents();

    // The limit leaves 48 MB beyond what the process holds now: a copy of A2 as a text takes 64.
    const long pages = sysconf(_SC_PAGESIZE);
    QFile statm(u"/proc/self/statm"_qs);
    if (!statm.open(QIODevice::ReadOnly))
        return 4;
    const rlim_t used = rlim_t(statm.readAll().split(' ').value(0).toLongLong()) * rlim_t(pages);
    const rlimit limited{used + (rlim_t(48) << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limited) != 0)
        return 5;

    auto* form12 = window.findChild<QWidget*>(u"Form12"_qs);
    auto* form11 = window.findChild<QWidget*>(u"Form11"_qs);
    auto* form67 = window.findChild<QWidget*>(u"Form67"_qs);
    auto* panel = window.findChild<SearchPanel*>(u"Panel2"_qs);
    const std::function<bool()> steps[] = {
        [&] {
            QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
            return host.messages.endsWith(kCommandNeedsMoreMemory);
        },
        [&] {
            QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
            return host.messages.endsWith(kCommandNeedsMoreMemory) && grid.cellView(1, 2).size() == length;
        },
        [&] {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, a3);
            view->setFocus();
            pressKeys(Qt::CTRL | Qt::Key_F);
            auto* edit = panel->findChild<QLineEdit*>(u"Edit1"_qs);
            QTest::keyClicks(edit, u"gE"_qs);
            QTest::keyClick(edit, Qt::Key_Return);
            return grid.col() == 1 && grid.row() == 2;
        },
        [&] {
            form12->show();
            form12->findChild<QLineEdit*>(u"Edit1"_qs)->setText(u"1"_qs);
            form12->findChild<QPlainTextEdit*>(u"Memo2"_qs)->setPlainText(u"E|e"_qs);
            QTest::mouseClick(form12->findChild<QPushButton*>(u"Button14"_qs), Qt::LeftButton);
            return host.messages.endsWith(kCommandNeedsMoreMemory) && grid.cell(1, 3) == u"xE";
        },
        [&] {
            form11->show();
            form11->findChild<QTabWidget*>(u"PageControl1"_qs)->setCurrentIndex(0);
            form11->findChild<QLineEdit*>(u"Edit1"_qs)->setText(u"<"_qs);
            QTest::mouseClick(form11->findChild<QPushButton*>(u"Button1"_qs), Qt::LeftButton);
            return host.messages.endsWith(kCommandNeedsMoreMemory) && grid.cell(1, 3) == u"xE";
        },
        [&] {
            form67->show();
            form67->findChild<QPlainTextEdit*>(u"SynEdit1"_qs)->setPlainText(u"ge"_qs);
            QTest::mouseClick(form67->findChild<QPushButton*>(u"Button1"_qs), Qt::LeftButton);
            return host.messages.endsWith(kCommandNeedsMoreMemory);
        },
        [&] {
            for (QWidget* tool : {form11, form12, form67})
                tool->hide();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, a2);
            QTest::keyClick(view, Qt::Key_Delete);
            const bool cleared = grid.cell(1, 2).isEmpty();
            clickToolButton(window, "ToolButton14");
            return cleared && grid.cellView(1, 2).size() == length;
        },
    };
    for (int n = 0; n < int(std::size(steps)); ++n) {
        host.messages.clear();
        if (!steps[n]())
            return 10 + n;
    }

    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &unlimited);
    host.saveFile = saved;
    runByUser(window, "N7");
    return QFile::exists(saved) ? 0 : 6;
}

// The program itself under a limit of its address space, as `ulimit -v` sets it, on a file whose cell
// A2 holds 32 M characters: no command ends the process, and the file saved after them holds the
// cell whole. The test runs its steps in a process of its own (the same test, told so by the
// environment): a forked copy of this one would lack the threads that Qt paints with.
TEST(AddressSpaceLimit, NoCommandEndsTheProgram)
{
    const qsizetype length = qsizetype(1) << 25;
    if (const QString file = qEnvironmentVariable("KORVEL_LIMITED_FILE"); !file.isEmpty())
        ::_exit(commandsUnderAddressSpaceLimit(file, qEnvironmentVariable("KORVEL_LIMITED_SAVE"), length));

    TempConfig dir;
    QByteArray cell(length - 1, 'g');
    cell += 'E';
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KORVEL_LIMITED_FILE"_qs, dir.writeFile(u"giant.csv"_qs, "A;B\r\n" + cell + ";b\r\nxE;c\r\n"));
    env.insert(u"KORVEL_LIMITED_SAVE"_qs, dir.path() + u"saved.csv"_qs);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=AddressSpaceLimit.NoCommandEndsTheProgram"_qs});
    // A bound against a hang only: the steps take seconds.
    ASSERT_TRUE(child.waitForFinished(300'000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0);
    const QByteArray bytes = dir.readFile(u"saved.csv"_qs);
    EXPECT_TRUE(bytes.contains(cell));
    EXPECT_TRUE(bytes.contains("xE"));
}

}  // namespace
