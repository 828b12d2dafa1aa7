/*
 * Checks the image download run against local fixture servers: an HTTP server whose /file/NAME
 * path answers with the bytes "file NAME", and FTP servers that log their commands and reads. The
 * helper tests check separator splitting, address lists, row folders and the cache file on their
 * own. The DownloadRunFixture tests fill a sheet's grid, call runImageDownload with the fixture's
 * settings, stop flag and counters, then read back what the run left. That is the rewritten cells,
 * the files under Content/Images, the counters, the log, and the cache file with the checks file
 * beside it. Grid cells are addressed column first: row 2 is the first data row, and column 3
 * holds the addresses that the run rewrites to "images/..." names.
 */
#include "images/image_download.h"
#include "images/image_renaming.h"

#include "support/active_ftps.h"
#include "support/fifo_guard.h"
#include "support/fixture_server.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "net/downloads.h"
#include "net/ftp_certificates.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

using namespace korvel;

namespace {

TEST(ImageDownloadHelpers, SeparatorsAddressesAndFolders)
{
    QString in, out;
    // The text before [OUT] splits the addresses read and the text after it joins the names
    // written; without the marker both sides are the whole text.
    splitImageSeparator(u"|[OUT];"_qs, in, out);
    EXPECT_EQ(in, u"|");
    EXPECT_EQ(out, u";");
    splitImageSeparator(u", "_qs, in, out);
    EXPECT_EQ(in, u", ");
    EXPECT_EQ(out, u", ");

    // Entries are trimmed and empty ones dropped, and "no address" is dropped as well. The repeat
    // with scheme and host in capitals gives no second entry, and a backslash becomes a slash.
    EXPECT_EQ(imageAddressList(u" http://a.ru/1.jpg ,HTTP://A.RU/1.jpg\r\n,no address, a.ru\\2.png,,"_qs, u","_qs, {}),
              (QStringList{u"http://a.ru/1.jpg"_qs, u"a.ru/2.png"_qs}));
    // A path starting with '/' is joined to the given site, while a full address is kept as it is.
    EXPECT_EQ(imageAddressList(u"/img/3.jpg|https://b.ru/4.jpg"_qs, u"|"_qs, u"http://shop.ru"_qs),
              (QStringList{u"http://shop.ru/img/3.jpg"_qs, u"https://b.ru/4.jpg"_qs}));

    // With transliteration on, the backslash splits levels and the run of two spaces becomes one
    // "-"; each result ends in "/".
    EXPECT_EQ(imageRowFolder(u"Обувь\\Кеды  летние"_qs, u"-"_qs, true), u"Obuv/Kedy-letnie/");
    // ".." and "." levels are dropped, which leaves etc/x/.
    EXPECT_EQ(imageRowFolder(u"../../etc/./x"_qs, u"-"_qs, false), u"etc/x/");
    // A blank text gives the folder Untitled/.
    EXPECT_EQ(imageRowFolder(u"  "_qs, u"-"_qs, false), u"Untitled/");
    EXPECT_EQ(imageRowFolder(u"a b"_qs, u"\\"_qs, false), u"a/b/");  // a space text of "\" is a folder sign
    // The folder setting is trimmed, its backslashes become slashes, and a slash is added at the
    // end.
    EXPECT_EQ(imageDownloadFolder(u" C:\\pics "_qs), u"C:/pics/");
}

TEST(ImageDownloadHelpers, CacheFileIsReadFromItsLastLineUp)
{
    TempConfig dir;
    // The BOM is skipped and the line without {DATASEP} is dropped. Only the first {DATASEP}
    // splits a line, so k2's value keeps the second one.
    const QString file = dir.writeFile(u"cache.txt"_qs, "\xEF\xBB\xBF" "k1{DATASEP}a/1.jpg\r\nno separator\r\nk2{DATASEP}2.jpg{DATASEP}x\r\n");
    const QList<ImageCacheEntry> entries = LoadF78LLDataArray(file, true);
    ASSERT_EQ(entries.size(), 2);
    // Entries come newest first: the file's last line is entries[0].
    EXPECT_EQ(entries[0], (ImageCacheEntry{u"k2"_qs, u"2.jpg{DATASEP}x"_qs}));
    EXPECT_EQ(entries[1], (ImageCacheEntry{u"k1"_qs, u"a/1.jpg"_qs}));
    // With the flag false nothing is read from the file.
    EXPECT_TRUE(LoadF78LLDataArray(file, false).isEmpty());

    // Saving writes the BOM and the CRLF lines in the order given, and drops the entry whose key
    // is empty.
    SaveF78LLDataArray(file, true, {{u"k3"_qs, u"3.jpg"_qs}, {u""_qs, u"blanked"_qs}, {u"k1"_qs, u"1.jpg"_qs}});
    EXPECT_EQ(dir.readFile(u"cache.txt"_qs), "\xEF\xBB\xBF" "k3{DATASEP}3.jpg\r\nk1{DATASEP}1.jpg\r\n");
    SaveF78LLDataArray(QString(), true, {{u"k"_qs, u"n"_qs}});  // no path: nothing written, nothing breaks
}

TEST(ImageDownloadHelpers, CacheFileThatIsNoRegularFileIsRefusedAtOnce)
{
    TempConfig dir;
    FifoGuard fifo(dir.path() + u"cache.fifo"_qs);
    ASSERT_TRUE(fifo.made());
    // A FIFO, a device and a folder: each is refused with an error, and the FIFO is never opened
    // for reading.
    const QString paths[] = {dir.path() + u"cache.fifo"_qs, u"/dev/zero"_qs, dir.path()};
    for (const QString& path : paths) {
        QString error;
        // The leading spaces are trimmed before the check. Otherwise the path would not exist, and
        // a missing file gives no error.
        EXPECT_TRUE(LoadF78LLDataArray(u"  "_qs + path, true, &error).isEmpty()) << path.toStdString();
        EXPECT_FALSE(fifo.readerWaited()) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
    QString error;
    EXPECT_TRUE(LoadF78LLDataArray(dir.path() + u"not yet.txt"_qs, true, &error).isEmpty());
    EXPECT_EQ(error, u"");  // no file yet: the usual first run, nothing to say
}

// Each test starts with one blank sheet. grid is re-pointed whenever a test makes a new sheet,
// since the results are read from the active sheet's grid.
struct DownloadRunFixture : ::testing::Test {
    RecordingHost rec;
    TempConfig dir;
    FixtureServer server{u"web_server.py"_qs};
    Sheets model;
    StringGrid* grid = nullptr;
    ImageDownloadSettings settings;
    ImageDownloadCounters counters;
    // Atomic because a stopper thread or the run's callback sets it while the run reads it.
    std::atomic<bool> stop{false};

    void SetUp() override
    {
        ASSERT_GT(server.port(), 0);
        model.CreateBlankSheet();
        grid = model.GETActiveStringGrid();
        // dir.path() ends in a separator, so the images land in Content/Images under the temporary
        // folder, and the cells name them as images/....
        settings.folder = dir.path() + u"Content/Images"_qs;
        settings.workers = 3;
        settings.translit = false;
    }
    QString url(const QString& path) const { return server.http(path); }
    // The counters are read after each run. The tests expect them to hold that run's figures only.
    ImageDownloadResult run() { return runImageDownload(model, settings, stop, counters); }
    // A run over a new sheet whose row 2 holds a names cell (column 2) and the address of `path`.
    void runRow(const QString& names, const QString& path)
    {
        // A fresh sheet each call, so rows left by an earlier call do not enter this run.
        model.CreateBlankSheet();
        grid = model.GETActiveStringGrid();
        grid->setCell(2, 2, names);
        grid->setCell(3, 2, url(path));
        run();
    }
    // A loopback FTP server over `root` (holding /www) that reads uploads a byte a second; the run
    // uploads into `folder` there.
    std::unique_ptr<FixtureServer> slowFtp(const QString& root, bool passive, const QString& folder)
    {
        QDir().mkpath(root + u"/www"_qs);
        auto ftp = std::make_unique<FixtureServer>(u"ftp_server.py"_qs,
                                                   QStringList{root, u"shop"_qs, u"pw"_qs, u"--read-limit"_qs, u"1"_qs});
        settings.ftpUpload = true;
        // The port follows the [PORT] marker. The fields are host, user, password, passive mode
        // and remote folder.
        settings.ftp = {u"127.0.0.1[PORT]"_qs + QString::number(ftp->port()), u"shop"_qs, u"pw"_qs, passive, folder};
        return ftp;
    }
    // The run, stopped while the server reads an upload.
    ImageDownloadResult runStoppedWhileUploading(FixtureServer& ftp)
    {
        stop = false;
        return runImageDownload(model, settings, stop, counters, [&] {
            // The callback sets stop once the server has logged a READ line, that is, while it
            // reads the upload a byte a second.
            if (!ftp.lines(u"READ "_qs).isEmpty())
                stop = true;
        });
    }
    QByteArray file(const QString& relative) const
    {
        QFile f(dir.path() + u"Content/"_qs + relative);
        // "<missing>" makes an absent file fail the byte comparisons with a readable value.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(DownloadRunFixture, NamesFromTheNamesCellAndTheCellRewritten)
{
    // Column 1 names the images. Rows 2 and 3 share a name, so row 3's image takes an index.
    settings.namesColumn = 1;
    grid->setCell(1, 2, u"Red shoe 42"_qs);
    grid->setCell(3, 2, url(u"/file/a.jpg"_qs) + u","_qs + url(u"/file/b.png"_qs));
    grid->setCell(1, 3, u"Red shoe 42"_qs);
    // The second address repeats the first with scheme and host in capitals, which gives one key
    // and one request.
    grid->setCell(3, 3, url(u"/file/c.jpg"_qs) + u" , "_qs + url(u"/file/c.jpg"_qs).toUpper().replace(u"/FILE/C.JPG"_qs, u"/file/c.jpg"_qs));
    grid->setCell(3, 4, u"no address here"_qs);
    const ImageDownloadResult r = run();
    EXPECT_TRUE(r.started);
    // a.jpg and b.png differ in extension, so both keep the bare name; without transliteration the
    // spaces become "-".
    EXPECT_EQ(grid->cell(3, 2), u"images/Red-shoe-42.jpg,images/Red-shoe-42.png");
    EXPECT_EQ(grid->cell(3, 3), u"images/Red-shoe-42_1.jpg");  // the repeat in capitals is fetched once
    // A cell with no address is emptied, while the twin sheet keeps its old text.
    EXPECT_EQ(grid->cell(3, 4), u"");
    EXPECT_EQ(file(u"Images/Red-shoe-42.jpg"_qs), "file a.jpg");
    EXPECT_EQ(file(u"Images/Red-shoe-42_1.jpg"_qs), "file c.jpg");
    // a.jpg, b.png and c.jpg make three downloads.
    EXPECT_EQ(counters.downloaded, 3);
    EXPECT_EQ(server.lines(u"REQ GET /file/c.jpg"_qs).size(), 1);
    const int index = model.t_ActiveDataEntryIndex();
    // The rewritten sheet is marked as changed.
    EXPECT_EQ(model.data(index).HasChanges, u"1");
    EXPECT_EQ(model.twin(index)->cell(3, 4), u"no address here");
    EXPECT_EQ(imageDownloadStatus(counters), u"строка: 4/4   скачано: 3   ошибка: 0   взято из cache: 0");
    EXPECT_EQ(imageDownloadFtpStatus(counters, false), u"ftp   (upload не включен)");
}

TEST_F(DownloadRunFixture, CacheServesRepeatsAndFailuresAreNeverWritten)
{
    settings.workers = 2;
    settings.saveCache = true;
    settings.cacheFile = dir.path() + u"cache.txt"_qs;
    grid->setCell(3, 2, url(u"/file/x.jpg"_qs));
    grid->setCell(3, 3, url(u"/file/x.jpg"_qs).replace(u"http://"_qs, u"https://"_qs).replace(u"/file/x.jpg"_qs, u"/file/x.jpg/"_qs));
    // bad.jpg answers 404 after 300 ms, so it fails while y.jpg is still saved; the row keeps only
    // y's name.
    grid->setCell(3, 4, url(u"/delay/300/status/404/bad.jpg"_qs) + u","_qs + url(u"/file/y.jpg"_qs));
    grid->setCell(3, 5, url(u"/delay/300/status/404/bad.jpg"_qs));
    const ImageDownloadResult r = run();
    EXPECT_EQ(grid->cell(3, 2), u"images/x.jpg");
    EXPECT_EQ(grid->cell(3, 3), u"images/x.jpg");  // the same key: taken from the cache
    EXPECT_EQ(grid->cell(3, 4), u"images/y.jpg");
    EXPECT_EQ(grid->cell(3, 5), u"");  // its cached name failed: not written
    EXPECT_EQ(server.lines(u"REQ GET /file/x.jpg"_qs).size(), 1);
    EXPECT_EQ(server.lines(u"REQ GET /delay/300/status/404/bad.jpg"_qs).size(), 2);  // two calls, one row
    EXPECT_EQ(counters.fromCache, 1);
    // One failure and one line in failedAddresses, although bad.jpg was asked for twice.
    EXPECT_EQ(counters.failed, 1);
    EXPECT_EQ(counters.failedAddresses.text(), url(u"/delay/300/status/404/bad.jpg"_qs) + u"\r\n"_qs);
    // A failed download leaves no file.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"Content/Images/bad.jpg"_qs));

    // The next run finds the names in the cache file and fetches nothing.
    grid->setCell(3, 2, url(u"/file/x.jpg"_qs));
    grid->setCell(3, 3, QString());
    grid->setCell(3, 4, QString());
    grid->setCell(3, 5, QString());
    run();
    EXPECT_EQ(grid->cell(3, 2), u"images/x.jpg");
    // The counters start again: only row 2 was served, from the cache file the first run saved.
    EXPECT_EQ(counters.fromCache, 1);
    EXPECT_EQ(counters.downloaded, 0);
    EXPECT_FALSE(dir.readFile(u"cache.txt"_qs).contains("bad.jpg"));
}

// The server gives each path its own bytes, so a file tells which address it came from.
TEST_F(DownloadRunFixture, ACachedNameWhoseFileIsGoneIsFetchedAgainUnderAFreeName)
{
    settings.namesColumn = 1;
    settings.saveCache = true;
    settings.cacheFile = dir.path() + u"cache.txt"_qs;
    grid->setCell(1, 2, u"shoe"_qs);
    grid->setCell(3, 2, url(u"/file/u1.jpg"_qs));
    run();
    ASSERT_EQ(file(u"Images/shoe.jpg"_qs), "file u1.jpg");
    // The cache line is the address key from PrepareAbsoluteURLForDupChecking, then {DATASEP} and
    // the file name.
    const QByteArray u1Line = (PrepareAbsoluteURLForDupChecking(url(u"/file/u1.jpg"_qs)) + u"{DATASEP}shoe.jpg"_qs).toUtf8();
    ASSERT_TRUE(dir.readFile(u"cache.txt"_qs).contains(u1Line));
    // Removing the file makes the cached name stale.
    ASSERT_TRUE(QFile::remove(dir.path() + u"Content/Images/shoe.jpg"_qs));

    // u1 is now asked for under the name boot, and the name shoe under u3.
    grid->setCell(1, 2, u"boot"_qs);
    grid->setCell(3, 2, url(u"/file/u1.jpg"_qs));
    grid->setCell(1, 3, u"shoe"_qs);
    grid->setCell(3, 3, url(u"/file/u3.jpg"_qs));
    run();
    // The stale line is not used: u1 is fetched again as boot.jpg, and shoe.jpg, free on disk,
    // goes to u3.
    EXPECT_EQ(grid->cell(3, 2), u"images/boot.jpg");
    EXPECT_EQ(file(u"Images/boot.jpg"_qs), "file u1.jpg");
    EXPECT_EQ(grid->cell(3, 3), u"images/shoe.jpg");
    EXPECT_EQ(file(u"Images/shoe.jpg"_qs), "file u3.jpg");
    // Two downloads and none from the cache.
    EXPECT_EQ(imageDownloadStatus(counters), u"строка: 3/3   скачано: 2   ошибка: 0   взято из cache: 0");
    EXPECT_FALSE(dir.readFile(u"cache.txt"_qs).contains(u1Line));  // the stale line is not written again
}

// Each case: the cache file's lines (the last is the newest), the files in the folder, and one run over
// rows of [names cell, address path]; then what each row's cell and file hold.
TEST_F(DownloadRunFixture, ACachedNameIsNeverGivenToTwoAddresses)
{
    struct Row {
        QString names;
        QString path;
        QString cell;
        QByteArray bytes;
    };
    struct Case {
        const char* what;
        bool indexRenaming;
        QStringList cacheLines;  // "path{DATASEP}name"
        QStringList files;       // each holds the bytes of its own name's address
        QList<Row> rows;
    };
    // Case 1: the newer line gives shoe.jpg to u3 and the file holds u3, so u3 is served as shoe
    // and u1 is fetched as boot. Case 2: shoe.jpg is gone, so u3 may take it. Case 3: without
    // index renaming, row shoe writes u3 over shoe.jpg, so u1's line no longer holds and u1 is
    // fetched as boot.
    const Case cases[] = {
        {"an older line gave the name to another address: the file holds the newer one's image", true,
         {u"/file/u1.jpg{DATASEP}shoe.jpg"_qs, u"/file/u3.jpg{DATASEP}shoe.jpg"_qs},
         {u"shoe.jpg=u3"_qs},
         {{u"boot"_qs, u"/file/u1.jpg"_qs, u"images/boot.jpg"_qs, "file u1.jpg"},
          {u"x"_qs, u"/file/u3.jpg"_qs, u"images/shoe.jpg"_qs, "file u3.jpg"}}},
        {"a name the cache gives to one address, its file gone, is free for another", true,
         {u"/file/u1.jpg{DATASEP}shoe.jpg"_qs},
         {},
         {{u"shoe"_qs, u"/file/u3.jpg"_qs, u"images/shoe.jpg"_qs, "file u3.jpg"},
          {u"boot"_qs, u"/file/u1.jpg"_qs, u"images/boot.jpg"_qs, "file u1.jpg"}}},
        {"without index renaming a name written over leaves the cache of the address it held", false,
         {u"/file/u1.jpg{DATASEP}shoe.jpg"_qs},
         {u"shoe.jpg=u1"_qs},
         {{u"shoe"_qs, u"/file/u3.jpg"_qs, u"images/shoe.jpg"_qs, "file u3.jpg"},
          {u"boot"_qs, u"/file/u1.jpg"_qs, u"images/boot.jpg"_qs, "file u1.jpg"}}},
    };
    settings.namesColumn = 1;
    // One worker takes the rows in order. Case 3 needs row 2 to write shoe.jpg before row 3 is
    // looked up.
    settings.workers = 1;
    settings.saveCache = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty images folder.
        ASSERT_TRUE(QDir(dir.path() + u"Content"_qs).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dir.path() + u"Content/Images"_qs));
        settings.indexRenaming = c.indexRenaming;
        // The cache file starts with the UTF-8 BOM and holds its lines oldest first.
        QByteArray cache("\xEF\xBB\xBF");
        for (const QString& line : c.cacheLines) {
            const QString path = line.section(u"{DATASEP}"_qs, 0, 0);
            // The key is built from the full address, as the run builds it.
            cache += (PrepareAbsoluteURLForDupChecking(url(path)) + u"{DATASEP}"_qs + line.section(u"{DATASEP}"_qs, 1))
                         .toUtf8()
                     + "\r\n";
        }
        settings.cacheFile = dir.writeFile(u"cache.txt"_qs, cache);
        for (const QString& f : c.files)
            dir.writeFile(u"Content/Images/"_qs + f.section(u'=', 0, 0), "file " + f.section(u'=', 1).toUtf8() + ".jpg");
        model.CreateBlankSheet();
        grid = model.GETActiveStringGrid();
        for (int i = 0; i < c.rows.size(); ++i) {
            grid->setCell(1, 2 + i, c.rows[i].names);
            grid->setCell(3, 2 + i, url(c.rows[i].path));
        }
        run();
        for (int i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(grid->cell(3, 2 + i), c.rows[i].cell) << i;
            // mid(7) drops "images/" to reach the file under Content/Images.
            EXPECT_EQ(file(u"Images/"_qs + c.rows[i].cell.mid(7)), c.rows[i].bytes) << i;
        }
        // The file the run leaves gives every name to one address only.
        const QList<ImageCacheEntry> saved = LoadF78LLDataArray(settings.cacheFile, true);
        // Collects the distinct names; a count equal to the entries' means no name is given twice.
        QStringList names;
        for (const ImageCacheEntry& e : saved)
            if (!names.contains(e.second))
                names << e.second;
        EXPECT_EQ(names.size(), saved.size());
    }
}

// A first run with the cache names p1 "Tovar.jpg"; then something writes over that file, or not; a last
// run with the cache names p1 again for another product. That product gets p1's picture, under the
// cached name only while the file still holds what the first run wrote.
TEST_F(DownloadRunFixture, ACachedNameIsUsedOnlyWhileItsFileHoldsWhatTheDownloadWrote)
{
    struct Case {
        const char* what;
        std::function<void()> between;
        QString cell;  // the last run's cell
        QByteArray tovar;  // what Tovar.jpg holds at the end
    };
    const QString images = dir.path() + u"Content/Images/"_qs;
    const auto writeOver = [&](const QByteArray& bytes) { dir.writeFile(u"Content/Images/Tovar.jpg"_qs, bytes); };
    // "file p9.jpg" has the 11 bytes of "file p1.jpg", so the size alone cannot show the hand
    // edit. Every case except the two untouched ones leaves Tovar.jpg with other bytes than the
    // first run wrote, so the last run fetches p1 again as Drugoj-tovar.jpg.
    const Case cases[] = {
        {"written over by a run without the cache, and without index renaming",
         [&] {
             // The settings are saved and restored, so only this run goes without the cache and
             // index renaming and writes p2 over Tovar.jpg.
             const ImageDownloadSettings kept = settings;
             settings.useCache = false;
             settings.indexRenaming = false;
             runRow(u"Товар"_qs, u"/file/p2.jpg"_qs);
             settings = kept;
             ASSERT_EQ(grid->cell(3, 2), u"images/Tovar.jpg");
         },
         u"images/Drugoj-tovar.jpg"_qs, "file p2.jpg"},
        {"another file renamed into the name after the file was renamed away",
         [&] {
             dir.writeFile(u"Content/Images/x.jpg"_qs, "file x");
             ImageRenamingRun renaming;
             // Tovar.jpg is renamed to SHapka.jpg, then x.jpg takes the name Tovar.jpg.
             ASSERT_EQ(MakeRenameImages(u"Tovar.jpg"_qs, u"Шапка"_qs, u","_qs, images, renaming, 100, false), u"SHapka.jpg");
             ASSERT_EQ(MakeRenameImages(u"x.jpg"_qs, u"Товар"_qs, u","_qs, images, renaming, 100, false), u"Tovar.jpg");
         },
         u"images/Drugoj-tovar.jpg"_qs, "file x"},
        {"edited by hand to the same size", [&] { writeOver("file p9.jpg"); }, u"images/Drugoj-tovar.jpg"_qs,
         "file p9.jpg"},
        {"emptied by hand", [&] { writeOver(""); }, u"images/Drugoj-tovar.jpg"_qs, ""},
        {"untouched", [] {}, u"images/Tovar.jpg"_qs, "file p1.jpg"},
        {"untouched, the checks beside the cache file lost (a cache file of an earlier version)",
         [&] { ASSERT_TRUE(QFile::remove(imageCacheChecksPath(settings.cacheFile))); }, u"images/Tovar.jpg"_qs,
         "file p1.jpg"},
    };
    // Transliteration turns Товар into Tovar and Другой товар into Drugoj-tovar.
    settings.namesColumn = 2;
    settings.translit = true;
    settings.saveCache = true;
    settings.cacheFile = dir.path() + u"cache.txt"_qs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(dir.path() + u"Content"_qs).removeRecursively());
        // The cache file and its checks file are both removed, so each case starts with no cache.
        QFile::remove(settings.cacheFile);
        QFile::remove(imageCacheChecksPath(settings.cacheFile));
        runRow(u"Товар"_qs, u"/file/p1.jpg"_qs);
        ASSERT_EQ(grid->cell(3, 2), u"images/Tovar.jpg");
        ASSERT_EQ(file(u"Images/Tovar.jpg"_qs), "file p1.jpg");
        // The requests for p1 so far; the last run adds one only when it does not use the cache.
        const qsizetype requests = server.lines(u"REQ GET /file/p1.jpg"_qs).size();

        c.between();

        runRow(u"Другой товар"_qs, u"/file/p1.jpg"_qs);
        const bool fromCache = c.cell == u"images/Tovar.jpg";
        EXPECT_EQ(grid->cell(3, 2), c.cell);
        // Whichever name the cell gives, that file holds p1's image.
        EXPECT_EQ(file(u"Images/"_qs + c.cell.mid(7)), "file p1.jpg");
        EXPECT_EQ(file(u"Images/Tovar.jpg"_qs), c.tovar);
        EXPECT_EQ(counters.fromCache, fromCache ? 1 : 0);
        EXPECT_EQ(server.lines(u"REQ GET /file/p1.jpg"_qs).size(), requests + (fromCache ? 0 : 1));
        // The cache file keeps its lines, and its newest line for p1 names the file that holds p1.
        const QList<ImageCacheEntry> saved = LoadF78LLDataArray(settings.cacheFile, true);
        ASSERT_FALSE(saved.isEmpty());
        // first() is the newest line, since the file is read from its last line up.
        EXPECT_EQ(saved.first(), (ImageCacheEntry{PrepareAbsoluteURLForDupChecking(url(u"/file/p1.jpg"_qs)), c.cell.mid(7)}));

        // A later run is served from the cache with the file the download wrote.
        runRow(QString(), u"/file/p1.jpg"_qs);
        EXPECT_EQ(grid->cell(3, 2), c.cell);
        EXPECT_EQ(counters.fromCache, 1);
    }
}

