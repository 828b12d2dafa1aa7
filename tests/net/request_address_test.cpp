#include "net/request_address.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(RequestAddress, EncodesWhatMayNotStandInAnAddressAndNothingElse)
{
    const std::pair<QString, QByteArray> rows[] = {
        {u"http://h/img/a b.gif"_qs, "http://h/img/a%20b.gif"},
        {u"http://h/фото 1.jpg"_qs, "http://h/%D1%84%D0%BE%D1%82%D0%BE%201.jpg"},
        {u"http://h/ß–€"_qs, "http://h/%C3%9F%E2%80%93%E2%82%AC"},
        {u"http://h/a\"<>\\^`{|}.jpg"_qs, "http://h/a%22%3C%3E%5C%5E%60%7B%7C%7D.jpg"},
        {u"http://h/a\tb\u007Fc\r\n"_qs, "http://h/a%09b%7Fc%0D%0A"},
        {u"http://h/s.php?q=a b&x=ж"_qs, "http://h/s.php?q=a%20b&x=%D0%B6"},
        // Already encoded: left as it is, whatever the case of the hex digits.
        {u"http://h/a%20b/%D1%84%d0%be.jpg"_qs, "http://h/a%20b/%D1%84%d0%be.jpg"},
        // A '%' that starts no escape.
        {u"http://h/100%.jpg"_qs, "http://h/100%25.jpg"},
        {u"http://h/a%2"_qs, "http://h/a%252"},
        {u"http://h/a%zz%4"_qs, "http://h/a%25zz%254"},
        // Characters an address may hold stay.
        {u"https://h/a;b=c,d+e!$&'()*@:~-._/[x]?a=1&b=/#top"_qs, "https://h/a;b=c,d+e!$&'()*@:~-._/[x]?a=1&b=/#top"},
        // User, host and port as they are: a Cyrillic host goes to the IDN conversion unencoded.
        {u"http://пример.рф:8080/путь"_qs, "http://пример.рф:8080/%D0%BF%D1%83%D1%82%D1%8C"},
        {u"http://u@h?q=a b"_qs, "http://u@h?q=a%20b"},
        {u"http://h"_qs, "http://h"},
    };
    for (const auto& [in, out] : rows) {
        const QByteArray encoded = requestAddress(in);
        EXPECT_EQ(encoded, out) << in.toStdString();
        EXPECT_EQ(requestAddress(QString::fromUtf8(encoded)), encoded) << "encoded twice: " << in.toStdString();
    }
}

}  // namespace
