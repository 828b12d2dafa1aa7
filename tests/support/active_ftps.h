#pragma once

#include <QString>

#include <curl/curl.h>

namespace korvel {

// What the program says of FTPS asked to run in active mode with the libcurl the tests run with: the
// note when that libcurl starts no TLS on an active data connection (7.87.0 to 7.88.1; 8.0.0 does
// again), "" with any other.
inline QString activeFtpsNoteOfThisLibcurl()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info->version_num < 0x075700 || info->version_num >= 0x080000)
        return QString();
    return QStringLiteral("Активный режим FTPS не работает с библиотекой libcurl ") + QString::fromLatin1(info->version)
           + QStringLiteral(" (нужна версия 8.0.0 или новее): файлы передаются в пассивном режиме");
}

}  // namespace korvel
