#pragma once

#include "rules/rule_dispatch.h"

// The dispatch-table handlers of the line, list, extraction and codec keywords: each passes the rule
// line's parts to its function and returns the new text. None raises or reports.
namespace korvel {

QString filterStringsHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString sectorNameHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString purgeHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString elementsHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString deleteDuplicatesHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString deleteEmptyHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString tagsGroupHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString injectCsvHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString jsonDecodeHandler(const QString& text, const RuleLine& rule, RuleContext& context);
// An undecodable text becomes empty.
QString base64DecodeHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString jsonHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString coderHandler(const QString& text, const RuleLine& rule, RuleContext& context);
// Builds the element table of the call; the text stays.
QString createArrayHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString pasteArrayHandler(const QString& text, const RuleLine& rule, RuleContext& context);
QString plainTextHandler(const QString& text, const RuleLine& rule, RuleContext& context);

}  // namespace korvel
