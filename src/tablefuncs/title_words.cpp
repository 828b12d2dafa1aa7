#include "tablefuncs/title_words.h"

#include "workbook/letter_case.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <array>
#include <utility>

namespace korvel {

namespace {

constexpr char16_t kYo = 0x0451;  // ё
constexpr char16_t kYe = 0x0435;  // е

// Each word of `a`, in order, paired with the first equal unpaired word of `b`; the number of pairs.
int countPairs(const QStringList& a, QStringList b)
{
    int pairs = 0;
    for (const QString& word : a) {
        const qsizetype at = b.indexOf(word);
        if (at >= 0) {
            b.removeAt(at);
            ++pairs;
        }
    }
    return pairs;
}

// The maximal runs of characters `inRun` takes, left to right, as they are spelled.
template <typename InRun>
QStringList maximalRuns(const QString& text, InRun inRun)
{
    QStringList runs;
    runs.reserve(8);  // a name or title has a few words: the list is not regrown for each
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (!inRun(text[i])) {
            ++i;
            continue;
        }
        pumpInsideCell();
        const qsizetype start = i;
        while (i < n && inRun(text[i]))
            ++i;
        runs << text.mid(start, i - start);
    }
    return runs;
}

QStringList mappedTitleWords(const QString& title)
{
    QStringList words = titleWords(title);
    for (QString& w : words)
        w = ReplaceRUtoENSimillarChars(w);
    return words;
}

}  // namespace

QString foldYo(const QString& text)
{
    QString r = text;
    r.replace(QChar(kYo), QChar(kYe));
    return r;
}

QStringList titleWords(const QString& text)
{
    QStringList words = spelledTitleWords(text);
    for (QString& word : words) {
        for (QChar& c : word) {
            c = lowerUnit(c);
            if (c.unicode() == kYo)
                c = QChar(kYe);
        }
    }
    return words;
}

QStringList spelledTitleWords(const QString& text)
{
    return maximalRuns(text, isWordChar);
}

QStringList letterRuns(const QString& text)
{
    return maximalRuns(text, isLetterChar);
}

QString ReplaceRUtoENSimillarChars(const QString& Str)
{
    QString r = Str;  // shared with Str until a letter is read otherwise
    mapLookAlikeLetters(r);
    return r;
}

QChar lookAlikeLatin(QChar c)
{
    // The letters lie between the capital А and the small х: a table of that range, 0 for the others.
    constexpr char16_t first = 0x0410, last = 0x0445;
    static constexpr auto latinOf = [] {
        constexpr char16_t from[] = u"асеункхвромтАСЕУНКХВРОМТ";
        constexpr char16_t to[] = u"aceyhkxbpomtACEYHKXBPOMT";
        std::array<char16_t, last - first + 1> table{};
        for (std::size_t k = 0; k + 1 < std::size(from); ++k)
            table[from[k] - first] = to[k];
        return table;
    }();
    const char16_t u = c.unicode();
    if (u < first || u > last || latinOf[u - first] == 0)
        return c;
    return QChar(latinOf[u - first]);
}

void mapLookAlikeLetters(QString& r)
{
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = std::as_const(r)[i];
        const QChar latin = lookAlikeLatin(c);
        if (latin != c)
            r[i] = latin;
    }
}

int CountSimilarWords(const QString& Title1, const QString& Title2)
{
    return countPairs(mappedTitleWords(Title1), mappedTitleWords(Title2));
}

int CountSimilarWords3(const QString& Title1, const QString& Title2, int& TotalWordsC1, int& TotalWordsC2)
{
    const QStringList a = mappedTitleWords(Title1);
    const QStringList b = mappedTitleWords(Title2);
    TotalWordsC1 = int(a.size());
    TotalWordsC2 = int(b.size());
    return countPairs(a, b);
}

bool ISOnlyRUSCharsInString(const QString& Str)
{
    for (QChar c : Str) {
        if (c != u' ' && c != u'\r' && c != u'\n' && !isRusLetterChar(c))
            return false;
    }
    return true;
}

}  // namespace korvel
