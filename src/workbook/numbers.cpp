/*
 * Formats and parses numbers with a comma as the decimal separator, and rounds half to even
 * through nearbyint. formatNumber takes a fast path for values whole to the hundredth; otherwise
 * it reshapes the exponent of a 15-digit general form.
 */
#include "workbook/numbers.h"

#include "workbook/text_helpers.h"

#include <cmath>
#include <limits>

namespace korvel {

QString formatNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // Whole numbers and hundredths (prices, counts) the quick way, to the same text.
    const double cents = std::nearbyint(value * 100);
    // The limit keeps cents below 1e15, where a double holds whole numbers exactly. For example,
    // -12.5 gives cents -1250, whole 12 and rest 50, so the text is "-12,5" with the trailing zero
    // dropped.
    if (std::fabs(value) < 1e13 && cents / 100 == value) {
        const qint64 whole = qint64(std::fabs(cents)) / 100, rest = qint64(std::fabs(cents)) % 100;
        QString text = value < 0 ? QStringLiteral("-") : QString();
        text += QString::number(whole);
        if (rest != 0)
            text += u',' + QString::number(rest / 10) + (rest % 10 ? QString::number(rest % 10) : QString());
        return text;
    }
    QString text = QString::number(value, 'g', 15);
    // Only the decimal point changes; QString::number writes no group separators.
    text.replace(u'.', u',');
    // "1e+15" -> "1E15", "1.5e-05" -> "1,5E-5": no plus sign, no leading zeros in the exponent.
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(u'-');
        if (negative || exponent.startsWith(u'+'))
            exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        text = text.left(e) + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    return text;
}

std::optional<double> parseNumber(const QString& text)
{
    const QString t = ClearStringTails(text);
    // A dot is refused outright, so "1.5" is never read as one and a half.
    if (t.isEmpty() || t.contains(u'.'))
        return std::nullopt;
    for (QChar c : t) {
        const bool allowed = isDigitChar(c) || c == u',' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
        if (!allowed)
            return std::nullopt;
    }
    QString c = t;
    c.replace(u',', u'.');
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, half to even by default: 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyint(value);
}

int roundToInt(double value)
{
    const double r = std::nearbyint(value);
    // Written as "not >=" so that NaN also lands on int's minimum.
    if (!(r >= std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(r);
}

}  // namespace korvel