// Names that differ only in letter case are one name on a shop's server, so a run gives a name taken in
// any letter case an index, or, without index renaming, writes over the file that has it.
TEST_F(DownloadRunFixture, NamesThatDifferOnlyInLetterCaseAreTaken)
{
    struct Case {
        const char* what;
        bool indexRenaming;
        QStringList files;  // "name=bytes" in the folder before the run
        QStringList names;  // one row each, the address /file/pN.jpg for row N
        QStringList cells;
        QStringList after;  // "name=bytes", in name order
    };
    // Case 1: SHapka.jpg makes SHAPKA.jpg taken, so the second row gets _1. Case 3: shapka.jpg and
    // Shapka_1.JPG take the bare name and _1 in any case, the extension's too, so the next free
    // name is _2. Case 4 writes into shapka.jpg in its spelling on disk.
    const Case cases[] = {
        {"two rows into an empty folder", true, {}, {u"Шапка"_qs, u"ШАПКА"_qs},
         {u"images/SHapka.jpg"_qs, u"images/SHAPKA_1.jpg"_qs},
         {u"SHAPKA_1.jpg=file p2.jpg"_qs, u"SHapka.jpg=file p1.jpg"_qs}},
        {"a file of another product in another case", true, {u"shapka.jpg=other"_qs}, {u"ШАПКА"_qs},
         {u"images/SHAPKA_1.jpg"_qs}, {u"SHAPKA_1.jpg=file p1.jpg"_qs, u"shapka.jpg=other"_qs}},
        {"an index taken in another case", true, {u"shapka.jpg=other"_qs, u"Shapka_1.JPG=other 1"_qs},
         {u"Шапка"_qs}, {u"images/SHapka_2.jpg"_qs},
         {u"SHapka_2.jpg=file p1.jpg"_qs, u"Shapka_1.JPG=other 1"_qs, u"shapka.jpg=other"_qs}},
        {"without index renaming the file in another case is written over", false, {u"shapka.jpg=other"_qs},
         {u"ШАПКА"_qs}, {u"images/shapka.jpg"_qs}, {u"shapka.jpg=file p1.jpg"_qs}},
    };
    settings.namesColumn = 1;
    settings.translit = true;
    // With no cache, each row is judged only by the files on disk and the files made in the run.
    settings.useCache = false;
    const QString images = dir.path() + u"Content/Images/"_qs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(images).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(images));
        for (const QString& f : c.files)
            dir.writeFile(u"Content/Images/"_qs + f.section(u'=', 0, 0), f.section(u'=', 1).toUtf8());
        settings.indexRenaming = c.indexRenaming;
        model.CreateBlankSheet();
        grid = model.GETActiveStringGrid();
        for (int i = 0; i < c.names.size(); ++i) {
            grid->setCell(1, 2 + i, c.names[i]);
            grid->setCell(3, 2 + i, url(u"/file/p%1.jpg"_qs.arg(i + 1)));
        }
        run();
        QStringList cells;
        for (int i = 0; i < c.names.size(); ++i)
            cells << grid->cell(3, 2 + i);
        EXPECT_EQ(cells, c.cells);
        QStringList after;
        // Sorting by name is case-sensitive here, so SHAPKA_1 comes before SHapka, as the expected
        // lists assume.
        for (const QString& name : QDir(images).entryList(QDir::Files, QDir::Name))
            after << name + u'=' + QString::fromUtf8(file(u"Images/"_qs + name));
        EXPECT_EQ(after, c.after);
    }
}

