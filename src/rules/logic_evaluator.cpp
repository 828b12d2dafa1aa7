/*
 * Evaluates a text expression of numbers, arithmetic, comparisons, "and"/"or" and [TEXT] literals
 * into a text, with "{TRUE}" and "{FALSE}" as its truth values. DOLogic finds an innermost
 * parenthesised group, puts DOLogic_Inner's result in place of it and rescans, then reduces what
 * is left. DOLogic_Inner rewrites its string in place: one pass per arithmetic operator, then one
 * per comparison operator, each pass replacing an operand, operator, operand stretch by its value.
 * Numbers are read by IsItRealNumber and MakeRealNumber and written by formatPlain.
 */
#include "rules/logic_evaluator.h"

#include "workbook/numbers.h"
#include "workbook/text_helpers.h"

#include <QLocale>

#include <cmath>

namespace korvel {

namespace {

const QString TRUE_VALUE = QStringLiteral("{TRUE}");
const QString FALSE_VALUE = QStringLiteral("{FALSE}");
const QString TEXT_OPEN = QStringLiteral("[TEXT]");
const QString TEXT_CLOSE = QStringLiteral("[/TEXT]");

QString truth(bool value)
{
    return value ? TRUE_VALUE : FALSE_VALUE;
}

// The truth value of comparison `op` ("=", "<>", "<", ">", "<=", ">=") for a three-way `order`.
QString orderSatisfies(QStringView op, int order)
{
    if (op == u">=")
        return truth(order >= 0);
    if (op == u"<=")
        return truth(order <= 0);
    if (op == u"<>")
        return truth(order != 0);
    if (op == u"<")
        return truth(order < 0);
    if (op == u">")
        return truth(order > 0);
    return truth(order == 0);
}

// A minus is not listed: whether it is a sign or a subtraction depends on what stands beside it,
// which the operand scanners decide.
bool isOperandEnd(QChar c)
{
    return c == u'+' || c == u'*' || c == u'/' || c == u'>' || c == u'<' || c == u'=';
}

bool isDigit(QChar c)
{
    return isDigitChar(c);
}

// A number in the form of the pattern "0.##...": no exponent, at most 15 significant digits.
QString formatPlain(double value)
{
    QString text = formatNumber(value);
    if (!text.contains(u'E'))
        return text;
    // formatNumber gave an exponent form, so the value is rewritten in fixed notation with about
    // 15 significant digits: for 2.5e20 the magnitude is 20 and the decimals clamp to 0, giving
    // "250000000000000000000". Zeros are chopped only after a '.', so integer zeros stay.
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(14 - magnitude, 0, 18);
    text = QLocale::c().toString(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    text.replace(u'.', u',');
    return text;
}

bool startsWordAt(const QString& s, qsizetype at, QStringView word)
{
    return QStringView(s).mid(at).startsWith(word);
}

// The lower-case word "and" or "or" ends at index k (inclusive).
bool logicWordEndsAt(const QString& s, qsizetype k)
{
    return (k >= 2 && QStringView(s).mid(k - 2, 3) == u"and") || (k >= 1 && QStringView(s).mid(k - 1, 2) == u"or");
}

// Start of the left operand of the operator at `op`.
qsizetype leftOperandStart(const QString& s, qsizetype op, bool logicWords)
{
    qsizetype start = op;
    bool passedMinus = false;
    // Scanning left, a minus is taken into the operand as its sign, and a digit before that minus
    // ends it: for the "/" in "32-a/5" the left operand is "-a".
    for (qsizetype k = op - 1; k >= 0; --k) {
        const QChar c = s[k];
        if (isOperandEnd(c) || (passedMinus && isDigit(c)) || (logicWords && logicWordEndsAt(s, k)))
            break;
        if (c == u'-')
            passedMinus = true;
        start = k;
    }
    return start;
}

// End (exclusive) of the right operand that begins at `from`.
qsizetype rightOperandEnd(const QString& s, qsizetype from, bool logicWords)
{
    qsizetype j = from;
    if (j < s.size() && s[j] == u'-')
        ++j;  // the operand's sign
    for (; j < s.size(); ++j) {
        const QChar c = s[j];
        if (isOperandEnd(c))
            break;
        // A minus right after a digit or another minus starts a subtraction and ends the operand;
        // a minus at `from` is the operand's sign, skipped above.
        if (c == u'-' && j > from && (isDigit(s[j - 1]) || s[j - 1] == u'-'))
            break;
        if (logicWords && (startsWordAt(s, j, u"and") || startsWordAt(s, j, u"or")))
            break;
    }
    return j;
}

double arithmetic(QChar op, double a, double b)
{
    switch (op.unicode()) {
    case '*': return a * b;
    // Division by zero gives 0, not an infinity.
    case '/': return b == 0 ? 0 : a / b;
    case '-': return a - b;
    default: return a + b;
    }
}

void collapseSigns(QString& s)
{
    // Each round halves a run, so any run of two or more minuses ends as one minus: "---" becomes
    // "--", then "-".
    while (s.contains(u"--") || s.contains(u"++")) {
        s.replace(u"--"_qs, u"-"_qs);
        s.replace(u"++"_qs, u"+"_qs);
    }
}

void arithmeticPass(QString& s, QChar op)
{
    // Caps the replacements of a pass at the starting length plus 16; after that the rest of the
    // string is passed over unchanged.
    qsizetype guard = s.size() + 16;
    bool digitSeen = false;
    for (qsizetype i = 0; i < s.size();) {
        // A replacement that writes a signed value after a minus or plus can form "--" or "++"; it
        // is read as one plus.
        if (QStringView(s).mid(i, 2) == u"--" || QStringView(s).mid(i, 2) == u"++")
            s.replace(i, 2, u"+"_qs);
        const QChar c = s[i];
        if (isDigit(c)) {
            digitSeen = true;
            ++i;
            continue;
        }
        // An operator is evaluated only after a digit since the last replacement, so a leading
        // minus stays a sign.
        if (c != op || !digitSeen || --guard < 0) {
            ++i;
            continue;
        }
        const qsizetype left = leftOperandStart(s, i, false);
        const qsizetype right = rightOperandEnd(s, i + 1, false);
        const QString a = s.mid(left, i - left);
        const QString b = s.mid(i + 1, right - i - 1);
        const bool aNumber = IsItRealNumber(a), bNumber = IsItRealNumber(b);
        QString value;
        bool nonNegative = false;
        if (aNumber && bNumber) {
            const double v = arithmetic(op, MakeRealNumber(a), MakeRealNumber(b));
            value = formatPlain(v);
            nonNegative = v >= 0;
        } else if (aNumber || bNumber) {
            const double v = MakeRealNumber(aNumber ? a : b);
            value = formatNumber(v);
            nonNegative = v >= 0;
        }
        // The minus of a subtraction taken into the left operand as its sign stays an operator, whichever
        // operands were numbers ("32-a/5" is 32+5).
        if (nonNegative && a.startsWith(u'-') && left > 0 && isDigit(s[left - 1]))
            value.prepend(u'+');
        s.replace(left, right - left, value);
        // Resumes at the written value, which may be the left operand of the next operator of the
        // same kind: "2*3*4" gives "6*4", then "24".
        i = left;
        digitSeen = false;
    }
}

QString compareOperands(QStringView op, const QString& a, const QString& b)
{
    // Only the exact text "{TRUE}" counts as true; any other operand is false.
    if (op == u"and")
        return truth(a == TRUE_VALUE && b == TRUE_VALUE);
    if (op == u"or")
        return truth(a == TRUE_VALUE || b == TRUE_VALUE);
    int order;
    // Operands that both read as numbers compare by value ("10" after "9"); otherwise they compare
    // case-sensitively as text ("10" before "9").
    if (IsItRealNumber(a) && IsItRealNumber(b)) {
        const double x = MakeRealNumber(a), y = MakeRealNumber(b);
        order = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        order = QString::compare(a, b, Qt::CaseSensitive);
    }
    return orderSatisfies(op, order);
}

void comparisonPass(QString& s, QStringView op)
{
    const bool word = op == u"and" || op == u"or";
    qsizetype guard = s.size() + 16;
    for (qsizetype i = 0; i + op.size() <= s.size();) {
        const QStringView here = QStringView(s).mid(i, op.size());
        if ((word ? here.compare(op, Qt::CaseInsensitive) != 0 : here != op) || --guard < 0) {
            ++i;
            continue;
        }
        const qsizetype left = leftOperandStart(s, i, true);
        const qsizetype right = rightOperandEnd(s, i + op.size(), true);
        const QString a = ClearStringTails(s.mid(left, i - left));
        const QString b = ClearStringTails(s.mid(i + op.size(), right - i - op.size()));
        const QString value = compareOperands(op, a, b);
        s.replace(left, right - left, value);
        i = left;
    }
}

QString compareTexts(const QString& s)
{
    // The caller has checked that "[TEXT]" occurs; the first literal is the left operand.
    const qsizetype open = s.indexOf(TEXT_OPEN);
    const qsizetype close = s.indexOf(TEXT_CLOSE, open + TEXT_OPEN.size());
    if (close < 0)
        return FALSE_VALUE;
    const QString left = s.mid(open + TEXT_OPEN.size(), close - open - TEXT_OPEN.size());
    QString op;
    qsizetype i = close + TEXT_CLOSE.size();
    // The operator is the first one after the left literal, and a literal marker before it gives
    // false. Two-character operators are tried first so that ">=" is not read as ">".
    for (; i < s.size(); ++i) {
        if (startsWordAt(s, i, TEXT_OPEN) || startsWordAt(s, i, TEXT_CLOSE))
            return FALSE_VALUE;
        for (QStringView candidate : {u">=", u"<=", u"<>", u">", u"<", u"="}) {
            if (startsWordAt(s, i, candidate)) {
                op = candidate.toString();
                break;
            }
        }
        if (!op.isEmpty())
            break;
    }
    if (op.isEmpty())
        return FALSE_VALUE;
    // The right operand is the next literal after the operator; anything after it is ignored.
    const qsizetype rightOpen = s.indexOf(TEXT_OPEN, i + op.size());
    const qsizetype rightClose = rightOpen < 0 ? -1 : s.indexOf(TEXT_CLOSE, rightOpen + TEXT_OPEN.size());
    if (rightClose < 0)
        return FALSE_VALUE;
    const QString right = s.mid(rightOpen + TEXT_OPEN.size(), rightClose - rightOpen - TEXT_OPEN.size());
    const int order = QString::compare(left, right, Qt::CaseSensitive);
    return orderSatisfies(op, order);
}

// Index after the "[/TEXT]" closing the literal that opens at `at`, or -1.
qsizetype literalEnd(const QString& s, qsizetype at)
{
    const qsizetype close = s.indexOf(TEXT_CLOSE, at + TEXT_OPEN.size());
    return close < 0 ? -1 : close + TEXT_CLOSE.size();
}

}  // namespace

QString DOLogic_Inner(const QString& Str)
{
    // A string holding a literal is handled wholly as one text comparison; no arithmetic or other
    // comparison runs on it.
    if (Str.contains(TEXT_OPEN))
        return compareTexts(Str);
    QString s = Str;
    s.remove(u' ');
    s.remove(u'\r');
    s.remove(u'\n');
    s.remove(u'\t');
    collapseSigns(s);
    // Operators take turns by kind, not by position: every "*" is done before any "/", so "8/2*2"
    // becomes "8/4", then "2".
    for (QChar op : {u'*', u'/', u'-', u'+'})
        arithmeticPass(s, op);
    // ">=", "<=" and "<>" run before "<", "=" and ">" so their two characters are taken as one
    // operator; "and" binds before "or".
    for (QStringView op : {u">=", u"<=", u"<>", u"<", u"=", u">", u"and", u"or"})
        comparisonPass(s, op);
    return s;
}

QString DOLogic(const QString& Str)
{
    QString s = Str;
    // A "(" inside a [TEXT] literal is skipped; an unclosed literal makes the whole result empty.
    for (qsizetype i = 0; i < s.size();) {
        if (startsWordAt(s, i, TEXT_OPEN)) {
            const qsizetype end = literalEnd(s, i);
            if (end < 0)
                return {};
            i = end;
            continue;
        }
        if (s[i] != u'(') {
            ++i;
            continue;
        }
        qsizetype open = i, close = -1;
        for (qsizetype j = i + 1; j < s.size();) {
            if (startsWordAt(s, j, TEXT_OPEN)) {
                const qsizetype end = literalEnd(s, j);
                if (end < 0)
                    return {};
                j = end;
                continue;
            }
            // `open` moves to the last "(" before the first ")", so the group reduced is an
            // innermost one: in "(1+(2*3))" it is "(2*3)".
            if (s[j] == u'(')
                open = j;
            else if (s[j] == u')') {
                close = j;
                break;
            }
            ++j;
        }
        if (close < 0) {
            ++i;  // a "(" without ")" stays
            continue;
        }
        s.replace(open, close - open + 1, DOLogic_Inner(s.mid(open + 1, close - open - 1)));
        i = 0;  // each group removes one "(": the rescan ends
    }
    return DOLogic_Inner(s);
}

bool IsItRealNumber(const QString& Str)
{
    // Blanks may stand anywhere, with at most one "." or ",", minuses only before the first digit
    // and at least one digit: "-1,5" passes, "1-2" and "1.2.3" do not.
    bool digit = false, dot = false;
    for (QChar c : Str) {
        if (isDigitChar(c))
            digit = true;
        else if (c == u'.' || c == u',') {
            if (dot)
                return false;
            dot = true;
        } else if (c == u'-') {
            if (digit)
                return false;
        } else if (!isBlankChar(c)) {
            return false;
        }
    }
    return digit;
}

double MakeRealNumber(const QString& Str)
{
    QString number;
    bool digit = false, dot = false, minus = false;
    // Characters that do not fit are dropped rather than failing the read: "a-1x2" reads as "-12".
    for (QChar c : Str) {
        if (isDigitChar(c)) {
            number += c;
            digit = true;
        } else if ((c == u'.' || c == u',') && digit && !dot) {
            number += u'.';
            dot = true;
        } else if (c == u'-' && !digit && !minus) {
            number += u'-';
            minus = true;
        }
    }
    // A separator with no digit after it is dropped, and the dot becomes the comma that
    // parseNumber is given; when parseNumber yields nothing, the result is 0.
    if (number.endsWith(u'.'))
        number.chop(1);
    number.replace(u'.', u',');
    return parseNumber(number).value_or(0);
}

}  // namespace korvel
