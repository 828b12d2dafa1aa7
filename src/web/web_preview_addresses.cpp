/*
 * Pure string helpers behind the preview's addresses: templateAddress fills a template and keeps
 * only http(s) results, localAddress puts relative paths under the normalised folder prefix, and
 * appendToCell joins values with commas.
 */
#include "web/web_preview_addresses.h"

#include "workbook/text_helpers.h"

namespace korvel {

namespace {

QString slashed(const QString& text)
{
    QString s = text;
    return s.replace(u'\\', u'/');
}

}  // namespace

bool IsURL(const QString& text)
{
    const QString s = ClearStringTails(text).toLower();
    return s.startsWith(u"http://") || s.startsWith(u"https://");
}

bool IsAbsoluteLocalFile(const QString& text)
{
    const QString s = slashed(ClearStringTails(text)).toLower();
    // The length checks mean a bare "/" or a bare "file:/" does not count as absolute.
    return (s.size() > 1 && s.startsWith(u'/')) || (s.size() > 6 && s.startsWith(u"file:/"));
}

QString MakeLocalFolderPrefix(const QString& text)
{
    QString s = slashed(ClearStringTails(text));
    if (!s.isEmpty() && !s.endsWith(u'/'))
        s += u'/';
    return s;
}

QString templateAddress(const QString& addressTemplate, const QString& text)
{
    QString pattern = ClearStringTails(addressTemplate);
    pattern.remove(QStringLiteral("\r\n"));
    if (!pattern.contains(u"[CELL]"))
        pattern = QStringLiteral("[CELL]");
    QString cell = text;
    if (cell.contains(u'&')) {
        // "&amp;" goes first: replacing plain "&" first would turn "A&amp;B" into "A%26amp;B"
        // instead of "A%26B".
        cell.replace(QStringLiteral("&amp;"), QStringLiteral("%26"), Qt::CaseInsensitive);
        cell.replace(u'&', QStringLiteral("%26"));
    }
    const QString address = pattern.replace(QStringLiteral("[CELL]"), cell);
    return IsURL(address) ? address : QString();
}

QString localAddress(const QString& text, const QString& prefix)
{
    if (IsURL(text))
        return text;
    const QString path = slashed(text);
    // A prefix of "C:\dir" and a text of "a\b.htm" give "C:/dir/a/b.htm".
    return IsAbsoluteLocalFile(path) ? path : MakeLocalFolderPrefix(prefix) + path;
}

QString appendToCell(const QString& oldText, const QString& value)
{
    const QString old = ClearStringTails(oldText);
    return old.isEmpty() ? value : old + u',' + value;
}

}  // namespace korvel
