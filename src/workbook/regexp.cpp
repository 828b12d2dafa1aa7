#include "workbook/regexp.h"

namespace korvel {

namespace {

// Adds "ё" to a class range "а-я" and "Ё" to "А-Я" so that the Cyrillic alphabet ranges cover
// the letters that stand outside their Unicode block.
QString widenCyrillicRanges(const QString& pattern)
{
    QString out;
    out.reserve(pattern.size() + 4);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += c;
            out += pattern[++i];
            continue;
        }
        if (!inClass && c == u'[') {
            inClass = true;
            out += c;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'^')
                out += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == u']')
                out += pattern[++i];
            continue;
        }
        if (inClass && c == u']') {
            inClass = false;
            out += c;
            continue;
        }
        if (inClass && i + 2 < pattern.size() && pattern[i + 1] == u'-') {
            const QChar from = c, to = pattern[i + 2];
            out += from;
            out += u'-';
            out += to;
            i += 2;
            if (from.unicode() <= 0x0430 && to.unicode() >= 0x044F)
                out += QChar(0x0451);
            if (from.unicode() <= 0x0410 && to.unicode() >= 0x042F)
                out += QChar(0x0401);
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

QRegularExpression makeUserRegExp(const QString& pattern, bool ignoreCase)
{
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption
                                                 | QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(widenCyrillicRanges(pattern), options);
}

bool userRegExpSearch(const QRegularExpression& re, const QString& text)
{
    if (!re.isValid())
        return false;
    return re.match(text).hasMatch();
}

}  // namespace korvel
