/*
 * Makes picture addresses from a page absolute and cuts addresses down to their host, with or
 * without the scheme part. CheckForDup tests a value against a list split at a separator. The
 * domain functions and CheckForDup compare trimmed, lower-cased text.
 */
#include "web/image_addresses.h"

#include "workbook/text_helpers.h"

namespace korvel {

namespace {

bool takePrefix(QString& s, QStringView prefix)
{
    if (!s.startsWith(prefix))
        return false;
    s.remove(0, prefix.size());
    return true;
}

QString hostPart(const QString& s)
{
    const int slash = s.indexOf(u'/');
    return slash < 0 ? s : s.left(slash);
}

}  // namespace

QString ExtractDomainNameWithHTTPPart(const QString& address)
{
    QString s = ClearStringTails(address).toLower();
    QString prefix;
    for (QStringView part : {u"http://", u"https://", u"www."}) {
        if (takePrefix(s, part))
            prefix += part;
    }
    if (takePrefix(s, u"//"))
        prefix = QStringLiteral("https://");
    return prefix + hostPart(s);
}

QString ExtractDomainName(const QString& address)
{
    QString s = ClearStringTails(address).toLower();
    for (QStringView part : {u"http://", u"https://", u"www.", u"//"})
        takePrefix(s, part);
    return hostPart(s);
}

bool CheckForDup(const QString& What, const QString& Where, const QString& Sep)
{
    const QString what = ClearStringTails(What).toLower();
    if (what.isEmpty())
        return false;
    QString where = Where;
    // Turning each separator into a line break lets splitLines cut separated lists and plain
    // multi-line text alike.
    if (!Sep.isEmpty())
        where.replace(Sep, QStringLiteral("\n"));
    for (const QString& line : splitLines(where)) {
        if (ClearStringTails(line).toLower() == what)
            return true;
    }
    return false;
}

std::optional<QString> completeImageAddress(const QString& src, const QString& documentUrl)
{
    const QString s = ClearStringTails(src);
    if (s.startsWith(u"//"))
        return QStringLiteral("https:") + s;
    const QString lower = s.toLower();
    if (lower.startsWith(u"http://") || lower.startsWith(u"https://"))
        return s;
    if (s.startsWith(u'/'))
        return ExtractDomainNameWithHTTPPart(documentUrl) + s;
    return std::nullopt;
}

}  // namespace korvel
