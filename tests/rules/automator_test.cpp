/*
 * Tests the automator in two layers: turning a script into queued action lines with their line
 * numbers, parsing each line into a kind, a path and a set number, and stepping an AutomatorRun
 * against a real sheet model. The run gets its open, save and rule-set work through an
 * AutomatorServices object of three lambdas, so tests can swap the rule-set one to refuse, stop or
 * count calls. Each step performs one queued action. Step returns false once nothing is left. A
 * failed action ends the run with one message, which the RecordingHost collects.
 */
#include "rules/automator.h"
#include "rules/rule_set_run.h"
#include "workbook/csv_options.h"
#include "workbook/sheet_files.h"
#include "workbook/sheets.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using namespace korvel;

namespace {

// Joins each queued line's number and text as "number:text", so one comparison checks both what
// was kept and where it came from.
QStringList queuedTexts(const QString& script)
{
    QStringList texts;
    for (const AutomatorLine& line : queueAutomatorActions(script))
        texts << QStringLiteral("%1:%2").arg(line.lineNumber).arg(line.text);
    return texts;
}

}  // namespace

TEST(AutomatorQueue, KeepsTrimmedActionLinesWithTheirNumbers)
{
    // Line numbers count every script line, comments and blank ones too, so the kept lines report
    // 1, 6, 7 and 8; the last line has no line break and is still queued.
    const QString script = QStringLiteral(
        "    [SR_SET2]\r\n"             // indented: queued trimmed
        "[sr_set2]\r\n"                 // lower case: not queued
        "|[OPENCSV] /data/a.csv\r\n"    // comment
        "\r\n"
        "just text\n"
        "[OPENXLS] /data/a.xls\r\n"     // queued, does nothing when run
        "\t[SAVECSV] /out.csv  \r\n"
        "[SR_SET6]");
    EXPECT_EQ(queuedTexts(script), (QStringList{u"1:[SR_SET2]"_qs, u"6:[OPENXLS] /data/a.xls"_qs,
                                                 u"7:[SAVECSV] /out.csv"_qs, u"8:[SR_SET6]"_qs}));
    EXPECT_TRUE(queueAutomatorActions(QString()).isEmpty());
    EXPECT_TRUE(queueAutomatorActions(u"| only a comment\r\n|[SR_SET1]"_qs).isEmpty());
}

TEST(AutomatorQueue, ParsesTagsPathsAndSets)
{
    // The path is expected empty for actions without one, and set is 0 for anything that is not a
    // rule set.
    struct Case {
        const char* line;
        AutomatorActionKind kind;
        const char* path;
        int set;
    };
    // Backslashes become slashes and blanks around the path are trimmed; set numbers 0 and 6, like
    // tags the parser does not know, give the None kind.
    const Case cases[] = {
        {"[OPENCSV] /data/in.csv", AutomatorActionKind::OpenCsv, "/data/in.csv", 0},
        {"[OPENCSV]   data\\sub\\in.csv  ", AutomatorActionKind::OpenCsv, "data/sub/in.csv", 0},
        {"[SAVECSV] /out/x.csv", AutomatorActionKind::SaveCsv, "/out/x.csv", 0},
        {"[SR_SET1]", AutomatorActionKind::RuleSet, "", 1},
        {"[SR_SET5] text after the tag", AutomatorActionKind::RuleSet, "", 5},
        {"[SR_SET6]", AutomatorActionKind::None, "", 0},
        {"[SR_SET0]", AutomatorActionKind::None, "", 0},
        {"[OPENXLS] /a.xls", AutomatorActionKind::None, "", 0},
        {"[SAVE]", AutomatorActionKind::None, "", 0},
    };
    for (const Case& c : cases) {
        const AutomatorAction action = parseAutomatorAction(QString::fromUtf8(c.line));
        EXPECT_EQ(action.kind, c.kind) << c.line;
        EXPECT_EQ(action.path, QString::fromUtf8(c.path)) << c.line;
        EXPECT_EQ(action.set, c.set) << c.line;
    }
}

