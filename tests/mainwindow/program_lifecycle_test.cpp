/*
 * Tests start-up and exit: finding a file named on the command line, reopening the project's
 * tables or opening only that file, and asking to save changed sheets before the project and
 * option files are written. FakeMainWindow stands in for the window with a list of tab file names
 * and connects the project and start-up callbacks to it. It also registers its ProjectSheets with
 * setProjectSheets for its lifetime. LifecycleFixture adds a temporary folder, where the project
 * cache is written and read, and a RecordingHost that answers questions from its list and records
 * messages.
 */
#include "mainwindow/program_lifecycle.h"
#include "storage/project_file.h"
#include "storage/settings_registry.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <QObject>

using namespace korvel;

namespace {

// A fake main window: its sheets are file names (tabs in order); the project sheets and the
// start-up sheets both work on them.
struct FakeMainWindow {
    QStringList tabs;
    int active = -1;
    bool paramStrMode = false;
    ProjectSheets project;
    StartUpSheets startUp;

    FakeMainWindow()
    {
        // Opening appends the name as a new tab and makes it active, for both the project and the
        // start-up hooks.
        auto open = [this](const QString& name) {
            tabs << name;
            active = int(tabs.size()) - 1;
        };
        project.sheets = [this] {
            QList<ProjectSheets::SheetFile> files;
            for (const QString& t : tabs)
                files.append({t, true});
            return files;
        };
        project.activeTabIndex = [this] { return active; };
        project.tabCount = [this] { return int(tabs.size()); };
        project.openInNewSheet = open;
        project.activateTab = [this](int i) { active = i; };
        project.fileOpenedFromParamStrMode = [this] { return paramStrMode; };
        startUp.openInNewSheet = open;
        // A blank sheet is a tab with an empty name, and such a tab is left out of the project
        // list at exit.
        startUp.createBlankSheet = [open] { open(QString()); };
        startUp.tabCount = [this] { return int(tabs.size()); };
        setProjectSheets(&project);
    }
    // Registration is undone here so no later test reaches a destroyed window.
    ~FakeMainWindow() { setProjectSheets(nullptr); }
};

struct LifecycleFixture : ::testing::Test {
    TempConfig dir;
    RecordingHost rec;
    FakeMainWindow window;

    void writeProject(const QStringList& files, int activeTab)
    {
        // The file begins with a BOM and holds, each in its tag, the active tab index and the file
        // paths on lines separated by CR LF.
        dir.writeFile(u"projcache.cproj"_qs, (u"\uFEFF<F1_ACTIVETAB>"_qs + QString::number(activeTab)
                                              + u"</F1_ACTIVETAB>\r\n<F1_FILELIST>"_qs + files.join(u"\r\n"_qs)
                                              + u"</F1_FILELIST>\r\n"_qs).toUtf8());
    }
};

TEST_F(LifecycleFixture, CommandLineNamesAFile)
{
    const QString csv = dir.writeFile(u"t.csv"_qs, "a");
    // The argument is trimmed, and an absolute path is kept whatever the start folder is.
    EXPECT_EQ(commandLineFile({u"korvel"_qs, u"  "_qs + csv + u" "_qs}, u"/elsewhere"_qs), csv);
    EXPECT_EQ(commandLineFile({u"korvel"_qs, u"t.csv"_qs}, dir.path()), csv);  // relative to the start folder
    // A relative name is joined to the start folder even when no such file exists there. A blank
    // or missing argument gives an empty name.
    EXPECT_EQ(commandLineFile({u"korvel"_qs, u"t.csv"_qs}, u"/"_qs), u"/t.csv");
    EXPECT_EQ(commandLineFile({u"korvel"_qs, u" "_qs}, u"/"_qs), u"");
    EXPECT_EQ(commandLineFile({u"korvel"_qs}, u"/"_qs), u"");
}

// A command-line name that is no file is said so, opens nothing and, since no file came, the
// project's tables are reopened (the exit would otherwise write a list without them).
TEST_F(LifecycleFixture, CommandLineNameThatIsNoFileIsReported)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a");
    const QString fifo = dir.path() + u"pipe.csv"_qs;
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString name;
        QString message;
    } cases[] = {
        {dir.path() + u"missing.csv"_qs, u"Файл не найден: "_qs + dir.path() + u"missing.csv"_qs},
        {dir.path() + u"sub"_qs, u"Файл не найден: "_qs + dir.path() + u"sub (это папка, а не файл)"_qs},
        {fifo, u"Файл не найден: "_qs + fifo + u" (это не обычный файл (канал или устройство))"_qs},
    };
    QDir(dir.path()).mkdir(u"sub"_qs);
    writeProject({a}, 0);
    // Each case starts with no tabs and must still reopen the project's one file, a. Exactly one
    // message is reported, naming the path and, for a folder or a pipe, what it is instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        rec.messages.clear();
        window.tabs.clear();
        runStartUpLoading(c.name, window.startUp, window.paramStrMode);
        EXPECT_FALSE(window.paramStrMode);
        EXPECT_EQ(window.tabs, QStringList{a});
        EXPECT_EQ(rec.messages, QStringList{c.message});
    }
}

