#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// ASC, the comparison of two product titles by their SKU and by their words, guided by two rule lists
// that every caller loads just before its comparisons.
namespace korvel {

struct ReplaceRule {
    QString what;  // lower-case, never empty
    QString with;  // lower-case; empty deletes the word
};

// The two rule lists of the title comparison. The program keeps one, process-wide (compareTitlesRules);
// only the loaders below write it, and it keeps what the last caller loaded.
struct CompareTitlesRules {
    QList<ReplaceRule> t_CompareTitlesReplaceRulesData;
    QStringList t_CompareTitlesRemoveWordsRulesData;
    QSet<QString> removeWords;  // t_CompareTitlesRemoveWordsRulesData for look-ups
    qsizetype longestRemoveWord = 0;
};
CompareTitlesRules& compareTitlesRules();

// Replaces the whole replacement list by the rules of `ReplaceRules` ("what|with" a line, "{br}" a line
// break, a line without "|" deletes its word); an empty text empties the list.
void LoadCompareTwoTitlesReplaceRules(const QString& ReplaceRules);
// Replaces the whole remove-word list by the words of `ReplaceRules` (one a line, the text before a "|");
// an empty text empties the list.
void LoadCompareTwoTitlesRemoveWordsRules(const QString& ReplaceRules);
// `Str` unchanged when it contains "|" or is empty, else `Str` + "|".
QString ActuateVerticalLineOnReplaceRules(const QString& Str);

// True when the two titles are taken to name the same product: by SKU (SKUMatchType 1, or 2 with a
// colour check) and otherwise by words (WordsMatchType 1 one way, 2 two way, 0 off), each title holding
// at least MinWordsToMatch non-colour words (0 read as 1). Reads the loaded rule lists, changes nothing,
// never fails. Only Title1's SKU trust level counts, so the order of the titles matters.
bool CompareTwoTitles(const QString& Title1, const QString& Title2, int WordsMatchType, int SKUMatchType,
                      int MinWordsToMatch);

// What the title comparison sees of a title, under the loaded rules: its compared words (when
// WordsMatchType is on), the number of non-colour words among them, and its compared SKU (when
// SKUMatchType is 1 or 2 and the SKU is long enough to count, else ""). Taken once per title, they let
// a caller that compares many titles skip the pairs the comparison certainly rejects. Never fails.
struct TitleCompareKeys {
    QStringList words;     // distinct, non-empty
    QStringList allWords;  // non-empty, repeats kept, sorted
    int counted = 0;
    QString sku;
};
TitleCompareKeys titleCompareKeys(const QString& title, int WordsMatchType, int SKUMatchType);
// The word test's view of a title as one text: its compared words sorted (repeats kept) and joined by
// line breaks, "" when it has none; `counted` gets its non-colour words. Two titles pass the two-way word
// test (CompareTwoTitles(a, b, 2, 0, m)) exactly when their keys are equal and not empty and both
// counts reach m (at least 1).
QString titleWordsKey(const QString& title, int& counted);
// False only for a pair that CompareTwoTitles(Title1, Title2, ...) rejects whatever the order: no
// shared SKU, and a word test that cannot pass (no shared word, too few words, or neither title's
// words all found in the other). Two titles sharing no word and no SKU always give false.
bool titleKeysMayMatch(const TitleCompareKeys& keys1, const TitleCompareKeys& keys2, int WordsMatchType,
                       int SKUMatchType, int MinWordsToMatch);

// The cleaned title of the table function Process product titles: its words (letters, digits and
// "-_+." inside), "ё" read as "е", a final "." dropped, the loaded replacement rules applied, words a
// rule deletes left out, joined by single spaces.
QString MakeFancyTitle(const QString& Title1);

// The settings of the ASC settings window, as the merge, the row filter and the duplicate rows read them.
struct TitleCompareSettings {
    int SKUMatchType = 2;
    int WordsMatchType = 1;
    int MinWordsToMatch = 3;
    QString replaceRules;  // the ASC replace rules
    QString removeWords;   // the ASC remove-word list
};
// Loads both rule lists from `settings`, as every caller that works with the window's settings does.
void LoadCompareTwoTitlesRules(const TitleCompareSettings& settings);
// The window's test: loads both lists from `settings` (they stay loaded) and compares the two strings.
bool RunCompareTwoTitlesTest(const TitleCompareSettings& settings, const QString& Title1, const QString& Title2);

}  // namespace korvel
