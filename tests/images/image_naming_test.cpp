/*
 * Checks the helpers that turn image addresses and cell texts into local file names: taking and
 * cutting extensions, cleaning texts into names, choosing a free name in a folder, and the small
 * extension and path helpers. GETLocalImageFN both names the file and reserves it on disk, so
 * later calls in the same folder see earlier names as taken.
 * GETNewLocalImageFNForCopyMoveOperations only returns a free name and writes nothing. The
 * NamingDir fixture gives each test its own temporary folder, so the _1, _2 counters start fresh.
 */
#include "images/image_naming.h"

#include "support/printers.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace korvel;

namespace {

TEST(ImageNaming, ExtensionOfAnAddress)
{
    // Each case holds the expected extension when the second argument is false, and the address
    // with its query and extension cut when it is true.
    struct Case {
        QString url;
        QString ext;
        QString cut;
    };
    // The query goes from the first '?' on and surrounding blanks are trimmed. The extension is
    // lowered. An extension that is not an image one, as html, is neither returned nor cut.
    const Case cases[] = {
        {u"http://shop.ru/img/photo.JPG"_qs, u"jpg"_qs, u"http://shop.ru/img/photo"_qs},
        {u"http://shop.ru/img/photo.png?w=200"_qs, u"png"_qs, u"http://shop.ru/img/photo"_qs},
        {u"http://shop.ru/item?id=7"_qs, u""_qs, u"http://shop.ru/item"_qs},
        {u"  http://a.ru/b.webp  "_qs, u"webp"_qs, u"http://a.ru/b"_qs},
        {u"http://a.ru/b.jpeg?x=1?y=2"_qs, u"jpeg"_qs, u"http://a.ru/b"_qs},
        {u"http://a.ru/b.html"_qs, u""_qs, u"http://a.ru/b.html"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GETIMGExtFromURL(c.url, false), c.ext) << c.url.toStdString();
        EXPECT_EQ(GETIMGExtFromURL(c.url, true), c.cut) << c.url.toStdString();
    }
}

TEST(ImageNaming, FancyNames)
{
    // By position: the second argument replaces spaces and the fourth transliterates. A true last
    // argument forbids folder signs, so '/' and '\\' vanish; with it false both become '/'.
    EXPECT_EQ(MakeFancyFileName(u"Red shoe 42!"_qs, u"-"_qs, true, false, true), u"Red-shoe-42");
    EXPECT_EQ(MakeFancyFileName(u"a/b\\c d"_qs, u"_"_qs, true, false, true), u"abc_d");
    EXPECT_EQ(MakeFancyFileName(u"a/b\\c"_qs, u"_"_qs, true, false, false), u"a/b/c");
    // A space text of folder signs makes no folders in a plain name (found by the naming fuzz target).
    EXPECT_EQ(MakeFancyFileName(u"Red shoe 42"_qs, u"/"_qs, true, false, true), u"Redshoe42");
    EXPECT_EQ(MakeFancyFileName(u"Red shoe"_qs, u"\\"_qs, true, false, true), u"Redshoe");
    EXPECT_EQ(MakeFancyFileName(u"Red shoe"_qs, u"/"_qs, true, false, false), u"Red/shoe");
    EXPECT_EQ(MakeFancyFileName(u"a - b"_qs, u"-"_qs, true, false, true), u"a-b");  // runs of up to four hyphens
    EXPECT_EQ(MakeFancyFileName(u"a - - b"_qs, u"-"_qs, true, false, true), u"a--b");
    EXPECT_EQ(MakeFancyFileName(u"a b"_qs, u"+"_qs, true, false, true), u"ab");  // the space text is filtered too
    EXPECT_EQ(MakeFancyFileName(u"Кот ёж"_qs, u"-"_qs, true, true, true), u"Kot-yozh");
    // MakeFancyFileName_New turns the slash into the space text as well. A third argument of 4
    // cuts the result to four characters, while 0 leaves it whole.
    EXPECT_EQ(MakeFancyFileName_New(u"a/b c"_qs, u"-"_qs, 0, true, false, true), u"a-b-c");
    EXPECT_EQ(MakeFancyFileName_New(u"abcdef "_qs, u" "_qs, 4, false, false, false), u"abcd");
}

// Calls GETLocalImageFN in a fresh folder with a limit of 100 and '-' for spaces. name() checks
// that the full path is the folder, a slash and the returned name, then returns that name.
struct NamingDir : ::testing::Test {
    TempConfig dir;
    QString folder() const { return dir.path() + u"img"_qs; }
    QString name(const QString& url, const QString& cell, bool rename = true, bool translit = false,
                 bool toJpg = false, int index = 1, const QString& ext = u"jpg"_qs)
    {
        QString only;
        const QString path = GETLocalImageFN(url, cell, ext, folder(), true, only, 100, rename, translit, u"-"_qs,
                                             index, toJpg);
        EXPECT_EQ(path, folder() + u'/' + only);
        return only;
    }
};

TEST_F(NamingDir, NameFromTheAddress)
{
    // With an empty cell the address gives the name: the query is dropped and the extension
    // lowered.
    EXPECT_EQ(name(u"http://shop.ru/catalog/IMG_0012.JPG?v=3"_qs, u""_qs), u"IMG_0012.jpg");
    EXPECT_TRUE(QFileInfo::exists(folder() + u"/IMG_0012.jpg"_qs));  // folder made, name reserved
    EXPECT_EQ(name(u"http://shop.ru/фото кота.png"_qs, u""_qs), u"фото-кота.png");
    EXPECT_EQ(name(u"http://shop.ru/фото кота.png"_qs, u""_qs, true, true), u"foto-kota.png");
    // toJpg changes only the extension, not the body taken from the address.
    EXPECT_EQ(name(u"http://shop.ru/фото пса.png"_qs, u""_qs, true, false, true), u"фото-пса.jpg");
    // When the address has no extension, the ext argument is used, trimmed and lowered.
    EXPECT_EQ(name(u"http://shop.ru/get?id=5"_qs, u""_qs, true, false, false, 1, u" PNG "_qs), u"get.png");
    // A cell that cleans to nothing falls back to 'image'. Dots inside a cell become the space
    // text, as the next line shows.
    EXPECT_EQ(name(u"http://shop.ru/a.png"_qs, u"!!!"_qs), u"image.png");
    EXPECT_EQ(name(u"http://shop.ru/a.png"_qs, u"Version 1.2.3"_qs), u"Version-1-2-3.png");
}

TEST_F(NamingDir, RenamingNumbersTakenNames)
{
    // Each call reserves its name on disk, so the same cell gets _1, then _2, and three files
    // exist.
    EXPECT_EQ(name(u"http://a.ru/x.jpg"_qs, u"Red shoe 42"_qs), u"Red-shoe-42.jpg");
    EXPECT_EQ(name(u"http://a.ru/x.jpg"_qs, u"Red shoe 42"_qs), u"Red-shoe-42_1.jpg");
    EXPECT_EQ(name(u"http://a.ru/x.jpg"_qs, u"Red shoe 42"_qs), u"Red-shoe-42_2.jpg");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 3);

