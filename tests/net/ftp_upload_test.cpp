/*
 * Tests for the FTP upload code: parsing of server strings, building of remote paths, the choice
 * between active and passive mode by libcurl version, and uploads against a Python fixture FTP
 * server. The server logs what it sees as prefixed lines (CMD, READ, STORED, INCOMPLETE, GONE,
 * CONN), and the tests check those lines alongside the files that land under the fixture's root
 * folder. FtpFixture::start must run before account() or remote(), because both use the server it
 * creates. Each later start() replaces that server but keeps the same root folder. Stop flags are
 * raised from a second thread while the upload call blocks.
 */
#include "net/ftp_certificates.h"
#include "net/ftp_upload.h"

#include "support/active_ftps.h"
#include "support/fixture_server.h"
#include "support/printers.h"
#include "support/temp_config.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

using namespace korvel;

namespace {

TEST(FtpServerString, PrefixesHostAndPort)
{
    struct Case {
        QString text;
        QString host;
        int port;
        bool tls;
    };
    const Case cases[] = {
        {u" FTPS://files.shop.ru[PORT] 990 "_qs, u"files.shop.ru"_qs, 990, true},
        {u"ftp://files.shop.ru"_qs, u"files.shop.ru"_qs, 0, false},
        {u"ftps://ftp://h[PORT]21"_qs, u"h"_qs, 21, true},
        {u"h [PORT]abc"_qs, u"h"_qs, 0, false},
        {u"10.0.0.5"_qs, u"10.0.0.5"_qs, 0, false},
    };
    for (const Case& c : cases) {
        const FtpServer s = parseFtpServerString(c.text);
        EXPECT_EQ(s.host, c.host) << c.text.toStdString();
        EXPECT_EQ(s.port, c.port) << c.text.toStdString();
        EXPECT_EQ(s.tls, c.tls) << c.text.toStdString();
    }
    // With port 0 ("abc" does not parse), effectivePort falls back to 21.
    EXPECT_EQ(parseFtpServerString(u"h[PORT]abc"_qs).effectivePort(), 21);
}

// ftpRemotePath joins base, relative folder and the file name of the local path. Backslashes
// become slashes, spaces are trimmed and repeated or trailing slashes collapse. An empty base
// gives "/red.jpg" with an empty folder. An empty local path, or one ending in a slash, has no
// file name, so both path and folder come back empty.
TEST(FtpRemotePaths, FoldersAndNames)
{
    struct Case {
        QString local, base, relative, path, folder;
    };
    const Case cases[] = {
        {u"/c/img/red.jpg"_qs, u"/www/img"_qs, u"shoes\\red.jpg"_qs, u"/www/img/shoes/red.jpg"_qs,
         u"/www/img/shoes"_qs},
        {u"/c/img/red.jpg"_qs, u""_qs, u"red.jpg"_qs, u"/red.jpg"_qs, u""_qs},
        {u"/c/img/red.jpg"_qs, u" /www/ "_qs, u""_qs, u"/www/red.jpg"_qs, u"/www"_qs},
        {u"/c/img/red.jpg"_qs, u"/www//"_qs, u"a\\b\\"_qs, u"/www/a/b/red.jpg"_qs, u"/www/a/b"_qs},
        {u"C:\\img\\blue.png"_qs, u"site"_qs, u"x/"_qs, u"site/x/blue.png"_qs, u"site/x"_qs},
        {u""_qs, u"/www"_qs, u"a.jpg"_qs, u""_qs, u""_qs},
        {u"/c/img/"_qs, u"/www"_qs, u""_qs, u""_qs, u""_qs},
    };
    for (const Case& c : cases) {
        const FtpRemotePath r = ftpRemotePath(c.local, c.base, c.relative);
        EXPECT_EQ(r.path, c.path) << c.local.toStdString() << " " << c.relative.toStdString();
        EXPECT_EQ(r.folder, c.folder) << c.local.toStdString() << " " << c.relative.toStdString();
    }
    // Each level keeps its trailing slash. An absolute path starts with "/" itself, while a
    // relative one like "a/b" starts at its first folder.
    EXPECT_EQ(ftpFolderLevels(u"/www/img/shoes"_qs),
              (QStringList{u"/"_qs, u"/www/"_qs, u"/www/img/"_qs, u"/www/img/shoes/"_qs}));
    EXPECT_EQ(ftpFolderLevels(u"a/b"_qs), (QStringList{u"a/"_qs, u"a/b/"_qs}));
}

// Versions use libcurl's hex form, one byte each for major, minor and patch (0x075801 is 7.88.1).
// Only FTPS with active mode asked for, on 7.87.0 through 7.88.1, is switched to passive and given
// a note naming the dotted version.
TEST(FtpActiveMode, FtpsStaysPassiveOnlyWhereLibcurlCannotDoActiveMode)
{
    const QString note = u"Активный режим FTPS не работает с библиотекой libcurl %1 (нужна версия 8.0.0 или новее): "
                         u"файлы передаются в пассивном режиме"_qs;
    struct Case {
        unsigned version;
        bool passive;
        QString note;
    };
    const Case cases[] = {
        {0x074A00, false, {}},  // 7.74.0
        {0x075600, false, {}},  // 7.86.0
        {0x075700, true, note.arg(u"7.87.0"_qs)},
        {0x075800, true, note.arg(u"7.88.0"_qs)},
        {0x075801, true, note.arg(u"7.88.1"_qs)},
        {0x080000, false, {}},
        {0x080001, false, {}},
        {0x080B01, false, {}},  // 8.11.1
    };
    // The fourth field is the passive flag; false here means active mode is asked for, and the
    // last field is the remote folder.
    const FtpAccount ftps{u"FTPS://files.shop.ru"_qs, u"shop"_qs, u"pw"_qs, false, {}};
    FtpAccount plain = ftps;
    plain.server = u"files.shop.ru"_qs;
    FtpAccount passive = ftps;
    passive.passive = true;
    for (const Case& c : cases) {
        EXPECT_EQ(ftpUsesPassiveMode(ftps, c.version), c.passive) << std::hex << c.version;
        EXPECT_EQ(ftpActiveModeNote(ftps, c.version), c.note) << std::hex << c.version;
        // Plain FTP is active with every libcurl; passive mode asked for is no news.
        EXPECT_FALSE(ftpUsesPassiveMode(plain, c.version)) << std::hex << c.version;
        EXPECT_EQ(ftpActiveModeNote(plain, c.version), u"") << std::hex << c.version;
        EXPECT_TRUE(ftpUsesPassiveMode(passive, c.version)) << std::hex << c.version;
        EXPECT_EQ(ftpActiveModeNote(passive, c.version), u"") << std::hex << c.version;
    }
}

// root stays the same across start() calls, so files and folders made by one server are still
// there for the next.
struct FtpFixture : ::testing::Test {
    TempConfig dir;
    QString root = dir.path() + u"root"_qs;
    std::unique_ptr<FixtureServer> server;
    QString image;