namespace {

// A run against the real sheet model: the program's open and save, and a rule set "a|b" over column 1.
struct AutomatorRunTest : ::testing::Test {
    TempConfig dir;
    RecordingHost rec;
    Sheets model;
    QList<int> setsRun;
    // Open and save go through the program's own file functions; the save writes the sheet at the
    // active data index.
    AutomatorServices services{
        [](const QString& path) { return openFileInNewSheet(path); },
        [](const QString& path) { return saveSheetToFile(sheets().GETActiveDataIndex(), path); },
        [this](int set) {
            // The set number is recorded before the run, so tests can tell which sets were reached
            // even when the rule changes nothing.
            setsRun << set;
            // The rule "a|b" over column 1 turns each "a" into "b": an opened "aa" becomes "bb",
            // and "a1" becomes "b1".
            RuleSetSettings settings;
            settings.range = u"1"_qs;
            settings.start = 1;
            settings.rules = u"a|b"_qs;
            const bool stop = false;
            runRuleSet(model, settings, stop, [](int) {});
            // Always reporting Ran lets the automator go on to the next line.
            return RuleSetOutcome::Ran;
        }};

    void SetUp() override
    {
        // The CSV options are shared and persist between tests, so they are reset here. The
        // byte-order mark is turned off so saved files compare byte for byte.
        csvOptions() = CsvOptions();
        csvOptions().writeBom = false;
        // One blank sheet makes the sheet count start at 1, and each open adds to it.
        model.CreateBlankSheet();
    }
    void runToEnd(const QString& script)
    {
        AutomatorRun run(script);
        int steps = 0;
        // The cap of 100 steps makes a run that never ends fail the test instead of hanging it.
        while (run.step(services))
            ASSERT_LT(++steps, 100);
        EXPECT_TRUE(run.finished());
    }
    QByteArray read(const QString& path)
    {
        QFile file(path);
        // A missing file reads as a marker text, so it cannot pass for an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

}  // namespace

TEST_F(AutomatorRunTest, OpensTwoFilesRunsASetAndSavesTheLastSheet)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a1;x\r\n");
    const QString b = dir.writeFile(u"b.csv"_qs, "aa;y\r\n");
    const QString out = dir.path() + u"/out.csv"_qs;
    runToEnd(QStringLiteral("[OPENCSV] %1\r\n| [SR_SET3]\r\n[OPENCSV] %2\r\n  [SR_SET2]\r\n[SAVECSV] %3\r\n")
                 .arg(a, b, out));

    // Two new sheets even though the first one was blank; the save wrote the last one opened.
    ASSERT_EQ(model.count(), 3);
    // The second open made sheet 2 active, so the set changed only that sheet; sheet 1 still holds
    // "a1".
    EXPECT_EQ(model.data(1).FileName, a);
    EXPECT_EQ(model.grid(1)->cell(1, 1), u"a1");
    // The "[SR_SET3]" line is a comment, so only set 2 ran.
    EXPECT_EQ(setsRun, QList<int>{2});
    EXPECT_EQ(read(out), QByteArray("\"bb\";\"y\"\r\n"));
    EXPECT_EQ(model.data(2).FileName, out);
    EXPECT_EQ(model.data(2).HasChanges, u"0");
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'\n').toStdString();
}

TEST_F(AutomatorRunTest, AMissingFileStopsTheRunBeforeTheSave)
{
    const QString out = dir.writeFile(u"out.csv"_qs, "keep\r\n");
    runToEnd(QStringLiteral("[SR_SET1]\r\n[OPENCSV] %1/missing.csv\r\n[SR_SET4]\r\n[SAVECSV] %2\r\n")
                 .arg(dir.path(), out));

    // The set before the failing open ran; the set and the save after it never did, so the old
    // file content stays.
    EXPECT_EQ(setsRun, QList<int>{1});
    EXPECT_EQ(model.count(), 1);
    EXPECT_EQ(read(out), QByteArray("keep\r\n"));
    ASSERT_EQ(rec.messages.size(), 1);
    // The message names the script line where the run stopped and that line's text.
    EXPECT_TRUE(rec.messages[0].startsWith(u"Автоматор остановлен на строке 2 ([OPENCSV] "_qs))
        << rec.messages[0].toStdString();
    EXPECT_TRUE(rec.messages[0].contains(u"missing.csv"_qs));
}

