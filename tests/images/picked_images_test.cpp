/*
 * Tests the helpers behind downloading chosen pictures: taking an image extension out of an
 * address, the minimum-size filter, fitting a picture into a box, and reading a file's picture
 * size. It also tests AutoDownloadImage, which saves a download under a free name built from row
 * text. The download tests run against a local fixture web server whose paths ask for a file, an
 * error status or a delay. The server's request log shows how often each path was fetched. Names
 * are compared without letter case and claimed when a download starts, and a cancelled download
 * leaves neither its file nor its name behind.
 */
#include "images/picked_images.h"

#include "support/fixture_server.h"
#include "support/printers.h"
#include "support/temp_config.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <atomic>
#include <thread>

using namespace korvel;

namespace {

TEST(PickedImages, ExtensionsOfAddresses)
{
    // Each case pairs an address with the extension expected. Case is lowered, and surrounding
    // spaces, a trailing slash and backslashes are tolerated. An extension in the query counts,
    // one in the host name does not, and webp gives nothing.
    const std::pair<QString, QString> cases[] = {
        {u"http://a.ru/img/Photo.JPG?w=1"_qs, u"jpg"_qs},  // second chance: ".jpg" in the segment
        {u"http://a.ru/img/photo.webp"_qs, u""_qs},
        {u"http://a.ru/img/anim.gif?x=1"_qs, u""_qs},      // no second chance for gif
        {u"http://a.ru/img/anim.gif"_qs, u"gif"_qs},
        {u" http://a.ru\\img\\b.PNG/ "_qs, u"png"_qs},
        {u"http://a.ru/get.php?f=a.jpeg&s=2"_qs, u"jpeg"_qs},
        {u"http://a.jpg.ru/get"_qs, u""_qs},
    };
    for (const auto& [url, ext] : cases)
        EXPECT_EQ(GETImageExtensionFromAnURL(url), ext) << url.toStdString();
}

TEST(PickedImages, FilterAndFitting)
{
    QString error;
    // The filter passes when both sides reach the minimum, here 300x200 against 300x200, and it
    // clears the error text.
    EXPECT_TRUE(CheckIMGFilters(300, 200, true, 300, 200, error));
    EXPECT_EQ(error, u"");
    // A width of 299 fails even though the height is above its minimum. The message names the
    // picture's own size.
    EXPECT_FALSE(CheckIMGFilters(299, 500, true, 300, 200, error));
    EXPECT_EQ(error, u"Изображение размером 299x500 меньше указанного в фильтрах!");
    // With the filter off (third argument false) any size passes.
    EXPECT_TRUE(CheckIMGFilters(1, 1, false, 300, 200, error));

    // A 400x300 picture in a 200x200 box becomes 195 wide and keeps its 4:3 ratio in height. It is
    // then centred, y = (200 - 146) / 2 = 27.
    EXPECT_EQ(fitPictureRect({400, 300}, {200, 200}), QRect(3, 27, 195, 146));  // 146.25 rounds to 146
    // A portrait picture gives the same rect turned, so neither side is favoured.
    EXPECT_EQ(fitPictureRect({300, 400}, {200, 200}), QRect(27, 3, 146, 195));
    // Smaller pictures are not enlarged: 50x20 sits centred at ((200 - 50) / 2, (100 - 20) / 2) =
    // (75, 40).
    EXPECT_EQ(fitPictureRect({50, 20}, {200, 100}), QRect(75, 40, 50, 20));
    // A zero side gives an empty QRect.
    EXPECT_EQ(fitPictureRect({0, 20}, {200, 100}), QRect());

    TempConfig dir;
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.path() + u"a.png"_qs));
    EXPECT_EQ(readImageSize(dir.path() + u"a.png"_qs), QSize(40, 30));
    // Text saved under a .png name yields an invalid QSize.
    EXPECT_FALSE(readImageSize(dir.writeFile(u"b.png"_qs, "text")).isValid());
}

