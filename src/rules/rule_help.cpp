#include "rules/rule_help.h"

namespace korvel {

QString ruleHelpAddress(const QString& topic)
{
    return QStringLiteral("https://korvel.app/help/rules/") + topic + QStringLiteral(".html");
}

}  // namespace korvel
