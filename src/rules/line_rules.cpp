/*
 * Line-level text rules: filtering lines by plain or regular-expression entries, pasting section
 * names before insert points, keeping chosen character classes, dropping duplicate or blank lines,
 * and flattening text. Each works on a copy and returns the input unchanged when the result would
 * pass the text limit or, for filtering, when the expression budget runs out; the overloads
 * without a budget make a fresh one per call.
 */
#include "rules/line_rules.h"

#include "rules/text_limit.h"
#include "workbook/letter_case.h"
#include "workbook/regexp.h"
#include "workbook/text_helpers.h"

#include <QSet>
#include <optional>
#include <QStringList>

namespace korvel {

namespace {

struct FilterEntry {
    QString text;  // lower-cased plain entry, or the expression without "re:"
    bool regExp = false;
};

// Both kinds are matched against the lower-cased line, so plain entries match without regard to
// case.
bool entryMatches(const FilterEntry& entry, const QString& lowerLine, RegExpBudget& budget)
{
    return entry.regExp ? CheckEntryOnlyWithRegExpr(lowerLine, entry.text, budget) : lowerLine.contains(entry.text);
}

// The template filled for one line; std::nullopt, before it grows past them, when it would pass
// `room` characters: a template may repeat a long line many times.
std::optional<QString> fillTemplate(const QString& pattern, const QString& line, const QString& key, qsizetype room)
{
    // One pass, so a line holding "{USEDKEY}" is not filled again.
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        QStringView piece;
        if (QStringView(pattern).mid(i).startsWith(u"{STR}")) {
            piece = line;
            i += 5;
        } else if (QStringView(pattern).mid(i).startsWith(u"{USEDKEY}")) {
            piece = key;
            i += 9;
        } else {
            piece = QStringView(pattern).mid(i++, 1);
        }
        // The check runs before each piece is appended: with room 10 and 8 characters built, a
        // 5-character line piece fails at once.
        if (piece.size() > room - out.size()) {
            textLimitMet();
            return std::nullopt;
        }
        out += piece;
    }
    return out;
}

}  // namespace

bool IsStrRegExpr(const QString& Str)
{
    return isRegExpEntry(Str);
}

bool CheckEntryOnlyWithRegExpr(const QString& Str, const QString& RegExpr)
{
    RegExpBudget budget;
    return CheckEntryOnlyWithRegExpr(Str, RegExpr, budget);
}

bool CheckEntryOnlyWithRegExpr(const QString& Str, const QString& RegExpr, RegExpBudget& budget)
{
    QString expression = RegExpr;
    // Strips the "re:" marker when present; otherwise the whole string is used as the expression.
    isRegExpEntry(RegExpr, &expression);
    return userRegExpSearch(cachedUserRegExp(expression), Str, budget);
}

QString DOFilterStrings(const QString& Str, const QString& Filters, bool ClearMode)
{
    RegExpBudget budget;
    return DOFilterStrings(Str, Filters, ClearMode, budget);
}

