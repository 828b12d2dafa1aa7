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
        // Host and port as they are: a Cyrillic host goes to the IDN conversion unencoded.
        {u"http://пример.рф:8080/путь"_qs, "http://пример.рф:8080/%D0%BF%D1%83%D1%82%D1%8C"},
        {u"http://u@h?q=a b"_qs, "http://u@h?q=a%20b"},
        // User and password encoded like the path; an '@' in them is text, the last one ends them.
        {u"http://my user:pa ss@h/a b"_qs, "http://my%20user:pa%20ss@h/a%20b"},
        {u"https://u:p\\\"{|}@пример.рф:8080"_qs, "https://u:p%5C%22%7B%7C%7D@пример.рф:8080"},
        {u"http://пользователь:пароль@h/"_qs,
         "http://%D0%BF%D0%BE%D0%BB%D1%8C%D0%B7%D0%BE%D0%B2%D0%B0%D1%82%D0%B5%D0%BB%D1%8C:"
         "%D0%BF%D0%B0%D1%80%D0%BE%D0%BB%D1%8C@h/"},
        {u"http://u:p@ss@h#x"_qs, "http://u:p%40ss@h#x"},
        {u"http://u:100%@h"_qs, "http://u:100%25@h"},
        {u"http://a%20b:p%40ss@h"_qs, "http://a%20b:p%40ss@h"},
        {u"http://u:p;$!*'()=+,&~@h:81/"_qs, "http://u:p;$!*'()=+,&~@h:81/"},
        {u"http://h"_qs, "http://h"},
    };
    for (const auto& [in, out] : rows) {
        const QByteArray encoded = requestAddress(in);
        EXPECT_EQ(encoded, out) << in.toStdString();
        EXPECT_EQ(requestAddress(QString::fromUtf8(encoded)), encoded) << "encoded twice: " << in.toStdString();
    }
}

}  // namespace
