#pragma once

#include <QString>
#include <QStringList>

// Words of product titles as the title comparison, the matching tools and the word counts see them.
// Pure functions: none of them fails on any text.
namespace korvel {

// Every "ё" of `text` read as "е".
QString foldYo(const QString& text);

// The title words of `text`: its maximal runs of letters and digits, left to right, each lower-cased
// with "ё" read as "е"; every other character separates words and is dropped.
QStringList titleWords(const QString& text);
// The title words of `text` as they are spelled there (same runs, same order as titleWords).
QStringList spelledTitleWords(const QString& text);
// The maximal runs of letters alone, as they are spelled; digits and other characters separate them.
QStringList letterRuns(const QString& text);

// `Str` with the Cyrillic letters that look like Latin ones (а с е у н к х в р о м т, both cases)
// replaced by those Latin letters; everything else stays.
QString ReplaceRUtoENSimillarChars(const QString& Str);
// The same in place.
void mapLookAlikeLetters(QString& Str);
// The Latin letter that one such Cyrillic letter looks like; any other character as it is.
QChar lookAlikeLatin(QChar c);

// The number of title words the two titles share, look-alike letters read as Latin: for each distinct
// word the smaller of its counts in the two titles.
int CountSimilarWords(const QString& Title1, const QString& Title2);
// CountSimilarWords, and the numbers of title words of each title.
int CountSimilarWords3(const QString& Title1, const QString& Title2, int& TotalWordsC1, int& TotalWordsC2);

// True when every character is a space, CR, LF or a letter "А" .. "я" ("ё" and "Ё" excluded); true
// for the empty text.
bool ISOnlyRUSCharsInString(const QString& Str);

}  // namespace korvel
