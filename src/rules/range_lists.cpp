/*
 * Expands a range list into distinct numbers. Each element is cut off at ElementsSep and trimmed.
 * It is then read as one integer, or split at the first DiapasonSign into a start and an end.
 * Every accepted number goes through one append that drops repeats.
 */
#include "rules/range_lists.h"

#include "workbook/text_helpers.h"

#include <QSet>

namespace korvel {

namespace {

// A range without an upper bound from the caller adds at most this many numbers, so that a typing
// slip such as "1-2000000000" cannot exhaust memory.
constexpr qint64 kMaxRangeCount = 100'000;

}  // namespace

QString MakeDiapasonEntries(const QString& Str, const QString& ElementsSep, const QString& DiapasonSign, int MinValue,
                            int MaximalValue, bool ConsiderMaximalValue)
{
    QString result;
    QSet<QString> written;
    // Keeps the order in which numbers are first met and skips repeats. For example, "1,3,5-7,3"
    // with "," and "-" gives "1,3,5,6,7".
    auto append = [&](const QString& number) {
        if (written.contains(number))
            return;
        written.insert(number);
        if (!result.isEmpty())
            result += ElementsSep;
        result += number;
    };

    QString rest = Str;
    while (!rest.isEmpty()) {
        QString element;
        rest = GETAndCutPartOfTheString_NEW(rest, ElementsSep, element);
        element = ClearStringTails(element);
        if (element.isEmpty())
            continue;
        const qsizetype sign = DiapasonSign.isEmpty() ? -1 : element.indexOf(DiapasonSign);
        bool okStart = false, okEnd = false;
        if (sign < 0) {
            // A plain element is kept as its trimmed text, not renumbered, and only when it lies
            // within the bounds.
            const int value = element.toInt(&okStart);
            if (okStart && value >= MinValue && (!ConsiderMaximalValue || value <= MaximalValue))
                append(element);
            continue;
        }
        const int start = ClearStringTails(element.left(sign)).toInt(&okStart);
        int end = ClearStringTails(element.mid(sign + 1)).toInt(&okEnd);
        if (!okStart || !okEnd)
            continue;
        // The end is clamped before the bounds check. A start above MaximalValue then gives end <
        // start, and the element is dropped.
        if (ConsiderMaximalValue && end > MaximalValue)
            end = MaximalValue;
        if (start < MinValue || end < start)
            continue;
        // Without a caller's maximum the count is capped, so "1-2000000000" yields 1 through
        // 100000. The qint64 sum cannot overflow even near the int limit.
        const qint64 last = ConsiderMaximalValue ? end : std::min<qint64>(end, start + kMaxRangeCount - 1);
        for (qint64 number = start; number <= last; ++number)
            append(QString::number(number));
    }
    return result;
}

}  // namespace korvel