// A pipe or a device is no table: the run stops at once with the reason, and nothing is opened.
TEST_F(AutomatorRunTest, ASpecialFileStopsTheRunSayingWhy)
{
    const QString fifo = dir.path() + u"pipe.csv"_qs;
    // A named pipe made with mode 0600 stands in for a special file next to the /dev/zero device.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, u"/dev/zero"_qs}) {
        // Messages are cleared on each pass, so each path must produce exactly one message.
        rec.messages.clear();
        runToEnd(QStringLiteral("[OPENCSV] %1\r\n[SR_SET4]\r\n").arg(path));
        EXPECT_TRUE(setsRun.isEmpty());
        EXPECT_EQ(model.count(), 1);
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_TRUE(rec.messages[0].contains(u"это не обычный файл (канал или устройство)!"_qs))
            << rec.messages[0].toStdString();
    }
}

TEST_F(AutomatorRunTest, AFailedSaveStopsTheRun)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a1\r\n");
    // A file stands where the folder of the target should be.
    runToEnd(QStringLiteral("[OPENCSV] %1\r\n[SAVECSV] %1/x.csv\r\n[SR_SET1]\r\n").arg(a));

    EXPECT_TRUE(setsRun.isEmpty());
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_TRUE(rec.messages.last().startsWith(u"Автоматор остановлен на строке 2"_qs))
        << rec.messages.last().toStdString();
}

TEST_F(AutomatorRunTest, UnknownTagsDoNothing)
{
    // Unknown tags are queued but do nothing: no sheet, no set and no message.
    runToEnd(u"[OPENXLS] /a.xls\r\n[SR_SET6]\r\n[SAVE] x\r\n"_qs);
    EXPECT_EQ(model.count(), 1);
    EXPECT_TRUE(setsRun.isEmpty());
    EXPECT_TRUE(rec.messages.isEmpty());
}

// A rule set that cannot start while the search-replace window's run goes on waits: the line stays the
// next one, nothing after it runs meanwhile, and it runs once the set can start.
TEST_F(AutomatorRunTest, ARuleSetThatCannotStartWaitsAndTheSaveComesAfterIt)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a1\r\n");
    const QString out = dir.path() + u"/out.csv"_qs;
    AutomatorRun run(QStringLiteral("[OPENCSV] %1\r\n[SR_SET3]\r\n[SAVECSV] %2\r\n").arg(a, out));
    const auto ruleSet = services.runRuleSet;
    int refusals = 2;
    // The post-decrement gives Busy while refusals is 2 and 1, then hands on to the fixture's own
    // set.
    services.runRuleSet = [&](int set) { return refusals-- > 0 ? RuleSetOutcome::Busy : ruleSet(set); };

    ASSERT_TRUE(run.step(services));  // the open
    EXPECT_FALSE(run.waiting());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(run.step(services));
        EXPECT_TRUE(run.waiting());
        // While waiting, the current index stays on the set line, index 1 among the queued
        // actions, so the save cannot run early.
        EXPECT_EQ(run.t_AutomatorCurrentElementINDEX, 1);
    }
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_TRUE(run.step(services));  // the set
    EXPECT_FALSE(run.waiting());
    // The save is the last action, so this step returns false.
    EXPECT_FALSE(run.step(services));  // the save
    EXPECT_EQ(setsRun, QList<int>{3});
    // The set turned the opened "a1" into "b1" before the save wrote it.
    EXPECT_EQ(read(out), QByteArray("\"b1\"\r\n"));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'\n').toStdString();
}

// A set the user stopped part-way, or one refused because another run holds the sheet, ends the run
// there with a word: the save after it does not write a table the set did not process.
TEST_F(AutomatorRunTest, ARuleSetThatDidNotRunToItsEndStopsTheRunBeforeTheSave)
{
    const struct {
        RuleSetOutcome outcome;
        const char* word;
    } cases[] = {
        {RuleSetOutcome::Stopped, "поиск-замена остановлена!"},
        {RuleSetOutcome::Refused, "поиск-замена не выполнена!"},
    };
    const QString out = dir.path() + u"/out.csv"_qs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        rec.messages.clear();
        // Each case replaces the rule-set service with one that only returns the outcome under
        // test.
        services.runRuleSet = [&c](int) { return c.outcome; };
        runToEnd(QStringLiteral("|comment\r\n[SR_SET2]\r\n[SAVECSV] %1\r\n").arg(out));

        EXPECT_FALSE(QFile::exists(out));
        // Exactly one message, ending in the word for that outcome.
        EXPECT_EQ(rec.messages,
                  QStringList{u"Автоматор остановлен на строке 2 ([SR_SET2]): "_qs + QString::fromUtf8(c.word)});
    }
}
