#include "tablefuncs/id_generation.h"
#include "tablefuncs/price_recalc.h"

#include "active_sheet_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(StrToPrice, Formulas)
{
    const std::pair<QString, QString> cases[] = {
        {u"1.299,00 руб."_qs, u"1299"_qs},  // the last comma is the decimal separator
        {u"12.50 $"_qs, u"12,5"_qs},
        {u",,5,"_qs, u"5"_qs},
        {u"10"_qs, u"10"_qs},
        {u"*2\r\n+10>100"_qs, u"210"_qs},
        {u"*2|+1>5"_qs, u"11"_qs},
        {u" * 1.5 >99"_qs, u"148,5"_qs},
        {u"*1,5>99[R0]"_qs, u"148"_qs},  // the half goes to the even unit
        {u"/3>10"_qs, u"3,33"_qs},
        {u"[R1]1234,56"_qs, u"1230"_qs},
        {u"[R2][R-1]1234,56"_qs, u"1200"_qs},  // [R2] is the last tag of the list
        {u"[R-1]>1234,56"_qs, u"1234,6"_qs},
        {u"x5>7"_qs, u"7"_qs},     // not an operation
        {u"*abc>7"_qs, u"7"_qs},   // a number that does not convert counts as 1
        {u"+abc>7"_qs, u"8"_qs},
        {u"/0>100"_qs, u"100"_qs},  // a failed operation leaves the price
        {u"*1e300>5"_qs, u""_qs},   // beyond the whole numbers: no price, never "inf"
        {QString(400, u'9'), u""_qs},
        {u"нет цены"_qs, u""_qs},
        {u"*2>"_qs, u""_qs},
        {QString(), u""_qs},
    };
    for (const auto& [formula, price] : cases)
        EXPECT_EQ(strtoprice(formula), price) << formula.toStdString();
}

class PriceRecalc : public ActiveSheetTest {
protected:
    PriceRecalcSettings settings(const QString& factor, PriceOperation op)
    {
        PriceRecalcSettings s;
        s.column = 3;
        s.factor = factor;
        s.operation = op;
        return s;
    }
};

TEST_F(PriceRecalc, RecalculatesThePricesOfTheColumn)
{
    setColumn(3, 1, {u"Цена"_qs, u"100 руб."_qs, u"нет"_qs, u"10"_qs, u"*2>5"_qs, u""_qs, u"1.299,00"_qs});
    EXPECT_EQ(runPriceRecalc(model, settings(u" 0.5 "_qs, PriceOperation::Multiply)), 4);
    EXPECT_EQ(column(3, 1, 7), (QStringList{u"Цена"_qs, u"50"_qs, u"нет"_qs, u"5"_qs, u"5"_qs, u""_qs, u"649,5"_qs}));
    EXPECT_TRUE(marked());
    ASSERT_TRUE(model.ToolButton14Click());
    EXPECT_EQ(grid().cell(3, 2), u"100 руб.");
}

TEST_F(PriceRecalc, OperationsAndRounding)
{
    setColumn(3, 2, {u"10"_qs});
    PriceRecalcSettings s = settings(u"3"_qs, PriceOperation::Divide);
    runPriceRecalc(model, s);
    EXPECT_EQ(grid().cell(3, 2), u"3,33");
    s.operation = PriceOperation::Add;
    s.roundingDigit = 0;
    runPriceRecalc(model, s);
    EXPECT_EQ(grid().cell(3, 2), u"6");
    s.operation = PriceOperation::Subtract;
    s.factor = u"100"_qs;
    s.roundingDigit = 1;
    runPriceRecalc(model, s);
    EXPECT_EQ(grid().cell(3, 2), u"-90");
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(PriceRecalc, ABadFactorChangesNothing)
{
    setColumn(3, 2, {u"10"_qs});
    const std::pair<QString, PriceOperation> bad[] = {
        {u""_qs, PriceOperation::Multiply},
        {u"abc"_qs, PriceOperation::Multiply},
        {u"1e999"_qs, PriceOperation::Multiply},
        {u"0"_qs, PriceOperation::Divide},
    };
    for (const auto& [factor, op] : bad) {
        host.messages.clear();
        EXPECT_EQ(runPriceRecalc(model, settings(factor, op)), std::nullopt) << factor.toStdString();
        EXPECT_EQ(host.messages, QStringList{u"Множитель имеет некорректный формат. Работа функции остановлена"_qs});
    }
    EXPECT_EQ(grid().cell(3, 2), u"10");
    EXPECT_FALSE(snapshotTaken());
    EXPECT_FALSE(marked());
}

TEST_F(PriceRecalc, AnOverflowLeavesTheCell)
{
    setColumn(3, 2, {u"1"_qs + QString(300, u'0'), u"2"_qs});
    EXPECT_EQ(runPriceRecalc(model, settings(u"1e10"_qs, PriceOperation::Multiply)), 1);
    EXPECT_EQ(grid().cell(3, 2), u"1"_qs + QString(300, u'0'));
    EXPECT_EQ(grid().cell(3, 3), u"20000000000");
}

TEST_F(PriceRecalc, FactorText)
{
    EXPECT_EQ(cleanPriceFactor(u"  1.5 \r\n"_qs), u"1,5");
    EXPECT_EQ(priceFactor(settings(u"1.5"_qs, PriceOperation::Multiply)), 1.5);
}

class IdGeneration : public ActiveSheetTest {
protected:
    IdGenerationSettings settings(qint64 first, qint64 step)
    {
        IdGenerationSettings s;
        s.column = 3;
        s.firstNumber = first;
        s.step = step;
        return s;
    }
};

TEST_F(IdGeneration, FilledCellsAreSkippedAndUseNoNumber)
{
    setColumn(1, 1, {u"h"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs});
    setColumn(3, 4, {u" "_qs});
    EXPECT_EQ(runIdGeneration(model, settings(1, 1)), 4);
    EXPECT_EQ(column(3, 1, 7), (QStringList{u""_qs, u"1"_qs, u"2"_qs, u" "_qs, u"3"_qs, u"4"_qs, u""_qs}));
    EXPECT_TRUE(marked());

    IdGenerationSettings s = settings(10, -5);
    s.overwriteFilled = true;
    s.firstRow = 3;
    EXPECT_EQ(runIdGeneration(model, s), 4);
    EXPECT_EQ(column(3, 2, 6), (QStringList{u"1"_qs, u"10"_qs, u"5"_qs, u"0"_qs, u"-5"_qs}));
}

TEST_F(IdGeneration, AnEmptySheetIsNumberedToItsLastRow)
{
    EXPECT_EQ(runIdGeneration(model, settings(7, 0)), grid().rowCount() - 2);
    EXPECT_EQ(grid().cell(3, 2), u"7");
    EXPECT_EQ(grid().cell(3, grid().rowCount() - 1), u"7");
}

TEST_F(IdGeneration, AColumnBeyondTheGridWidensIt)
{
    setColumn(1, 1, {u"h"_qs, u"a"_qs});
    IdGenerationSettings s = settings(1, 1);
    s.column = grid().colCount() + 2;
    EXPECT_EQ(runIdGeneration(model, s), 1);
    EXPECT_EQ(grid().colCount(), s.column + 1);
    EXPECT_EQ(grid().cell(s.column, 2), u"1");
    s.column = 0;
    EXPECT_EQ(runIdGeneration(model, s), 0);
    EXPECT_EQ(grid().cell(0, 2), u"2");
}

}  // namespace
