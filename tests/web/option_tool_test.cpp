/*
 * Tests the option tool's text work on a column of option values. It covers colouring attribute
 * names against column headings, checking values against an option list in each mode, listing the
 * options of one value, and rewriting a column by deleting, replacing or applying rules. It also
 * covers reading options from copied table text and attributes from an admin page's HTML. Columns
 * are built with columnGrid, which puts a heading in row 1 of column 2 and the values below it.
 */
#include "web/option_tool.h"

#include "workbook/string_grid.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Four columns and three rows beyond the values; the heading at (2, 1) lets tests check that it is
// left alone.
StringGrid columnGrid(const QStringList& values)
{
    StringGrid grid(4, int(values.size()) + 3);
    grid.setCell(2, 1, QStringLiteral("Цвет"));
    for (int i = 0; i < values.size(); ++i)
        grid.setCell(2, i + 2, values[i]);
    return grid;
}

TEST(OptionTool, NameComparisonColoursBothLists)
{
    // Names are compared trimmed and case-insensitive, and containment counts as a partial match.
    const QStringList attributes = {QStringLiteral(" Цвет "), QStringLiteral("Вес"), QStringLiteral("Материал"),
                                    QStringLiteral("")};
    const QStringList headings = {QStringLiteral("цвет"), QStringLiteral("Вес товара"), QStringLiteral("Размер"),
                                  QStringLiteral("вес")};
    // The empty attribute name gets kNoMatch rather than matching anything.
    const NameComparison result = compareAttributeNames(attributes, headings);
    // "Вес товара" contains "вес", so it is partial, while "вес" equals "Вес".
    EXPECT_EQ(result.headingCodes, (QVector<int>{kMatch, kPartialMatch, kNoMatch, kMatch}));
    // "вес" equals one heading and is contained in another.
    EXPECT_EQ(result.attributeCodes, (QVector<int>{kMatch, kBothMatches, kNoMatch, kNoMatch}));
}

TEST(OptionTool, ColumnListingStartsAtTheFirstColumnAndStopsAtTheLastHeading)
{
    StringGrid grid(8, 3);
    grid.setCell(2, 1, QStringLiteral("A"));
    grid.setCell(4, 1, QStringLiteral("C"));
    // Columns run from 2 up to column 4, the last with a heading; the blank column 3 between them
    // is listed with an empty heading, and a start past the last heading gives nothing.
    const ColumnHeadings headings = listColumnHeadings(grid, 2);
    EXPECT_EQ(headings.columns, (QVector<int>{2, 3, 4}));
    EXPECT_EQ(headings.headings, (QStringList{"A", "", "C"}));
    EXPECT_TRUE(listColumnHeadings(grid, 5).columns.isEmpty());
}

// One value checked in one mode, with the code it should get.
struct ValidityCase {
    OptionCheckMode mode;
    QString value;
    int code;
};

