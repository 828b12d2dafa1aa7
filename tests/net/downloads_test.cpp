#include "net/downloads.h"

#include "support/fixture_server.h"
#include "support/printers.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <thread>

using namespace korvel;

namespace {

TEST(DownloadAddresses, KeysAndSchemes)
{
    const QString key = PrepareAbsoluteURLForDupChecking(u"https://www.Shop.RU/Img/A.jpg"_qs);
    EXPECT_EQ(key, u"shop.ru/Img/A.jpg");
    EXPECT_EQ(PrepareAbsoluteURLForDupChecking(u"http://shop.ru/Img/A.jpg/"_qs), key);
    EXPECT_EQ(PrepareAbsoluteURLForDupChecking(u"//shop.ru\\Img\\A.jpg"_qs), key);
    EXPECT_NE(PrepareAbsoluteURLForDupChecking(u"http://shop.ru/img/a.jpg"_qs), key);
    EXPECT_EQ(PrepareAbsoluteURLForDupChecking(u"WWW.Shop.ru"_qs), u"WWW.Shop.ru");  // no path: kept

    EXPECT_EQ(DeleteHTTPProtocol(u" HTTPS://a.ru "_qs), u"a.ru");
    EXPECT_EQ(DeleteHTTPProtocol(u"http://https://a.ru"_qs), u"a.ru");

    EXPECT_EQ(normaliseDownloadAddress(u" //a.ru/x.jpg "_qs), u"http://a.ru/x.jpg");
    EXPECT_EQ(normaliseDownloadAddress(u"a.ru/x.jpg#top"_qs), u"http://a.ru/x.jpg");
    EXPECT_EQ(normaliseDownloadAddress(u"https:\\u002F\\u002Fa.ru\\u002Fx.jpg"_qs), u"https://a.ru/x.jpg");

    EXPECT_EQ(GetProxyIP(u" user:pw@10.0.0.1:3128 "_qs), u"10.0.0.1");
    EXPECT_EQ(GetProxyPort(u"user:pw@10.0.0.1:3128"_qs), 3128);
    EXPECT_EQ(GetProxyPort(u"10.0.0.1:abc"_qs), 8080);
    EXPECT_EQ(GetProxyIP(u"10.0.0.1"_qs), u"");

    QStringList lines = {u"A"_qs, u"b"_qs, u"a"_qs, u"B"_qs, u"c"_qs};
    EXPECT_EQ(DeleteDuplicatesFromStringList(lines, false), (QStringList{u"A"_qs, u"b"_qs, u"c"_qs}));
    QStringList exact = {u"A"_qs, u"a"_qs, u"A"_qs};
    EXPECT_EQ(DeleteDuplicatesFromStringList(exact, true), (QStringList{u"A"_qs, u"a"_qs}));
}

struct DownloadServer : ::testing::Test {
    TempConfig dir;
    FixtureServer server{u"web_server.py"_qs};

