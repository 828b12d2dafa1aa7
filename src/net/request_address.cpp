#include "net/request_address.h"

#include <cstring>

namespace korvel {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool mustBeEncoded(unsigned char c)
{
    return c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr;
}

// Where the text after the host begins: after "scheme://" and the authority that follows it.
qsizetype pathStart(const QByteArray& url)
{
    const qsizetype schemeEnd = url.indexOf("://");
    const qsizetype from = schemeEnd < 0 ? 0 : schemeEnd + 3;
    for (qsizetype i = from; i < url.size(); ++i) {
        if (url[i] == '/' || url[i] == '?' || url[i] == '#')
            return i;
    }
    return url.size();
}

}  // namespace

QByteArray requestAddress(const QString& url)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = url.toUtf8();
    const qsizetype start = pathStart(bytes);
    QByteArray out = bytes.left(start);
    out.reserve(bytes.size() + 16);
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool escape = i + 2 < bytes.size() && isHexDigit(bytes[i + 1]) && isHexDigit(bytes[i + 2]);
        if (mustBeEncoded(c) || (c == '%' && !escape)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace korvel
