/*
 * Implements the shared text helpers: trimming blanks, splitting and joining lines, replacing,
 * 1-based position searches, character tests, conversions and a few environment queries. All
 * replace functions funnel into replaceFound, which finds occurrences with findFrom (or a
 * QStringMatcher for long texts) and, under a size limit, counts the result's size before building
 * it. A case-blind search lowers only the text, through a table built on first use, so the pattern
 * must arrive lower-cased: FastReplace lowers it with AnsiLowerCase, while FastReplaceLowered
 * expects the caller to have done it. Regular-expression checks strip the leading "re:" with
 * isRegExpEntry and pass the rest to cachedUserRegExp and userRegExpSearch.
 */
#include "workbook/text_helpers.h"

#include "workbook/letter_case.h"
#include "workbook/regexp.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QStringMatcher>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace korvel {

bool isExtraLetterChar(QChar c)
{
    // Ё (U+0401) belongs here like ё: without it sentence case and word splitting break Russian words.
    static constexpr std::array<char16_t, 42> extra = {
        0x0451, 0x0456, 0x0457, 0x0454, 0x0406, 0x0407, 0x0404, 0x0401,
        0x0101, 0x012B, 0x016B, 0x1E5B, 0x1E5D, 0x1E37, 0x1E45, 0x00F1, 0x1E49, 0x1E6D, 0x1E47,
        0x1E0D, 0x015B, 0x00E7, 0x1E63, 0x1E25, 0x1E41, 0x1E43,
        0x0100, 0x012A, 0x016A, 0x1E5A, 0x1E5C, 0x1E3A, 0x1E44, 0x00D1, 0x1E6C, 0x1E0C, 0x1E46,
        0x015A, 0x00C7, 0x1E62, 0x1E24, 0x1E40};
    // A linear scan of the table; isLetterChar only calls this for units at or above 0x00C7.
    return std::find(extra.begin(), extra.end(), c.unicode()) != extra.end();
}

QString ClearStringTails(const QString& Str)
{
    qsizetype begin = 0, end = Str.size();
    while (begin < end && isBlankChar(Str[begin]))
        ++begin;
    // All-blank text, "" included, ends here, so the second loop never has to stop at begin.
    if (begin == end)
        return {};
    while (end > begin && isBlankChar(Str[end - 1]))
        --end;
    // Nothing to trim: Str is returned as it is instead of through mid. For "  ab " begin is 2 and
    // end is 4, giving mid(2, 2) = "ab".
    if (begin == 0 && end == Str.size())
        return Str;
    return Str.mid(begin, end - begin);
}

bool isBlankText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isBlankChar);
}

bool isBlankText(QLatin1StringView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return isBlankChar(QLatin1Char(c)); });
}

bool IsItSpacer(const QString& Character)
{
    return Character.size() == 1 && isBlankChar(Character[0]);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // CR LF is one break: skipping its LF keeps it from ending an extra empty line, so
        // "a\r\nb" gives "a", "b" while "a\n\nb" gives "a", "", "b".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The text after the last break; a break at the very end adds nothing, and "" gives an empty
    // list.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QString joinLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

QString ALLSpacesClear(const QString& Str)
{
    QStringList lines = splitLines(Str);
    for (QString& line : lines)
        line = ClearStringTails(line);
    // Lines emptied by trimming stay as "", so inner blank lines survive, while the final trim
    // removes the CR LF of blank lines at the start and end: " a \n\n b" becomes "a\r\n\r\nb".
    return ClearStringTails(joinLines(lines));
}

qsizetype ALLSpacesClearSize(QStringView Str)
{
    qsizetype size = 0;
    // Each kept line adds its trimmed length plus 2 (CR LF) for each break since the previous kept
    // line. Breaks after the last kept line are never added. " a \n\n b" counts 1, then 2 * 2 + 1,
    // giving 6, the size of "a\r\n\r\nb".
    qsizetype breaks = -1;  // line breaks since the last line that keeps a character; -1 before the first
    const qsizetype n = Str.size();
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start;
        while (end < n && Str[end] != u'\r' && Str[end] != u'\n')
            ++end;
        qsizetype first = start, last = end;
        while (first < last && isBlankChar(Str[first]))
            ++first;
        while (last > first && isBlankChar(Str[last - 1]))
            --last;
        if (last > first) {
            size += (breaks > 0 ? 2 * breaks : 0) + (last - first);
            breaks = 0;
        }
        // Breaks before the first kept line stay uncounted (-1), as the final trim of
        // ALLSpacesClear drops them.
        if (end < n && breaks >= 0)
            ++breaks;
        // CR LF is skipped as one break; a lone CR or LF as one.
        start = end + (end + 1 < n && Str[end] == u'\r' && Str[end + 1] == u'\n' ? 2 : 1);
    }
    return size;
}