QString DOFilterStrings(const QString& Str, const QString& Filters, bool ClearMode, RegExpBudget& budget)
{
    static const QString open = QStringLiteral("[STEMPLATE]"), close = QStringLiteral("[/STEMPLATE]");
    QString list = Filters;
    std::optional<QString> pattern;
    // Only the first [STEMPLATE] pair is taken as the line template and cut out of the list; the
    // rest are entries, one per line, with "{fsep}" also separating them.
    const qsizetype at = list.indexOf(open);
    const qsizetype end = at < 0 ? -1 : list.indexOf(close, at + open.size());
    if (end >= 0) {
        pattern = list.mid(at + open.size(), end - at - open.size());
        list.remove(at, end + close.size() - at);
    }
    list.replace(QStringLiteral("{fsep}"), QStringLiteral("\r\n"));
    QList<FilterEntry> entries;
    for (const QString& line : splitLines(list)) {
        QString expression;
        if (isRegExpEntry(line, &expression))
            entries.append({expression, true});
        else if (!line.isEmpty())
            entries.append({AnsiLowerCase(line), false});
    }
    if (entries.isEmpty())
        return Str;

    QStringList kept;
    qsizetype keptSize = 0;  // with a line break after each line
    for (const QString& line : splitLines(Str)) {
        const QString lower = AnsiLowerCase(line);
        QString usedKey;
        bool any = false, every = true;
        for (const FilterEntry& entry : entries) {
            if (entryMatches(entry, lower, budget)) {
                if (!any)
                    usedKey = entry.text;
                any = true;
            } else {
                every = false;
            }
        }
        // An exhausted budget leaves the whole text unchanged rather than partly filtered.
        if (budget.exhausted())
            return Str;
        bool keep = true, filled = false;
        // Keep mode keeps non-empty lines matching any entry, filled with the template when there
        // is one. Clear mode drops empty lines and lines matching every entry, or replaces them by
        // the filled template when one is given; other lines stay as they are.
        if (!ClearMode) {
            keep = any && !line.isEmpty();
            filled = pattern.has_value();
        } else if (every || line.isEmpty()) {
            keep = filled = pattern.has_value();
        }
        if (!keep)
            continue;
        // A template may make the kept lines longer than the text.
        const std::optional<QString> keptLine =
            filled ? fillTemplate(*pattern, line, usedKey, maxTextSize() - keptSize) : line;
        if (!keptLine || passesTextLimit(keptSize + keptLine->size()))
            return Str;
        // Adds 2 for the CR LF that joinLines puts between lines, so keptSize tracks the joined
        // length; with a limit of 100 and keptSize 60, the next template may fill 40 characters.
        keptSize += keptLine->size() + 2;
        kept << *keptLine;
    }
    return joinLines(kept);
}

QString PasteSectorNameToEntries(const QString& DATAStr, const QString& Str)
{
    static const QString sectorTag = QStringLiteral("[SECTORNAME]"), insertTag = QStringLiteral("[INSERTTO]"),
                         templateTag = QStringLiteral("[INSERTTEMPLATE]");
    // The parameter reads start[SECTORNAME]end[INSERTTO]point[INSERTTEMPLATE]template, tags in
    // that order; a missing tag leaves the text unchanged.
    const qsizetype a = DATAStr.indexOf(sectorTag);
    const qsizetype b = a < 0 ? -1 : DATAStr.indexOf(insertTag, a + sectorTag.size());
    const qsizetype c = b < 0 ? -1 : DATAStr.indexOf(templateTag, b + insertTag.size());
    if (c < 0)
        return Str;
    // Boundaries and insert point are lower-cased and matched against a lower-cased copy, so
    // matching ignores case while names and copied text keep their case.
    const QString startBoundary = AnsiLowerCase(DATAStr.left(a));
    const QString endBoundary = AnsiLowerCase(DATAStr.mid(a + sectorTag.size(), b - a - sectorTag.size()));
    const QString insertPoint = AnsiLowerCase(DATAStr.mid(b + insertTag.size(), c - b - insertTag.size()));
    QString pattern = DATAStr.mid(c + templateTag.size());
    if (startBoundary.isEmpty() || endBoundary.isEmpty() || insertPoint.isEmpty())
        return Str;
    if (!pattern.contains(QStringLiteral("{SECTORNAME}")))
        pattern = QStringLiteral("{SECTORNAME}");

    // The insertions go into a new text; the scan reads the original, as nothing inserted is scanned again.
    const QString lower = AnsiLowerCase(Str);
    QString out;
    qsizetype copied = 0;  // Str before this index is in `out`
    // Empty while no name is set; std::nullopt while the name set makes an insertion that alone would
    // pass the text limit: it is never built, and the step is given up at the first entry it would go before.
    std::optional<QString> insertion = QString();
    bool endsLeft = true;  // once no end boundary follows a position, none follows a later one
    for (qsizetype i = 0; i < Str.size(); ++i) {
        if (QStringView(lower).mid(i).startsWith(startBoundary)) {
            insertion = QString();
            const qsizetype nameStart = i + startBoundary.size();
            // The search starts one past the name's start, so the name holds at least one
            // character; a name empty after trimming leaves no insertion until the next start
            // boundary.
            const qsizetype end = endsLeft ? lower.indexOf(endBoundary, nameStart + 1) : -1;
            endsLeft = end >= 0;
            if (end >= 0) {
                const QString name = ClearStringTails(Str.mid(nameStart, end - nameStart));
                if (!name.isEmpty())
                    insertion = fillWithinLimit(pattern, QStringLiteral("{SECTORNAME}"), name);
                i = end + endBoundary.size();
            }
        }
        // The insertion goes just before the insert point, which is kept: with point "<li>", name
        // "A" and the bare template, "<li>x" becomes "A<li>x".
        if ((!insertion || !insertion->isEmpty()) && QStringView(lower).mid(i).startsWith(insertPoint)) {
            // One insertion that would pass the limit gives up the whole step and returns the
            // original text.
            if (!insertion || passesTextLimit(out.size() + (i - copied) + insertion->size()))
                return Str;
            out += QStringView(Str).mid(copied, i - copied);
            out += *insertion;
            copied = i;
            i += insertPoint.size();
        }
    }
    if (out.isEmpty())
        return Str;
    out += QStringView(Str).mid(copied);
    return out;
}

