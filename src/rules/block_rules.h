#pragma once

#include <QString>

// Rule constructs that work on more than one plain find-and-replace: the "[WORDMODE]" and "[AVOID_RE]"
// blocks applied in one pass, and the "[RANDOMWORD]" and "{ifhas}" macros that rewrite a rule line
// before it runs. None raises or reports; an incomplete block or macro degrades to the unchanged text.
namespace korvel {

// Str with every whole word (a run of the opening line's word characters) that equals, ignoring
// case, the find text of a block rule replaced by that rule's replacement; Str as it is when the result
// would pass the text limit.
QString WordModeReplace(const QString& Str, const QString& WordModeRules, const QString& ReplaceRules);
// Str with all block rules applied in one left-to-right pass (case ignored; the earlier rule wins at a
// position; nothing written is looked at again); Str as it is when the result would pass the text limit.
QString AvoidRe_ModeReplace(const QString& Str, const QString& ReplaceRules);
// The rule line with every complete "[RANDOMWORD]" group replaced by one of its alternatives.
QString ElevateRandomWordsMACRO(const QString& Str);
// The rule that the "{ifhas}" condition of Element chooses for the text Str (rule A or rule B).
QString IfHasProceed(const QString& Element, const QString& Str);

}  // namespace korvel