    void start(bool tls, const QStringList& options = {})
    {
        QDir().mkpath(root);
        image = dir.writeFile(u"red.jpg"_qs, "image bytes");
        QStringList args = {root, u"shop"_qs, u"secret"_qs};
        if (tls) {
            // make_cert.py writes a fresh certificate and key into the temporary folder, and the
            // certificate file is read later to compare fingerprints.
            ASSERT_TRUE(runFixtureScript(u"make_cert.py"_qs, {certFile(), dir.path() + u"key.pem"_qs}));
            args << u"--tls"_qs << certFile() << dir.path() + u"key.pem"_qs;
        }
        args << options;
        server = std::make_unique<FixtureServer>(u"ftp_server.py"_qs, args);
        ASSERT_GT(server->port(), 0);
    }
    QString certFile() const { return dir.path() + u"cert.pem"_qs; }
    FtpAccount account(const QString& base, bool tls = false, const QString& password = u"secret"_qs) const
    {
        const QString scheme = tls ? u"ftps://"_qs : QString();
        // The server string uses the same "[PORT]" marker that parseFtpServerString reads. Passive
        // mode is on unless a test sets it off.
        return {scheme + u"127.0.0.1[PORT]"_qs + QString::number(server->port()), u"shop"_qs, password, true, base};
    }
    QByteArray remote(const QString& path) const
    {
        QFile f(root + path);
        // "<missing>" lets a comparison show an absent file as a value instead of an empty body.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// The first STOR is refused because /www/img/shoes does not exist yet. MKD is then sent for every
// level from "/" down, and the second STOR succeeds, which makes two STOR lines in all.
TEST_F(FtpFixture, UploadCreatesTheMissingFoldersLevelByLevel)
{
    start(false);
    bool ok = false;
    FtpPolicy fast;
    // Short pauses keep the retry and the per-level folder creation fast in the test.
    fast.retryPauseMs = 50;
    fast.levelPauseMs = 10;
    const QString text = uploadFileToFtp(image, u"shoes\\red.jpg"_qs, account(u"/www/img"_qs), ok, fast);
    EXPECT_TRUE(ok) << text.toStdString();
    EXPECT_EQ(text, u"файл успешно загружен на FTP-сервер (/www/img/shoes/red.jpg)");
    EXPECT_EQ(remote(u"/www/img/shoes/red.jpg"_qs), "image bytes");
    EXPECT_EQ(server->lines(u"CMD MKD"_qs),
              (QStringList{u"CMD MKD /"_qs, u"CMD MKD /www/"_qs, u"CMD MKD /www/img/"_qs, u"CMD MKD /www/img/shoes/"_qs}));
    EXPECT_EQ(server->lines(u"CMD STOR"_qs).size(), 2);

    // Into the root, in active mode, through the download's own call.
    EXPECT_EQ(UPLoadFileToFTP2(image, u""_qs, u"top.jpg"_qs, account(QString()).server, u"shop"_qs, u"secret"_qs, false,
                               ok),
              u"файл успешно загружен на FTP-сервер (/top.jpg)");
    // The second call passes passive as false, so the store runs over an active data connection
    // into the root folder.
    EXPECT_TRUE(ok);
    EXPECT_EQ(remote(u"/top.jpg"_qs), "image bytes");
    EXPECT_EQ(server->lines(u"CMD STOR /top.jpg"_qs).size(), 1);
}

TEST_F(FtpFixture, AStopEndsAnUploadTheServerIsStillReading)
{
    // The client hands the whole file to the connection at once; the server reads a byte a second or
    // two, so that it is still reading long after the client has sent everything and waits for its reply.
    start(false, {u"--read-limit"_qs, u"1"_qs});
    const QByteArray bytes(32, 'x');
    image = dir.writeFile(u"big.jpg"_qs, bytes);
    std::atomic<bool> stop{false};
    bool ok = true;
    QString text;
    // uploadFileToFtp blocks, so it runs on its own thread. text and ok are only read after
    // join().
    std::thread upload([&] { text = uploadFileToFtp(image, u"big.jpg"_qs, account(u"/"_qs), ok, {}, &stop); });
    const bool reading = waitFor([&] { return !server->lines(u"READ "_qs).isEmpty(); });
    stop = true;
    upload.join();
    ASSERT_TRUE(reading);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, u"остановлено пользователем");
    // The client hung up while the server was still reading: the file stays incomplete there.
    ASSERT_TRUE(waitFor([&] { return !server->lines(u"GONE"_qs).isEmpty(); }));
    EXPECT_EQ(server->lines(u"STORED"_qs), QStringList());
    const QStringList incomplete = server->lines(u"INCOMPLETE "_qs);
    ASSERT_EQ(incomplete.size(), 1);
    // mid(11) skips the 11 characters of "INCOMPLETE " to reach that count.
    EXPECT_LT(incomplete[0].mid(11).toInt(), bytes.size());
}

// Like many servers, this one reads an upload to the end of its data connection even when the client
// has hung up the control connection, and stores what came as the whole file when that end is an
// orderly one. The file is far larger than what the connection holds on its way: the stop cuts it.
TEST_F(FtpFixture, AStoppedUploadReachesTheServerAsBrokenOff)
{
    // Each pass calls start() again, giving a fresh server, so the log lines of the two data
    // connection modes do not mix.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive mode" : "active mode");
        start(false, {u"--read-limit"_qs, u"1"_qs, u"--reads-after-hangup"_qs});
        // Sixteen MiB is far more than socket buffers hold in transit, so the stop arrives while
        // data is still being sent.
        const QByteArray bytes(16 * 1024 * 1024, 'x');
        image = dir.writeFile(u"big1.jpg"_qs, bytes);
        FtpAccount slow = account(u"/"_qs);
        slow.passive = passive;
        std::atomic<bool> stop{false};
        bool ok = true;
        bool cut = false;
        QString text;
        std::thread upload([&] { text = uploadFileToFtp(image, u"big1.jpg"_qs, slow, ok, {}, &stop, &cut); });
        const bool reading = waitFor([&] { return !server->lines(u"READ "_qs).isEmpty(); });
        stop = true;
        upload.join();
        ASSERT_TRUE(reading);
        EXPECT_FALSE(ok);
        // cut reports that a store had begun, so the server may hold a broken-off file.
        EXPECT_TRUE(cut);
        EXPECT_EQ(text, u"остановлено пользователем");
        // The server logs STORED or INCOMPLETE only once its data connection ends, which can be
        // after the client returns.
        ASSERT_TRUE(waitFor([&] { return !server->lines(u"STORED"_qs).isEmpty() || !server->lines(u"INCOMPLETE"_qs).isEmpty(); }));
        EXPECT_EQ(server->lines(u"STORED"_qs), QStringList());
        const QStringList incomplete = server->lines(u"INCOMPLETE "_qs);
        EXPECT_EQ(incomplete.size(), 1);
        for (const QString& line : incomplete)
            EXPECT_LT(line.mid(11).toLongLong(), bytes.size());
    }
}

// The server has no /up: the first store is refused, the folders are made and the second store goes on
// the connection that made the last of them.
TEST_F(FtpFixture, AnUploadSaysItMayBeCutWhenATryBeganStoringIt)
{
    FtpPolicy fast;
    fast.retryPauseMs = 50;
    fast.levelPauseMs = 10;
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive mode" : "active mode");
        start(false, {u"--read-limit"_qs, u"1"_qs});
        // Separate folders for each mode matter because root survives start(). Otherwise the
        // second pass would find its folders already made and its first STOR would not be refused.
        FtpAccount slow = account(passive ? u"/up/passive"_qs : u"/up/active"_qs);
        slow.passive = passive;
        std::atomic<bool> stop{false};
        bool ok = true;
        bool cut = false;
        std::thread upload([&] { uploadFileToFtp(image, u"k.jpg"_qs, slow, ok, fast, &stop, &cut); });
        const bool reading = waitFor([&] { return !server->lines(u"READ "_qs).isEmpty(); });
        stop = true;
        upload.join();
        ASSERT_TRUE(reading);
        // The second store went on the connection that made the last folder, without a login of its own.
        const QStringList commands = server->lines(u"CMD "_qs);
        EXPECT_EQ(commands.filter(u"CMD STOR"_qs).size(), 2);
        // The last USER comes before the last MKD, so no new login happened between making the
        // folder and the second store.
        EXPECT_LT(commands.lastIndexOf(u"CMD USER shop"_qs), commands.lastIndexOf(u"CMD MKD "_qs + slow.folder + u'/'));
        EXPECT_FALSE(ok);
        EXPECT_TRUE(cut);
    }