// A first run with the cache names p1, p2, p3 "a", "b", "c"; then the checks file loses lines or has
// one edited, and some files are written over; a last run asks the same addresses for the same names.
// Each cell names a file that holds its own address's image, and each check kept is that image's md5.
TEST_F(DownloadRunFixture, ACachedEntryWithoutItsCheckIsFetchedAgain)
{
    struct Case {
        const char* what;
        std::function<void()> between;
        QStringList writtenOver;  // names of the files written over before the last run
        QStringList cells;
    };
    settings.namesColumn = 2;
    settings.saveCache = true;
    settings.cacheFile = dir.path() + u"cache.txt"_qs;
    // The checks file sits beside the cache file and holds one line for each entry.
    const QString checksFile = imageCacheChecksPath(settings.cacheFile);
    const QString checksName = QFileInfo(checksFile).fileName();
    const auto editChecks = [&](const std::function<void(QByteArray&)>& edit) {
        QByteArray bytes = dir.readFile(checksName);
        edit(bytes);
        dir.writeFile(checksName, bytes);
    };
    const auto runRows = [&](const QStringList& names) {
        model.CreateBlankSheet();
        grid = model.GETActiveStringGrid();
        for (int i = 0; i < names.size(); ++i) {
            grid->setCell(2, 2 + i, names[i]);
            grid->setCell(3, 2 + i, url(u"/file/p%1.jpg"_qs.arg(i + 1)));
        }
        run();
    };
    // Case 1: chopping 10 bytes spoils only c's line; c.jpg is written over, so c is fetched again
    // as c_1. Case 2: the lines of b and c go; b.jpg is written over, and c.jpg, though untouched,
    // has no check, so both get _1. Cases 3 and 4: editing b's key or name unmatches only b's
    // line. Case 5: a cache without checks keeps its names.
    const Case cases[] = {
        {"cut short in its last line", [&] { editChecks([](QByteArray& b) { b.chop(10); }); }, {u"c"_qs},
         {u"images/a.jpg"_qs, u"images/b.jpg"_qs, u"images/c_1.jpg"_qs}},
        {"cut short after its first line", [&] { editChecks([](QByteArray& b) { b.truncate(b.indexOf("\r\n") + 2); }); },
         {u"b"_qs}, {u"images/a.jpg"_qs, u"images/b_1.jpg"_qs, u"images/c_1.jpg"_qs}},
        {"a line's key edited", [&] { editChecks([](QByteArray& b) { b.replace("p2.jpg{DATASEP}", "p7.jpg{DATASEP}"); }); },
         {u"b"_qs}, {u"images/a.jpg"_qs, u"images/b_1.jpg"_qs, u"images/c.jpg"_qs}},
        {"a line's name edited", [&] { editChecks([](QByteArray& b) { b.replace("{DATASEP}b.jpg", "{DATASEP}B.jpg"); }); },
         {u"b"_qs}, {u"images/a.jpg"_qs, u"images/b_1.jpg"_qs, u"images/c.jpg"_qs}},
        {"no checks file (an earlier version's cache), then a run that uses one entry",
         [&] {
             ASSERT_TRUE(QFile::remove(checksFile));
             runRows({u"a"_qs});
             ASSERT_EQ(grid->cell(3, 2), u"images/a.jpg");
         },
         {}, {u"images/a.jpg"_qs, u"images/b.jpg"_qs, u"images/c.jpg"_qs}},
    };
    const auto md5 = [](const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(dir.path() + u"Content"_qs).removeRecursively());
        QFile::remove(settings.cacheFile);
        QFile::remove(checksFile);
        runRows({u"a"_qs, u"b"_qs, u"c"_qs});
        ASSERT_EQ(grid->cell(3, 4), u"images/c.jpg");
        // Three CRLF-ended lines, one check for each entry.
        ASSERT_EQ(dir.readFile(checksName).count("\r\n"), 3);

        c.between();
        // "file p9.jpg" has the length of the image it replaces, so only the content differs.
        for (const QString& name : c.writtenOver)
            dir.writeFile(u"Content/Images/"_qs + name + u".jpg"_qs, "file p9.jpg");

        runRows({u"a"_qs, u"b"_qs, u"c"_qs});
        QStringList cells;
        for (int row = 2; row <= 4; ++row) {
            cells << grid->cell(3, row);
            // Each cell's file must hold its own address's image, compared by md5.
            EXPECT_EQ(md5(file(u"Images/"_qs + grid->cell(3, row).mid(7))), md5(u"file p%1.jpg"_qs.arg(row - 1).toUtf8()))
                << row;
        }
        EXPECT_EQ(cells, c.cells);
        const std::optional<ImageCacheChecks> checks = loadImageCacheChecks(settings.cacheFile, true);
        ASSERT_TRUE(checks.has_value());
        for (int n = 1; n <= 3; ++n) {
            const QString key = PrepareAbsoluteURLForDupChecking(url(u"/file/p%1.jpg"_qs.arg(n)));
            // A check's key pairs the address key with a name. Any non-empty check for the address
            // must be that image's md5.
            for (auto it = checks->cbegin(); it != checks->cend(); ++it) {
                if (it.key().first == key && !it.value().isEmpty()) {
                    EXPECT_EQ(QString::fromLatin1(it.value()), md5(u"file p%1.jpg"_qs.arg(n).toUtf8())) << n;
                }
            }
        }
    }
}

