/*
 * Text transforms driven by rule text. parseBlockRules() reads "what|with" lines;
 * WordModeReplace() swaps whole words made of a chosen character set, and AvoidRe_ModeReplace()
 * swaps substrings left to right. Both compare lower-cased text and give back the input unchanged
 * when passesTextLimit() reports the result's size. ElevateRandomWordsMACRO() picks one random
 * alternative for each random-word group, and IfHasProceed() picks between two texts depending on
 * whether a needle is found.
 */
#include "rules/block_rules.h"

#include "rules/scope_rules.h"
#include "rules/text_limit.h"
#include "workbook/letter_case.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

namespace korvel {

namespace {

struct BlockRule {
    QString what, with;  // what lower-cased
};

QList<BlockRule> parseBlockRules(const QString& rules)
{
    QList<BlockRule> parsed;
    for (const QString& line : splitLines(rules)) {
        const qsizetype bar = line.indexOf(u'|');
        // Only the first bar splits, so "a|b|c" gives what "a" and with "b|c". A line with no bar,
        // or one starting with a bar, is skipped, so `what` always has at least one character.
        if (bar > 0)
            parsed.append({AnsiLowerCase(line.left(bar)), line.mid(bar + 1)});
    }
    return parsed;
}

QSet<QChar> wordCharacters(const QString& openingLine)
{
    QString characters = openingLine;
    // Any characters left besides the placeholders are taken literally. With nothing left, words
    // default to letters and digits.
    characters.remove(QStringLiteral("[WORDMODE]"));
    if (characters.isEmpty())
        characters = QStringLiteral("{LETTERS}{NUMBERS}");
    characters.replace(QStringLiteral("{LETTERS}"),
                 QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщьъыэюяabcdefghijklmnopqrstuvwxyz"));
    characters.replace(QStringLiteral("{ENGLETTERS}"), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    characters.replace(QStringLiteral("{RUSLETTERS}"), QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщьъыэюя"));
    characters.replace(QStringLiteral("{NUMBERS}"), QStringLiteral("0123456789"));
    QSet<QChar> set;
    for (QChar c : characters)
        set.insert(lowerUnit(c));
    return set;
}

}  // namespace

QString WordModeReplace(const QString& Str, const QString& WordModeRules, const QString& ReplaceRules)
{
    const QList<BlockRule> rules = parseBlockRules(ReplaceRules);
    if (rules.isEmpty())
        return Str;
    const QSet<QChar> wordChars = wordCharacters(WordModeRules);
    QString out;
    out.reserve(Str.size());
    for (qsizetype i = 0; i < Str.size();) {
        if (!wordChars.contains(lowerUnit(Str[i]))) {
            out += Str[i++];
            continue;
        }
        pumpInsideCell();
        qsizetype end = i;
        // A word is a maximal run of word characters. With the rule "кот|пёс", "Кот, кот!" becomes
        // "пёс, пёс!": the replacement is inserted as written, and the first rule that matches
        // wins.
        while (end < Str.size() && wordChars.contains(lowerUnit(Str[end])))
            ++end;
        const QString word = Str.mid(i, end - i);
        const QString lower = AnsiLowerCase(word);
        const auto rule = std::find_if(rules.begin(), rules.end(), [&](const BlockRule& r) { return r.what == lower; });
        out += rule == rules.end() ? word : rule->with;
        // Checked after each word, so an oversized result is abandoned early and the untouched
        // input comes back.
        if (passesTextLimit(out.size()))
            return Str;
        i = end;
    }
    // The text between the replaced words can carry the result past the limit too.
    return passesTextLimit(out.size()) ? Str : out;
}

QString AvoidRe_ModeReplace(const QString& Str, const QString& ReplaceRules)
{
    const QList<BlockRule> rules = parseBlockRules(ReplaceRules);
    if (rules.isEmpty())
        return Str;
    const QString lower = AnsiLowerCase(Str);
    QString out;
    out.reserve(Str.size());
    CharLoopPump pump;
    for (qsizetype i = 0; i < Str.size();) {
        pump();
        // Rules are tried in list order at each position, and the first prefix that matches wins.
        // With "a|1" before "ab|2", "ab" becomes "1b". Matching uses the lower-cased copy, while
        // unmatched characters are copied from Str at the same index.
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const BlockRule& r) { return QStringView(lower).mid(i).startsWith(r.what); });
        if (rule == rules.end()) {
            out += Str[i++];
        } else {
            out += rule->with;
            if (passesTextLimit(out.size()))
                return Str;
            // Always moves forward, because every rule's `what` is non-empty.
            i += rule->what.size();
        }
    }
    // The characters copied between the matches can carry the result past the limit too.
    return passesTextLimit(out.size()) ? Str : out;
}

QString ElevateRandomWordsMACRO(const QString& Str)
{
    // Each group between the markers is replaced by one of its alternatives at random. They are
    // split on "|", or on the text between the delimiter tags when both tags are present.
    // "[RANDOMWORD]red|blue[/RANDOMWORD] car" gives "red car" or "blue car".
    static const QString open = QStringLiteral("[RANDOMWORD]"), close = QStringLiteral("[/RANDOMWORD]");
    static const QString delimiterOpen = QStringLiteral("{DELIMITER}"), delimiterClose = QStringLiteral("{/DELIMITER}");
    QString s = Str;
    for (qsizetype from = 0;;) {
        const qsizetype at = s.indexOf(open, from);
        const qsizetype end = at < 0 ? -1 : s.indexOf(close, at + open.size());
        if (end < 0)
            break;  // later groups have no closing marker either
        QString body = s.mid(at + open.size(), end - at - open.size());
        QString separator = QStringLiteral("|");
        if (body.contains(delimiterOpen) && body.contains(delimiterClose)) {
            separator = GETBoundariedPartOfTheString(body, delimiterOpen, delimiterClose);
            body = CutBoundariedPartOfTheString(body, delimiterOpen, delimiterClose);
        }
        QStringList alternatives;
        while (!body.isEmpty()) {
            QString part;
            body = GETAndCutPartOfTheString_NEW(body, separator, part);
            // Empty pieces are dropped, so "a||b" offers two alternatives. A group with none is
            // removed entirely.
            if (!part.isEmpty())
                alternatives << part;
        }
        const QString choice =
            alternatives.isEmpty() ? QString() : alternatives.at(QRandomGenerator::global()->bounded(int(alternatives.size())));
        s.replace(at, end + close.size() - at, choice);
        // The search resumes after the inserted choice, so markers inside a chosen alternative are
        // never expanded.
        from = at + choice.size();
    }
    return s;
}

// Reads "…{ifhas}needle{where}text{then}A{else}B" and returns A or B. Without {where}, Str is
// searched. The markers are cut off from the end: {else} first, then {then}, then {where}. With
// the element "{ifhas}red{then}R{else}N" and Str "Red car", the result is "R".
QString IfHasProceed(const QString& Element, const QString& Str)
{
    static const QString ifhas = QStringLiteral("{ifhas}");
    const qsizetype at = Element.indexOf(ifhas);
    QString rest = at < 0 ? Element : Element.mid(at + ifhas.size());
    auto takeAfter = [&rest](const QString& marker) -> std::optional<QString> {
        const qsizetype at = rest.indexOf(marker);
        if (at < 0)
            return std::nullopt;
        const QString after = rest.mid(at + marker.size());
        rest.truncate(at);
        return after;
    };
    const QString ruleB = takeAfter(QStringLiteral("{else}")).value_or(QString());
    const QString ruleA = takeAfter(QStringLiteral("{then}")).value_or(QString());
    const QString haystack = takeAfter(QStringLiteral("{where}")).value_or(Str);
    QString needle = AnsiLowerCase(rest);
    needle.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    needle.replace(QStringLiteral("{sep}"), QStringLiteral("|"));
    // With {anytext}, only whether the searched text is non-empty decides.
    if (needle.contains(QStringLiteral("{anytext}")))
        return haystack.isEmpty() ? ruleB : ruleA;
    // The search ignores case, and an empty needle always gives B.
    return !needle.isEmpty() && AnsiLowerCase(haystack).contains(needle) ? ruleA : ruleB;
}

}  // namespace korvel
