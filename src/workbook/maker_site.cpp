#include "workbook/maker_site.h"

#include "workbook/host.h"

namespace korvel {

QString makerSiteAddress(const QString& path)
{
    return QStringLiteral("https://korvel.example/") + path;
}

void sayNoHelpPages()
{
    host().message(kNoHelpPages);
}

void sayNoMakerSite()
{
    host().message(kNoMakerSite);
}

}  // namespace korvel
