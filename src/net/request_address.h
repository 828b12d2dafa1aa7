#pragma once

#include <QByteArray>
#include <QString>

namespace korvel {

// The bytes of `url` as a request sends them: UTF-8, where every character of the user and password
// and after the host that may not stand in an address as it is (a space, a control character, '"',
// '<', '>', '\', '^', '`', '{', '|', '}' and every non-ASCII character; in the user and password also
// an '@' but the one before the host) is percent-encoded, and a '%' that does not start an escape of two
// hex digits becomes "%25". An address that is already encoded comes out unchanged. The scheme, host
// and port are left as they are, so that a host name in Cyrillic still reaches the transfer's own IDN
// conversion.
QByteArray requestAddress(const QString& url);

}  // namespace korvel
