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

// Appends bytes[from, to) with every character that may not stand as it is percent-encoded, and with
// it every '%' that starts no escape and every character of `alsoEncoded`.
void appendEncoded(QByteArray& out, const QByteArray& bytes, qsizetype from, qsizetype to, const char* alsoEncoded)
{
    static const char hex[] = "0123456789ABCDEF";
    for (qsizetype i = from; i < to; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool escape = i + 2 < bytes.size() && isHexDigit(bytes[i + 1]) && isHexDigit(bytes[i + 2]);
        if (mustBeEncoded(c) || (c == '%' && !escape) || (c != 0 && std::strchr(alsoEncoded, c) != nullptr)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += char(c);
        }
    }
}

}  // namespace

QByteArray requestAddress(const QString& url)
{
    const QByteArray bytes = url.toUtf8();
    const qsizetype schemeEnd = bytes.indexOf("://");
    const qsizetype authority = schemeEnd < 0 ? 0 : schemeEnd + 3;
    qsizetype path = authority;
    while (path < bytes.size() && bytes[path] != '/' && bytes[path] != '?' && bytes[path] != '#')
        ++path;
    // The host is the text after the last '@' of the authority: an '@' before it belongs to the password.
    const qsizetype at = path > authority ? bytes.lastIndexOf('@', path - 1) : -1;
    const qsizetype host = at >= authority ? at + 1 : authority;

    QByteArray out = bytes.left(authority);
    out.reserve(bytes.size() + 16);
    if (host > authority) {
        appendEncoded(out, bytes, authority, host - 1, "@");
        out += '@';
    }
    out += bytes.mid(host, path - host);
    appendEncoded(out, bytes, path, bytes.size(), "");
    return out;
}

}  // namespace korvel
