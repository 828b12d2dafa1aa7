#include "tablefuncs/title_colors.h"

#include "tablefuncs/title_words.h"
#include "workbook/letter_case.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <QHash>
#include <QSet>

namespace korvel {

namespace {

const QHash<QString, int>& colorClasses()
{
    static const QHash<QString, int> table = [] {
        const QList<std::pair<int, QStringList>> classes = {
            {1, {u"зеленый"_qs, u"зеленая"_qs, u"green"_qs, u"хаки"_qs, u"бирюзовый"_qs, u"бирюзовая"_qs}},
            {2, {u"красный"_qs, u"красная"_qs, u"red"_qs, u"коралловый"_qs}},
            {3, {u"синий"_qs, u"синяя"_qs, u"blue"_qs, u"голубой"_qs, u"голубая"_qs}},
            {4, {u"оранжевый"_qs, u"оранжевая"_qs, u"orange"_qs}},
            {5, {u"серый"_qs, u"серебристый"_qs, u"серая"_qs, u"серебристая"_qs, u"gray"_qs, u"антрацит"_qs}},
            {6, {u"фиолетовый"_qs, u"фиолетовая"_qs, u"purple"_qs}},
            {7, {u"белый"_qs, u"белая"_qs, u"white"_qs}},
            {8, {u"золотой"_qs, u"золотистый"_qs, u"желтый"_qs, u"желтая"_qs, u"золотистая"_qs, u"yellow"_qs}},
            {9, {u"черный"_qs, u"черная"_qs, u"black"_qs}},
            {10, {u"коричневый"_qs, u"шоколадный"_qs, u"коричневая"_qs, u"brown"_qs}},
            {11, {u"розовый"_qs, u"розовая"_qs, u"pink"_qs, u"пурпурный"_qs, u"пурпурная"_qs, u"лиловый"_qs,
                  u"лиловая"_qs}},
            {12, {u"многоцветный"_qs, u"разноцветный"_qs, u"многоцветная"_qs, u"разноцветная"_qs}},
            {14, {u"бежевый"_qs, u"бежевая"_qs}},
            {15, {u"оливковый"_qs, u"оливковая"_qs}},
        };
        QHash<QString, int> t;
        for (const auto& [code, words] : classes) {
            for (const QString& w : words)
                t.insert(w, code);
        }
        return t;
    }();
    return table;
}

// The title lower-cased with "ё" read as "е", a block at a time: both read one unit at a time, and a
// giant cell lets events through between the blocks.
QString foldedTitle(const QString& title)
{
    constexpr qsizetype kBlock = 1 << 16;
    QString folded;
    folded.reserve(title.size());
    for (qsizetype at = 0; at < title.size(); at += kBlock) {
        pumpInsideCell();
        folded += foldYo(AnsiLowerCase(title.mid(at, kBlock)));
    }
    return folded;
}

}  // namespace

int GETColorCode(const QString& Title1)
{
    // The title's words (titleWords) from the last one back, each read into one buffer: names are
    // tested word by word, and a list of their words would cost more than the look-ups.
    QString word;
    qsizetype end = Title1.size();
    while (end > 0) {
        if (!isWordChar(Title1[end - 1])) {
            --end;
            continue;
        }
        qsizetype start = end - 1;
        while (start > 0 && isWordChar(Title1[start - 1]))
            --start;
        word.resize(end - start);
        for (qsizetype k = 0; k < word.size(); ++k) {
            const QChar c = lowerUnit(Title1[start + k]);
            word[k] = c.unicode() == 0x0451 ? QChar(0x0435) : c;  // ё read as е
        }
        if (const auto it = colorClasses().constFind(word); it != colorClasses().cend())
            return it.value();
        end = start;
    }
    return 0;
}

int titleWordColourCode(const QString& word)
{
    // A word whose lower case left a unit that is no letter (the capital Ḻ) is split again.
    for (const QChar c : word) {
        if (!isLetterChar(c) && !isDigitChar(c))
            return GETColorCode(word);
    }
    return colorClasses().value(word, 0);
}

ColorWordLists& colorWordLists()
{
    static ColorWordLists lists;
    return lists;
}

void LoadColorWordsArray(const QString& Str)
{
    ColorWordLists& lists = colorWordLists();
    lists.t_ColorWordsArray.clear();
    lists.t_ColorsReplaceToArray.clear();
    for (const QString& rawLine : splitLines(foldYo(AnsiLowerCase(Str)))) {
        const QString line = ClearStringTails(rawLine);
        const qsizetype bar = line.indexOf(u'|');
        const QString words = bar >= 0 ? line.left(bar) : line;
        const QString replacement = bar >= 0 ? line.mid(bar + 1) : QString();
        const QStringList runs = letterRuns(words);
        if (runs.isEmpty())
            continue;
        lists.t_ColorWordsArray << runs;
        lists.t_ColorsReplaceToArray << replacement;
    }
}

QString ExtractColorFromATitle(const QString& Str)
{
    const ColorWordLists& lists = colorWordLists();
    const QStringList words = letterRuns(foldedTitle(Str));
    // Looked up in a set: a title that repeats a colour's first word would otherwise be scanned whole
    // for the colour's other words at every repeat.
    const QSet<QString> titleWords(words.cbegin(), words.cend());
    const auto present = [&titleWords](const QStringList& colour) {
        for (const QString& w : colour) {
            if (!titleWords.contains(w))
                return false;
        }
        return true;
    };
    qsizetype choice = -1;
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        pumpInsideCell();
        for (qsizetype k = 0; k < lists.t_ColorWordsArray.size(); ++k) {
            const QStringList& colour = lists.t_ColorWordsArray[k];
            const qsizetype bestSize = choice >= 0 ? lists.t_ColorWordsArray[choice].size() : 0;
            if (colour.first() == words[i] && colour.size() > bestSize && present(colour))
                choice = k;
        }
    }
    if (choice < 0)
        return {};
    const QString& replacement = lists.t_ColorsReplaceToArray[choice];
    return replacement.isEmpty() ? lists.t_ColorWordsArray[choice].join(u' ') : replacement;
}

}  // namespace korvel
