/*
 * Tests the free functions that complete a picture source into a full address against the page it
 * came from, pull the origin or the bare domain out of an address, and check whether an address is
 * already in a cell's comma list.
 */
#include "web/image_addresses.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(ImageAddresses, CompletionOfPictureSources)
{
    struct Case {
        const char* src;
        const char* page;
        std::optional<const char*> address;
    };
    // A protocol-relative source gets https, and an absolute one is trimmed but keeps its case. A
    // source starting with "/" is joined to the page's origin, lowercased and without path or
    // query. Relative paths, data: sources and "undefined" give nothing.
    const Case cases[] = {
        {"//cdn.example/a.jpg", "http://shop.example/p/1", "https://cdn.example/a.jpg"},
        {" HTTP://cdn.example/A.jpg ", "", "HTTP://cdn.example/A.jpg"},
        {"https://cdn.example/a.jpg", "", "https://cdn.example/a.jpg"},
        {"/img/A.jpg", "HTTPS://WWW.Shop.Example/p/1?x=2", "https://www.shop.example/img/A.jpg"},
        {"/img/a.jpg", "http://shop.example", "http://shop.example/img/a.jpg"},
        {"img/a.jpg", "http://shop.example/p/", std::nullopt},
        {"data:image/png;base64,AAA", "http://shop.example/", std::nullopt},
        {"undefined", "http://shop.example/", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = completeImageAddress(QString::fromUtf8(c.src), QString::fromUtf8(c.page));
        ASSERT_EQ(got.has_value(), c.address.has_value()) << c.src;
        if (got) {
            EXPECT_EQ(*got, QString::fromUtf8(*c.address)) << c.src;
        }
    }
}

TEST(ImageAddresses, OriginAndDomain)
{
    // The origin keeps the scheme and host, lowercased; "//" gets https, and text without a scheme
    // comes back as its host alone.
    EXPECT_EQ(ExtractDomainNameWithHTTPPart(u" HTTP://WWW.Site.RU/a/b "_qs), u"http://www.site.ru"_qs);
    EXPECT_EQ(ExtractDomainNameWithHTTPPart(u"//cdn.site.ru/a"_qs), u"https://cdn.site.ru"_qs);
    EXPECT_EQ(ExtractDomainNameWithHTTPPart(u"site.ru/a"_qs), u"site.ru"_qs);
    EXPECT_EQ(ExtractDomainName(u"https://www.Site.ru/a/b"_qs), u"site.ru"_qs);
    EXPECT_EQ(ExtractDomainName(u"//cdn.site.ru"_qs), u"cdn.site.ru"_qs);
    EXPECT_EQ(ExtractDomainName(u" HTTPS://www.Kaspi.kz/shop/p/1 "_qs), u"kaspi.kz"_qs);
}

TEST(ImageAddresses, DuplicateCheckIgnoresCaseAndBlanks)
{
    const QString cell = u"https://a.example/1.jpg, HTTPS://B.example/2.jpg"_qs;
    // The comparison trims and ignores case, but any other difference, such as a query, is a
    // mismatch; a blank value does not match blank items.
    EXPECT_TRUE(CheckForDup(u" https://b.example/2.JPG "_qs, cell, u","_qs));
    EXPECT_TRUE(CheckForDup(u"https://a.example/1.jpg"_qs, cell, u","_qs));
    EXPECT_FALSE(CheckForDup(u"https://a.example/1.jpg?x"_qs, cell, u","_qs));
    EXPECT_FALSE(CheckForDup(u"  "_qs, u" , "_qs, u","_qs));
}
