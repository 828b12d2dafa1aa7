#include "tablefuncs/title_compare.h"

#include "tablefuncs/title_colors.h"
#include "tablefuncs/title_sku.h"
#include "tablefuncs/title_words.h"
#include "workbook/letter_case.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <QVarLengthArray>

#include <algorithm>

namespace korvel {

namespace {

// The [what, with] pairs of a rule text, in line order; lines with an empty what are dropped.
QList<ReplaceRule> parseRuleLines(const QString& text)
{
    QString t = ClearStringTails(text);
    if (t.isEmpty())
        return {};
    t.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    // Lower-cased before "ё" is folded, so that a capital "Ё" in a rule matches like the titles' words.
    t = foldYo(AnsiLowerCase(t));
    QList<ReplaceRule> rules;
    for (const QString& rawLine : splitLines(t)) {
        const QString line = ActuateVerticalLineOnReplaceRules(ClearStringTails(rawLine));
        const qsizetype bar = line.indexOf(u'|');
        if (bar < 0)
            continue;  // an empty line
        ReplaceRule rule{ClearStringTails(line.left(bar)), ClearStringTails(line.mid(bar + 1))};
        if (!rule.what.isEmpty())
            rules << rule;
    }
    return rules;
}

// `title` with every run of letters that the remove list holds cut out, written over `out`; the
// characters around stay. `key` is a buffer for the look-ups, kept between calls.
void removeListedWordsInto(const QString& title, const CompareTitlesRules& rules, QString& out, QString& key)
{
    const qsizetype n = title.size();
    out.resize(n);  // the result is never longer; the buffer is kept
    QChar* to = out.data();
    const QChar* from = title.constData();
    qsizetype written = 0;
    qsizetype i = 0;
    while (i < n) {
        if (!isLetterChar(from[i])) {
            to[written++] = from[i++];
            continue;
        }
        const qsizetype start = i;
        while (i < n && isLetterChar(from[i]))
            ++i;
        // The run lower-cased with "ё" read as "е".
        key.resize(i - start);
        QChar* k = key.data();
        for (qsizetype j = start; j < i; ++j) {
            const QChar c = lowerUnit(from[j]);
            *k++ = c.unicode() == 0x0451 ? QChar(0x0435) : c;
        }
        // A run longer than every listed word is kept without a look-up.
        if (key.size() > rules.longestRemoveWord || !rules.removeWords.contains(key)) {
            std::copy(from + start, from + i, to + written);
            written += i - start;
        }
    }
    out.resize(written);
}

QString removeListedWords(const QString& title, const CompareTitlesRules& rules)
{
    QString out, key;
    removeListedWordsInto(title, rules, out, key);
    return out;
}

QString comparedSku(const QString& title, int& trust)
{
    return PerformSKUForCompare(ExtractSKUFromTitle(title, trust));
}

bool skuTestPasses(const QString& Title1, const QString& Title2)
{
    int trust1 = 0, trust2 = 0;
    const QString sku1 = comparedSku(Title1, trust1);
    const QString sku2 = comparedSku(Title2, trust2);
    return sku1.size() > 3 && sku1 == sku2 && trust1 > 2;
}

void applyReplaceRules(const QList<ReplaceRule>& rules, QStringList& words)
{
    for (const ReplaceRule& rule : rules) {
        for (QString& w : words) {
            if (w == rule.what)
                w = rule.with;
        }
    }
}

int countNonColourWords(const QStringList& words)
{
    return int(std::count_if(words.begin(), words.end(),
                             [](const QString& w) { return !w.isEmpty() && GETColorCode(w) == 0; }));
}

bool allEmpty(const QStringList& words)
{
    return std::all_of(words.begin(), words.end(), [](const QString& w) { return w.isEmpty(); });
}

// The words of a title as the word test pairs them: listed words removed, the replacement rules
// applied, look-alike letters read as Latin; `counted` gets the non-colour words among them before
// the look-alike step.
QStringList comparedWords(const CompareTitlesRules& rules, const QString& title, int& counted)
{
    const QString t = rules.removeWords.isEmpty() ? title : removeListedWords(title, rules);
    QStringList words = titleWords(t);
    if (rules.t_CompareTitlesReplaceRulesData.isEmpty()) {
        // Each word is one title word already: its colour is looked up as it stands.
        counted = int(std::count_if(words.begin(), words.end(), [](const QString& w) {
            return !w.isEmpty() && titleWordColourCode(w) == 0;
        }));
    } else {
        applyReplaceRules(rules.t_CompareTitlesReplaceRulesData, words);
        counted = countNonColourWords(words);
    }
    for (QString& w : words)
        mapLookAlikeLetters(w);
    return words;
}

bool wordTestPasses(const CompareTitlesRules& rules, const QString& Title1, const QString& Title2,
                    int WordsMatchType, int MinWordsToMatch)
{
    int counted1 = 0, counted2 = 0;
    QStringList words1 = comparedWords(rules, Title1, counted1);
    QStringList words2 = comparedWords(rules, Title2, counted2);

    bool paired = false;
    for (QString& w1 : words1) {
        if (w1.isEmpty())
            continue;
        // Paired words are blanked, so an equal non-empty word is always still unpaired.
        const qsizetype at = words2.indexOf(w1);
        if (at >= 0) {
            words2[at].clear();
            w1.clear();
            paired = true;
        }
    }
    if (!paired)
        return false;

    const bool exhausted1 = allEmpty(words1), exhausted2 = allEmpty(words2);
    const int minimum = std::max(MinWordsToMatch, 1);
    const bool enoughWords = counted1 >= minimum && counted2 >= minimum;
    if (WordsMatchType == 2)
        return exhausted1 && exhausted2 && enoughWords;
    return (exhausted1 || exhausted2) && enoughWords;
}

bool isFancyWordChar(QChar c)
{
    return isWordChar(c) || c == u'-' || c == u'_' || c == u'+' || c == u'.';
}

}  // namespace

CompareTitlesRules& compareTitlesRules()
{
    static CompareTitlesRules rules;
    return rules;
}

void LoadCompareTwoTitlesReplaceRules(const QString& ReplaceRules)
{
    compareTitlesRules().t_CompareTitlesReplaceRulesData = parseRuleLines(ReplaceRules);
}

void LoadCompareTwoTitlesRemoveWordsRules(const QString& ReplaceRules)
{
    CompareTitlesRules& rules = compareTitlesRules();
    rules.t_CompareTitlesRemoveWordsRulesData.clear();
    for (const ReplaceRule& rule : parseRuleLines(ReplaceRules))
        rules.t_CompareTitlesRemoveWordsRulesData << rule.what;
    rules.removeWords = QSet<QString>(rules.t_CompareTitlesRemoveWordsRulesData.begin(),
                                      rules.t_CompareTitlesRemoveWordsRulesData.end());
    rules.longestRemoveWord = 0;
    for (const QString& word : std::as_const(rules.t_CompareTitlesRemoveWordsRulesData))
        rules.longestRemoveWord = std::max(rules.longestRemoveWord, word.size());
}

QString ActuateVerticalLineOnReplaceRules(const QString& Str)
{
    if (Str.isEmpty() || Str.contains(u'|'))
        return Str;
    return Str + u'|';
}

bool CompareTwoTitles(const QString& Title1, const QString& Title2, int WordsMatchType, int SKUMatchType,
                      int MinWordsToMatch)
{
    if ((SKUMatchType == 1 || SKUMatchType == 2) && skuTestPasses(Title1, Title2)) {
        if (SKUMatchType == 1)
            return true;
        const int colour1 = GETColorCode(Title1), colour2 = GETColorCode(Title2);
        if (colour1 == 0 || colour2 == 0 || colour1 == colour2)
            return true;
        // Different colours: the same model in another colour is left to the word test.
    }
    if (WordsMatchType <= 0)
        return false;
    return wordTestPasses(compareTitlesRules(), Title1, Title2, WordsMatchType, MinWordsToMatch);
}

TitleCompareKeys titleCompareKeys(const QString& title, int WordsMatchType, int SKUMatchType)
{
    TitleCompareKeys keys;
    if (WordsMatchType > 0) {
        for (const QString& w : comparedWords(compareTitlesRules(), title, keys.counted)) {
            if (!w.isEmpty())
                keys.allWords << w;
        }
        keys.allWords.sort();
        keys.words = keys.allWords;
        keys.words.removeDuplicates();
    }
    if (SKUMatchType == 1 || SKUMatchType == 2) {
        int trust = 0;
        const QString sku = comparedSku(title, trust);
        if (sku.size() > 3)
            keys.sku = sku;
    }
    return keys;
}

QString titleWordsKey(const QString& title, int& counted)
{
    const CompareTitlesRules& rules = compareTitlesRules();
    if (!rules.t_CompareTitlesReplaceRulesData.isEmpty()) {
        QStringList words = comparedWords(rules, title, counted);
        words.removeAll(QString());
        words.sort();
        // A replacement may hold blanks, never a line break.
        return words.join(u'\n');
    }
    // Without replacement rules the words are slices of one buffer: the title with the listed words
    // cut out, lower-cased with "ё" read as "е", then look-alike letters read as Latin. The slices are
    // sorted and written once; the buffers stay with the thread, so a name costs no allocation but its key.
    thread_local QString removed, lookup, norm, colourWord;
    const QString* text = &title;
    if (!rules.removeWords.isEmpty()) {
        removeListedWordsInto(title, rules, removed, lookup);
        text = &removed;
    }
    const qsizetype n = text->size();
    norm.resize(n);
    QChar* out = norm.data();
    const QChar* in = text->constData();
    QVarLengthArray<QStringView, 16> words;
    qsizetype total = 0;
    counted = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar first = in[i];
        if (!isWordChar(first)) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        while (i < n && isWordChar(in[i])) {
            digit = digit || isDigitChar(in[i]);
            const QChar c = lowerUnit(in[i]);
            out[i] = c.unicode() == 0x0451 ? QChar(0x0435) : c;
            ++i;
        }
        const qsizetype length = i - start;
        // The colour of the word before its look-alike letters are read as Latin. A word with a digit
        // names no colour when its lower case left only letters and digits.
        bool plain = digit;
        for (qsizetype k = start; plain && k < i; ++k)
            plain = isWordChar(out[k]);
        if (plain) {
            ++counted;
        } else {
            colourWord.resize(length);
            std::copy(out + start, out + i, colourWord.data());
            if (titleWordColourCode(colourWord) == 0)
                ++counted;
        }
        for (qsizetype k = start; k < i; ++k)
            out[k] = lookAlikeLatin(out[k]);
        words.append(QStringView(out + start, length));
        total += length;
    }
    if (words.isEmpty())
        return {};
    std::sort(words.begin(), words.end());
    QString key;
    key.reserve(total + words.size() - 1);
    for (qsizetype k = 0; k < words.size(); ++k) {
        if (k > 0)
            key += u'\n';
        key += words[k];
    }
    return key;
}