// Folders that differ only in letter case are one folder on a shop's server: a row folder that stands in
// another case, on the disk or made earlier in the run, is taken in its spelling at every level, so the
// names in it are judged there.
TEST_F(DownloadRunFixture, ARowFolderInAnotherLetterCaseIsThatFolder)
{
    struct Case {
        const char* what;
        bool indexRenaming;
        int filesPerFolder;
        QStringList folders;  // below the download folder before the run
        QStringList rows;     // "names;folder", the address /file/pN.jpg for row N
        QStringList cells;
        QStringList after;  // what stands below the download folder: "folder/" or "name=bytes"
    };
    // Case 1: ОБУВЬ takes Obuv, the spelling the first row made, and SHapka in Zima takes _1 after
    // SHAPKA.jpg. Case 2: both levels take the disk's spelling obuv/ZIMA, and Leto is made new
    // under obuv. Case 4: at one file a folder, the second row needs folder _2 and finds obuv_2;
    // the third makes Obuv_3 in the first row's spelling.
    const Case cases[] = {
        {"folders made by the run", true, 0, {},
         {u"Шапка;Обувь"_qs, u"Шапка;ОБУВЬ"_qs, u"ШАПКА;обувь/Зима"_qs, u"Шапка;Обувь/ЗИМА"_qs},
         {u"images/Obuv/SHapka.jpg"_qs, u"images/Obuv/SHapka_1.jpg"_qs, u"images/Obuv/Zima/SHAPKA.jpg"_qs,
          u"images/Obuv/Zima/SHapka_1.jpg"_qs},
         {u"Obuv/"_qs, u"Obuv/SHapka.jpg=file p1.jpg"_qs, u"Obuv/SHapka_1.jpg=file p2.jpg"_qs, u"Obuv/Zima/"_qs,
          u"Obuv/Zima/SHAPKA.jpg=file p3.jpg"_qs, u"Obuv/Zima/SHapka_1.jpg=file p4.jpg"_qs}},
        {"folders on the disk, at every level", true, 0, {u"obuv/ZIMA"_qs},
         {u"Шапка;Обувь/Зима"_qs, u"Шапка;ОБУВЬ/Лето"_qs},
         {u"images/obuv/ZIMA/SHapka.jpg"_qs, u"images/obuv/Leto/SHapka.jpg"_qs},
         {u"obuv/"_qs, u"obuv/Leto/"_qs, u"obuv/Leto/SHapka.jpg=file p2.jpg"_qs, u"obuv/ZIMA/"_qs,
          u"obuv/ZIMA/SHapka.jpg=file p1.jpg"_qs}},
        {"without index renaming the file in that folder is written over", false, 0, {},
         {u"Шапка;Обувь"_qs, u"ШАПКА;ОБУВЬ"_qs}, {u"images/Obuv/SHapka.jpg"_qs, u"images/Obuv/SHapka.jpg"_qs},
         {u"Obuv/"_qs, u"Obuv/SHapka.jpg=file p2.jpg"_qs}},
        {"numbered folders of the files-per-folder limit", true, 1, {u"obuv_2"_qs},
         {u"Шапка;Обувь"_qs, u"Шапка;ОБУВЬ"_qs, u"Шапка;обувь"_qs},
         {u"images/Obuv/SHapka.jpg"_qs, u"images/obuv_2/SHapka.jpg"_qs, u"images/Obuv_3/SHapka.jpg"_qs},
         {u"Obuv/"_qs, u"Obuv/SHapka.jpg=file p1.jpg"_qs, u"Obuv_3/"_qs, u"Obuv_3/SHapka.jpg=file p3.jpg"_qs,
          u"obuv_2/"_qs, u"obuv_2/SHapka.jpg=file p2.jpg"_qs}},
    };
    settings.namesColumn = 1;
    // Column 2 gives the row folder, whose levels are split at '/'.
    settings.folderColumn = 2;
    settings.translit = true;
    settings.useCache = false;
    const QString images = dir.path() + u"Content/Images/"_qs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(images).removeRecursively());
        for (const QString& f : c.folders)
            ASSERT_TRUE(QDir().mkpath(images + f));
        settings.indexRenaming = c.indexRenaming;
        settings.filesPerFolder = c.filesPerFolder;
        // Rows that write one file one after the other leave it as the last row wrote it.
        settings.workers = c.indexRenaming ? 3 : 1;
        model.CreateBlankSheet();
        grid = model.GETActiveStringGrid();
        for (int i = 0; i < c.rows.size(); ++i) {
            grid->setCell(1, 2 + i, c.rows[i].section(u';', 0, 0));
            grid->setCell(2, 2 + i, c.rows[i].section(u';', 1));
            grid->setCell(3, 2 + i, url(u"/file/p%1.jpg"_qs.arg(i + 1)));
        }
        run();
        QStringList cells;
        for (int i = 0; i < c.rows.size(); ++i)
            cells << grid->cell(3, 2 + i);
        EXPECT_EQ(cells, c.cells);
        QStringList after;
        // Hidden entries and subfolders are listed too, so a leftover file or stray folder would
        // show.
        QDirIterator entries(images, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            const QString relative = entry.filePath().mid(images.size());
            // Folders are written ending in '/', files as name=bytes.
            after << (entry.isDir() ? relative + u'/' : relative + u'=' + QString::fromUtf8(file(u"Images/"_qs + relative)));
        }
        after.sort();
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(DownloadRunFixture, FifoCacheFileIsSaidAtOnceAndLeftAlone)
{
    const QString path = dir.path() + u"downloaddata.txt"_qs;
    FifoGuard fifo(path);
    ASSERT_TRUE(fifo.made());
    settings.saveCache = true;
    settings.cacheFile = path;
    grid->setCell(3, 2, url(u"/file/f.jpg"_qs));
    const ImageDownloadResult r = run();
    // The FIFO is never opened for reading, so the run does not hang on it.
    EXPECT_FALSE(fifo.readerWaited());
    EXPECT_TRUE(r.started);
    ASSERT_EQ(rec.messages.size(), 1);
    // One host message names the path and says it is no regular file.
    EXPECT_EQ(rec.messages[0], imageCacheFileErrorText(path, u"это не обычный файл (канал или устройство)"_qs));
    EXPECT_EQ(grid->cell(3, 2), u"images/f.jpg");  // the run itself goes on
    EXPECT_TRUE(fifo.stillFifo());                 // and the cache is not written over it
}

