#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Colours named in product titles: the built-in colour classes of the title comparison and the
// user's colour word list of the table function Extract colour.
namespace korvel {

// The colour class 1..15 (13 unused) of the last title word that is a listed colour word, 0 when the
// title names none. Only the listed word forms count: "зеленое" gives 0.
int GETColorCode(const QString& Title1);
// The same for one word as titleWords gives it (a run of letters and digits, lower-cased, "ё" read
// as "е"): the word's own class, looked up without a second split when it holds only letters and digits.
int titleWordColourCode(const QString& word);

// The user's colour word list, process-wide: for each colour its words in line order and the text to
// write for it ("" when the line gave none). Written only by LoadColorWordsArray.
struct ColorWordLists {
    QList<QStringList> t_ColorWordsArray;
    QStringList t_ColorsReplaceToArray;
};
ColorWordLists& colorWordLists();

// Replaces both colour arrays by the list `Str`: one colour a line, its words, optionally "|" and the
// text to write; the whole list is lower-cased with "ё" read as "е". A line without letters adds nothing.
void LoadColorWordsArray(const QString& Str);
// The colour of the loaded list that the title names with the most words (its replacement text, else
// its words joined by spaces), "" when none is named.
QString ExtractColorFromATitle(const QString& Str);

}  // namespace korvel
