/*
 * Builds help addresses: the topic becomes help/rules/<topic>.html through makerSiteAddress.
 */
#include "rules/rule_help.h"

#include "workbook/maker_site.h"

namespace korvel {

QString ruleHelpAddress(const QString& topic)
{
    return makerSiteAddress(QStringLiteral("help/rules/") + topic + QStringLiteral(".html"));
}

}  // namespace korvel