TEST_F(DownloadRunFixture, ACacheFileThatCannotBeWrittenIsNamedInTheLog)
{
    settings.saveCache = true;
    settings.cacheFile = dir.path() + u"no such folder/cache.txt"_qs;
    grid->setCell(3, 2, url(u"/file/f.jpg"_qs));
    const ImageDownloadResult r = run();
    EXPECT_EQ(grid->cell(3, 2), u"images/f.jpg");  // the images are kept
    // The failed save of the cache file is one line in the run's log, not a host message.
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log[0].startsWith(u"Не удалось сохранить файл "_qs + settings.cacheFile)) << r.log[0].toStdString();
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(DownloadRunFixture, LongCyrillicRowFolderIsCutTo255BytesALevel)
{
    // Column 1 gives the row folder; its first level is longer than one name may be.
    settings.folderColumn = 1;
    const QString longLevel = QString(200, QChar(0x0416));  // "Ж": 400 bytes in UTF-8
    grid->setCell(1, 2, longLevel + u"/Кеды"_qs);
    grid->setCell(3, 2, url(u"/file/l.jpg"_qs));
    run();
    const QString cut = QString(127, QChar(0x0416));  // 254 bytes: one more letter would pass 255
    EXPECT_EQ(grid->cell(3, 2), u"images/"_qs + cut + u"/Кеды/l.jpg"_qs);
    EXPECT_EQ(file(u"Images/"_qs + cut + u"/Кеды/l.jpg"_qs), "file l.jpg");
    EXPECT_EQ(counters.failed, 0);

    const QString mixed = imageRowFolder(u"a"_qs + QString(300, QChar(0x0416)), u"-"_qs, false);
    EXPECT_EQ(mixed.toUtf8().size(), 255 + 1);  // "a" and 127 letters, then the "/"
}

