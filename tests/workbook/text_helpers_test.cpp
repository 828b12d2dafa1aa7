/*
 * Pins the free text helpers by example: trimming and line cleaning, splitting, replacing,
 * position searches, letter and value tests, conversions, regexp entries and folder making. Each
 * test calls a helper directly on literal input and compares the result with an expected string,
 * list or number. The tests share no state besides the CRLF constant, and the folder test removes
 * what it makes.
 */
#include "workbook/text_helpers.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

using namespace korvel;

namespace {

// Separator ALLSpacesClear puts between the lines it keeps; expected texts are built by joining
// with it.
const QString CRLF = QStringLiteral("\r\n");

TEST(TextHelpers, ClearStringTailsRemovesTheFiveBlanks)
{
    // Blanks go only at the ends: non-breaking spaces in front and CR LF behind are cut, while the
    // space inside "ab c" stays.
    EXPECT_EQ(ClearStringTails(u"\u00A0\u00A0ab c\r\n"_qs), u"ab c");
    EXPECT_EQ(ClearStringTails(u" \t"_qs), u"");
    EXPECT_EQ(ClearStringTails(u"x"_qs), u"x");
    EXPECT_EQ(ClearStringTails(u"\u2003x"_qs), u"\u2003x");  // an em space is no blank
}

TEST(TextHelpers, IsItSpacerWantsExactlyOneBlank)
{
    EXPECT_TRUE(IsItSpacer(u"\u00A0"_qs));
    EXPECT_FALSE(IsItSpacer(u"  "_qs));
    EXPECT_FALSE(IsItSpacer(u""_qs));
}

TEST(TextHelpers, AllSpacesClearTrimsLinesAndJoinsWithCrLf)
{
    // A lone CR counts as a break, so the lines are "", "a", "b", "", "", each trimmed; blank
    // lines at both ends go and the two left are joined with CR LF.
    EXPECT_EQ(ALLSpacesClear(u"\r\n  a  \r  b \n\n"_qs), u"a"_qs + CRLF + u"b"_qs);
    // A blank line inside is kept, so "a", "", "b" joins to a CRLF CRLF b.
    EXPECT_EQ(ALLSpacesClear(u"a\n\n b"_qs), u"a"_qs + CRLF + CRLF + u"b"_qs);
}

// The size is counted without the text: lone line feeds and carriage returns grow into CR LF, blank lines
// inside stay, blank lines and blanks at the ends go.
TEST(TextHelpers, AllSpacesClearSizeIsTheSizeOfTheCleanedText)
{
    for (const QString& text : {u""_qs, u" \t\u00A0"_qs, u"\n\r\n"_qs, u"a"_qs, u"a\nb\rc\r\nd"_qs,
                                u"\r\n  a  \r  b \n\n"_qs, u"a\n\n b"_qs, u"a \n \n\n  \r\r b\n\t"_qs, u"\r"_qs,
                                u"x\r"_qs, u"\rx"_qs}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ALLSpacesClearSize(text), ALLSpacesClear(text).size());
    }
}

