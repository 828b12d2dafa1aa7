#include "workbook/maker_site.h"

namespace korvel {

QString makerSiteAddress(const QString& path)
{
    return QStringLiteral("https://korvel.example/") + path;
}

}  // namespace korvel
