/*
 * Builds a flat node list in one pass: each opening bracket, and each quoted key whose colon is
 * followed by a bracket, adds a node that becomes the current parent, and each closing bracket
 * returns to that node's parent; strings are skipped whole, so brackets inside them make no nodes.
 */
#include "rules/json_tree.h"

#include "rules/crlf_positions.h"
#include "rules/json_extraction.h"
#include "workbook/text_helpers.h"

namespace korvel {

QList<JsonTreeNode> LoadJSONToTV(const QString& text)
{
    // Positions count line breaks as CR LF: scan the text written that way.
    const QString T = withCrLfBreaks(text);
    const int n = int(T.size());
    QList<JsonTreeNode> nodes;
    int current = -1;
    auto add = [&](const QString& caption, int position, int length) {
        nodes.append({caption, current, position, length});
        current = int(nodes.size()) - 1;
    };
    // i is 1-based as the positions it records.
    for (int i = 1; i <= n; ++i) {
        const QChar c = T[i - 1];
        if (c == u'}' || c == u']') {
            if (current >= 0)
                current = nodes[current].parent;
        } else if (c == u'[') {
            add(QStringLiteral("[ ... ]"), i, 1);
        } else if (c == u'{') {
            add(QStringLiteral("{ ... }"), i, 1);
        } else if (c == u'"' || c == u'\'') {
            int j = i + 1;
            // Stops at the first matching quote not preceded by a backslash, so j is the closing
            // quote's 1-based position; an unclosed string leaves the quote as an ordinary
            // character.
            while (j <= n && !(T[j - 1] == c && T[j - 2] != u'\\'))
                ++j;
            if (j > n)
                continue;
            const QString key = ALLSpacesClear(T.mid(i, j - i - 1));
            const int s = i + 1;
            i = j;
            int p1 = -1;
            if (GETNextNonSpacerSymbol(j, T, p1) != u":")
                continue;
            int p2 = -1;
            const QString c2 = GETNextNonSpacerSymbol(p1, T, p2);
            if (c2 == u"{" || c2 == u"[") {
                add(c2 == u"{" ? QStringLiteral("{ ") + key + QStringLiteral(" }")
                               : QStringLiteral("[ ") + key + QStringLiteral(" ]"),
                    s, j - s);
                // p2 is the value bracket's 1-based position, so the loop's ++i moves past it and
                // the keyed node stands in for that bracket.
                i = p2;
            }
        }
    }
    return nodes;
}

int jsonTreeChildCount(const QList<JsonTreeNode>& nodes, int index)
{
    int count = 0;
    for (const JsonTreeNode& node : nodes)
        if (index >= 0 && node.parent == index)
            ++count;
    return count;
}

}  // namespace korvel