TEST(TextHelpers, SplitLinesTakesEveryLineBreakKind)
{
    // A final CR LF ends the last line instead of opening an empty fifth one, while empty input
    // gives no lines at all.
    EXPECT_EQ(splitLines(u"a\r\nb\rc\nd\r\n"_qs), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
    EXPECT_EQ(splitLines(u"\n"_qs), QStringList{u""_qs});
    EXPECT_TRUE(splitLines(u""_qs).isEmpty());
}

TEST(TextHelpers, SmallEditors)
{
    EXPECT_EQ(RemoveAllLineBreaksFeeds(u"a\r\nb\rc\n"_qs), u"abc");
    EXPECT_EQ(DeleteDoubledChars(u"a,,,b,,c"_qs, u','), u"a,b,c");
    EXPECT_EQ(StrPlusStr(u"a"_qs, u", "_qs, u"  "_qs), u"a");
    // The added part is trimmed and an empty left side takes no separator, so " b " alone gives
    // "b"; the left side is not trimmed, so "a " keeps its blank in "a |b".
    EXPECT_EQ(StrPlusStr(u""_qs, u", "_qs, u" b "_qs), u"b");
    EXPECT_EQ(StrPlusStr(u"a "_qs, u"|"_qs, u"b"_qs), u"a |b");
}

TEST(TextHelpers, FastReplaceCases)
{
    struct Case {
        QString str, what, with;
        bool all, ignoreCase;
        QString expected;
    };
    // With all false only the first match goes; without ignoreCase "HELLO" matches nothing; an
    // empty pattern changes nothing; the scan resumes after each match and after the inserted
    // text, so "aaa" gives "ba" and "aa" grows to four letters; case folding covers Cyrillic.
    const Case cases[] = {
        {u"Hello hello"_qs, u"HELLO"_qs, u"x"_qs, true, true, u"x x"_qs},
        {u"Hello hello"_qs, u"HELLO"_qs, u"x"_qs, false, true, u"x hello"_qs},
        {u"Hello hello"_qs, u"HELLO"_qs, u"x"_qs, true, false, u"Hello hello"_qs},
        {u"abc"_qs, u""_qs, u"x"_qs, true, false, u"abc"_qs},
        {u"a-b-c"_qs, u"-"_qs, u""_qs, true, false, u"abc"_qs},
        {u"aaa"_qs, u"aa"_qs, u"b"_qs, true, false, u"ba"_qs},      // no overlaps
        {u"aa"_qs, u"a"_qs, u"aa"_qs, true, false, u"aaaa"_qs},     // inserted text is not scanned again
        {u"ПРИВЕТ мир"_qs, u"привет"_qs, u"Hi"_qs, true, true, u"Hi мир"_qs},
        {u"xAbYaB"_qs, u"ab"_qs, u"-"_qs, true, true, u"x-Y-"_qs},  // untouched text keeps its case
        {u"ab"_qs, u"abc"_qs, u"x"_qs, true, false, u"ab"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.str.toStdString() + " / " + c.what.toStdString());
        EXPECT_EQ(FastReplace(c.str, c.what, c.with, c.all, c.ignoreCase), c.expected);
    }
}

TEST(TextHelpers, PositionSearches)
{
    // Positions are 1-based with 0 for not found: the last "ab" in "abcab" starts at 4, and an
    // empty pattern yields the length plus one.
    EXPECT_EQ(GETPosFromEnd(u"ab"_qs, u"abcab"_qs), 4);
    EXPECT_EQ(GETPosFromEnd(u""_qs, u"abc"_qs), 4);
    EXPECT_EQ(GETPosFromEnd(u"x"_qs, u"abc"_qs), 0);
    // The search starts at the given position, 3, and finds the "b" at 4; an empty or absent
    // pattern gives 0.
    EXPECT_EQ(GETNextPos(u"b"_qs, u"abcb"_qs, 3), 4);
    EXPECT_EQ(GETNextPos(u""_qs, u"abcb"_qs, 1), 0);
    EXPECT_EQ(GETNextPos(u"z"_qs, u"abcb"_qs, 1), 0);

    QString part;
    // The text before the first separator goes to part and the rest after it is returned.
    EXPECT_EQ(GETAndCutPartOfTheString_NEW(u"a;b;c"_qs, u";"_qs, part), u"b;c");
    EXPECT_EQ(part, u"a");
    // With no separator in the text, or an empty one, the whole text goes to part and nothing is
    // returned.
    EXPECT_EQ(GETAndCutPartOfTheString_NEW(u"abc"_qs, u";"_qs, part), u"");
    EXPECT_EQ(part, u"abc");
    EXPECT_EQ(GETAndCutPartOfTheString_NEW(u"abc"_qs, u""_qs, part), u"");
    EXPECT_EQ(part, u"abc");
}

TEST(TextHelpers, LetterClasses)
{
    // Only the first character is judged ("a1" passes, "1a" fails), and the exact letter set is
    // pinned: Ḻ is in it, Ḷ and Ṉ are not.
    EXPECT_TRUE(isletter(u"ё"_qs));
    EXPECT_TRUE(isletter(u"Ё"_qs));  // counted as a letter like "ё"
    EXPECT_TRUE(isletter(u"ñ"_qs));
    EXPECT_TRUE(isletter(u"Ḻ"_qs));
    EXPECT_FALSE(isletter(u"Ḷ"_qs));
    EXPECT_FALSE(isletter(u"Ṉ"_qs));
    EXPECT_FALSE(isletter(u"_"_qs));
    EXPECT_FALSE(isletter(u"5"_qs));
    EXPECT_FALSE(isletter(u""_qs));
    EXPECT_TRUE(isletter(u"a1"_qs));
    EXPECT_FALSE(isletter(u"1a"_qs));
    EXPECT_FALSE(IsRusLetter(u"ё"_qs));
    EXPECT_TRUE(IsRusLetter(u"Я"_qs));
    EXPECT_FALSE(IsEngLetter(u"ñ"_qs));
    EXPECT_TRUE(IsEngLetter(u"Z"_qs));
}

TEST(TextHelpers, ValueTests)
{
    EXPECT_TRUE(IsNumber(u"7"_qs));
    EXPECT_FALSE(IsNumber(u"x"_qs));
    EXPECT_FALSE(IsNumber(u""_qs));
    EXPECT_TRUE(IsNumber(u"10"_qs));
    EXPECT_FALSE(IsNumber(u"95"_qs));
    EXPECT_TRUE(IsINTEGERIDValue(u"12-34 5_6"_qs));
    EXPECT_FALSE(IsINTEGERIDValue(u"12a"_qs));
    EXPECT_TRUE(IsINTEGERIDValue(u""_qs));
    // A dot before a slash makes a URL, as does a scheme in capitals with blanks around it; a dot
    // alone, or one only after a slash, does not.
    EXPECT_TRUE(IsItAnURL(u"a.b/c"_qs));
    EXPECT_TRUE(IsItAnURL(u" HTTPS://X "_qs));
    EXPECT_FALSE(IsItAnURL(u"a.b"_qs));
    EXPECT_FALSE(IsItAnURL(u"a/b.c"_qs));
}

TEST(TextHelpers, Conversions)
{
    // Only the digits are kept, so the minus is dropped and "a-12b3" gives 123; no digits, or a
    // value past 2147483647, gives -1.
    EXPECT_EQ(GETINTEGERFromString(u"a-12b3"_qs), 123);
    EXPECT_EQ(GETINTEGERFromString(u"abc"_qs), -1);
    EXPECT_EQ(GETINTEGERFromString(u"99999999999"_qs), -1);
    EXPECT_EQ(GETINTEGERFromString(u"2147483647"_qs), 2147483647);
    EXPECT_EQ(GETINTEGERFromString(u"2147483648"_qs), -1);
    EXPECT_EQ(GETINTEGERFromString(u"000"_qs), 0);
    // Only the exact string "1" is true: "true" and " 1" are not.
    EXPECT_FALSE(StringToBoolean(u"true"_qs));
    EXPECT_TRUE(StringToBoolean(u"1"_qs));
    EXPECT_FALSE(StringToBoolean(u" 1"_qs));
    EXPECT_EQ(BooleanToString(true), u"1");
    EXPECT_EQ(BooleanToString(false), u"0");
}

TEST(TextHelpers, RegExpEntries)
{
    // A pattern counts only with a leading "re:" after blanks; without it, with text before it, or
    // when it does not compile, the result is false.
    EXPECT_TRUE(checkentrywithregexp(u"abc123"_qs, u"  re:\\d+"_qs));
    EXPECT_FALSE(checkentrywithregexp(u"abc123"_qs, u"\\d+"_qs));
    EXPECT_FALSE(checkentrywithregexp(u"abc123"_qs, u"re:(\\d+"_qs));
    EXPECT_FALSE(checkentrywithregexp(u"abc123"_qs, u"x re:\\d+"_qs));
    // Cyrillic word characters and the "а-я" range that covers "ё".
    EXPECT_TRUE(checkentrywithregexp(u"ёлка"_qs, u"re:^[а-я]+$"_qs));
    EXPECT_TRUE(checkentrywithregexp(u"ЁЖ"_qs, u"re:^[А-Я]+$"_qs));
    EXPECT_TRUE(checkentrywithregexp(u"слово"_qs, u"re:^\\w+$"_qs));
    EXPECT_TRUE(checkentrywithregexp(u"a\nb"_qs, u"re:a.b"_qs));
}

TEST(TextHelpers, CreatePathMakesParents)
{
    const QString base = QDir::tempPath() + QStringLiteral("/korvel_createpath_") + QString::number(QCoreApplication::applicationPid());
    CreatePath(base + QStringLiteral("/a/b/c"));
    EXPECT_TRUE(QDir(base + QStringLiteral("/a/b/c")).exists());
    QDir(base).removeRecursively();
}

}  // namespace