TEST_F(LifecycleFixture, StartUpReopensTheProjectsFilesAndTab)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a"), b = dir.writeFile(u"b.csv"_qs, "b");
    writeProject({a, b}, 1);
    // With no command-line file, both project files are reopened in order and tab 1 is made active
    // again.
    runStartUpLoading(QString(), window.startUp, window.paramStrMode);
    EXPECT_FALSE(window.paramStrMode);
    EXPECT_EQ(window.tabs, (QStringList{a, b}));
    EXPECT_EQ(window.active, 1);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(LifecycleFixture, StartUpWithACommandLineFileOpensOnlyThatFile)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a"), c = dir.writeFile(u"c.csv"_qs, "c");
    writeProject({a}, 0);
    // A command-line file sets paramStrMode, and the project's list is not opened.
    runStartUpLoading(c, window.startUp, window.paramStrMode);
    EXPECT_TRUE(window.paramStrMode);
    EXPECT_EQ(window.tabs, QStringList{c});
}

TEST_F(LifecycleFixture, FirstStartIsSilentAndMakesABlankSheet)
{
    // With no project file, only a blank sheet is opened and nothing is reported.
    runStartUpLoading(QString(), window.startUp, window.paramStrMode);
    EXPECT_EQ(window.tabs, QStringList{QString()});
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(LifecycleFixture, ExitAsksForEachChangedSheetInOrder)
{
    const QList<ExitSheet> sheets = {{u"/a.csv"_qs, true, true}, {u""_qs, false, true},
                                     {u"/b.csv"_qs, true, false}, {u""_qs, true, true}};
    QList<int> saved;
    auto save = [&](int i) {
        saved << i;
        return true;
    };
    const QStringList questions = {u"Сохранить изменения в открытом файле /a.csv?"_qs,
                                   u"Сохранить изменения в открытом файле Unnamed.csv?"_qs};
    struct Case {
        QList<Host::Answer> answers;
        bool closes;
        QList<int> saved;
        int questionsAsked;
    };
    using A = Host::Answer;
    // Only sheets 0 and 3 have both flags set, so only they are asked about, and the nameless
    // sheet 3 is asked about as Unnamed.csv. Each Yes saves that sheet by its index. Cancel stops
    // at once and keeps the program open.
    const Case cases[] = {
        {{A::Yes, A::Yes}, true, {0, 3}, 2},
        {{A::No, A::No}, true, {}, 2},
        {{A::Yes, A::Cancel}, false, {0}, 2},  // the first sheet was saved already
        {{A::Cancel}, false, {}, 1},
    };
    for (const Case& c : cases) {
        rec.questions.clear();
        rec.answers.assign(c.answers.begin(), c.answers.end());
        saved.clear();
        // The project file is removed before each case, so its presence shows what that case
        // wrote.
        QFile::remove(projectCacheFile());
        EXPECT_EQ(confirmExitAndSave(sheets, save), c.closes);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(rec.questions, questions.mid(0, c.questionsAsked));
        // The project file is written only when the program closes.
        EXPECT_EQ(QFile::exists(projectCacheFile()), c.closes);
    }
}

TEST_F(LifecycleFixture, AFailedOrCancelledSaveKeepsTheProgramOpen)
{
    const QList<ExitSheet> sheets = {{u"/a.csv"_qs, true, true}, {u"/b.csv"_qs, true, true}};
    rec.answers = {Host::Answer::Yes};
    int saves = 0;
    // A save that returns false stops at the first sheet. The second sheet is not asked about, and
    // neither the project file nor the options file is written.
    EXPECT_FALSE(confirmExitAndSave(sheets, [&](int) {
        ++saves;
        return false;
    }));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(rec.questions.size(), 1);
    EXPECT_FALSE(QFile::exists(projectCacheFile()));
    EXPECT_FALSE(QFile::exists(programOptionsFile()));
}

TEST_F(LifecycleFixture, ExitWritesProjectAndOptionsThatTheNextStartReads)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a"), b = dir.writeFile(u"b.csv"_qs, "b");
    window.tabs = {QString(), a, b};
    window.active = 2;
    // With no sheets to ask about, the exit closes at once and writes the project from the
    // registered window's tabs, along with the options file.
    ASSERT_TRUE(confirmExitAndSave({}, [](int) { return true; }));
    EXPECT_TRUE(QFile::exists(programOptionsFile()));

    window.tabs.clear();
    window.active = -1;
    runStartUpLoading(QString(), window.startUp, window.paramStrMode);
    EXPECT_EQ(window.tabs, (QStringList{a, b}));
    EXPECT_EQ(window.active, 0);  // the stored index 2 is beyond the two reopened tabs
}

}  // namespace