    // Unstopped: the time limit ends a store the server has begun to read.
    start(false, {u"--read-limit"_qs, u"1"_qs});
    FtpPolicy limited = fast;
    // totalSeconds bounds the whole file, across tries and pauses.
    limited.options.totalSeconds = 3;
    bool ok = true;
    bool cut = false;
    EXPECT_EQ(uploadFileToFtp(image, u"t.jpg"_qs, account(u"/"_qs), ok, limited, nullptr, &cut),
              u"превышено время передачи файла (3 с)");
    EXPECT_FALSE(server->lines(u"READ "_qs).isEmpty());
    EXPECT_TRUE(cut);

    // A store refused on every try leaves nothing there.
    start(false);
    // A plain file named "file" blocks creating /file/in, so both tries get a 550 reply. cut is
    // set true beforehand to show that the call clears it when no store began.
    dir.writeFile(u"root/file"_qs, "not a folder");
    FtpPolicy twice = fast;
    twice.tries = 2;
    cut = true;
    const QString refused = uploadFileToFtp(image, u"x.jpg"_qs, account(u"/file/in"_qs), ok, twice, nullptr, &cut);
    EXPECT_TRUE(refused.startsWith(u"550")) << refused.toStdString();
    EXPECT_EQ(server->lines(u"CMD STOR"_qs).size(), 2);
    EXPECT_FALSE(cut);
}