bool titleKeysMayMatch(const TitleCompareKeys& keys1, const TitleCompareKeys& keys2, int WordsMatchType,
                       int SKUMatchType, int MinWordsToMatch)
{
    if ((SKUMatchType == 1 || SKUMatchType == 2) && !keys1.sku.isEmpty() && keys1.sku == keys2.sku)
        return true;
    if (WordsMatchType <= 0)
        return false;
    // The word test's conditions, read from the keys: its pairing pairs equal words one to one, so a
    // title is exhausted exactly when its words are a sub-multiset of the other's.
    const int minimum = std::max(MinWordsToMatch, 1);
    if (keys1.counted < minimum || keys2.counted < minimum)
        return false;
    const QStringList& w1 = keys1.allWords;
    const QStringList& w2 = keys2.allWords;
    const bool exhausted1 = std::includes(w2.begin(), w2.end(), w1.begin(), w1.end());
    const bool exhausted2 = std::includes(w1.begin(), w1.end(), w2.begin(), w2.end());
    // A title without words is included in any other, yet pairs nothing.
    if (w1.isEmpty() || w2.isEmpty())
        return false;
    return WordsMatchType == 2 ? exhausted1 && exhausted2 : exhausted1 || exhausted2;
}

QString MakeFancyTitle(const QString& Title1)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = Title1.size();
    while (i < n) {
        if (!isLetterChar(Title1[i]) && !isDigitChar(Title1[i])) {
            ++i;
            continue;
        }
        pumpInsideCell();
        const qsizetype start = i;
        while (i < n && isFancyWordChar(Title1[i]))
            ++i;
        QString word = foldYo(Title1.mid(start, i - start));
        if (word.endsWith(u'.'))
            word.chop(1);
        if (!word.isEmpty())
            words << word;
    }

    QStringList forms;
    for (const QString& w : words)
        forms << foldYo(AnsiLowerCase(w));
    QList<bool> matched(words.size(), false);
    for (const ReplaceRule& rule : compareTitlesRules().t_CompareTitlesReplaceRulesData) {
        pumpInsideCell();
        for (qsizetype k = 0; k < forms.size(); ++k) {
            if (forms[k] == rule.what) {
                forms[k] = rule.with;
                matched[k] = true;
            }
        }
    }

    QStringList out;
    for (qsizetype k = 0; k < words.size(); ++k) {
        if (!matched[k]) {
            out << words[k];
        } else if (!forms[k].isEmpty()) {
            // A rule's result is written as the rule gives it, unless it only restored the word itself.
            out << (forms[k] == foldYo(AnsiLowerCase(words[k])) ? words[k] : forms[k]);
        }
    }
    return out.join(u' ');
}

void LoadCompareTwoTitlesRules(const TitleCompareSettings& settings)
{
    LoadCompareTwoTitlesReplaceRules(settings.replaceRules);
    LoadCompareTwoTitlesRemoveWordsRules(settings.removeWords);
}

bool RunCompareTwoTitlesTest(const TitleCompareSettings& settings, const QString& Title1, const QString& Title2)
{
    LoadCompareTwoTitlesRules(settings);
    return CompareTwoTitles(Title1, Title2, settings.WordsMatchType, settings.SKUMatchType,
                            settings.MinWordsToMatch);
}

}  // namespace korvel