    // Without renaming the taken name comes back and nothing more is written.
    EXPECT_EQ(name(u"http://a.ru/x.jpg"_qs, u"Blue"_qs, false), u"Blue.jpg");
    QFile f(folder() + u"/Blue.jpg"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
    f.close();
    EXPECT_EQ(name(u"http://a.ru/x.jpg"_qs, u"Blue"_qs, false), u"Blue.jpg");
    EXPECT_EQ(QFileInfo(folder() + u"/Blue.jpg"_qs).size(), 4);  // not emptied
    // An empty body renames whatever MakeRename says.
    EXPECT_EQ(name(u"http://a.ru/x.jpg"_qs, u"!!"_qs, false), u"image.jpg");
    EXPECT_EQ(name(u"http://a.ru/x.jpg"_qs, u"!!"_qs, false), u"image_1.jpg");
}

TEST(ImageNamingLimits, PathAndNameBytes)
{
    // A folder path of 229 characters leaves room for just one letter of the body before '.jpg'.
    const QString folder229 = u'/' + QString(227, u'f') + u'/';
    ASSERT_EQ(folder229.size(), 229);
    QString only;
    GETLocalImageFN(u"http://a.ru/x.jpg"_qs, u"Longname"_qs, u"jpg"_qs, folder229, false, only, 0, true, false,
                    u"-"_qs, 1, false);
    EXPECT_EQ(only, u"L.jpg");

    // Cyrillic letters take two bytes each: 200 of them must still make a name the disk takes.
    const QString cyr(200, QChar(0x0416));
    // 200 letters of two UTF-8 bytes each make 400 bytes, so the name must be cut by bytes, not
    // characters. The checks want at most 243 bytes, yet more than 100 characters kept.
    GETLocalImageFN(u"http://a.ru/x.jpg"_qs, cyr, u"jpg"_qs, u"/tmp"_qs, false, only, 0, true, false, u"-"_qs, 1,
                    false);
    EXPECT_LE(only.toUtf8().size() + 12, 255);
    EXPECT_GT(only.size(), 100);
    EXPECT_TRUE(only.endsWith(u".jpg"));
}

TEST(ImageNamingRename, OwnNameAndCollisions)
{
    // Unlike GETLocalImageFN, this function numbers from _2, keeps the extension's case and
    // reserves nothing.
    TempConfig dir;
    const QString a = dir.writeFile(u"a.JPG"_qs, "1");
    const QString c = dir.writeFile(u"c.JPG"_qs, "2");
    dir.writeFile(u"b.JPG"_qs, "3");
    QString only;
    // Asking for the file's own name gives back its own path.
    EXPECT_EQ(GETNewLocalImageFNForCopyMoveOperations(a, u"a"_qs, 100, dir.path(), only), a);
    EXPECT_EQ(GETNewLocalImageFNForCopyMoveOperations(c, u"b"_qs, 100, dir.path(), only), dir.path() + u"b_2.JPG"_qs);
    EXPECT_EQ(only, u"b_2.JPG");
    EXPECT_EQ(GETNewLocalImageFNForCopyMoveOperations(c, u"Синий кот"_qs, 100, dir.path(), only),
              dir.path() + u"Sinij-kot.JPG"_qs);
    EXPECT_EQ(GETNewLocalImageFNForCopyMoveOperations(c, u""_qs, 100, dir.path(), only), dir.path() + u"image.JPG"_qs);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"image.JPG"_qs));
    // A name that differs from the file's own only in letter case is another file's when one has it.
    dir.writeFile(u"C.JPG"_qs, "4");
    EXPECT_EQ(GETNewLocalImageFNForCopyMoveOperations(c, u"C"_qs, 100, dir.path(), only), dir.path() + u"C_2.JPG"_qs);
}