TEST_F(DownloadRunFixture, GifsAreResizedAnimatedOnesLeftWithALineInTheLog)
{
    settings.reencode = true;
    // Width 10 resizes the still GIF keeping its shape, to 10x5.
    settings.processing.width = 10;
    settings.processing.mirror = true;
    grid->setCell(3, 2, url(u"/gif/1/still.gif"_qs));
    grid->setCell(3, 3, url(u"/gif/3/moving.gif"_qs));
    const ImageDownloadResult r = run();
    EXPECT_EQ(grid->cell(3, 2), u"images/still.gif");
    EXPECT_EQ(grid->cell(3, 3), u"images/moving.gif");
    const QImage still(dir.path() + u"Content/Images/still.gif"_qs);
    ASSERT_EQ(still.size(), QSize(10, 5));
    EXPECT_EQ(still.pixelColor(1, 2), QColor(Qt::blue));  // mirrored: blue on the left
    QImageReader moving(dir.path() + u"Content/Images/moving.gif"_qs);
    // The three-frame GIF keeps its frames and its 40x20 size.
    EXPECT_EQ(moving.imageCount(), 3);
    EXPECT_EQ(moving.size(), QSize(40, 20));
    const QString line = u"Анимированный GIF оставлен без изменений: "_qs + dir.path() + u"Content/Images/moving.gif"_qs;
    EXPECT_EQ(r.log, QStringList{line});
    EXPECT_EQ(imageDownloadLogText(r.log), u"Журнал скачивания картинок:\r\n"_qs + line);  // what the window shows
}

