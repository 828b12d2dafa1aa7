/*
 * Tests SmartCopyText, which expands a template once for each selected row. It replaces [CELL(n)]
 * with column n of that row and [CELL(selected)] with the selection's left column, then joins the
 * rows with a separator in which {br} becomes \r\n. DOSmartCopy puts the result on the clipboard
 * that RecordingHost holds. makeGrid writes "r.c" into each cell, so every expected string shows
 * which cell it came from.
 */
#include "mainwindow/smart_copy.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// Rows 1..5, columns 1..6: cell (c, r) holds "r.c".
StringGrid makeGrid()
{
    StringGrid g;
    // Eight rows and eight columns, so column 7 and rows 6..7 stay empty.
    ClearGrid(g, 8, 8);
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 6; ++c)
            g.setCell(c, r, QString::number(r) + u'.' + QString::number(c));
    }
    return g;
}

TEST(SmartCopy, LinkTemplateOverRows)
{
    StringGrid g = makeGrid();
    g.setSelection({1, 2, 2, 4});
    // The tokens are not limited to the selected columns. Each of rows 2..4 gives one line.
    EXPECT_EQ(SmartCopyText(g, u"<a href=\"[CELL(2)]\">[CELL(1)]</a>"_qs, u"{br}"_qs),
              u"<a href=\"2.2\">2.1</a>\r\n<a href=\"3.2\">3.1</a>\r\n<a href=\"4.2\">4.1</a>");
    // A template without tokens comes once per row; "{br}" inside a separator too.
    EXPECT_EQ(SmartCopyText(g, u"x"_qs, u";{br}"_qs), u"x;\r\nx;\r\nx");
}

TEST(SmartCopy, Tokens)
{
    StringGrid g = makeGrid();
    g.setSelection({4, 3, 6, 3});
    // The column may be padded, signed with + or given as "selected" in any case. Zero, negative,
    // non-numeric, empty and trailing-junk numbers give nothing, and only upper-case CELL is
    // recognised.
    struct Case {
        QString tpl;
        QString expected;
    } cases[] = {
        {u"[CELL(selected)]|[CELL( Selected )]|[CELL( 3 )]"_qs, u"3.4|3.4|3.3"_qs},
        {u"<[CELL(0)]><[CELL(-2)]><[CELL(abc)]><[CELL()]><[CELL(3x)]>"_qs, u"<><><><><>"_qs},
        {u"[CELL(+2)][CELL(99)]"_qs, u"3.2"_qs},  // beyond the grid: empty
        {u"[CELL(1) and [CELL(2)]"_qs, u""_qs},     // the part runs to the first ")]"
        {u"a [CELL(1) b"_qs, u"a [CELL(1) b"_qs},   // never closed: left as written
        {u"[cell(1)] [CELL(1)]"_qs, u"[cell(1)] 3.1"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmartCopyText(g, c.tpl, u"{br}"_qs), c.expected) << c.tpl.toStdString();
}

TEST(SmartCopy, CellTextsAreNotExpanded)
{
    StringGrid g = makeGrid();
    // Tokens inside a cell's text are copied literally, not expanded again.
    g.setCell(1, 2, u"[CELL(2)] and [CELL(selected)]"_qs);
    g.setSelection({1, 2, 1, 2});
    EXPECT_EQ(SmartCopyText(g, u"[CELL(1)]/[CELL(2)]"_qs, u","_qs), u"[CELL(2)] and [CELL(selected)]/2.2");
}

TEST(SmartCopy, EmptyRowTextsAndSeparators)
{
    StringGrid g;
    ClearGrid(g, 8, 4);
    g.setCell(1, 3, u"x"_qs);
    g.setSelection({1, 1, 1, 3});
    // Rows 1 and 2 expand to empty text and leave no separator before "x", yet below "x" rows 4
    // and 5 each still add one.
    EXPECT_EQ(SmartCopyText(g, u"[CELL(1)]"_qs, u"|"_qs), u"x");
    g.setSelection({1, 3, 1, 5});
    EXPECT_EQ(SmartCopyText(g, u"[CELL(1)]"_qs, u"|"_qs), u"x||");
}

TEST(SmartCopy, ClipboardEvenWhenEmpty)
{
    RecordingHost recorder;
    StringGrid g = makeGrid();
    recorder.clipboard = u"old"_qs;
    ClearSGSelection(g);
    // With no selection the copy still succeeds and replaces "old" with empty text.
    EXPECT_TRUE(DOSmartCopy(g, u"[CELL(1)]"_qs, u"{br}"_qs));
    EXPECT_EQ(recorder.clipboard, QString());
    g.setSelection({0, 1, 2, 2});  // starting in column 0: nothing copied
    EXPECT_TRUE(DOSmartCopy(g, u"t"_qs, u"{br}"_qs));
    EXPECT_EQ(recorder.clipboard, QString());
    g.setSelection({2, 1, 2, 2});
    EXPECT_TRUE(DOSmartCopy(g, u"[CELL(selected)]"_qs, u"{br}"_qs));
    EXPECT_EQ(recorder.clipboard, u"1.2\r\n2.2");
    // An empty result shows no message.
    EXPECT_TRUE(recorder.messages.isEmpty());
}

}  // namespace
