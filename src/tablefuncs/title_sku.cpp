/*
 * Picks an article number out of a product title. skuTokens cuts the title into runs of SKU
 * characters, and judge scores each run by its capital letters, digits and separators. The two
 * extractors keep the best-scoring run, with ties broken by length. PerformSKUForCompare then
 * reduces the chosen run to the lower-case letters and digits that comparisons look at. The
 * functions share no state, and each call scans the title afresh.
 */
#include "tablefuncs/title_sku.h"

#include "tablefuncs/title_words.h"
#include "workbook/letter_case.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <QStringList>

namespace korvel {

namespace {

// Separators may appear inside an SKU but add nothing to a token's length.
bool isSeparator(QChar c)
{
    return c == u'.' || c == u'_' || c == u'-' || c == u'/';
}

bool isCapitalLatin(QChar c)
{
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

bool isCapitalCyrillic(QChar c)
{
    return c.unicode() >= 0x0410 && c.unicode() <= 0x042F;
}

// The maximal runs of SKU characters, "ё" read as "е", letter case kept.
QStringList skuTokens(const QString& title)
{
    QStringList tokens;
    qsizetype i = 0;
    const qsizetype n = title.size();
    while (i < n) {
        if (!IsSKUAllowedChar(title[i])) {
            ++i;
            continue;
        }
        pumpInsideCell();
        const qsizetype start = i;
        while (i < n && IsSKUAllowedChar(title[i]))
            ++i;
        tokens << foldYo(title.mid(start, i - start));
    }
    return tokens;
}

// eligible turns false at the first character that is neither a counted letter, a digit nor a
// separator, for example any lower-case letter.
struct Judgement {
    bool eligible = true;
    bool hasLetter = false;
    bool hasDigit = false;
    int length = 0;  // letters and digits
};

Judgement judge(const QString& token, bool cyrillicCapitals)
{
    Judgement j;
    for (QChar c : token) {
        const bool letter = isCapitalLatin(c) || (cyrillicCapitals && isCapitalCyrillic(c));
        if (letter) {
            j.hasLetter = true;
            ++j.length;
        } else if (isDigitChar(c)) {
            j.hasDigit = true;
            ++j.length;
        } else if (!isSeparator(c)) {
            j.eligible = false;
        }
    }
    return j;
}

}  // namespace

bool IsSKUAllowedChar(QChar Title1)
{
    return isLetterChar(Title1) || isDigitChar(Title1) || isSeparator(Title1);
}

QString ExtractSKUFromTitle(const QString& Title1, int& SKUTrustLevel)
{
    QString choice;
    int bestPoints = 0, bestLength = 0;
    for (const QString& token : skuTokens(Title1)) {
        const Judgement j = judge(token, false);
        if (!j.eligible)
            continue;
        // For example, "ABC-12" has letters and digits, so it scores 3 with a length of 5.
        const int points = (j.hasLetter ? 2 : 0) + (j.hasDigit ? 1 : 0);
        // A token needs strictly more points, or a strictly greater length at equal points, so the
        // earliest of equal tokens stays. A token of separators alone scores 0 with length 0 and
        // never replaces the empty choice.
        if (points > bestPoints || (points == bestPoints && j.length > bestLength)) {
            choice = token;
            bestPoints = points;
            bestLength = j.length;
        }
    }
    // The trust level is the chosen token's points, 0 when nothing was chosen.
    SKUTrustLevel = bestPoints;
    return choice;
}

QString ExtractSKUFromTitle2(const QString& Title1, int& SKUTrustLevel, int MinSKULength)
{
    QString choice;
    int bestPoints = 0, bestLength = 0;
    for (QString token : skuTokens(Title1)) {
        pumpInsideCell();
        // The "." is chopped before the length check, so "AB12." is measured as 4.
        if (token.endsWith(u'.'))
            token.chop(1);
        // This size counts separators as well as letters and digits.
        if (token.size() < MinSKULength)
            continue;
        const Judgement j = judge(token, true);
        if (!j.eligible)
            continue;
        int points = (j.hasLetter ? 2 : 0) + (j.hasDigit ? 1 : 0);
        if (!j.hasLetter && token.size() >= 3)
            points += 2;
        // In "AB1 123456", AB1 scores 3 first. 123456 also reaches 3 but has no letter, so AB1
        // stays.
        const bool longerWins = j.length > bestLength && j.hasLetter;
        if (points > bestPoints || (points == bestPoints && longerWins)) {
            choice = token;
            bestPoints = points;
            bestLength = j.length;
        }
    }
    SKUTrustLevel = bestPoints;
    return choice;
}

QString PerformSKUForCompare(const QString& Str)
{
    QString r;
    r.reserve(Str.size());
    for (QChar c : Str) {
        const QChar l = lowerUnit(c);
        const char16_t u = l.unicode();
        // "ё" (0x0451) lies outside the а-я range and is dropped.
        if ((u >= u'a' && u <= u'z') || (u >= 0x0430 && u <= 0x044F) || isDigitChar(l))
            r += l;
    }
    return r;
}

}  // namespace korvel