QString RemoveAllLineBreaksFeeds(const QString& Str)
{
    QString r = Str;
    r.remove(u'\r');
    r.remove(u'\n');
    return r;
}

QString DeleteDoubledChars(const QString& Str, QChar CharToDelete)
{
    QString r;
    r.reserve(Str.size());
    for (qsizetype i = 0; i < Str.size(); ++i) {
        // Compares with the last character already kept, so each run of CharToDelete shrinks to
        // one: "a--b---c" with '-' gives "a-b-c". Other characters may repeat.
        if (Str[i] == CharToDelete && !r.isEmpty() && r.back() == CharToDelete)
            continue;
        r += Str[i];
    }
    return r;
}

namespace {

// lowerUnit of every UTF-16 unit, so that a case-blind scan costs one lookup per character.
const std::array<char16_t, 0x10000>& lowerUnitTable()
{
    // Filled once, on the first call: 65536 units of two bytes each.
    static const auto table = [] {
        std::array<char16_t, 0x10000> t{};
        for (char32_t u = 0; u < 0x10000; ++u)
            t[u] = lowerUnit(QChar(char16_t(u))).unicode();
        return t;
    }();
    return table;
}

// The first place at or after `from` where `pattern` (lower-cased when ignoring case) stands in
// `text`; -1 when none. Ignoring case compares the text lower-cased one unit at a time, without a copy.
qsizetype findFrom(QStringView text, QStringView pattern, qsizetype from, bool ignoreCase)
{
    if (!ignoreCase)
        return text.indexOf(pattern, from);
    const auto& lower = lowerUnitTable();
    const qsizetype n = text.size(), m = pattern.size();
    // The public entry points return early for an empty pattern, so pattern[0] exists here.
    const char16_t first = pattern[0].unicode();
    const char16_t* t = reinterpret_cast<const char16_t*>(text.data());
    const char16_t* p = reinterpret_cast<const char16_t*>(pattern.data());
    // The loop stops where the pattern no longer fits. Only text units go through the table;
    // pattern units are compared as given.
    for (qsizetype i = from; i + m <= n; ++i) {
        if (lower[t[i]] != first)
            continue;
        qsizetype k = 1;
        while (k < m && lower[t[i + k]] == p[k])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

// Str with `what` (lower-cased when ignoring case) replaced by ReplaceWith, once or everywhere;
// std::nullopt when the result would pass maxSize characters. A result that may pass it has its size
// counted before it is built, so an oversized one is given up without building any of it.
std::optional<QString> replaceFound(const QString& Str, const QString& what, const QString& ReplaceWith,
                                    bool DOReplaceAll, bool DOIgnoreCase,
                                    qsizetype maxSize = std::numeric_limits<qsizetype>::max())
{
    const qsizetype m = what.size();
    qsizetype at = findFrom(Str, what, 0, DOIgnoreCase);
    // No occurrence: the text comes back unchanged.
    if (at < 0)
        return Str;

    // A long text searched again and again gets the search table once (a short one is searched as it is).
    std::optional<QStringMatcher> matcher;
    // The matcher is used only when case is kept, every occurrence is replaced, the pattern has
    // more than one unit and the text has at least 4096.
    if (DOReplaceAll && !DOIgnoreCase && m > 1 && Str.size() >= 4096)
        matcher.emplace(what);
    const auto next = [&](qsizetype from) {
        return matcher ? matcher->indexIn(QStringView(Str), from) : findFrom(Str, what, from, DOIgnoreCase);
    };

    const qsizetype growth = ReplaceWith.size() - m;  // per occurrence
    // Occurrences never overlap, so there are at most Str.size() / m of them.
    const qsizetype mostFound = DOReplaceAll ? Str.size() / m : 1;
    // Reserves room for at most 4 occurrences' growth; a shrinking replacement reserves just the
    // text's size. With Str of 100 units and "ab" replaced by "xyz", 104 units are reserved.
    qsizetype reserved = Str.size() + std::max<qsizetype>(0, growth) * std::min<qsizetype>(mostFound, 4);
    // Worst case: with 10 units of text, a one-unit pattern and a three-unit replacement, growth
    // is 2 and the bound is 10 + 20 = 30. Under a maxSize of 20, the size is counted exactly.
    if (Str.size() + std::max<qsizetype>(0, growth) * mostFound > maxSize) {
        // The result may pass the limit: its exact size first.
        qsizetype size = Str.size();
        // Steps by found + m like the building loop, so it counts exactly the occurrences that
        // loop replaces.
        for (qsizetype found = at; found >= 0; found = DOReplaceAll ? next(found + m) : -1) {
            size += growth;
            // Only a growing replacement can pass the limit part way; a shrinking one is judged
            // once the count is done.
            if (growth > 0 && size > maxSize)
                return std::nullopt;  // at once, the rest of the text not even searched
        }
        if (size > maxSize)
            return std::nullopt;
        reserved = size;
    }

    QString result;
    result.reserve(reserved);
    qsizetype copiedUpTo = 0;
    while (at >= 0) {
        result.append(QStringView(Str).mid(copiedUpTo, at - copiedUpTo));
        result.append(ReplaceWith);
        // Searching on after the replaced occurrence keeps matches from overlapping and never
        // searches ReplaceWith's text.
        copiedUpTo = at + m;
        if (!DOReplaceAll)
            break;
        at = next(copiedUpTo);
    }
    result.append(QStringView(Str).mid(copiedUpTo));
    return result;
}

}  // namespace

QString FastReplace(const QString& Str, const QString& ReplaceWhat, const QString& ReplaceWith,
                    bool DOReplaceAll, bool DOIgnoreCase)
{
    // An empty pattern, or one longer than the text, returns the text unchanged.
    if (ReplaceWhat.isEmpty() || ReplaceWhat.size() > Str.size())
        return Str;
    if (DOIgnoreCase)
        return FastReplaceLowered(Str, AnsiLowerCase(ReplaceWhat), ReplaceWith, DOReplaceAll);
    return *replaceFound(Str, ReplaceWhat, ReplaceWith, DOReplaceAll, false);
}

QString FastReplaceLowered(const QString& Str, const QString& lowerWhat, const QString& ReplaceWith,
                           bool DOReplaceAll)
{
    if (lowerWhat.isEmpty() || lowerWhat.size() > Str.size())
        return Str;
    return *replaceFound(Str, lowerWhat, ReplaceWith, DOReplaceAll, true);
}

std::optional<QString> FastReplaceWithin(const QString& Str, const QString& what, const QString& ReplaceWith,
                                         bool DOReplaceAll, bool lowered, qsizetype maxSize)
{
    if (what.isEmpty() || what.size() > Str.size())
        return Str;
    return replaceFound(Str, what, ReplaceWith, DOReplaceAll, lowered, maxSize);
}

int GETNextPos(const QString& SEntry, const QString& Str, int StartPos)
{
    if (SEntry.isEmpty())
        return 0;
    // StartPos 0 and 1 both search from the first character. "b" in "abcb" from 3 searches index 2
    // onward, finds index 3 and returns 4; no match returns 0.
    const qsizetype at = Str.indexOf(SEntry, std::max(StartPos, 1) - 1);
    return at < 0 ? 0 : int(at + 1);
}

int GETPosFromEnd(const QString& What, const QString& Str)
{
    // An empty What is placed just past the end: "ab" gives 3.
    if (What.isEmpty())
        return int(Str.size() + 1);
    const qsizetype at = Str.lastIndexOf(What);
    return at < 0 ? 0 : int(at + 1);
}

QString GETAndCutPartOfTheString_NEW(const QString& Str, const QString& Separator, QString& PartVALUE)
{
    // "a;b;c" with ";" sets PartVALUE to "a" and returns "b;c". With no separator (or an empty
    // one), all of Str goes to PartVALUE and "" is returned.
    const qsizetype at = Separator.isEmpty() ? -1 : Str.indexOf(Separator);
    if (at < 0) {
        PartVALUE = Str;
        return {};
    }
    PartVALUE = Str.left(at);
    return Str.mid(at + Separator.size());
}

QString StrPlusStr(const QString& First, const QString& Separator, const QString& Second)
{
    QString joined = First;
    appendStrPlusStr(joined, Separator, Second);
    return joined;
}

void appendStrPlusStr(QString& First, const QString& Separator, const QString& Second)
{
    // A blank Second adds nothing; the separator goes only between two parts, so "a", ",", " b "
    // gives "a,b".
    const QString second = ClearStringTails(Second);
    if (second.isEmpty())
        return;
    if (!First.isEmpty())
        First += Separator;
    First += second;
}

bool isletter(const QString& str)
{
    return !str.isEmpty() && isLetterChar(str[0]);
}

bool IsEngLetter(const QString& str)
{
    return !str.isEmpty() && isEngLetterChar(str[0]);
}

bool IsRusLetter(const QString& str)
{
    return !str.isEmpty() && isRusLetterChar(str[0]);
}

bool IsNumber(const QString& Str)
{
    // A string comparison with "0" and "9": exactly the digits for one character.
    return !Str.isEmpty() && Str >= QStringLiteral("0") && Str <= QStringLiteral("9");
}

bool IsINTEGERIDValue(const QString& CACHE)
{
    // True for "", since there is no character to fail.
    return std::all_of(CACHE.begin(), CACHE.end(), [](QChar c) {
        return isDigitChar(c) || c == u'_' || c == u'-' || c == u' ';
    });
}

bool IsItAnURL(const QString& Str)
{
    const QString s = AnsiLowerCase(ClearStringTails(Str));
    if (s.startsWith(QStringLiteral("http:")) || s.startsWith(QStringLiteral("https:")))
        return true;
    const qsizetype dot = s.indexOf(u'.'), slash = s.indexOf(u'/');
    // Without an http(s) prefix, a dot before the first slash is enough: "abc.de/x" is true and
    // "a/b.c" is false.
    return dot >= 0 && slash >= 0 && dot < slash;
}

int GETINTEGERFromString(const QString& Str)
{
    qint64 value = 0;
    bool any = false;
    // Digits anywhere are joined: "a1b2" gives 12. Text without digits gives -1, and so does a
    // value that passes the int range, which the 64-bit value holds before the check.
    for (QChar c : Str) {
        if (!isDigitChar(c))
            continue;
        any = true;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return -1;
    }
    return any ? int(value) : -1;
}

QString BooleanToString(bool BV)
{
    return BV ? QStringLiteral("1") : QStringLiteral("0");
}

bool StringToBoolean(const QString& SV)
{
    return SV == u"1";
}

QString GETCurDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

void CreatePath(const QString& Folder)
{
    // At most 11 mkpath calls, ending as soon as the folder exists or a call fails.
    for (int attempt = 0; attempt < 11 && !QDir(Folder).exists(); ++attempt) {
        if (!QDir().mkpath(Folder))
            return;
    }
}

bool IsTheKeyCtrlDown()
{
    // Without a GUI application there is no keyboard to ask, so the answer is false.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool isRegExpEntry(const QString& entry, QString* expression)
{
    // "  re:\d+" gives the expression "\d+"; "x re:a" is false, since a non-blank character stands
    // before "re:".
    const qsizetype at = entry.indexOf(QStringLiteral("re:"));
    if (at < 0)
        return false;
    for (qsizetype i = 0; i < at; ++i) {
        if (!isBlankChar(entry[i]))
            return false;
    }
    if (expression)
        *expression = entry.mid(at + 3);
    return true;
}

bool checkentrywithregexp(const QString& str, const QString& regexp)
{
    // A fresh budget for this single check.
    RegExpBudget budget;
    return checkentrywithregexp(str, regexp, budget);
}

bool checkentrywithregexp(const QString& str, const QString& regexp, RegExpBudget& budget)
{
    QString expression;
    if (!isRegExpEntry(regexp, &expression))
        return false;
    return userRegExpSearch(cachedUserRegExp(expression), str, budget);
}

}  // namespace korvel
