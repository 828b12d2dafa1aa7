#pragma once

#include <QList>
#include <QString>

#include <QStringList>

#include <optional>
#include <vector>

// Column mapping lines of the merge windows: the added-table column, "-", the main-table column, and
// an optional Latin "o" anywhere for overwrite («3-5», «3-5o»). The merge, the manual matching and
// the colouring of the header lists all read them here, so a line means the same everywhere.
namespace korvel {

struct ColumnMapping {
    int added = 0;  // column of the added table
    int main = 0;   // column of the main table
    bool overwrite = false;
    // Both columns read as numbers of 1 or more; a line that is not valid copies nothing.
    bool isValid() const { return added >= 1 && main >= 1; }
};

// One line, trimmed: std::nullopt when it holds no "-". Otherwise the "o" letters (either case) are
// noted and removed, and the texts before and after the first "-" must each be a whole number with
// nothing around it («2 - 3» is not); a part that is not leaves both columns 0. Never fails.
std::optional<ColumnMapping> readColumnMapping(const QString& line);
// The mappings of every line of `text` that holds "-", in order (invalid ones included, so callers
// see them as lines that copy nothing).
QList<ColumnMapping> readColumnMappings(const QString& text);
// The line for a mapping: "added-main".
QString columnMappingLine(int added, int main);

// The marks of the two header lists: for every line of `text` that holds "-", its two parts, stripped
// of "o" and trimmed, are read as numbers, and each side marks entry (column - 1) of its own list
// when its number lies in the list («2 - 3» and «0-3» mark too); `mainColumns` and `addedColumns`
// entries each.
struct MappedColumnMarks {
    std::vector<int> main;
    std::vector<int> added;
};
MappedColumnMarks mappedColumnMarks(const QString& text, int mainColumns, int addedColumns);

}  // namespace korvel
