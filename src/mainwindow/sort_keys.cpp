/*
 * Turns sort keys into comparable values. GETFloatFromString pulls a number out of a key,
 * compareKeysAZ compares texts with Latin letters folded, and compareKeyNumbers compares numbers
 * within a small tolerance. The four SGSort functions apply these to TListSGRow keys, and the
 * descending ones swap their arguments. Keys longer than 40 units go through floatFromLongString,
 * which applies the same gathering rules on a QString.
 */
#include "mainwindow/sort_keys.h"

#include "workbook/numbers.h"
#include "workbook/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvel {

namespace {

constexpr double kUnreadable = 2147483647.0;

char16_t foldLatin(QChar c)
{
    const char16_t u = c.unicode();
    // Subtracting 32 maps ASCII a-z onto A-Z, for example 'q' (0x71) to 'Q' (0x51).
    return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
}

// The number of GETFloatFromString read through QString, for keys of any length.
double floatFromLongString(const QString& Str, bool IsAscending)
{
    QString kept;
    for (QChar c : ClearStringTails(Str)) {
        if (c == u'.')
            c = u',';
        if (isDigitChar(c) || c == u'-' || c == u',')
            kept += c;
    }

    QString number;
    bool negative = false, seenDigit = false, seenPoint = false;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QChar c = kept[i];
        // digitFollows looks at the filtered sequence. In "1x,5" the x is dropped, so the comma
        // counts as lying between digits.
        const bool digitFollows = i + 1 < kept.size() && isDigitChar(kept[i + 1]);
        if (isDigitChar(c)) {
            number += c;
            seenDigit = true;
        } else if (c == u'-' && !seenDigit && digitFollows) {
            negative = true;
        } else if (c == u',' && seenDigit && !seenPoint && digitFollows) {
            number += c;
            seenPoint = true;
        }
    }

    const std::optional<double> value = number.isEmpty() ? std::nullopt : parseNumber(number);
    if (!value)
        return IsAscending ? kUnreadable : -kUnreadable;
    return negative ? -*value : *value;
}

}  // namespace

double GETFloatFromString(const QString& Str, bool IsAscending)
{
    // The usual short key is read in two small buffers, without an allocation; the gathered number is
    // then plain ASCII digits with one "." at most, which std::from_chars reads to the same nearest
    // double as QString::toDouble.
    constexpr qsizetype kShort = 40;
    // Every kept character takes one byte, so only keys of at most 40 units fit the fixed buffers.
    if (Str.size() > kShort)
        return floatFromLongString(Str, IsAscending);
    char kept[kShort];
    int keptSize = 0;
    for (const QChar ch : Str) {
        const char16_t c = ch.unicode() == u'.' ? u',' : ch.unicode();
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u',')
            kept[keptSize++] = char(c);
    }
    char number[kShort];
    int size = 0;
    bool negative = false, seenDigit = false, seenPoint = false;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (int i = 0; i < keptSize; ++i) {
        const char c = kept[i];
        const bool digitFollows = i + 1 < keptSize && digit(kept[i + 1]);
        if (digit(c)) {
            number[size++] = c;
            seenDigit = true;
        } else if (c == '-' && !seenDigit && digitFollows) {
            negative = true;
        } else if (c == ',' && seenDigit && !seenPoint && digitFollows) {
            number[size++] = '.';
            seenPoint = true;
        }
    }
    double value = 0;
    // When nothing is gathered, as for "abc" or a lone "-", the key takes the unreadable value.
    if (size == 0 || std::from_chars(number, number + size, value).ec != std::errc())
        return IsAscending ? kUnreadable : -kUnreadable;
    return negative ? -value : value;
}

int compareKeysAZ(QStringView Key1, QStringView Key2)
{
    const qsizetype n = std::min(Key1.size(), Key2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = foldLatin(Key1[i]), b = foldLatin(Key2[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return Key1.size() < Key2.size() ? -1 : (Key1.size() > Key2.size() ? 1 : 0);
}

int compareKeyNumbers(double Number1, double Number2)
{
    // Example: 1000 and 1000.0000000005 differ by 5e-10, which is within 1e-12 × 1000 = 1e-9, so
    // they compare equal. Near zero the floor of 1e-12 applies instead.
    const double tolerance = std::max(1e-12 * std::min(std::fabs(Number1), std::fabs(Number2)), 1e-12);
    if (std::fabs(Number1 - Number2) <= tolerance)
        return 0;
    return Number1 < Number2 ? -1 : 1;
}

int SGSortAZ(const TListSGRow& Item1, const TListSGRow& Item2)
{
    return compareKeysAZ(Item1.Key, Item2.Key);
}

int SGSortZA(const TListSGRow& Item1, const TListSGRow& Item2)
{
    // The descending modes swap the arguments rather than negating the result.
    return compareKeysAZ(Item2.Key, Item1.Key);
}

int SGSort01(const TListSGRow& Item1, const TListSGRow& Item2)
{
    return compareKeyNumbers(GETFloatFromString(Item1.Key, true), GETFloatFromString(Item2.Key, true));
}

int SGSort10(const TListSGRow& Item1, const TListSGRow& Item2)
{
    // Both keys are read with IsAscending false, so a key without digits becomes -2147483647. With
    // the arguments swapped, that key follows every number.
    return compareKeyNumbers(GETFloatFromString(Item2.Key, false), GETFloatFromString(Item1.Key, false));
}

}  // namespace korvel
