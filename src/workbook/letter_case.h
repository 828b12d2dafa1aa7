#pragma once

#include <QChar>
#include <QString>

namespace korvel {

// Lower-cases every UTF-16 unit on its own (one unit to one), so that positions found in the
// lower-cased copy hold in the original text.
QString AnsiLowerCase(const QString& S);
// Upper-cases every UTF-16 unit on its own (one unit to one).
QString AnsiUpperCase(const QString& S);

inline QChar lowerUnit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + 32)) : c;
    if (u >= 0x0410 && u <= 0x044F)  // the Russian alphabet but Ё, decided in line
        return u <= 0x042F ? QChar(char16_t(u + 0x20)) : c;
    return c.toLower();
}

inline QChar upperUnit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') ? QChar(char16_t(u - 32)) : c;
    return c.toUpper();
}

}  // namespace korvel
