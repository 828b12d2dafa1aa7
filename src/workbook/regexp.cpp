#include "workbook/regexp.h"

#include <QHash>

#include <atomic>

namespace korvel {

namespace {

std::atomic<int> stepBudgetMs{kRegExpBudgetMs};  // what new budgets get

// Adds "ё" to a class range "а-я" and "Ё" to "А-Я" so that the Cyrillic alphabet ranges cover
// the letters that stand outside their Unicode block.
QString widenCyrillicRanges(const QString& pattern)
{
    QString out;
    out.reserve(pattern.size() + 4);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += c;
            out += pattern[++i];
            continue;
        }
        if (!inClass && c == u'[') {
            inClass = true;
            out += c;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'^')
                out += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == u']')
                out += pattern[++i];
            continue;
        }
        if (inClass && c == u']') {
            inClass = false;
            out += c;
            continue;
        }
        if (inClass && i + 2 < pattern.size() && pattern[i + 1] == u'-') {
            const QChar from = c, to = pattern[i + 2];
            out += from;
            out += u'-';
            out += to;
            i += 2;
            if (from.unicode() <= 0x0430 && to.unicode() >= 0x044F)
                out += QChar(0x0451);
            if (from.unicode() <= 0x0410 && to.unicode() >= 0x042F)
                out += QChar(0x0401);
            continue;
        }
        out += c;
    }
    return out;
}

// Appends `piece` to `out` unless that would make it longer than maxSize characters; false then.
bool appendWithin(QString& out, QStringView piece, qsizetype maxSize)
{
    if (piece.size() > maxSize - out.size())
        return false;
    out += piece;
    return true;
}

// The replacement of one match with its group references filled in, appended to `out`; false, with
// no piece appended that would make `out` longer than maxSize, as soon as it would. A replacement that
// repeats a long group many times is thus given up before it is built.
bool appendSubstituted(QString& out, const QString& replacement, const QRegularExpressionMatch& match,
                       qsizetype maxSize)
{
    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n; ++i) {
        QStringView piece = QStringView(replacement).mid(i, 1);
        const QChar c = replacement[i];
        if (c == u'\\' && i + 1 < n && (replacement[i + 1] == u'$' || replacement[i + 1] == u'\\')) {
            piece = QStringView(replacement).mid(++i, 1);
        } else if (c == u'$' && i + 1 < n) {
            const QChar next = replacement[i + 1];
            if (next == u'&') {
                piece = match.capturedView(0);
                ++i;
            } else if (next >= u'0' && next <= u'9') {
                piece = match.capturedView(next.unicode() - u'0');
                ++i;
            } else if (next == u'{') {
                const qsizetype close = replacement.indexOf(u'}', i + 2);
                bool ok = false;
                const int group = close < 0 ? -1 : replacement.mid(i + 2, close - i - 2).toInt(&ok);
                if (ok && group >= 0) {
                    piece = match.capturedView(group);
                    i = close;
                }
            }
        }
        if (!appendWithin(out, piece, maxSize))
            return false;
    }
    return true;
}

}  // namespace

int regExpStepBudgetMs()
{
    return stepBudgetMs;
}

void setRegExpStepBudgetMs(int milliseconds)
{
    stepBudgetMs = milliseconds;
}

RegExpBudget::RegExpBudget(int milliseconds) : milliseconds_(milliseconds) {}

QString RegExpBudget::reason() const
{
    if (engineGaveUp_)
        return QStringLiteral("регулярное выражение слишком сложно для этого текста, шаг пропущен");
    return QStringLiteral("регулярное выражение не уложилось в %1 мс, шаг пропущен").arg(milliseconds_);
}

bool RegExpBudget::allowsMatch()
{
    if (!started_) {
        deadline_.setRemainingTime(milliseconds_);
        started_ = true;
    }
    if (!exhausted_ && deadline_.hasExpired())
        exhausted_ = true;
    return !exhausted_;
}

void RegExpBudget::engineGaveUp()
{
    exhausted_ = true;
    engineGaveUp_ = true;
}

QRegularExpression makeUserRegExp(const QString& pattern, bool ignoreCase)
{
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption
                                                 | QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(widenCyrillicRanges(pattern), options);
}

QRegularExpression cachedUserRegExp(const QString& pattern, bool ignoreCase)
{
    thread_local QHash<QString, QRegularExpression> cache[2];
    QHash<QString, QRegularExpression>& forCase = cache[ignoreCase ? 1 : 0];
    if (const auto it = forCase.constFind(pattern); it != forCase.constEnd())
        return *it;
    if (forCase.size() >= 256)
        forCase.clear();
    QRegularExpression re = makeUserRegExp(pattern, ignoreCase);
    re.optimize();  // compiled here, not at the first match
    return *forCase.insert(pattern, re);  // a shared copy: cheap
}

bool userRegExpSearch(const QRegularExpression& re, const QString& text, RegExpBudget& budget)
{
    if (!re.isValid() || !budget.allowsMatch())
        return false;
    const QRegularExpressionMatch match = re.match(text);
    if (!match.isValid()) {
        budget.engineGaveUp();  // backtracking or stack limit
        return false;
    }
    return match.hasMatch();
}

std::optional<QString> userRegExpReplace(const QRegularExpression& re, const QString& text,
                                         const QString& replacement, RegExpBudget& budget, qsizetype maxSize)
{
    if (!re.isValid())
        return std::nullopt;
    QString out;
    qsizetype copied = 0, from = 0;
    // The first search checks that the text is well-formed UTF-16; the later ones search the same
    // text, so they skip that check: it reads the whole text and would make the pass quadratic.
    QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption;
    while (from <= text.size()) {
        if (!budget.allowsMatch())
            return std::nullopt;
        const QRegularExpressionMatch match = re.match(text, from, QRegularExpression::NormalMatch, options);
        if (!match.isValid()) {
            budget.engineGaveUp();  // backtracking or stack limit, or a text that is not UTF-16
            return std::nullopt;
        }
        options = QRegularExpression::DontCheckSubjectStringMatchOption;
        if (!match.hasMatch())
            break;
        const qsizetype start = match.capturedStart(0), end = match.capturedEnd(0);
        if (!appendWithin(out, QStringView(text).mid(copied, start - copied), maxSize)
            || !appendSubstituted(out, replacement, match, maxSize))
            return std::nullopt;
        copied = end;
        // An empty match moves on by one character (both units of a surrogate pair) so the loop advances.
        from = end > start ? end
                           : end + ((end + 1 < text.size() && text[end].isHighSurrogate()
                                     && text[end + 1].isLowSurrogate()) ? 2 : 1);
    }
    if (copied == 0 && out.isEmpty())
        return text;
    if (!appendWithin(out, QStringView(text).mid(copied), maxSize))
        return std::nullopt;
    return out;
}

}  // namespace korvel
