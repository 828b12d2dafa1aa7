#pragma once

#include <QList>
#include <QString>

// The structure tree of the brackets and keyed containers in a text (JSON, also JSON inside HTML)
// that the rule-list editor shows beside its test source.
namespace korvel {

struct JsonTreeNode {
    QString caption;   // "[ ... ]", "{ ... }", "[ key ]" or "{ key }"
    int parent = -1;   // index of the parent node in the list; -1 for a top-level node
    int position = 0;  // 1-based, line breaks counted as CR LF: the bracket, or the key's first character
    int length = 0;    // 1 for a bracket, the characters between the key's quotes for a keyed node
};

// The nodes of `text` in the order they were added, which is the tree's display order (a node's
// index is its absolute index). Reads any text, never fails or reports.
QList<JsonTreeNode> LoadJSONToTV(const QString& text);
// The number of direct children of node `index`.
int jsonTreeChildCount(const QList<JsonTreeNode>& nodes, int index);

}  // namespace korvel