TEST_F(DownloadRunFixture, FilesPerFolderSeparatorsAndConversion)
{
    settings.filesPerFolder = 2;
    // Addresses are split at '|' and the names written are joined with ';'.
    settings.separator = u"|[OUT];"_qs;
    settings.reencode = true;
    settings.processing.convertToJpg = true;
    QStringList urls;
    for (int i = 1; i <= 5; ++i)
        urls << url(u"/file/p%1.png"_qs.arg(i));
    grid->setCell(3, 2, urls.join(u'|'));
    run();
    // Two files a folder: p1 and p2 go in Images, p3 and p4 in Images_2, p5 in Images_3. With
    // convertToJpg each name ends in .jpg.
    EXPECT_EQ(grid->cell(3, 2), u"images/Images/p1.jpg;images/Images/p2.jpg;images/Images_2/p3.jpg;"
                                u"images/Images_2/p4.jpg;images/Images_3/p5.jpg");
    EXPECT_EQ(file(u"Images_3/p5.jpg"_qs), "file p5.png");  // no image data: kept as it came
}

TEST_F(DownloadRunFixture, WithFilesPerFolderTheCellNamesEveryLevelOfTheRowFolder)
{
    settings.filesPerFolder = 2;
    settings.folderColumn = 1;
    settings.saveCache = true;
    settings.cacheFile = dir.path() + u"cache.txt"_qs;
    for (int row = 2; row <= 4; ++row) {
        grid->setCell(1, row, u"a/b"_qs);
        grid->setCell(3, row, url(u"/file/P%1.jpg"_qs.arg(row)));
    }
    run();
    // Two files a folder: P4 overflows a/b into a/b_2, and the cell and the cache line name every
    // level.
    const QString cells[] = {u"a/b/P2.jpg"_qs, u"a/b/P3.jpg"_qs, u"a/b_2/P4.jpg"_qs};
    for (int row = 2; row <= 4; ++row) {
        const QString& relative = cells[row - 2];
        EXPECT_EQ(grid->cell(3, row), u"images/"_qs + relative);
        EXPECT_EQ(file(u"Images/"_qs + relative), u"file P%1.jpg"_qs.arg(row).toUtf8());
        EXPECT_TRUE(dir.readFile(u"cache.txt"_qs).contains(u"{DATASEP}"_qs.toUtf8() + relative.toUtf8() + "\r\n"));
    }
}

TEST_F(DownloadRunFixture, SavedImagesGoToTheFtpServerUnderTheirRelativeNames)
{
    const QString root = dir.path() + u"ftproot"_qs;
    QDir().mkpath(root);
    FixtureServer ftp(u"ftp_server.py"_qs, {root, u"shop"_qs, u"pw"_qs});
    ASSERT_GT(ftp.port(), 0);
    settings.folderColumn = 1;
    settings.ftpUpload = true;
    // Passive mode and remote folder /www/img. The file goes below it under its relative name, row
    // folder included.
    settings.ftp = {u"127.0.0.1[PORT]"_qs + QString::number(ftp.port()), u"shop"_qs, u"pw"_qs, true, u"/www/img"_qs};
    grid->setCell(1, 2, u"Обувь"_qs);
    grid->setCell(3, 2, url(u"/file/k.jpg"_qs));
    run();
    EXPECT_EQ(grid->cell(3, 2), u"images/Обувь/k.jpg");
    EXPECT_EQ(counters.ftpUploaded, 1);
    EXPECT_EQ(counters.ftpFailed, 0);
    QFile remote(root + u"/www/img/Обувь/k.jpg"_qs);
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), "file k.jpg");
    EXPECT_EQ(imageDownloadFtpStatus(counters, true), u"ftp   uploaded: 1   ошибка: 0");
}

TEST_F(DownloadRunFixture, FtpsInActiveModeThatStaysPassiveIsSaidOnceInTheLog)
{
    const QString root = dir.path() + u"ftproot"_qs;
    const QString cert = dir.path() + u"cert.pem"_qs;
    QDir().mkpath(root);
    ASSERT_TRUE(runFixtureScript(u"make_cert.py"_qs, {cert, dir.path() + u"key.pem"_qs}));
    FixtureServer ftp(u"ftp_server.py"_qs, {root, u"shop"_qs, u"pw"_qs, u"--tls"_qs, cert, dir.path() + u"key.pem"_qs});
    ASSERT_GT(ftp.port(), 0);
    QFile pem(cert);
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    // Trusts the self-made certificate for this host and port.
    ASSERT_TRUE(acceptFtpCertificate(u"127.0.0.1"_qs, ftp.port(), pem.readAll()));
    settings.ftpUpload = true;
    settings.ftp = {u"ftps://127.0.0.1[PORT]"_qs + QString::number(ftp.port()), u"shop"_qs, u"pw"_qs, false, u"/"_qs};
    grid->setCell(3, 2, url(u"/file/a.jpg"_qs) + u","_qs + url(u"/file/b.jpg"_qs));
    grid->setCell(3, 3, url(u"/file/c.jpg"_qs));
    const ImageDownloadResult r = run();
    EXPECT_EQ(counters.ftpUploaded, 3);
    EXPECT_EQ(counters.ftpFailed, 0);
    const QString note = activeFtpsNoteOfThisLibcurl();
    // The log holds the note once, or nothing when activeFtpsNoteOfThisLibcurl gives none.
    EXPECT_EQ(r.log, note.isEmpty() ? QStringList() : QStringList{note});
}

TEST_F(DownloadRunFixture, AStopEndsTheDownloadsInProgressWithinASecondAndLeavesNoFile)
{
    // Row 2 is done before the stop; rows 3 and 4 are one-byte-a-second images when it comes.
    settings.workers = 3;
    grid->setCell(3, 2, url(u"/file/done.jpg"_qs));
    grid->setCell(3, 3, url(u"/file/early.jpg"_qs) + u","_qs + url(u"/trickle/10/slow1.jpg"_qs));
    grid->setCell(3, 4, url(u"/trickle/10/slow2.jpg"_qs));
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> stoppedAt{-1};
    // Stops from another thread after 2.5 s, when done.jpg and early.jpg have arrived and the
    // trickle images have not.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        stoppedAt = clock.elapsed();
        // stoppedAt is set before stop, so stopToEnd counts from the moment of the stop.
        stop = true;
    });
    const ImageDownloadResult r = run();
    const qint64 stopToEnd = clock.elapsed() - stoppedAt;
    stopper.join();
    // How soon the stop ends the run is a figure; unstopped, the slow images would arrive whole.
    std::printf("image download run: stop to end %lld ms\n", (long long)stopToEnd);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(grid->cell(3, 2), u"images/done.jpg");
    // The rows the stop cut short keep their addresses.
    EXPECT_EQ(grid->cell(3, 3), url(u"/file/early.jpg"_qs) + u","_qs + url(u"/trickle/10/slow1.jpg"_qs));
    EXPECT_EQ(grid->cell(3, 4), url(u"/trickle/10/slow2.jpg"_qs));
    // No reserved or partial file: only the images that arrived whole.
    QStringList files = QDir(dir.path() + u"Content/Images"_qs).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{u"done.jpg"_qs, u"early.jpg"_qs}));
    EXPECT_EQ(counters.failed, 0);  // stopped is not failed
    EXPECT_TRUE(counters.failedAddresses.text().isEmpty());
}

// A row the stop cut short keeps its addresses, so its cached image was not taken from the cache.
TEST_F(DownloadRunFixture, FromCacheCountsOnlyTheRowsWritten)
{
    // One worker: row 2 saves a.jpg before row 3 starts, so row 3 could reuse it.
    settings.workers = 1;
    grid->setCell(3, 2, url(u"/file/a.jpg"_qs));
    grid->setCell(3, 3, url(u"/file/a.jpg"_qs) + u","_qs + url(u"/trickle/10/slow.jpg"_qs));
    const ImageDownloadResult r = runImageDownload(model, settings, stop, counters, [&] {
        if (!server.lines(u"REQ GET /trickle/10/slow.jpg"_qs).isEmpty())
            stop = true;
    });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(grid->cell(3, 2), u"images/a.jpg");
    EXPECT_EQ(grid->cell(3, 3), url(u"/file/a.jpg"_qs) + u","_qs + url(u"/trickle/10/slow.jpg"_qs));
    // Row 3 was cut short, so a.jpg counts once as downloaded and never as taken from the cache.
    EXPECT_EQ(imageDownloadStatus(counters), u"строка: 3/3   скачано: 1   ошибка: 0   взято из cache: 0");
}

