/*
 * Builds each copy unit by unit into an uninitialized string of S's size, writing every unit once
 * through lowerUnit or upperUnit.
 */
#include "workbook/letter_case.h"

namespace korvel {

QString AnsiLowerCase(const QString& S)
{
    QString r(S.size(), Qt::Uninitialized);
    QChar* out = r.data();
    for (qsizetype i = 0; i < S.size(); ++i)
        out[i] = lowerUnit(S[i]);
    return r;
}

QString AnsiUpperCase(const QString& S)
{
    QString r(S.size(), Qt::Uninitialized);
    QChar* out = r.data();
    for (qsizetype i = 0; i < S.size(); ++i)
        out[i] = upperUnit(S[i]);
    return r;
}

}  // namespace korvel
