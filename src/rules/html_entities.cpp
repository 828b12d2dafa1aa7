/*
 * Decodes HTML character references in one left-to-right pass. Named references are tried against
 * a fixed table in order, and "&#" references must hold a short number. Anything else is copied
 * with its "&". decode serves both HTMLDecode3 overloads: it grows the optional flag array in step
 * with the output, so each UTF-16 unit of the result has exactly one flag. appendCharacter writes
 * characters above 0xFFFF as surrogate pairs.
 */
#include "rules/html_entities.h"

#include <array>
#include <optional>

namespace korvel {

namespace {

// A prefix test matches the name case-sensitively, so "Prime;" and "prime;" are separate rows;
// each name carries its ";" where one is needed.
struct Entity {
    const char16_t* name;  // as written after "&"
    char32_t character;
};

// Tried in this order; the first name the text begins with wins ("nbsp;" before "nbsp").
constexpr std::array<Entity, 108> kEntities = {{
    {u"lt;", U'<'}, {u"gt;", U'>'}, {u"quot;", U'"'}, {u"raquo;", 0xBB}, {u"laquo;", 0xAB},
    {u"mdash;", 0x2014}, {u"ndash;", 0x2013}, {u"prime;", U'\''}, {u"Prime;", 0x2033}, {u"amp;", U'&'},
    {u"rarr;", 0x2192}, {u"sup2;", 0xB2}, {u"times;", 0xD7}, {u"divide;", 0xF7}, {u"plusmn;", 0xB1},
    {u"deg;", 0xB0}, {u"trade;", 0x2122}, {u"reg;", 0xAE}, {u"copy;", 0xA9}, {u"euro;", 0x20AC},
    {u"pound;", 0xA3}, {u"nbsp;", U' '}, {u"nbsp", U' '},
    {u"Agrave;", 0xC0}, {u"Aacute;", 0xC1}, {u"Acirc;", 0xC2}, {u"Atilde;", 0xC3}, {u"Auml;", 0xC4},
    {u"Aring;", 0xC5}, {u"AElig;", 0xC6}, {u"Ccedil;", 0xC7}, {u"Egrave;", 0xC8}, {u"Eacute;", 0xC9},
    {u"Ecirc;", 0xCA}, {u"Euml;", 0xCB}, {u"Igrave;", 0xCC}, {u"Iacute;", 0xCD}, {u"Icirc;", 0xCE},
    {u"Iuml;", 0xCF}, {u"ETH;", 0xD0}, {u"Ntilde;", 0xD1}, {u"Ograve;", 0xD2}, {u"Oacute;", 0xD3},
    {u"Ocirc;", 0xD4}, {u"Otilde;", 0xD5}, {u"Ouml;", 0xD6}, {u"Oslash;", 0xD8}, {u"Ugrave;", 0xD9},
    {u"Uacute;", 0xDA}, {u"Ucirc;", 0xDB}, {u"Uuml;", 0xDC}, {u"Yacute;", 0xDD}, {u"THORN;", 0xDE},
    {u"szlig;", 0xDF}, {u"agrave;", 0xE0}, {u"aacute;", 0xE1}, {u"acirc;", 0xE2}, {u"atilde;", 0xE3},
    {u"auml;", 0xE4}, {u"aring;", 0xE5}, {u"aelig;", 0xE6}, {u"ccedil;", 0xE7}, {u"egrave;", 0xE8},
    {u"eacute;", 0xE9}, {u"ecirc;", 0xEA}, {u"euml;", 0xEB}, {u"igrave;", 0xEC}, {u"iacute;", 0xED},
    {u"icirc;", 0xEE}, {u"iuml;", 0xEF}, {u"eth;", 0xF0}, {u"ntilde;", 0xF1}, {u"ograve;", 0xF2},
    {u"oacute;", 0xF3}, {u"ocirc;", 0xF4}, {u"otilde;", 0xF5}, {u"ouml;", 0xF6}, {u"oslash;", 0xF8},
    {u"ugrave;", 0xF9}, {u"uacute;", 0xFA}, {u"ucirc;", 0xFB}, {u"uuml;", 0xFC}, {u"yacute;", 0xFD},
    {u"thorn;", 0xFE}, {u"yuml;", 0xFF},
    {u"fnof;", 0x192}, {u"lsquo;", 0x2018}, {u"rsquo;", 0x2019}, {u"ldquo;", 0x201C}, {u"rdquo;", 0x201D},
    {u"alpha;", 0x3B1}, {u"beta;", 0x3B2}, {u"psi;", 0x3C8}, {u"micro;", 0xB5}, {u"infin;", 0x221E},
    {u"Mu;", 0x39C}, {u"bull;", 0x2022}, {u"middot;", 0xB7}, {u"sup3;", 0xB3}, {u"sect;", 0xA7},
    {u"mu;", 0x3BC}, {u"acute;", 0xB4}, {u"le;", 0x2266}, {u"ge;", 0x2267}, {u"hellip;", 0x2026},
    {u"thinsp;", U' '}, {u"uml;", 0xA8}, {u"ordm;", 0xBA},
}};

// The number of a numeric reference as the integer parsing users know reads it: leading spaces, an
// optional sign, then decimal digits or hexadecimal ones after "$", "x", "X", "0x" or "0X".
std::optional<qint64> parseReferenceNumber(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        base = 16, ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16, i += 2;
    }
    // A sign or prefix with nothing after it is no number: "x" or "-" yields nothing.
    if (i >= s.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < s.size(); ++i) {
        const int digit = s[i] >= u'0' && s[i] <= u'9' ? s[i].unicode() - u'0'
                          : base == 16 && s[i] >= u'a' && s[i] <= u'f' ? s[i].unicode() - u'a' + 10
                          : base == 16 && s[i] >= u'A' && s[i] <= u'F' ? s[i].unicode() - u'A' + 10
                                                                      : -1;
        // One digit outside the base rejects the whole number, so "&#1a;" stays as written while
        // "&#x41;" gives "A".
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
    }
    // A negative value is returned as is. appendCharacter then keeps only its low 16 bits, so -1
    // writes 0xFFFF.
    return negative ? -value : value;
}

void appendCharacter(QString& out, qint64 code)
{
    // A code beyond the 16-bit range that names a character is written whole (as a surrogate pair);
    // anything else keeps only its low 16 bits, as references always did.
    if (code > 0xFFFF && code <= 0x10FFFF) {
        const char32_t c = char32_t(code);
        out += QString::fromUcs4(&c, 1);
    } else {
        out += QChar(char16_t(code & 0xFFFF));
    }
}

// HTMLDecode3; with `fromReference`, which gets one flag a result character: 1 where a reference wrote it.
QString decode(const QString& Str, QByteArray* fromReference)
{
    // Pads the flags with `flag` up to the output's length, so both units of a surrogate pair get
    // the same flag. This only stays aligned if mark is called after every append.
    const auto mark = [&](const QString& out, char flag) {
        if (fromReference)
            fromReference->append(out.size() - fromReference->size(), flag);
    };
    if (fromReference)
        fromReference->clear();
    // With no "&" there is nothing to decode, and every flag is 0.
    if (!Str.contains(u'&')) {
        mark(Str, 0);
        return Str;
    }
    QString out;
    out.reserve(Str.size());
    const qsizetype n = Str.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A final "&" names nothing and is copied.
        if (Str[i] != u'&' || i + 1 >= n) {
            out += Str[i];
            mark(out, 0);
            continue;
        }
        const QStringView rest = QStringView(Str).mid(i + 1);
        if (rest.startsWith(u'#')) {
            // The ";" must lie within the third to the eighth character counted from the "&".
            qsizetype semicolon = -1;
            // This allows at most five characters between "&#" and ";", and the first ";" in the
            // window ends the number. "&#65;" gives "A", but "&#0000065;" is left as text.
            for (qsizetype k = i + 2; k <= i + 7 && k < n; ++k) {
                if (Str[k] == u';') {
                    semicolon = k;
                    break;
                }
            }
            if (semicolon >= 0) {
                if (const auto code = parseReferenceNumber(QStringView(Str).mid(i + 2, semicolon - i - 2))) {
                    appendCharacter(out, *code);
                    mark(out, 1);
                    // The loop's ++i then steps past the ";".
                    i = semicolon;
                    continue;
                }
            }
            // Only the "&" is written here. The scan resumes at the "#", which is then copied as
            // plain text.
            out += u'&';
            mark(out, 0);
            continue;
        }
        bool decoded = false;
        // After a match, i jumps past the name, so "&amp;lt;" gives the text "&lt;": its "lt;" is
        // copied, never decoded.
        for (const Entity& entity : kEntities) {
            const QStringView name(entity.name);
            if (rest.startsWith(name)) {
                appendCharacter(out, entity.character);
                i += name.size();
                decoded = true;
                break;
            }
        }
        if (!decoded)
            out += u'&';
        // A single mark covers either the decoded character (its one or two units) or the copied
        // "&".
        mark(out, decoded ? 1 : 0);
    }
    return out;
}

}  // namespace

// Decodes without recording where references wrote characters.
QString HTMLDecode3(const QString& Str)
{
    return decode(Str, nullptr);
}

QString HTMLDecode3(const QString& Str, QByteArray& fromReference)
{
    // The flags are cleared first, so any earlier content of fromReference is dropped.
    return decode(Str, &fromReference);
}

}  // namespace korvel