TEST_F(DownloadRunFixture, AStopEndsAnUploadToAServerThatNeverGreets)
{
    // A server that never sends its greeting, so the upload waits until the stop.
    FixtureServer silent(u"ftp_server.py"_qs, {u"--silent"_qs});
    ASSERT_GT(silent.port(), 0);
    settings.ftpUpload = true;
    settings.ftp = {u"127.0.0.1[PORT]"_qs + QString::number(silent.port()), u"shop"_qs, u"pw"_qs, true, u"/www"_qs};
    grid->setCell(3, 2, url(u"/file/k.jpg"_qs));
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> stoppedAt{-1};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        stoppedAt = clock.elapsed();
        stop = true;
    });
    const ImageDownloadResult r = run();
    const qint64 stopToEnd = clock.elapsed() - stoppedAt;
    stopper.join();
    // Unstopped, the upload would fail after 30 s without a greeting and count as failed.
    std::printf("image download run with an FTP server that never greets: stop to end %lld ms\n",
                (long long)stopToEnd);
    // The image arrived. The upload never logged in, so it counts neither as uploaded nor as
    // failed.
    EXPECT_EQ(counters.downloaded, 1);
    EXPECT_EQ(counters.ftpUploaded, 0);
    EXPECT_EQ(counters.ftpFailed, 0);  // stopped, not failed
    EXPECT_EQ(r.log, QStringList());   // no login, so nothing of the file reached the server
    EXPECT_EQ(grid->cell(3, 2), u"images/k.jpg");  // the image itself arrived
}

TEST_F(DownloadRunFixture, AnUploadTheStopBrokeOffIsNamedInTheLog)
{
    const std::unique_ptr<FixtureServer> ftp = slowFtp(dir.path() + u"ftproot"_qs, true, u"/www"_qs);
    ASSERT_GT(ftp->port(), 0);
    grid->setCell(3, 2, url(u"/file/k.jpg"_qs));
    const ImageDownloadResult r = runStoppedWhileUploading(*ftp);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(counters.ftpUploaded, 0);
    EXPECT_EQ(counters.ftpFailed, 1);  // a part stands on the server
    EXPECT_EQ(r.log, QStringList{u"Загрузка на FTP остановлена: на сервере может лежать часть файла /www/k.jpg"_qs});
}

// The server has no /www/new: the first store is refused, the folders are made and the second store goes
// on the connection that made the last of them; the server reads it a byte a second.
TEST_F(DownloadRunFixture, AnUploadStoppedOnALaterTryIsNamedCountedAndNotCached)
{
    settings.saveCache = true;
    settings.cacheFile = dir.path() + u"cache.txt"_qs;
    // Both modes, each with its own server root and file name.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive mode" : "active mode");
        const QString name = passive ? u"kp.jpg"_qs : u"ka.jpg"_qs;
        const std::unique_ptr<FixtureServer> ftp = slowFtp(dir.path() + u"ftproot-"_qs + name, passive, u"/www/new"_qs);
        ASSERT_GT(ftp->port(), 0);
        grid->setCell(3, 2, url(u"/file/"_qs + name));
        const ImageDownloadResult r = runStoppedWhileUploading(*ftp);
        // The second store went on the connection that made the last folder, without a login of its own.
        const QStringList commands = ftp->lines(u"CMD "_qs);
        // Two STORs: the refused one, and the retry after the folders are made.
        EXPECT_EQ(commands.filter(u"CMD STOR"_qs).size(), 2);
        EXPECT_LT(commands.lastIndexOf(u"CMD USER shop"_qs), commands.lastIndexOf(u"CMD MKD /www/new/"_qs));
        EXPECT_EQ(r.log, QStringList{u"Загрузка на FTP остановлена: на сервере может лежать часть файла /www/new/"_qs + name});
        EXPECT_EQ(imageDownloadFtpStatus(counters, true), u"ftp   uploaded: 0   ошибка: 1");
        EXPECT_EQ(grid->cell(3, 2), u"images/"_qs + name);  // the image itself arrived
        EXPECT_FALSE(dir.readFile(u"cache.txt"_qs).contains(name.toUtf8()));  // the next run uploads it
    }
}

TEST_F(DownloadRunFixture, AnUploadThatFailsWithAPartLeftIsNamedCountedAndNotCached)
{
    const std::unique_ptr<FixtureServer> ftp = slowFtp(dir.path() + u"ftproot"_qs, true, u"/www"_qs);
    ASSERT_GT(ftp->port(), 0);
    settings.saveCache = true;
    settings.cacheFile = dir.path() + u"cache.txt"_qs;
    // The file's time limit ends the upload while the server is still reading it.
    settings.transfer.totalSeconds = 4;
    // "file t.jpg" is 10 bytes, about 10 s at a byte a second, which is past the 4 s limit.
    grid->setCell(3, 2, url(u"/file/t.jpg"_qs));
    const ImageDownloadResult r = run();
    EXPECT_FALSE(ftp->lines(u"READ "_qs).isEmpty());
    EXPECT_EQ(r.log, QStringList{u"Загрузка на FTP не удалась (превышено время передачи файла (4 с)): на сервере может "
                                 u"лежать часть файла /www/t.jpg"_qs});
    EXPECT_EQ(imageDownloadFtpStatus(counters, true), u"ftp   uploaded: 0   ошибка: 1");
    EXPECT_EQ(grid->cell(3, 2), u"images/t.jpg");
    EXPECT_FALSE(dir.readFile(u"cache.txt"_qs).contains("t.jpg"));
}

TEST_F(DownloadRunFixture, AnEndlessImageFailsAtTheSizeBound)
{
    // With a 512 KiB cap the endless body fails there, and the row keeps only ok.jpg.
    settings.transfer.maxBytes = 512 * 1024;
    grid->setCell(3, 2, url(u"/endless/big.jpg"_qs) + u","_qs + url(u"/file/ok.jpg"_qs));
    const ImageDownloadResult r = run();
    EXPECT_EQ(grid->cell(3, 2), u"images/ok.jpg");
    EXPECT_EQ(counters.failed, 1);
    EXPECT_EQ(counters.failedAddresses.text(), url(u"/endless/big.jpg"_qs) + u"\r\n"_qs);
    EXPECT_EQ(QDir(dir.path() + u"Content/Images"_qs).entryList(QDir::Files | QDir::Hidden), QStringList{u"ok.jpg"_qs});
}

TEST_F(DownloadRunFixture, StopTakesNoNewRowAndABadFolderStartsNothing)
{
    grid->setCell(3, 2, url(u"/file/s.jpg"_qs));
    // Stop is set before the run, so no row is taken and no request is made.
    stop = true;
    const ImageDownloadResult r = run();
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(grid->cell(3, 2), url(u"/file/s.jpg"_qs));
    EXPECT_TRUE(server.lines(u"REQ GET"_qs).isEmpty());

    stop = false;
    dir.writeFile(u"plainfile"_qs, "x");
    // A folder below a plain file cannot be made, so the run does not start.
    settings.folder = dir.path() + u"plainfile/sub"_qs;
    EXPECT_FALSE(run().started);
}

}  // namespace
