/*
 * Adapts each rule keyword to its text function: a handler takes the text, the rule line and the
 * shared context, passes on the parameter its function needs, and returns the result as the new
 * text. Only the filter and element-table handlers touch the context; the element table is written
 * by createArrayHandler and read by pasteArrayHandler, so a create step must run before a paste
 * step for the paste to see it.
 */
#include "rules/keyword_handlers.h"

#include "rules/coder_dispatch.h"
#include "rules/html_extraction.h"
#include "rules/json_extraction.h"
#include "rules/line_rules.h"
#include "rules/list_rules.h"
#include "rules/text_codecs.h"

namespace korvel {

QString filterStringsHandler(const QString& text, const RuleLine& rule, RuleContext& context)
{
    // The keyword is removed from the first parameter, the rest being the filter list; lines are
    // cleared unless the second parameter contains "keep", and the context's expression budget is
    // used rather than a fresh one.
    const QString filters = QString(rule.firstparam).remove(QStringLiteral("[FILTERSTRINGS]"));
    return DOFilterStrings(text, filters, !rule.secondparam.contains(QStringLiteral("keep")), context.regExpBudget);
}

QString sectorNameHandler(const QString& text, const RuleLine& rule, RuleContext&)
{
    return PasteSectorNameToEntries(rule.firstparam, text);
}

QString purgeHandler(const QString& text, const RuleLine& rule, RuleContext&)
{
    return PurgeString(text, rule.secondparam);
}

QString elementsHandler(const QString& text, const RuleLine& rule, RuleContext&)
{
    return PROceedElements(text, rule.firstparam);
}

QString deleteDuplicatesHandler(const QString& text, const RuleLine&, RuleContext&)
{
    return DeleteStringDuplicates(text);
}

QString deleteEmptyHandler(const QString& text, const RuleLine&, RuleContext&)
{
    return DeleteEmptyStrings(text);
}

QString tagsGroupHandler(const QString& text, const RuleLine& rule, RuleContext&)
{
    return PROCeedHTMLTagsGroup(text, rule.firstparam, rule.secondparam);
}

QString injectCsvHandler(const QString& text, const RuleLine& rule, RuleContext&)
{
    return InjectCSVDataToPROcessingSource(text, rule.firstparam, rule.secondparam);
}

QString jsonDecodeHandler(const QString& text, const RuleLine&, RuleContext&)
{
    return JSONDecodeFUNction(text);
}

QString base64DecodeHandler(const QString& text, const RuleLine&, RuleContext&)
{
    return Base64DecodeText(text).value_or(QString());
}

QString jsonHandler(const QString& text, const RuleLine& rule, RuleContext&)
{
    // A "{path}" block in the first parameter selects the path form; otherwise the container form
    // runs.
    if (rule.firstparam.contains(QStringLiteral("{path}")))
        return ParseJSON_V3_Path(text, rule.firstparam, rule.secondparam);
    return ParseJSON_V3(text, rule.firstparam, rule.secondparam);
}

QString coderHandler(const QString& text, const RuleLine& rule, RuleContext&)
{
    return PROCeedSREncodingFUNction(text, rule.secondparam);
}

QString createArrayHandler(const QString& text, const RuleLine& rule, RuleContext& context)
{
    context.ElementsArrayDATAStr = CreateElementsArrayDATAStrForReplFUNction(text, rule.firstparam);
    return text;
}

QString pasteArrayHandler(const QString& text, const RuleLine& rule, RuleContext& context)
{
    return PasteElementsArrayDATAStrForReplFUNction(text, rule.firstparam, context.ElementsArrayDATAStr, true);
}

QString plainTextHandler(const QString& text, const RuleLine&, RuleContext&)
{
    return MakePlainText(text);
}

}  // namespace korvel
