#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The product option tool: the table's column headings side by side with the attribute names of a
// shop's admin panel, and the values of one column checked against the allowed values (options) of
// an attribute. Texts are compared trimmed and lower-cased; "contained" means found anywhere inside.
// Nothing here shows a window.
namespace korvel {

class StringGrid;

// The values list names rows by its items: after a sort or a deletion an item is another row's.
inline const QString kOptionValuesRowsChanged =
    QStringLiteral("Таблица изменилась после загрузки значений столбца! Выберите столбец заново.");

// Colour codes of the lists. Attribute and option lists: 0 none, 1 equal to an item of the other
// list, 2 contained in one, 3 both. Heading and value lists: 0 no match (red), 1 match (green),
// 2 partial match (orange).
inline constexpr int kNoMatch = 0;
inline constexpr int kMatch = 1;
inline constexpr int kPartialMatch = 2;
inline constexpr int kBothMatches = 3;

// `text` trimmed and lower-cased, as every comparison of the tool takes it.
QString optionComparedForm(const QString& text);

// The headings of row 1 from `firstColumn` to the last filled cell of row 1, with their columns.
struct ColumnHeadings {
    QVector<int> columns;  // t_F29_LB2Data
    QStringList headings;
};
ColumnHeadings listColumnHeadings(const StringGrid& SG, int firstColumn);

// The name comparison: the codes of the attribute names (t_F29_LB1ColorData) and of the headings
// (t_F29_LB2ColorData), one per item.
struct NameComparison {
    QVector<int> attributeCodes;
    QVector<int> headingCodes;
};
NameComparison compareAttributeNames(const QStringList& attributes, const QStringList& headings);

// The texts of column `col` from row 2 to its last filled row, empty cells included.
QStringList columnValues(const StringGrid& SG, int col);

enum class OptionCheckMode {
    WholeValues,  // "С1"
    CommaLists,   // "С2"
    Integers,     // "I"
    Decimals,     // "F" (decimal separator ",")
};

// The validity check of a column's values against the allowed options.
struct ValidityCheck {
    QVector<int> valueCodes;   // t_F29_LB5ColorData
    QVector<int> optionCodes;  // t_F29_LB3ColorData
    int valid = 0;             // values with code 1; an empty value is always valid
};
ValidityCheck checkOptionValues(const QStringList& values, const QStringList& options, OptionCheckMode mode);

// The options of one value (HLLB3Items_Personal): every option equal to the value, or to one of its
// comma-separated parts, gets code 1; the parts no option equals are the values not found.
struct ValueOptions {
    QVector<int> optionCodes;
    QStringList notFound;   // compared forms
    int firstMatched = -1;  // the first option matched by a part of a comma list; -1 otherwise
};
ValueOptions HLLB3Items_Personal(const QString& value, const QStringList& options);

// The first item, from the top, whose code is 0 or 2; -1 when every item matches.
int nextFailingItem(const QVector<int>& codes);

// The allowed values in the text of the admin panel's option table: the texts between the headings
// "Наименование опции (RU)" and "Наименование опции (KZ)", one per non-empty line.
QStringList optionsFromClipboardText(const QString& text);

// One attribute of the admin panel's attribute table: its link (the path part of its address) and name.
struct AdminAttribute {
    QString link;
    QString name;
};
// The attributes of the admin panel page `html`, in page order; empty when the page holds none.
QList<AdminAttribute> attributeListFromAdminPage(const QString& html);

// Removes the value `v` (compared trimmed and ignoring case) from the comma-separated lists of column
// `col`, rows 2 to the last filled row. Only cells holding `v` are rewritten: their parts trimmed,
// empty parts and `v` dropped, the rest joined by ", ". Returns the number of parts removed.
int deleteOptionValue(StringGrid& SG, int col, const QString& v);
// As deleteOptionValue, but each part equal to `v` becomes `replacement` (trimmed); the first part of
// a rewritten cell keeps its blanks. Returns the number of parts replaced.
int replaceOptionValue(StringGrid& SG, int col, const QString& v, const QString& replacement);

// Runs the rule list over the cells of column `col` from row 2 to the grid's last filled row
// (extendedreplace, ignoring case), pumping events, with the gauge and the stop of a table run (a stop
// amid a cell's rules leaves that cell as it was); returns the number of cells whose text changed.
int replaceColumnByRules(StringGrid& SG, int col, const QString& rules, const bool& stop,
                         std::function<void(int)> gauge = {});

}  // namespace korvel