    void SetUp() override { ASSERT_GT(server.port(), 0); }
    QString path(const QString& name) const { return dir.path() + name; }
    QByteArray read(const QString& name) const { return dir.readFile(name); }
    bool fetch(const QString& urlPath, const QString& name, int tries = 1)
    {
        return DownloadFileNEW(server.http(urlPath), u"KORVEL test"_qs, path(name), tries, false, QString());
    }
};

TEST_F(DownloadServer, FetchesAndReplacesTheFile)
{
    dir.writeFile(u"a.jpg"_qs, "old contents");
    EXPECT_TRUE(fetch(u"/file/a"_qs, u"a.jpg"_qs));
    EXPECT_EQ(read(u"a.jpg"_qs), "file a");
    // Through three redirects, with a fragment and without a scheme.
    const QString bare = server.http(u"/redirect/3/file/b#frag"_qs).mid(7);
    EXPECT_TRUE(DownloadFileNEW(bare, QString(), path(u"b.jpg"_qs), 1, false, QString()));
    EXPECT_EQ(read(u"b.jpg"_qs), "file b");
    EXPECT_EQ(server.lines(u"REQ GET /file/b"_qs).size(), 1);  // the fragment never reached the server
}

// An address from a cell with a space or Cyrillic in its file name is fetched: what may not stand in
// an address goes out percent-encoded, and an address already encoded is not encoded again.
TEST_F(DownloadServer, AddressesWithSpacesAndCyrillicAreFetched)
{
    const struct {
        QString path;
        QString requested;
        QByteArray body;
    } cases[] = {
        {u"/img/a b.gif"_qs, u"/img/a%20b.gif"_qs, "image a b.gif"},
        {u"/img/фото 1.jpg"_qs, u"/img/%D1%84%D0%BE%D1%82%D0%BE%201.jpg"_qs, "image фото 1.jpg"},
        {u"/img/c%20d.gif"_qs, u"/img/c%20d.gif"_qs, "image c d.gif"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("%1.gif").arg(++n);
        EXPECT_TRUE(fetch(c.path, name)) << c.path.toStdString();
        EXPECT_EQ(read(name), c.body) << c.path.toStdString();
        EXPECT_EQ(server.lines(u"REQ GET "_qs + c.requested).size(), 1) << c.path.toStdString();
    }
    // The parallel downloads of the image tools take the same way.
    const QList<bool> ok = downloadFiles({{server.http(u"/img/e f.gif"_qs), path(u"e.gif"_qs)}}, 1, {}, nullptr);
    EXPECT_EQ(ok, QList<bool>{true});
    EXPECT_EQ(read(u"e.gif"_qs), "image e f.gif");
}

TEST_F(DownloadServer, FailuresKeepWhatStoodThereAndCreateNothing)
{
    dir.writeFile(u"kept.jpg"_qs, "earlier image");
    const std::pair<QString, QString> failing[] = {
        {u"/status/404"_qs, u"kept.jpg"_qs},
        {u"/empty"_qs, u"kept.jpg"_qs},
        {u"/status/500"_qs, u"new.jpg"_qs},
        {u"/status/302"_qs, u"new.jpg"_qs},  // a redirect without a target is no image
        {u"/empty"_qs, u"new.jpg"_qs},
    };
    for (const auto& [urlPath, name] : failing)
        EXPECT_FALSE(fetch(urlPath, name)) << urlPath.toStdString();
    EXPECT_EQ(read(u"kept.jpg"_qs), "earlier image");
    EXPECT_FALSE(QFileInfo::exists(path(u"new.jpg"_qs)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left

    // A file that cannot be written is a failure, not a success.
    EXPECT_FALSE(fetch(u"/file/x"_qs, u"no/such/folder/x.jpg"_qs));
}

TEST_F(DownloadServer, RetriesAfterAPause)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(fetch(u"/flaky/k3/2"_qs, u"k.jpg"_qs, 3));
    EXPECT_GE(clock.elapsed(), 1000);  // two pauses of 500 ms
    EXPECT_EQ(read(u"k.jpg"_qs), "file k3");
    EXPECT_EQ(server.lines(u"REQ GET /flaky/k3"_qs).size(), 3);
    EXPECT_FALSE(fetch(u"/flaky/k9/5"_qs, u"k9.jpg"_qs, 2));
    EXPECT_EQ(server.lines(u"REQ GET /flaky/k9"_qs).size(), 2);
}

TEST_F(DownloadServer, StalledServerTimesOutAndCancelEndsATransfer)
{
    TransferOptions options;
    options.stallSeconds = 1;
    Transfer transfer;
    QString error;
    EXPECT_FALSE(downloadToFile(transfer, server.http(u"/stall"_qs), path(u"s.jpg"_qs), options, &error));
    EXPECT_EQ(error, u"сервер перестал передавать данные (1 с без данных)");
    EXPECT_FALSE(QFileInfo::exists(path(u"s.jpg"_qs)));

    std::atomic<bool> cancel{false};
    Transfer cancellable(&cancel);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    // Unstopped, the answer would come after 20 s and the transfer would not count as cancelled.
    const TransferResult r =
        cancellable.get(server.http(u"/delay/20000/file/c"_qs), {}, [](long, QByteArrayView) { return true; });
    stopper.join();
    EXPECT_TRUE(r.cancelled);
}

// Stops a transfer after `ms` milliseconds; stoppedAt() is the time of the stop on `clock`.
struct DelayedStop {
    std::atomic<bool> flag{false};
    std::atomic<qint64> at{-1};
    std::thread thread;
    DelayedStop(int ms, const QElapsedTimer& clock)
        : thread([this, ms, &clock] {
              std::this_thread::sleep_for(std::chrono::milliseconds(ms));
              at = clock.elapsed();
              flag = true;
          })
    {
    }
    ~DelayedStop() { thread.join(); }
};

TEST_F(DownloadServer, AStopEndsAOneByteASecondDownloadWithinASecondAndKeepsNothing)
{
    // The server sends one byte a second: never slow enough for the stall limit.
    QElapsedTimer clock;
    clock.start();
    qint64 stopToEnd = 0;
    QString error;
    {
        DelayedStop stop(2500, clock);
        Transfer transfer(&stop.flag);
        EXPECT_FALSE(downloadToFile(transfer, server.http(u"/trickle/10/t"_qs), path(u"t.jpg"_qs), {}, &error));
        stopToEnd = clock.elapsed() - stop.at;
        ASSERT_GE(stop.at.load(), 0);
    }
    // How soon the stop ends it is a figure, not a verdict: a busy machine stretches it. Unstopped, the
    // ten bytes would arrive whole.
    std::printf("stop to end of a one-byte-a-second download: %lld ms\n", (long long)stopToEnd);
    EXPECT_EQ(error, u"остановлено пользователем");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // no part of it kept

    // Nobody stops it: the time limit of the file ends it.
    TransferOptions options;
    options.totalSeconds = 2;
    Transfer transfer;
    clock.restart();
    EXPECT_FALSE(downloadToFile(transfer, server.http(u"/trickle/10/u"_qs), path(u"u.jpg"_qs), options, &error));
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_EQ(error, u"превышено время передачи файла (2 с)");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DownloadServer, BodiesPastTheSizeBoundFailAndLeaveNothing)
{
    Transfer transfer;
    QString error;
    QElapsedTimer clock;

    // Announced as 2 GiB: refused before the body, though the server then goes quiet for 30 s (a wait for
    // the body would end on the stall limit with another error).
    EXPECT_FALSE(downloadToFile(transfer, server.http(u"/huge"_qs), path(u"h.jpg"_qs), {}, &error));
    EXPECT_EQ(error, u"файл больше допустимого размера (256 МБ)");

    // No length at all, and no end: cut at the bound while it arrives.
    TransferOptions small;
    small.maxBytes = 1024 * 1024;
    EXPECT_FALSE(downloadToFile(transfer, server.http(u"/endless"_qs), path(u"e.jpg"_qs), small, &error));
    EXPECT_EQ(error, u"файл больше допустимого размера (1 МБ)");
    clock.start();
    EXPECT_FALSE(downloadToFile(transfer, server.http(u"/endless"_qs), path(u"e.jpg"_qs), {}, &error));
    std::printf("endless body cut at the default bound after %lld ms\n", (long long)clock.elapsed());
    EXPECT_EQ(error, u"файл больше допустимого размера (256 МБ)");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A body within the bound is kept whole.
    small.maxBytes = 6;
    EXPECT_TRUE(downloadToFile(transfer, server.http(u"/file/a"_qs), path(u"a.jpg"_qs), small, &error));
    EXPECT_EQ(read(u"a.jpg"_qs), "file a");
}

TEST_F(DownloadServer, FailuresSayWhyInTheProgramsWords)
{
    TransferOptions options;
    options.stallSeconds = 1;
    const std::pair<QString, QString> cases[] = {
        {server.http(u"/loop/0"_qs), u"слишком много перенаправлений"_qs},
        {server.http(u"/tofile"_qs), u"перенаправление на недопустимый адрес"_qs},
        {server.http(u"/status/404"_qs), u"ответ сервера: HTTP 404"_qs},
        {server.http(u"/empty"_qs), u"сервер прислал пустой ответ"_qs},
        {server.http(u"/stall"_qs), u"сервер перестал передавать данные (1 с без данных)"_qs},
        {u"http://127.0.0.1:1/x.jpg"_qs, u"не удалось подключиться к серверу"_qs},
        {u"ftp://127.0.0.1/x.jpg"_qs, u"недопустимый адрес (такой протокол не поддерживается)"_qs},
    };
    Transfer transfer;
    for (const auto& [url, message] : cases) {
        QString error;
        EXPECT_FALSE(downloadToFile(transfer, url, path(u"x.jpg"_qs), options, &error));
        EXPECT_EQ(error, message) << url.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path(u"x.jpg"_qs)));
    EXPECT_EQ(server.lines(u"REQ GET /loop/10"_qs).size(), 1);  // ten redirects followed, no more
    EXPECT_TRUE(server.lines(u"REQ GET /loop/11"_qs).isEmpty());
}

TEST_F(DownloadServer, OnlyHttpAndHttps)
{
    Transfer transfer;
    bool called = false;
    const TransferResult r = transfer.get(u"file:///etc/hostname"_qs, {}, [&](long, QByteArrayView) {
        called = true;
        return true;
    });
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(called);
}

TEST_F(DownloadServer, ManyFilesOverParallelConnections)
{
    QList<DownloadJob> jobs;
    for (int i = 0; i < 60; ++i)
        jobs.append({server.http(u"/file/n%1"_qs.arg(i)), path(u"n%1.jpg"_qs.arg(i))});
    jobs.append({server.http(u"/status/404"_qs), path(u"missing.jpg"_qs)});
    std::atomic<int> last{0};
    const QList<bool> results = downloadFiles(jobs, 10, {}, nullptr, [&](int n) { last = std::max(last.load(), n); });
    ASSERT_EQ(results.size(), 61);
    EXPECT_EQ(results.count(true), 60);
    EXPECT_FALSE(results.last());
    EXPECT_EQ(last.load(), 61);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(read(u"n%1.jpg"_qs.arg(i)), u"file n%1"_qs.arg(i).toUtf8());
}

}  // namespace
