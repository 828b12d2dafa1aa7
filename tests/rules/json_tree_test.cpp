/*
 * Tests the conversion of JSON-like text, possibly embedded in HTML, into a flat list of tree
 * nodes. It also tests the helpers that map positions between text with any line breaks and a
 * count where each break is two characters. Flattening nodes to strings lets one comparison check
 * caption, parent index, position and length together.
 */
#include "rules/crlf_positions.h"
#include "rules/json_tree.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// The nodes as "caption@parent:position+length", one per node in display order.
QStringList nodes(const QString& text)
{
    QStringList out;
    for (const JsonTreeNode& n : LoadJSONToTV(text))
        out.append(QStringLiteral("%1@%2:%3+%4").arg(n.caption).arg(n.parent).arg(n.position).arg(n.length));
    return out;
}

TEST(JsonTree, NestedKeysAndStringsThatHoldBrackets)
{
    // Positions are 1-based and select the key: b sits at index 7, giving 8+1. The root has no key
    // and selects its own bracket at 1. The { inside the string 'x{y' adds no node.
    EXPECT_EQ(nodes(QStringLiteral("{'a':{'b':[1,2]},'c':'x{y'}")),
              (QStringList{"{ ... }@-1:1+1", "{ a }@0:3+1", "[ b ]@1:8+1"}));
}

TEST(JsonTree, EscapedQuoteDoesNotEndTheString)
{
    EXPECT_EQ(nodes(QStringLiteral("'a\\'b':[1]")), (QStringList{"[ a\\'b ]@-1:2+4"}));
    EXPECT_EQ(nodes(QStringLiteral("'a\\'{'")), QStringList());
}

TEST(JsonTree, BlanksBetweenKeyColonAndBracketAreSkipped)
{
    // In the first text, k is at index 1, so 2. In the second, k is at index 3, or 4 one-based,
    // and the lone LF counts as two, giving 5.
    EXPECT_EQ(nodes(QStringLiteral("'k'  :\r\n[1]")), (QStringList{"[ k ]@-1:2+1"}));
    // The text as the editor holds it (LF breaks) gives the same CR LF-counted positions.
    EXPECT_EQ(nodes(QStringLiteral("x\n'k':[1]")), (QStringList{"[ k ]@-1:5+1"}));
}

TEST(JsonTree, SpacesInsideQuotesTrimmedInCaptionCountedInSelection)
{
    EXPECT_EQ(nodes(QStringLiteral("' k ':{}")), (QStringList{"{ k }@-1:2+3"}));
}

TEST(JsonTree, ExtraClosingBracketsAtTopLevelChangeNothing)
{
    // The two stray ] are passed over, so the { at index 2 is reported at 3.
    EXPECT_EQ(nodes(QStringLiteral("]]{'x':1}")), (QStringList{"{ ... }@-1:3+1"}));
}

TEST(JsonTree, JsonInsideHtmlAndUnclosedContainers)
{
    // Parent is the index in the list: items hangs under node 1, the object, and its inner object
    // under node 2.
    EXPECT_EQ(nodes(QStringLiteral("<p>[x]</p><script>var d = {\"items\": [{\"id\": 1}]</script>")),
              (QStringList{"[ ... ]@-1:4+1", "{ ... }@-1:27+1", "[ items ]@1:29+5", "{ ... }@2:38+1"}));
    EXPECT_TRUE(LoadJSONToTV(QString()).isEmpty());
}

TEST(JsonTree, ChildCounts)
{
    const auto list = LoadJSONToTV(QStringLiteral("{'a':[],'b':{},'c':1}"));
    ASSERT_EQ(list.size(), 3);
    // Only containers become nodes, so the root has two children, a and b, and c:1 adds none.
    EXPECT_EQ(jsonTreeChildCount(list, 0), 2);
    EXPECT_EQ(jsonTreeChildCount(list, 1), 0);
}

TEST(CrLfPositions, LineBreaksCountTwoWhateverTheyAre)
{
    const QString lf = QStringLiteral("ab\ncd\re");
    // Seven characters plus one extra for each of the two breaks gives 9. Index 3, the c after \n,
    // maps to 4.
    EXPECT_EQ(crlfLength(lf), 9);
    EXPECT_EQ(crlfPosition(lf, 3), 4);
    EXPECT_EQ(textPosition(lf, 4), 3);
    EXPECT_EQ(textPosition(lf, 3), 2);  // inside a break: its start
    EXPECT_EQ(textPosition(lf, 99), lf.size());
    const QString crlf = withCrLfBreaks(lf);
    EXPECT_EQ(crlf, u"ab\r\ncd\r\ne");
    // Once every break is CR LF, the two counts agree at every index, end included.
    for (int p = 0; p <= crlf.size(); ++p)
        EXPECT_EQ(crlfPosition(crlf, p), p);
}

}  // namespace
