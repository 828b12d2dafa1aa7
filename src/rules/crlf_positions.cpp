/*
 * Converts between indices in a stored text and positions that count every line break as two
 * characters. breakAt reads a CR LF pair as one break, so each direction steps over the pair as a
 * unit. crlfLength is crlfPosition taken at the text's end.
 */
#include "rules/crlf_positions.h"

#include <algorithm>

namespace korvel {

namespace {

// The length of the line break starting at `i` (0 when none): 2 for CR LF, 1 for a lone CR or LF.
int breakAt(const QString& text, qsizetype i)
{
    if (text[i] == u'\r')
        return (i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
    return text[i] == u'\n' ? 1 : 0;
}

}  // namespace

QString withCrLfBreaks(const QString& text)
{
    QString out;
    // The extra sixteenth leaves room for lone CR or LF breaks, which each grow to two characters.
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size();) {
        const int br = breakAt(text, i);
        if (br > 0) {
            out += QStringLiteral("\r\n");
            i += br;
        } else {
            out += text[i++];
        }
    }
    return out;
}

int crlfPosition(const QString& text, int pos)
{
    const qsizetype end = std::clamp<qsizetype>(pos, 0, text.size());
    int counted = 0;
    for (qsizetype i = 0; i < end;) {
        const int br = breakAt(text, i);
        // A CR LF cut off by end counts its CR as one character. A whole lone break counts two: in
        // "a\nb", pos 2 gives 3.
        if (br > 0 && i + br <= end) {
            counted += 2;
            i += br;
        } else {
            ++counted;
            ++i;
        }
    }
    return counted;
}

int textPosition(const QString& text, int crlfPos)
{
    int counted = 0;
    qsizetype i = 0;
    while (i < text.size() && counted < crlfPos) {
        const int br = breakAt(text, i);
        if (br > 0) {
            // A count that would land inside a break stops before it. In "a\nb", crlfPos 2 gives 1
            // and crlfPos 3 gives 2.
            if (counted + 2 > crlfPos)
                break;
            counted += 2;
            i += br;
        } else {
            ++counted;
            ++i;
        }
    }
    return int(i);
}

int crlfLength(const QString& text)
{
    return crlfPosition(text, int(text.size()));
}

}  // namespace korvel