TEST(PickedImages, DownloadsUnderFreeNamesFromTheRow)
{
    TempConfig dir;
    FixtureServer server(u"web_server.py"_qs);
    ASSERT_GT(server.port(), 0);
    const QString folder = dir.path() + u"picked"_qs;
    QString name, error;
    bool ok = false;
    // The row text is trimmed, its space is replaced by '-', and the extension comes from the
    // address. The return value is the full path inside the folder, which did not exist before
    // this call.
    const QString first = AutoDownloadImage(server.http(u"/file/a.jpg"_qs), folder, u" Red shoe "_qs, name, ok, error);
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, u"Red-shoe.jpg");
    EXPECT_EQ(first, folder + u"/Red-shoe.jpg"_qs);
    AutoDownloadImage(server.http(u"/file/b.jpg"_qs), folder, u"Red shoe"_qs, name, ok, error);
    // A second download with the same row text takes the next free name, with an _2 suffix.
    EXPECT_EQ(name, u"Red-shoe_2.jpg");
    // Names that differ only in letter case are one name on a shop's server.
    AutoDownloadImage(server.http(u"/file/b.jpg"_qs), folder, u"RED SHOE"_qs, name, ok, error);
    EXPECT_EQ(name, u"RED-SHOE_3.jpg");
    // Empty row text falls back to the name image.
    AutoDownloadImage(server.http(u"/file/c.png"_qs), folder, u""_qs, name, ok, error);
    EXPECT_EQ(name, u"image.png");
    // Row text with parent steps must not lead outside the folder: the file lies right in it and
    // its name carries no slash.
    AutoDownloadImage(server.http(u"/file/d.png"_qs), folder, u"../../etc/x"_qs, name, ok, error);
    EXPECT_TRUE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();  // inside the folder
    EXPECT_FALSE(name.contains(u'/'));

    const QString failed = AutoDownloadImage(server.http(u"/status/404/e.jpg"_qs), folder, u"Gone"_qs, name, ok, error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(failed));
    // Two logged requests for the failing path show that a failed download is asked for once more
    // before giving up.
    EXPECT_EQ(server.lines(u"REQ GET /status/404/e.jpg"_qs).size(), 2);

    // An address with no usable extension downloads nothing, returns an empty path and sets this
    // error.
    EXPECT_EQ(AutoDownloadImage(server.http(u"/file/f.webp"_qs), folder, u"x"_qs, name, ok, error), u"");
    EXPECT_EQ(error, u"Не удалось извлечь расширение изображения из URL!");
}

// A picture still on its way holds its name: one taken meanwhile (by the image download, say) is another.
TEST(PickedImages, ANameIsTakenFromTheStartOfItsDownload)
{
    TempConfig dir;
    FixtureServer server(u"web_server.py"_qs);
    ASSERT_GT(server.port(), 0);
    const QString folder = dir.path() + u"picked/"_qs;
    std::atomic<bool> cancel{false};
    QString slowName, slowError;
    bool slowOk = true;
    // The server holds this request for a long delay, so the download can only end through the
    // cancel flag it is given.
    std::thread slow([&] {
        AutoDownloadImage(server.http(u"/delay/60000/file/a.jpg"_qs), folder, u"Shoe"_qs, slowName, slowOk, slowError,
                          &cancel);
    });
    // Waits until the server has the slow request, so its name is already claimed before the
    // second download starts.
    const bool asked = waitFor([&] { return !server.lines(u"REQ GET /delay/60000/file/a.jpg"_qs).isEmpty(); });
    QString name, error;
    bool ok = false;
    if (asked)
        AutoDownloadImage(server.http(u"/file/b.jpg"_qs), folder, u"Shoe"_qs, name, ok, error);
    // Cancel and join come before the ASSERT. An ASSERT returns from the test, and destroying a
    // joinable std::thread calls std::terminate.
    cancel = true;
    slow.join();
    ASSERT_TRUE(asked);
    EXPECT_EQ(slowName, u"Shoe.jpg");
    EXPECT_EQ(name, u"Shoe_2.jpg");
    EXPECT_TRUE(ok);
    EXPECT_FALSE(slowOk);
    // The stopped picture leaves neither its file nor the name it held.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"Shoe_2.jpg"_qs});
}

}  // namespace