TEST(ImageNaming, ExtensionsAndSmallHelpers)
{
    // Normalising trims blanks and a leading dot and lowers the case. A text with an underscore,
    // or six letters long, gives empty.
    EXPECT_EQ(NormaliseFExtension(u".JPG "_qs), u"jpg");
    EXPECT_EQ(NormaliseFExtension(u"jpg_1"_qs), u"");
    EXPECT_EQ(NormaliseFExtension(u"abcdef"_qs), u"");
    EXPECT_EQ(NormaliseFExtension(u""_qs), u"");
    EXPECT_TRUE(IsItImageExtension(u".JPEG"_qs));
    EXPECT_TRUE(IsItImageExtension(u"webp"_qs));
    // tif is not in the image list, and gz and 'jpegs' are not in the file list.
    EXPECT_FALSE(IsItImageExtension(u"tif"_qs));
    EXPECT_TRUE(IsItFileExtension(u"TXT"_qs));
    EXPECT_FALSE(IsItFileExtension(u"gz"_qs));
    EXPECT_FALSE(IsItFileExtension(u"jpegs"_qs));
    // Both '/' and '\\' split folders. A dot in a folder name, a trailing separator or an unknown
    // extension gives empty.
    EXPECT_EQ(GETEXTFromFilePath(u"/a/b/photo.JPG"_qs), u"jpg");
    EXPECT_EQ(GETEXTFromFilePath(u"C:\\a\\doc.Docx"_qs), u"docx");
    EXPECT_EQ(GETEXTFromFilePath(u"/a.b/noext"_qs), u"");
    EXPECT_EQ(GETEXTFromFilePath(u"/a/b.jpg/"_qs), u"");
    EXPECT_EQ(GETEXTFromFilePath(u"file.xyz"_qs), u"");
    // The drive and a segment that is only a blank are not counted.
    EXPECT_EQ(GETLocalPathSegmentsCOUNT(u"C:\\Content\\Images\\"_qs), 2);
    EXPECT_EQ(GETLocalPathSegmentsCOUNT(u"C:\\Content"_qs), 1);
    EXPECT_EQ(GETLocalPathSegmentsCOUNT(u"/home/u/ /Content/"_qs), 3);
    // A text that is no number counts as zero, so 'x1' gives '1'.
    EXPECT_EQ(INCINTAsStrVALUE(u"41"_qs), u"42");
    EXPECT_EQ(INCINTAsStrVALUE(u"-1"_qs), u"0");
    EXPECT_EQ(INCINTAsStrVALUE(u"x1"_qs), u"1");
}

}  // namespace
