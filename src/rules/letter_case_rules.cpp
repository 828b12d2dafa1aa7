/*
 * Changes letter case one UTF-16 unit at a time, so the output has the input's length.
 */
#include "rules/letter_case_rules.h"

#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

namespace korvel {

QString FIXRegister2(const QString& Str, bool, bool)
{
    QString out(Str.size(), Qt::Uninitialized);
    bool waitingForCapital = true;
    for (qsizetype i = 0; i < Str.size(); ++i) {
        const QChar c = Str[i];
        // A carriage return starts each line as a sentence; a full stop before a digit, as in
        // "3.5", ends none. Spaces and marks keep the wait on, so the next letter is capitalised.
        if (c == u'\r' || c == u'!' || c == u'?')
            waitingForCapital = true;
        else if (c == u'.' && (i + 1 >= Str.size() || !isDigitChar(Str[i + 1])))
            waitingForCapital = true;
        if (waitingForCapital && isLetterChar(c)) {
            out[i] = upperUnit(c);
            waitingForCapital = false;
        } else {
            out[i] = lowerUnit(c);
        }
    }
    return out;
}

QString FIXRegister2UpFirst(const QString& Str)
{
    QString out = ClearStringTails(Str);
    if (!out.isEmpty())
        out[0] = upperUnit(out[0]);
    return out;
}

QString FIXRegister2UpAll(const QString& Str)
{
    QString out = Str;
    bool inWord = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Any other character ends a word, so "o'neil" becomes "O'Neil".
        const bool wordChar = isLetterChar(out[i]) || isDigitChar(out[i]);
        if (wordChar && !inWord)
            out[i] = upperUnit(out[i]);
        inWord = wordChar;
    }
    return out;
}

}  // namespace korvel