QString PurgeString(const QString& Str, const QString& Params)
{
    QString extras = Params;
    auto takeClass = [&extras](const QString& name) {
        const bool on = extras.contains(name);
        extras.remove(name);
        return on;
    };
    // Each class tag is taken out, leaving only the literal characters to keep.
    const bool letters = takeClass(QStringLiteral("[LETTERS]"));
    const bool engLetters = takeClass(QStringLiteral("[ENGLETTERS]"));
    const bool rusLetters = takeClass(QStringLiteral("[RUSLETTERS]"));
    const bool numbers = takeClass(QStringLiteral("[NUMBERS]"));
    // Line breaks survive only on request: "{br}" keeps CR, every LF is dropped, and each kept CR
    // becomes CR LF at the end. With "[NUMBERS]-", "a-1\r\nb2" becomes "-12".
    extras.replace(QStringLiteral("{br}"), QStringLiteral("\r"));

    QString out;
    out.reserve(Str.size());
    for (QChar c : Str) {
        if (c == u'\n')
            continue;
        const bool keep = (letters && isLetterChar(c)) || (engLetters && isEngLetterChar(c))
            || (rusLetters && isRusLetterChar(c)) || (numbers && isDigitChar(c)) || extras.contains(c);
        if (keep)
            out += c;
    }
    return out.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
}

QString DeleteStringDuplicates(const QString& Str)
{
    QSet<QString> seen;
    QStringList kept;
    for (const QString& line : splitLines(Str)) {
        // Lines compare trimmed and case-insensitively; the first of each keeps its original form,
        // and blank lines are dropped.
        const QString key = AnsiLowerCase(ClearStringTails(line));
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        kept << line;
    }
    return joinLines(kept);
}

QString DeleteEmptyStrings(const QString& Str)
{
    QStringList kept;
    for (const QString& line : splitLines(Str)) {
        if (!ClearStringTails(line).isEmpty())
            kept << line;
    }
    return joinLines(kept);
}

QString MakePlainText(const QString& Str)
{
    QString s = Str;
    // Only CR LF pairs become spaces; the replacements after the space pass drop a space before a
    // comma or full stop.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s = DeleteDoubledChars(s, u' ');
    s.replace(QStringLiteral(" ,"), QStringLiteral(","));
    s.replace(QStringLiteral(" ."), QStringLiteral("."));
    return ClearStringTails(s);
}

}  // namespace korvel
