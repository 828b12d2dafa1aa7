/*
 * Expands brace groups into random alternatives and drops repeated values from a cell's text.
 * Choices go through one shared RandomChoice, falling back to Qt's global generator when it is
 * empty. Line breaks are held as marker text while each function works and are restored at the
 * end, and events are pumped at every group or value.
 */
#include "tablefuncs/text_alternatives.h"

#include "workbook/letter_case.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

namespace korvel {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kRandomLineBreak = QStringLiteral("[RWBR]");
const QString kCellLineBreak = QStringLiteral("[CSVBR]");

RandomChoice& randomChoice()
{
    static RandomChoice choice;
    return choice;
}

int pick(int count)
{
    if (count <= 1)
        return 0;
    const RandomChoice& choice = randomChoice();
    const int index = choice ? choice(count) : int(QRandomGenerator::global()->bounded(count));
    // The clamp makes an installed choice that returns an out-of-range number still pick a valid
    // index.
    return std::clamp(index, 0, count - 1);
}

// One alternative of a group's inner text; the empty part after a final "|" is no alternative.
QString chooseAlternative(const QString& group)
{
    QStringList parts = group.split(u'|');
    // Only a final empty part is dropped, so {a||b} can still yield an empty text, and {|} yields
    // an empty text.
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    return parts.at(pick(int(parts.size())));
}

}  // namespace

void setRandomChoice(RandomChoice choice)
{
    randomChoice() = std::move(choice);
}

QString elevaterandomwords(const QString& str)
{
    if (!str.contains(u'{') || !str.contains(u'|') || !str.contains(u'}'))
        return str;
    QString text = str;
    text.replace(kLineBreak, kRandomLineBreak);
    bool skipped = false;
    bool replaced = false;
    // Each pass resolves innermost groups, and passes repeat while one skipped an outer brace and
    // made a replacement. For {a|{b|c}}, pass one meets the inner brace, picks b to leave {a|b},
    // and steps past it; pass two then picks a or b.
    do {
        skipped = false;
        replaced = false;
        qsizetype i = 0;
        while (i < text.size()) {
            if (text[i] != u'{') {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < text.size() && text[j] != u'}') {
                if (text[j] == u'{') {
                    // An inner group: it is resolved first, the outer one in a later pass.
                    i = j;
                    skipped = true;
                }
                ++j;
            }
            // An opening brace with no closing brace after it ends the pass.
            if (j >= text.size())
                break;
            pumpInsideCell();
            const QString group = text.mid(i + 1, j - i - 1);
            if (group.contains(u'|')) {
                const QString choice = chooseAlternative(group);
                text.replace(i, j - i + 1, choice);
                replaced = true;
                i += choice.size();
            } else {
                i = j + 1;
            }
        }
    } while (skipped && replaced);
    text.replace(kRandomLineBreak, kLineBreak);
    return text;
}

QString deletedublicatewordsintext(const QString& str, const QString& inputSeparator, const QString& outputSeparator)
{
    const auto marked = [](QString s) {
        return s.replace(QStringLiteral("{br}"), kCellLineBreak);
    };
    QString text = str;
    // Line breaks in the text and {br} in the separators become the same marker, so a {br}
    // separator cuts at line breaks.
    text.replace(kLineBreak, kCellLineBreak);
    const QString in = marked(inputSeparator);
    // An empty input separator makes the whole text a single value.
    const QStringList values = in.isEmpty() ? QStringList{text} : text.split(in);
    QStringList kept;
    QSet<QString> seen;
    for (const QString& raw : values) {
        pumpInsideCell();
        const QString value = ClearStringTails(QString(raw).replace(kCellLineBreak, kLineBreak));
        if (value.isEmpty())
            continue;
        const QString key = AnsiLowerCase(value);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept << value;
    }
    QString result = kept.join(marked(outputSeparator));
    return result.replace(kCellLineBreak, kLineBreak);
}

}  // namespace korvel