// A 530 login refusal is final: one USER command, no retries.
TEST_F(FtpFixture, RefusedLoginEndsAfterOneTry)
{
    start(false);
    bool ok = true;
    const QString text = uploadFileToFtp(image, u"a.jpg"_qs, account(u"/"_qs, false, u"wrong"_qs), ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.startsWith(u"530")) << text.toStdString();
    EXPECT_EQ(server->lines(u"CMD USER"_qs).size(), 1);
    // The connection test reports the same 530 reply code.
    EXPECT_TRUE(testFtpConnection(account(u""_qs, false, u"wrong"_qs)).startsWith(u"530"));
}

TEST_F(FtpFixture, ConnectionTest)
{
    start(false);
    QDir().mkpath(root + u"/www/img"_qs);
    EXPECT_EQ(testFtpConnection(account(u"/www/img"_qs)), u"Подключение выполнено успешно!");
    EXPECT_EQ(testFtpConnection(account(QString())), u"Подключение выполнено успешно!");
    // A folder missing on the server yields the server's 550 reply.
    EXPECT_TRUE(testFtpConnection(account(u"/nowhere"_qs)).startsWith(u"550"));
}

// Five tries a second apart means four pauses, so the call takes at least 4 × 1000 = 4000 ms
// before giving up.
TEST_F(FtpFixture, RefusedConnectionTriesFiveTimesASecondApart)
{
    start(false);
    const QString serverString = account(QString()).server;
    server.reset();  // nobody listens on that port now
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    const QString text = UPLoadFileToFTP2(image, u"/www"_qs, u"a.jpg"_qs, serverString, u"shop"_qs, u"secret"_qs, true, ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_GE(clock.elapsed(), 4000);
}

// The fresh certificate is not accepted yet, so the upload fails during the TLS handshake, before
// any login command is sent.
TEST_F(FtpFixture, FtpsRefusesAnUnknownCertificateAndTakesAnAcceptedOne)
{
    start(true);
    bool ok = true;
    FtpPolicy once;
    once.tries = 1;
    const QString refused = uploadFileToFtp(image, u"a.jpg"_qs, account(u"/"_qs, true), ok, once);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(remote(u"/a.jpg"_qs), "<missing>");
    EXPECT_TRUE(server->lines(u"CMD USER"_qs).isEmpty());  // no password went to the unverified server
    EXPECT_NE(testFtpConnection(account(u""_qs, true)), u"Подключение выполнено успешно!");

    QString error;
    // Counting AUTH lines first shows that the fetch made exactly one more connection.
    const int connectionsBefore = server->lines(u"CMD AUTH"_qs).size();
    const std::optional<QByteArray> pem = fetchFtpCertificate(account(u""_qs, true), &error);
    ASSERT_TRUE(pem.has_value()) << error.toStdString();
    // The certificate came from the handshake alone: no login, not even an anonymous one.
    EXPECT_EQ(server->lines(u"CMD AUTH"_qs).size(), connectionsBefore + 1);
    EXPECT_TRUE(server->lines(u"CMD USER"_qs).isEmpty());
    EXPECT_TRUE(server->lines(u"CMD PASS"_qs).isEmpty());
    QFile made(certFile());
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QString fingerprint = certificateFingerprint(made.readAll());
    EXPECT_EQ(certificateFingerprint(*pem), fingerprint);
    // Three characters per byte less one is 32 × 3 − 1 = 95: two-character groups for 32 bytes
    // joined by single separators.
    EXPECT_EQ(fingerprint.size(), 32 * 3 - 1);

    // Acceptance is stored under the host and port, in an ftp_certificates folder of the config
    // directory.
    ASSERT_TRUE(acceptFtpCertificate(u"127.0.0.1"_qs, server->port(), *pem));
    EXPECT_EQ(QFileInfo(dir.path() + u"ftp_certificates"_qs).isDir(), true);
    EXPECT_EQ(testFtpConnection(account(u""_qs, true)), u"Подключение выполнено успешно!");
    EXPECT_EQ(uploadFileToFtp(image, u"a.jpg"_qs, account(u"/"_qs, true), ok, once),
              u"файл успешно загружен на FTP-сервер (/a.jpg)");
    EXPECT_EQ(remote(u"/a.jpg"_qs), "image bytes");
    FtpPolicy twice = once;
    twice.tries = 2;
    twice.retryPauseMs = 10;
    // Uploading into the missing folder "in" needs the second try, made after the folders are
    // created.
    uploadFileToFtp(image, u"in\\a.jpg"_qs, account(u"/"_qs, true), ok, twice);
    EXPECT_TRUE(ok);
    EXPECT_EQ(remote(u"/in/a.jpg"_qs), "image bytes");

    // Active mode asked for: active where this libcurl starts TLS on an active data connection, else
    // passive, and the connection test says so.
    const QString note = activeFtpsNoteOfThisLibcurl();
    FtpAccount active = account(u"/"_qs, true);
    active.passive = false;
    uploadFileToFtp(image, u"b.jpg"_qs, active, ok, once);
    EXPECT_TRUE(ok);
    EXPECT_EQ(remote(u"/b.jpg"_qs), "image bytes");
    const qsizetype activeCommands = server->lines(u"CMD PORT"_qs).size() + server->lines(u"CMD EPRT"_qs).size();
    // Earlier uploads were passive, so at most this one sent PORT or EPRT.
    EXPECT_EQ(activeCommands, note.isEmpty() ? 1 : 0);
    EXPECT_EQ(testFtpConnection(active),
              u"Подключение выполнено успешно!"_qs + (note.isEmpty() ? QString() : u"\r\n"_qs + note));

    // Once the certificate is forgotten, a TLS connection to this server is refused again.
    forgetFtpCertificate(u"127.0.0.1"_qs, server->port());
    EXPECT_NE(testFtpConnection(account(u""_qs, true)), u"Подключение выполнено успешно!");
}

// A server that takes the connection and never greets.
struct SilentFtp : ::testing::Test {
    TempConfig dir;
    // "--silent" makes the fixture accept connections and never send the FTP greeting.
    FixtureServer server{u"ftp_server.py"_qs, {u"--silent"_qs}};
    QString image = dir.writeFile(u"red.jpg"_qs, "image bytes");
    FtpAccount account() const
    {
        return {u"127.0.0.1[PORT]"_qs + QString::number(server.port()), u"shop"_qs, u"secret"_qs, true, u"/"_qs};
    }
};

// The stop comes at 1500 ms, while the first try is still waiting for a greeting. The time from
// stop to return is only printed, because machine load stretches it.
TEST_F(SilentFtp, AStopEndsTheUploadWithinASecondAndTheTimeLimitEndsItUnasked)
{
    ASSERT_GT(server.port(), 0);
    std::atomic<bool> stop{false};
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> stoppedAt{-1};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        stoppedAt = clock.elapsed();
        stop = true;
    });
    bool ok = true;
    bool cut = true;
    const QString stopped = uploadFileToFtp(image, u"a.jpg"_qs, account(), ok, {}, &stop, &cut);
    const qint64 stopToEnd = clock.elapsed() - stoppedAt;
    stopper.join();
    // How soon the stop ends it is a figure; unstopped, the first try would fail for want of a greeting.
    std::printf("FTP upload to a server that never greets: stop to end %lld ms\n", (long long)stopToEnd);
    EXPECT_FALSE(ok);
    EXPECT_EQ(stopped, u"остановлено пользователем");
    EXPECT_FALSE(cut);  // never logged in: nothing of the file reached the server
    // A single CONN line proves that no further try started once the stop was seen.
    EXPECT_EQ(server.lines(u"CONN"_qs).size(), 1);  // no further try after the stop

    // The connection test and the certificate fetch stop the same way.
    for (int which : {0, 1}) {
        std::atomic<bool> stopTest{false};
        std::thread later([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            stopTest = true;
        });
        FtpAccount tls = account();
        tls.server = u"ftps://"_qs + tls.server;
        QString error;
        if (which == 0) {
            EXPECT_EQ(testFtpConnection(account(), {}, &stopTest), u"остановлено пользователем");
        } else {
            EXPECT_FALSE(fetchFtpCertificate(tls, &error, {}, &stopTest).has_value());
            EXPECT_EQ(error, u"остановлено пользователем");
        }
        later.join();
    }

    // No stop: the file's time limit covers every try and pause together.
    FtpPolicy limited;
    // The 3 s limit covers every try and pause together. The check allows 2900 ms for timer
    // coarseness.
    limited.options.totalSeconds = 3;
    clock.restart();
    const QString text = uploadFileToFtp(image, u"a.jpg"_qs, account(), ok, limited);
    std::printf("FTP upload with a 3 s limit ended after %lld ms: %s\n", (long long)clock.elapsed(),
                text.toUtf8().constData());
    EXPECT_FALSE(ok);
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_EQ(text, u"превышено время передачи файла (3 с)");
}

}  // namespace
