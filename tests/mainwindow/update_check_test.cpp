/*
 * Runs UpdateCheck against a loopback fixture server whose answer is the text of a file in a
 * temporary folder. The checker gets two callbacks: one receives a version to ask the user about,
 * the other receives each finished check's parsed number, or -1. Tests cover overlapping checks
 * asking only once; answers with the same, an older or no version; digits joined across dots; a
 * 404 page; destroying a running check; an empty address; the check number derived from a machine
 * id; and askAboutNewVersion's question and desktop messages.
 */
#include "mainwindow/update_check.h"
#include "workbook/desktop_open.h"

#include "support/fixture_server.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include "support/wait_for.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>

using namespace korvel;

namespace {

// The loopback version service of tests/fixtures, answering with the text of a file the test sets.
class VersionServer {
public:
    explicit VersionServer(const QString& bodyFile) : bodyFile_(bodyFile), server_(u"update_server.py"_qs, {bodyFile}) {}
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/KORVEL/ver7.php").arg(port()); }
    int port() const { return server_.port(); }
    // The server answers with whatever this file holds when a request arrives, so a test can
    // change the answer between checks.
    void answer(const QByteArray& body) const
    {
        QFile f(bodyFile_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
    }
    QStringList requests() { return server_.lines(u"GET "_qs); }
    bool said(const QString& line) { return server_.lines().contains(line); }

private:
    QString bodyFile_;
    FixtureServer server_;
};

struct UpdateCheckFixture : ::testing::Test {
    TempConfig dir;
    // Declared after dir, so the body file's folder exists before the server starts.
    VersionServer server{dir.path() + u"answer.txt"_qs};
    QList<int> asked;
    QList<int> done;

    std::unique_ptr<UpdateCheck> checker(const QString& address)
    {
        return std::make_unique<UpdateCheck>(
            address, [this](int v) { asked << v; }, [this](int n) { done << n; });
    }
};

TEST_F(UpdateCheckFixture, NewerVersionAsksOnceAlsoWhenChecksOverlap)
{
    ASSERT_GT(server.port(), 0);
    server.answer("2099\n");
    auto check = checker(server.address());
    check->start();
    // The second start overlaps the first; both report done, but the user is asked only once.
    check->start();  // overlaps the first
    ASSERT_TRUE(waitFor([&] { return done.size() == 2; }));
    EXPECT_EQ(asked, QList<int>{2099});
    // A later check finding the same version does not ask again.
    check->start();  // the next timer tick
    ASSERT_TRUE(waitFor([&] { return done.size() == 3; }));
    EXPECT_EQ(asked, QList<int>{2099});
    EXPECT_EQ(done, (QList<int>{2099, 2099, 2099}));

    const QStringList requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    // The request carries chk from getVSN and ver=2098. That is the number answers are measured
    // against: 2099 asks, while 2098 and 1999 do not.
    EXPECT_EQ(requests[0], u"GET /KORVEL/ver7.php?chk="_qs + getVSN() + u"&ver=2098"_qs);
}

TEST_F(UpdateCheckFixture, SameOrOlderVersionOrNoDigitsAsksNothing)
{
    const std::pair<QByteArray, int> answers[] = {
        {"2098", 2098}, {"1999", 1999}, {"no version here", -1}, {"", -1}, {"99999999999", -1}};
    for (const auto& [body, number] : answers) {
        server.answer(body);
        done.clear();
        auto check = checker(server.address());
        check->start();
        ASSERT_TRUE(waitFor([&] { return done.size() == 1; })) << body.constData();
        EXPECT_EQ(done[0], number) << body.constData();
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(UpdateCheckFixture, DigitsAreJoinedAndErrorPagesCountForNothing)
{
    server.answer("version: 2.1.00");  // digits joined: 2100
    auto check = checker(server.address());
    check->start();
    ASSERT_TRUE(waitFor([&] { return done.size() == 1; }));
    EXPECT_EQ(asked, QList<int>{2100});

    QFile::remove(dir.path() + u"answer.txt"_qs);  // the service answers 404 with digits in the page
    auto second = checker(server.address());
    second->start();
    ASSERT_TRUE(waitFor([&] { return done.size() == 2; }));
    EXPECT_EQ(done[1], -1);
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(UpdateCheckFixture, ExitStopsAndJoinsARunningCheck)
{
    // "SLEEP" makes the server hold back its answer, so the check is still running when the block
    // ends and destroys it.
    server.answer("SLEEP");
    {
        auto check = checker(server.address());
        check->start();
        ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    }  // the program's exit: the whole answer would take 30 s
    // The server logs HUNG UP when the client drops the connection, and ANSWERED when it finishes
    // sending.
    EXPECT_TRUE(waitFor([&] { return server.said(u"HUNG UP"_qs) || server.said(u"ANSWERED"_qs); }));
    EXPECT_TRUE(server.said(u"HUNG UP"_qs)) << "the exit waited for the answer";
    QCoreApplication::processEvents();
    // No callback may run after the checker is gone, even once queued events are processed.
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(UpdateCheckFixture, EmptyAddressMakesNoRequest)
{
    auto check = checker(QString());
    check->start();
    // Gives a stray request time to reach the server before the checks.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(loadUpdateCheckSettings().address, u"");  // no setting: no address
}

TEST(UpdateCheck, CheckNumberIsA32BitDecimalDerivedFromTheMachineId)
{
    // A trailing newline is ignored. The result is a decimal that fits an unsigned 32-bit value
    // and does not contain the id's digits, and an empty id gives "0".
    const QString a = checkNumberOfMachineId("0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(a, checkNumberOfMachineId("0123456789abcdef0123456789abcdef"));
    EXPECT_NE(a, checkNumberOfMachineId("fedcba9876543210fedcba9876543210"));
    bool ok = false;
    a.toUInt(&ok);
    EXPECT_TRUE(ok) << a.toStdString();
    EXPECT_FALSE(a.contains(u"0123456789"));
    EXPECT_EQ(checkNumberOfMachineId(""), u"0");
}

TEST(UpdateCheck, NewVersionQuestionText)
{
    RecordingHost rec;
    askAboutNewVersion(2099, {});
    EXPECT_EQ(rec.questions, QStringList{u"Вышла новая версия (2099)! Хотите ли вы обновить программу?"_qs});
}

// On Yes the download page and the program folder go to the desktop; one that cannot open them (here
// there is no desktop at all) gets a word for each, never silence.
TEST(UpdateCheck, YesSaysWhenTheDesktopCannotOpenThePageOrTheFolder)
{
    RecordingHost rec;
    rec.answers = {Host::Answer::Yes};
    // With no desktop, each target fails to open and gets its own message, in the order page then
    // folder.
    askAboutNewVersion(2099, {u"http://127.0.0.1:1/KORVEL/ver7.php"_qs, u"https://download.example/korvel"_qs});
    EXPECT_EQ(rec.messages, (QStringList{kBrowserDidNotOpen, kFileManagerDidNotOpen}));
}

}  // namespace
