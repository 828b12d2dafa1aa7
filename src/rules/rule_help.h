#pragma once

#include <QString>

namespace korvel {

// The address of the help page on a topic of the rule language ("rules" for the general page, "json",
// "skip" ...); the search-replace window's "Справка" opens "search-replace".
QString ruleHelpAddress(const QString& topic);

}  // namespace korvel
