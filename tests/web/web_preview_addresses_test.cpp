/*
 * Table-driven checks of how preview addresses are built from a cell's text. templateAddress trims
 * the pattern, drops its line breaks and puts the text into each [CELL], turning every ampersand,
 * and the &amp; entity in any case, into %26. Without a placeholder, the text is used only when it
 * is itself an http or https address. localAddress joins a relative path to a folder prefix with
 * backslashes made forward slashes.
 */
#include "web/web_preview_addresses.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(WebPreviewAddresses, TemplatesPutTheCellInAndEncodeAmpersands)
{
    struct Case {
        const char* pattern;
        const char* text;
        const char* address;
    };
    // The last case shows that an ftp result is refused, so only http and https addresses come
    // out.
    const Case cases[] = {
        {"https://shop.example/search?q=[CELL]", "a&b", "https://shop.example/search?q=a%26b"},
        {"https://shop.example/search?q=[CELL]", "a&AMP;b", "https://shop.example/search?q=a%26b"},
        {"https://shop.example/search?q=[CELL]", "a&amp;b&c", "https://shop.example/search?q=a%26b%26c"},
        {"  https://x.example/[CELL]/[CELL]\r\n ", "p", "https://x.example/p/p"},
        {"https://x.example/\r\n[CELL]", "p", "https://x.example/p"},
        {"no placeholder", "http://site.example/page", "http://site.example/page"},
        {"no placeholder", "plain text", ""},
        {"[CELL]", "HTTPS://Site.example", "HTTPS://Site.example"},
        {"ftp://[CELL]", "x", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(templateAddress(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.address))
            << c.pattern << " / " << c.text;
    }
}

TEST(WebPreviewAddresses, LocalFilesUnderThePrefix)
{
    struct Case {
        const char* text;
        const char* prefix;
        const char* address;
    };
    // Absolute paths, file: addresses and http addresses pass unchanged; an empty prefix leaves
    // the relative path as given.
    const Case cases[] = {
        {"img/a.jpg", "/home/u/Content/Images", "/home/u/Content/Images/img/a.jpg"},
        {"img\\a.jpg", " /home/u/Images/ ", "/home/u/Images/img/a.jpg"},
        {"/data/a.jpg", "/home/u/Images/", "/data/a.jpg"},
        {"file:///data/a.jpg", "/home/u/Images/", "file:///data/a.jpg"},
        {"file:\\\\\\data\\a.jpg", "/p/", "file:///data/a.jpg"},
        {"http://site.example/a\\b", "/p/", "http://site.example/a\\b"},
        {"a.jpg", "", "a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localAddress(QString::fromUtf8(c.text), QString::fromUtf8(c.prefix)), QString::fromUtf8(c.address))
            << c.text;
    EXPECT_TRUE(IsURL(u"  HTTP://x"_qs));
    EXPECT_FALSE(IsURL(u"www.x.ru"_qs));
    // A bare root does not count as an absolute local file.
    EXPECT_FALSE(IsAbsoluteLocalFile(u"/"_qs));
    EXPECT_EQ(MakeLocalFolderPrefix(u"C\\dir"_qs), u"C/dir/"_qs);
    // A blank folder gives an empty prefix rather than a lone slash.
    EXPECT_EQ(MakeLocalFolderPrefix(u"  "_qs), QString());
}

TEST(WebPreviewAddresses, AppendKeepsOldTextFirst)
{
    // Both sides are trimmed and joined with a comma; a blank old value is replaced, leaving no
    // leading comma.
    EXPECT_EQ(appendToCell(u"  old "_qs, u"new"_qs), u"old,new"_qs);
    EXPECT_EQ(appendToCell(u" \r\n"_qs, u"new"_qs), u"new"_qs);
}
