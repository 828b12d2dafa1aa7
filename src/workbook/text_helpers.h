#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// Text helpers used by every part of the program. None of them reports an error: bad input gives the
// documented result. Positions count from 1, as in the rule language and the tool windows.
namespace korvel {

// Character classes of one UTF-16 unit, in line: the word scanners call them for every character.
// space, CR, LF, tab, no-break space
inline bool isBlankChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\r' || u == u'\n' || u == u'\t' || u == 0x00A0;
}
// A view (QStringView or QLatin1StringView) without its leading and trailing blanks; copies nothing.
template <typename Text>
Text trimmedBlanks(Text text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlankChar(QChar(text[begin])))
        ++begin;
    while (end > begin && isBlankChar(QChar(text[end - 1])))
        --end;
    return text.mid(begin, end - begin);
}
// 0-9
inline bool isDigitChar(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
inline bool isEngLetterChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}
// А-я without Ё and ё
inline bool isRusLetterChar(QChar c)
{
    return c.unicode() >= 0x0410 && c.unicode() <= 0x044F;
}
// The letters beyond the Latin and Russian alphabets that count as letters (ё, Ё, і, ñ ...).
bool isExtraLetterChar(QChar c);
// Latin, Cyrillic and the extra letters; never "_"
inline bool isLetterChar(QChar c)
{
    if (isEngLetterChar(c) || isRusLetterChar(c))
        return true;
    return c.unicode() >= 0x00C7 && isExtraLetterChar(c);  // below the first extra letter: no letter
}
// A letter or a digit: what the words of titles and names are made of.
inline bool isWordChar(QChar c)
{
    return isLetterChar(c) || isDigitChar(c);
}

// Trimming and blank characters.
QString ClearStringTails(const QString& Str);
// Whether every character is blank (true for "").
bool isBlankText(QStringView text);
bool isBlankText(QLatin1StringView text);
bool IsItSpacer(const QString& Character);
QString ALLSpacesClear(const QString& Str);
// The size of ALLSpacesClear(Str), counted without building it.
qsizetype ALLSpacesClearSize(QStringView Str);
QString RemoveAllLineBreaksFeeds(const QString& Str);
QString DeleteDoubledChars(const QString& Str, QChar CharToDelete);

// Lines end at CR LF, a lone CR or a lone LF; a break at the very end starts no further line.
QStringList splitLines(const QString& text);
// Lines joined with CR LF.
QString joinLines(const QStringList& lines);

// Replacing, splitting and searching.
QString FastReplace(const QString& Str, const QString& ReplaceWhat, const QString& ReplaceWith,
                    bool DOReplaceAll, bool DOIgnoreCase);
// FastReplace ignoring case, with the text to find already lower-cased (AnsiLowerCase): a rule that
// runs over many texts lower-cases it once.
QString FastReplaceLowered(const QString& Str, const QString& lowerWhat, const QString& ReplaceWith,
                           bool DOReplaceAll);
// FastReplaceLowered (`what` lower-cased) or FastReplace keeping case (lowered false), or std::nullopt
// when the result would pass maxSize characters: such a replacement is given up before any of its
// result is built.
std::optional<QString> FastReplaceWithin(const QString& Str, const QString& what, const QString& ReplaceWith,
                                         bool DOReplaceAll, bool lowered, qsizetype maxSize);
int GETNextPos(const QString& SEntry, const QString& Str, int StartPos);
int GETPosFromEnd(const QString& What, const QString& Str);
QString GETAndCutPartOfTheString_NEW(const QString& Str, const QString& Separator, QString& PartVALUE);
QString StrPlusStr(const QString& First, const QString& Separator, const QString& Second);
// StrPlusStr in place: a long collection grows without being copied for every part.
void appendStrPlusStr(QString& First, const QString& Separator, const QString& Second);

// Character and value tests; the letter tests look at the first character only.
bool isletter(const QString& str);
bool IsEngLetter(const QString& str);
bool IsRusLetter(const QString& str);
bool IsNumber(const QString& Str);
bool IsINTEGERIDValue(const QString& CACHE);
bool IsItAnURL(const QString& Str);

// Conversions.
int GETINTEGERFromString(const QString& Str);
QString BooleanToString(bool BV);
bool StringToBoolean(const QString& SV);

// Environment.
// The folder of the running program, ending with "/".
QString GETCurDir();
// Creates Folder with its parents; gives up silently after 11 attempts or at the first error.
void CreatePath(const QString& Folder);
// True while a Ctrl key is held down.
bool IsTheKeyCtrlDown();

// True when `regexp` is a "re:" entry whose expression matches anywhere in `str`; the call has a
// regular-expression budget of its own (a pass over many texts shares one: see workbook/regexp.h).
bool checkentrywithregexp(const QString& str, const QString& regexp);
// True when only blank characters stand before the first "re:" of `entry`; `expression` gets the rest.
bool isRegExpEntry(const QString& entry, QString* expression = nullptr);

}  // namespace korvel
