/*
 * Turns Cyrillic text into Latin letter groups through one lookup shared by the converter and its
 * size count. latinOf gives a small letter's group, an empty group for letters that write nothing,
 * or nullptr for characters that are copied. rustotranslitSize adds up the same lengths that
 * rustotranslit writes, so the two agree character by character; for example "щи" counts 4 + 1 =
 * 5.
 */
#include "rules/transliteration.h"

#include "workbook/letter_case.h"

#include <cstring>

namespace korvel {

namespace {

// The Latin group of a small Cyrillic letter; nullptr for a character that is copied.
const char* latinOf(char16_t lower)
{
    static const char* const alphabet[32] = {
        "a", "b", "v", "g", "d", "e", "zh", "z", "i", "j", "k", "l", "m", "n", "o", "p",
        "r", "s", "t", "u", "f", "h", "c", "ch", "sh", "shch", "", "y", "", "eh", "yu", "ya"};
    // The small letters а to я are contiguous from U+0430, so the offset indexes the table
    // directly.
    if (lower >= 0x0430 && lower <= 0x044F)
        return alphabet[lower - 0x0430];
    switch (lower) {
    case 0x0451: return "yo";  // ё
    case 0x0491: return "g";   // ґ
    case 0x0454: return "e";   // є
    case 0x0456:               // і
    case 0x0457: return "i";   // ї
    default: return nullptr;
    }
}

}  // namespace

qsizetype rustotranslitSize(const QString& Str)
{
    qsizetype size = 0;
    for (const QChar c : Str) {
        const char* latin = latinOf(lowerUnit(c).unicode());
        size += latin ? qsizetype(std::strlen(latin)) : 1;
    }
    return size;
}

QString rustotranslit(const QString& Str)
{
    QString out;
    out.reserve(Str.size() + Str.size() / 4);
    for (const QChar c : Str) {
        const QChar lower = lowerUnit(c);
        const char* latin = latinOf(lower.unicode());
        if (!latin) {
            out += c;
            continue;
        }
        const QString group = QString::fromLatin1(latin);
        out += lower == c ? group : AnsiUpperCase(group);
    }
    return out;
}

}  // namespace korvel