TEST(OptionTool, ValidityCodesByMode)
{
    const QStringList options = {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")};
    // Empty values match in the three modes that test them. WholeValues compares the trimmed value
    // without case and is partial when the value holds an option. CommaLists skips empty items, is
    // partial when only some items are options, and does no substring matching ("reddish").
    // Integers accept a sign; Decimals take a comma, not a dot.
    const ValidityCase cases[] = {
        {OptionCheckMode::WholeValues, "", kMatch},
        {OptionCheckMode::WholeValues, " RED ", kMatch},
        {OptionCheckMode::WholeValues, "red, yellow", kPartialMatch},
        {OptionCheckMode::WholeValues, "yellow", kNoMatch},
        {OptionCheckMode::CommaLists, "", kMatch},
        {OptionCheckMode::CommaLists, "red,, blue", kMatch},
        {OptionCheckMode::CommaLists, "red, yellow", kPartialMatch},
        {OptionCheckMode::CommaLists, "yellow, black", kNoMatch},
        {OptionCheckMode::CommaLists, ",", kMatch},
        {OptionCheckMode::CommaLists, "reddish", kNoMatch},
        {OptionCheckMode::Integers, "", kMatch},
        {OptionCheckMode::Integers, "-12", kMatch},
        {OptionCheckMode::Integers, "1,5", kNoMatch},
        {OptionCheckMode::Decimals, "1,5", kMatch},
        {OptionCheckMode::Decimals, "1.5", kNoMatch},
        {OptionCheckMode::Decimals, "abc", kNoMatch},
    };
    for (const ValidityCase& c : cases) {
        const ValidityCheck check = checkOptionValues({c.value}, options, c.mode);
        EXPECT_EQ(check.valueCodes, QVector<int>{c.code}) << int(c.mode) << " " << c.value.toStdString();
        // valid counts the values that match, so here it is 1 or 0.
        EXPECT_EQ(check.valid, c.code == kMatch ? 1 : 0);
    }
}

TEST(OptionTool, ValidityCountsEmptyCellsAndMarksOptions)
{
    const QStringList options = {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")};
    // The empty cell counts as valid, giving 2 of 3; Red and Blue are used by some cell, Green by
    // none.
    const ValidityCheck lists = checkOptionValues({"red, blue", "", "black"}, options, OptionCheckMode::CommaLists);
    EXPECT_EQ(lists.valid, 2);
    EXPECT_EQ(lists.optionCodes, (QVector<int>{kMatch, kMatch, kNoMatch}));
    // Whole values: options coloured against the values as attribute names are against headings.
    const ValidityCheck whole = checkOptionValues({"red", "dark blue"}, options, OptionCheckMode::WholeValues);
    EXPECT_EQ(whole.optionCodes, (QVector<int>{kMatch, kPartialMatch, kNoMatch}));
}

TEST(OptionTool, OptionsOfOneValue)
{
    const QStringList options = {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")};
    // Items not among the options come back lowercased, and firstMatched is -1 when none matched.
    const ValueOptions single = HLLB3Items_Personal(QStringLiteral("Yellow"), options);
    EXPECT_EQ(single.notFound, QStringList{"yellow"});
    EXPECT_EQ(single.firstMatched, -1);
    // Green is the first item that matched, and its option index 2 is returned; optionCodes mark
    // Red and Green as used.
    const ValueOptions list = HLLB3Items_Personal(QStringLiteral("black, Green, red"), options);
    EXPECT_EQ(list.notFound, QStringList{"black"});
    EXPECT_EQ(list.firstMatched, 2);
    EXPECT_EQ(list.optionCodes, (QVector<int>{kMatch, kNoMatch, kMatch}));
}

TEST(OptionTool, NextFailingItem)
{
    // The result is the index of the first code other than kMatch, or -1 when all match.
    EXPECT_EQ(nextFailingItem({kMatch, kMatch}), -1);
    EXPECT_EQ(nextFailingItem({kMatch, kPartialMatch, kNoMatch}), 1);
}

TEST(OptionTool, DeleteRewritesOnlyTheCellsHoldingTheValue)
{
    StringGrid grid = columnGrid({"red,Blue,green", "1,5", "Red", " blue ,red, red"});
    // Four occurrences in three cells are removed, matched trimmed and without case. Rewritten
    // cells are rejoined with ", ", a cell left with nothing becomes empty, and "1,5" and the
    // heading are untouched.
    EXPECT_EQ(deleteOptionValue(grid, 2, QStringLiteral("Red")), 4);
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("Blue, green"));
    EXPECT_EQ(grid.cell(2, 3), QStringLiteral("1,5"));
    EXPECT_EQ(grid.cell(2, 4), QString());
    EXPECT_EQ(grid.cell(2, 5), QStringLiteral("blue"));
    EXPECT_EQ(grid.cell(2, 1), QStringLiteral("Цвет"));
}

TEST(OptionTool, ReplaceCountsAndKeepsTheFirstPartAsItStands)
{
    StringGrid grid = columnGrid({" blue ,red,,green", "1,5", "RED"});
    // The value to replace is trimmed and matched without case: one item in row 2 and the whole
    // "RED" in row 4, so 2 is returned. The replacement is trimmed, the empty item is dropped, and
    // the untouched first part " blue " keeps its blanks.
    EXPECT_EQ(replaceOptionValue(grid, 2, QStringLiteral("red "), QStringLiteral(" Красный ")), 2);
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral(" blue , Красный, green"));
    EXPECT_EQ(grid.cell(2, 3), QStringLiteral("1,5"));
    EXPECT_EQ(grid.cell(2, 4), QStringLiteral("Красный"));
}

TEST(OptionTool, ClipboardOptionsAreTheTextsBetweenTheHeadings)
{
    // The options are the lines between the RU and KZ option-name headings, with the empty line
    // dropped.
    const QString text = QStringLiteral(
        "Код\tНаименование опции (RU)\tНаименование опции (KZ)\r\n"
        "1\tНаименование опции (RU)Красный\r\nСиний\r\n\r\nНаименование опции (KZ)\tҚызыл\r\n");
    EXPECT_EQ(optionsFromClipboardText(text), (QStringList{"Красный", "Синий"}));
}

TEST(OptionTool, AttributeListOfTheAdminPage)
{
    // Each table row with the ant-table-row class gives its link's href and its name cell's text,
    // with tags removed.
    const QString html = QStringLiteral(
        "<table><tr class=\"ant-table-row ant-table-row-level-0\"><td><a href=\"/admin/attr/15\">edit</a></td>"
        "<td><b>Цвет</b></td></tr>\n"
        "<tr class=\"ant-table-row ant-table-row-level-0\"><td><a href=\"/admin/attr/16\">edit</a></td>"
        "<td>Материал</td></tr></table>");
    const QList<AdminAttribute> attributes = attributeListFromAdminPage(html);
    ASSERT_EQ(attributes.size(), 2);
    EXPECT_EQ(attributes[0].link, QStringLiteral("/admin/attr/15"));
    EXPECT_EQ(attributes[0].name, QStringLiteral("Цвет"));
    EXPECT_EQ(attributes[1].link, QStringLiteral("/admin/attr/16"));
    EXPECT_EQ(attributes[1].name, QStringLiteral("Материал"));
    EXPECT_TRUE(attributeListFromAdminPage(QString()).isEmpty());
}

TEST(OptionTool, RuleRunCountsChangedCells)
{
    StringGrid grid = columnGrid({"10 кг", "abc", "", "7 кг"});
    bool stop = false;
    // The rule text " КГ|" deletes " кг" regardless of case; only the two cells that changed are
    // counted, and the heading stays as it was.
    EXPECT_EQ(replaceColumnByRules(grid, 2, QStringLiteral(" КГ|"), stop), 2);
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("10"));
    EXPECT_EQ(grid.cell(2, 5), QStringLiteral("7"));
    EXPECT_EQ(grid.cell(2, 1), QStringLiteral("Цвет"));
}

}  // namespace
}  // namespace korvel
