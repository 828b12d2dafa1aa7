/*
 * Turns stored cell values into display text: booleans, day-number dates, ISO date and time
 * strings, and the test of whether a number format shows a date. dateCellText and isoDateCellText
 * both end in the shared dateTimeText, so both kinds of date cell print alike. isDateNumberFormat
 * lets a reader decide which numeric cells go through dateCellText rather than formatNumber.
 */
#include "workbook/workbook_values.h"

#include "workbook/numbers.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace korvel {

namespace {

QString dateTimeText(const QDate& date, const QTime& time, bool timeOnly)
{
    const QString timeText = time.toString(QStringLiteral("hh:mm:ss"));
    if (timeOnly)
        return timeText;
    const QString dateText = date.toString(QStringLiteral("dd.MM.yyyy"));
    // Midnight leaves the time out, so a plain date shows as dd.MM.yyyy alone.
    return time == QTime(0, 0) ? dateText : dateText + u' ' + timeText;
}

}  // namespace

QString booleanCellText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString dateCellText(double serial, bool date1904)
{
    // Dates beyond 31.12.9999 or before the epoch are shown as the spreadsheet shows them: a number.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return formatNumber(serial);
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    qint64 days = qint64(std::floor(serial));
    // The fraction is rounded to whole seconds; example: 45000.9999999 gives 86400 seconds, which
    // the next step turns into the following day at midnight.
    qint64 seconds = qint64(std::nearbyint((serial - double(days)) * 86400.0));
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    // In the 1900 system a value below one day is a time alone (0.5 gives 12:00:00); in the 1904
    // system day 0 is 01.01.1904 and keeps its date.
    return dateTimeText(epoch.addDays(days), time, !date1904 && days == 0);
}

QString isoDateCellText(const QString& iso)
{
    const QString t = iso.trimmed();
    // A colon at index 2 marks a time-only value such as "13:45:00".
    if (t.size() >= 8 && t.at(2) == u':') {
        const QTime time = QTime::fromString(t.left(8), QStringLiteral("HH:mm:ss"));
        return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString();
    }
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (t.size() > 10) {
        // mid(11, 8) steps over the separator at index 10, space or T alike, without checking it.
        time = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            return {};
    }
    return dateTimeText(date, time, false);
}

bool isDateNumberFormat(int numFmtId, const QString& formatCode)
{
    // Ids below 164 other than the built-in date ranges count as no date; from 164 up the format
    // code is scanned.
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47))
        return true;
    if (numFmtId < 164)
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode.at(i);
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        // The character after it is skipped as well, so "\d" or "_m" never counts as a date
        // letter.
        if (c == u'\\' || c == u'_' || c == u'*') {  // an escaped or spacing character
            ++i;
            continue;
        }
        if (c == u'[') {
            // Elapsed time ([h], [mm], [ss]) is a time; colours, conditions and locales are not.
            const qsizetype end = formatCode.indexOf(u']', i);
            const QString inner = formatCode.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // Example: "[hh]" gives inner "hh", one letter of h, m or s repeated, so a time;
            // "[Red]" or "[$-409]" is passed over up to its ']'.
            if (!inner.isEmpty() && inner.count(inner.at(0)) == inner.size()
                && QStringLiteral("hms").contains(inner.at(0)))
                return true;
            // An unclosed bracket ends the scan as no date.
            if (end < 0)
                return false;
            i = end;
            continue;
        }
        if (c == u';')  // the first section decides
            return false;
        switch (c.toLower().unicode()) {
        // The first unquoted, unescaped date or time letter decides; a code such as "0.00" reaches
        // the end and gives false.
        case u'd': case u'm': case u'y': case u'h': case u's':
            return true;
        default:
            break;
        }
    }
    return false;
}

}  // namespace korvel
