/*
 * Tests the image viewer's building blocks: splitting cell text into picture entries, making
 * thumbnails centred in a 90x90 box, and the thumbnail worker thread. Entries come from one grid
 * column. Each entry keeps the row it came from and a path joined to the viewer folder. Thumbnails
 * are made from those paths either directly or through ThumbnailLoader, whose callback tags each
 * result with a generation and an index. A last test checks that a FIFO, a device and a directory
 * give neither a thumbnail nor a picture, and never make the FIFO's reader wait.
 */
#include "images/image_viewer.h"
#include "images/thumbnail_loader.h"

#include "support/fifo_guard.h"
#include "support/printers.h"
#include "support/temp_config.h"

#include "workbook/string_grid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <condition_variable>
#include <mutex>

using namespace korvel;

namespace {

TEST(ImageViewerEntries, PartsOfCells)
{
    // GETSeparatedTextPart gives the trimmed text before the first separator and
    // CutSeparatedTextPart the rest after it. When the separator is absent the whole trimmed text
    // is the part and the rest is empty. An empty separator leaves the text whole.
    EXPECT_EQ(GETSeparatedTextPart(u" a.jpg ; b.jpg"_qs, u";"_qs), u"a.jpg");
    EXPECT_EQ(CutSeparatedTextPart(u" a.jpg ; b.jpg ;c"_qs, u";"_qs), u"b.jpg ;c");
    EXPECT_EQ(GETSeparatedTextPart(u" a.jpg "_qs, u""_qs), u"a.jpg");
    EXPECT_EQ(CutSeparatedTextPart(u"a.jpg"_qs, u";"_qs), u"");

    StringGrid grid(5, 8);
    grid.setCell(3, 1, u"a.jpg\r\nb.jpg"_qs);
    grid.setCell(3, 2, u"/sub\\x.png"_qs);
    grid.setCell(3, 3, u"noextension"_qs);
    grid.setCell(3, 4, u"../../etc/./y.jpg"_qs);
    grid.setCell(3, 5, u"C:\\Pics\\z.jpg"_qs);
    // The folder is trimmed and given a trailing slash, so cell paths can be appended to it
    // directly.
    const QString folder = imageViewerFolder(u" /pics "_qs);
    EXPECT_EQ(folder, u"/pics/");
    auto describe = [](const QList<ViewerEntry>& entries) {
        QStringList out;
        for (const ViewerEntry& e : entries)
            out << QString::number(e.row) + u':' + e.path;
        return out;
    };
    // With "{br}" as separator the CRLF in row 1 splits it into two entries. Relative parts are
    // kept but "../" and "./" steps are dropped. Row 3 is skipped for lacking an extension, and
    // row 5's drive-letter path is left out.
    EXPECT_EQ(describe(imageViewerEntries(grid, 3, u"{br}"_qs, folder, false)),
              (QStringList{u"1:/pics/a.jpg"_qs, u"1:/pics/b.jpg"_qs, u"2:/pics/sub/x.png"_qs, u"4:/pics/etc/y.jpg"_qs}));
    // With the last argument true only each cell's file name is kept, so row 5 now counts. Row 1
    // stays one entry, since no separator is given.
    EXPECT_EQ(describe(imageViewerEntries(grid, 3, u""_qs, folder, true)),
              (QStringList{u"1:/pics/a.jpg\r\nb.jpg"_qs, u"2:/pics/x.png"_qs, u"4:/pics/y.jpg"_qs, u"5:/pics/z.jpg"_qs}));
    // A column beyond the grid gives an empty list.
    EXPECT_TRUE(imageViewerEntries(grid, 9, u""_qs, folder, false).isEmpty());
}

TEST(ImageViewerThumbnails, SizesOffsetsAndTheWorker)
{
    TempConfig dir;
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::green);
    ASSERT_TRUE(wide.save(dir.path() + u"w.jpg"_qs));
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(dir.path() + u"s.png"_qs));

    const ViewerThumbnail w = makeViewerThumbnail(dir.path() + u"w.jpg"_qs);
    EXPECT_TRUE(w.usable);
    EXPECT_EQ(w.width, 400);
    EXPECT_EQ(w.height, 200);
    // The 400x200 picture is scaled to fit the 90x90 box, giving 90 by 45, and is then centred
    // vertically by (90 - 45) / 2.
    EXPECT_EQ(w.image.size(), QSize(90, 45));
    EXPECT_EQ(w.offsetX, 0);
    EXPECT_EQ(w.offsetY, 22);  // 22.5 rounds to the even 22
    EXPECT_EQ(w.bytes, GetFileSize78(dir.path() + u"w.jpg"_qs));
    const ViewerThumbnail s = makeViewerThumbnail(dir.path() + u"s.png"_qs);
    // A picture smaller than the box keeps its size and is only centred: (90 - 40) / 2 = 25 across
    // and (90 - 30) / 2 = 30 down.
    EXPECT_EQ(s.image.size(), QSize(40, 30));
    EXPECT_EQ(s.offsetX, 25);
    EXPECT_EQ(s.offsetY, 30);
    EXPECT_TRUE(viewerThumbnailText(s).startsWith(u"40x30 ("));
    // A file with a picture's extension but text inside gives an unusable thumbnail, whose caption
    // says it was not loaded.
    const ViewerThumbnail bad = makeViewerThumbnail(dir.writeFile(u"b.jpg"_qs, "text"));
    EXPECT_FALSE(bad.usable);
    EXPECT_EQ(viewerThumbnailText(bad), u"не загружена...");
    // A missing file's size reads as -1.
    EXPECT_EQ(GetFileSize78(dir.path() + u"none.jpg"_qs), -1);

    std::mutex m;
    std::condition_variable cv;
    QList<int> done;
    {
        // The callback packs each result into one number: generation * 10 + index, plus 100 when
        // usable. So request(1, 2, ...) on a readable picture must give 112. The mutex guards done
        // against the worker thread.
        ThumbnailLoader loader([&](int generation, int index, const ViewerThumbnail& t) {
            std::lock_guard lock(m);
            done << generation * 10 + index + (t.usable ? 100 : 0);
            cv.notify_all();
        });
        loader.request(1, 2, dir.path() + u"s.png"_qs);
        std::unique_lock lock(m);
        // Waits up to ten seconds for the worker's callback rather than sleeping a fixed time.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return !done.isEmpty(); }));
    }
    EXPECT_EQ(done, QList<int>{112});
}

TEST(ImageViewerThumbnails, OnlyRegularFilesAreOpened)
{
    TempConfig dir;
    FifoGuard fifo(dir.path() + u"x.jpg"_qs);
    ASSERT_TRUE(fifo.made());
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.path() + u"p.png"_qs));
    QDir().mkpath(dir.path() + u"folder.jpg"_qs);

    // None of these is a regular file: a FIFO, a character device and a directory. Each must be
    // refused both as a thumbnail and as a full picture, without blocking on the FIFO.
    for (const QString& path : {dir.path() + u"x.jpg"_qs, u"/dev/zero"_qs, dir.path() + u"folder.jpg"_qs}) {
        EXPECT_FALSE(makeViewerThumbnail(path).usable) << path.toStdString();
        EXPECT_TRUE(loadViewerPicture(path).isNull()) << path.toStdString();
        EXPECT_FALSE(fifo.readerWaited()) << path.toStdString();
    }
    EXPECT_EQ(loadViewerPicture(dir.path() + u"p.png"_qs).size(), QSize(20, 10));
    EXPECT_TRUE(makeViewerThumbnail(dir.path() + u"p.png"_qs).usable);
}

}  // namespace
