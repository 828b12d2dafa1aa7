/*
 * Tests the price formulas of strtoprice, the recalculation of a price column, ID numbering, and
 * the rounding of exact halves. Column recalculation runs both through the sheet model and
 * straight on a grid. Exact halves are checked against an integer-only decimal product, so binary
 * error in the expected values is ruled out. The fixture classes build settings for column 3, and
 * the tests read cells, host messages and the changed and snapshot flags.
 */
#include "tablefuncs/id_generation.h"
#include "tablefuncs/price_recalc.h"
#include "workbook/numbers.h"
#include "workbook/string_grid.h"

#include "active_sheet_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

using namespace korvel;

namespace {

TEST(StrToPrice, Formulas)
{
    // A formula is operations, then ">" and the price; operations are split by line ends or "|"
    // and applied left to right, so "*2\r\n+10>100" is 100×2+10 = 210. Results use "," and drop
    // trailing zeros. [R0] rounds to units (148,5 → 148), [R1] to tens (1234,56 → 1230) and [R-1]
    // to tenths; with no tag, to hundredths (10/3 → 3,33).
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
    // Settings for column 3 with the given factor text and operation; every other field keeps its
    // default.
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
    // Factor " 0.5 " halves four cells: 100 → 50; 10 → 5; the formula "*2>5", first read as 10, →
    // 5; "1.299,00" → 649,5. The header, "нет" and the empty cell are left, and the undo brings
    // back the original text.
    EXPECT_EQ(runPriceRecalc(model, settings(u" 0.5 "_qs, PriceOperation::Multiply)), 4);
    EXPECT_EQ(column(3, 1, 7), (QStringList{u"Цена"_qs, u"50"_qs, u"нет"_qs, u"5"_qs, u"5"_qs, u""_qs, u"649,5"_qs}));
    EXPECT_TRUE(marked());
    ASSERT_TRUE(model.ToolButton14Click());
    EXPECT_EQ(grid().cell(3, 2), u"100 руб.");
}

TEST_F(PriceRecalc, OperationsAndRounding)
{
    setColumn(3, 2, {u"10"_qs});
    // Each run works on the cell's current value: 10/3 → 3,33, then +3 = 6,33 → 6 at digit 0, then
    // 6−100 = −94 → −90 at digit 1 (tens).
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

TEST_F(PriceRecalc, ABadFactorChangesNothingAndSaysWhy)
{
    setColumn(3, 2, {u"10"_qs});
    const QString format = u"Множитель имеет некорректный формат. Работа функции остановлена"_qs;
    const QString zero = u"Множитель равен 0, делить на него нельзя. Работа функции остановлена"_qs;
    // An empty, non-numeric or overflowing factor gives the format message, and a zero divisor
    // gives the zero message. Every case returns no count, writes nothing and takes no snapshot.
    const std::tuple<QString, PriceOperation, QString> bad[] = {
        {u""_qs, PriceOperation::Multiply, format},
        {u"abc"_qs, PriceOperation::Multiply, format},
        {u"1e999"_qs, PriceOperation::Multiply, format},
        {u"0"_qs, PriceOperation::Divide, zero},
        {u" 0.00 "_qs, PriceOperation::Divide, zero},
    };
    for (const auto& [factor, op, message] : bad) {
        host.messages.clear();
        EXPECT_EQ(runPriceRecalc(model, settings(factor, op)), std::nullopt) << factor.toStdString();
        EXPECT_EQ(host.messages, QStringList{message}) << factor.toStdString();
    }
    EXPECT_EQ(grid().cell(3, 2), u"10");
    EXPECT_FALSE(snapshotTaken());
    EXPECT_FALSE(marked());
}

TEST_F(PriceRecalc, AnOverflowLeavesTheCell)
{
    // 1e300 × 1e10 exceeds the double range, so that cell is left as it was, while 2 × 1e10 is
    // written in full digits without an exponent; only one cell counts.
    setColumn(3, 2, {u"1"_qs + QString(300, u'0'), u"2"_qs});
    EXPECT_EQ(runPriceRecalc(model, settings(u"1e10"_qs, PriceOperation::Multiply)), 1);
    EXPECT_EQ(grid().cell(3, 2), u"1"_qs + QString(300, u'0'));
    EXPECT_EQ(grid().cell(3, 3), u"20000000000");
}

// Exact decimal arithmetic for the checks below: a decimal text ("15124,75") as an integer and its
// number of decimal places.
struct Decimal {
    // The digits with the comma removed, read as one integer: "15124,75" gives units 1512475 and
    // places 2. Only digits and one comma are expected.
    std::int64_t units = 0;
    int places = 0;
};

Decimal decimalOf(const QString& text)
{
    Decimal d;
    bool after = false;
    for (QChar c : text) {
        if (c == u',') {
            after = true;
            continue;
        }
        d.units = d.units * 10 + (c.unicode() - u'0');
        d.places += after ? 1 : 0;
    }
    return d;
}

// price x factor rounded to hundredths, halves to the even hundredth, written as the program writes
// numbers ("," separator, no trailing zeros).
QString exactPriceTimes(const QString& price, const QString& factor)
{
    const Decimal p = decimalOf(price), f = decimalOf(factor);
    // 15124,75 × 1,1 gives 1512475 × 11 = 16637225 with three places.
    std::int64_t product = p.units * f.units;  // in 10^-(places) units
    int places = p.places + f.places;
    std::int64_t hundredths = product;
    // With three places the unit is 10: 1663722 remains 5, exactly half, and 1663722 is even, so
    // it stays and reads 16637,22.
    if (places > 2) {
        std::int64_t unit = 1;
        for (int i = 2; i < places; ++i)
            unit *= 10;
        hundredths = product / unit;
        const std::int64_t rest = product % unit;
        if (2 * rest > unit || (2 * rest == unit && hundredths % 2 == 1))
            ++hundredths;
    } else {
        // With fewer than two places, scale up to hundredths: "10" × "3" has no places, so 30
        // becomes 3000.
        for (; places < 2; ++places)
            hundredths *= 10;
    }
    QString text = QString::number(hundredths / 100);
    const std::int64_t cents = hundredths % 100;
    // Cents of 50 become ",50" and are chopped to ",5", while 5 stays ",05"; zero cents add no
    // comma.
    if (cents != 0) {
        text += u',' + QString::number(cents).rightJustified(2, u'0');
        if (text.endsWith(u'0'))
            text.chop(1);
    }
    return text;
}

TEST(PriceRounding, ExactHalvesGoToTheEvenHundredth)
{
    // Hand-computed products: each lies exactly on a half, while its binary product may lie a little
    // above or below it.
    struct Case {
        const char16_t* price;
        const char16_t* factor;
        const char16_t* product;  // exact
        const char16_t* rounded;
    };
    const Case cases[] = {
        {u"15124,75", u"1,1", u"16637,225", u"16637,22"},
        {u"24064,15", u"1,1", u"26470,565", u"26470,56"},
        {u"0,05", u"0,5", u"0,025", u"0,02"},
        {u"0,15", u"0,5", u"0,075", u"0,08"},
        {u"2,675", u"1", u"2,675", u"2,68"},
        {u"1,015", u"1", u"1,015", u"1,02"},
        {u"1,025", u"1", u"1,025", u"1,02"},
        {u"1001,35", u"1,5", u"1502,025", u"1502,02"},
        {u"333,45", u"1,3", u"433,485", u"433,48"},
        {u"4,35", u"1,5", u"6,525", u"6,52"},
        {u"8,05", u"1,5", u"12,075", u"12,08"},
        {u"98,9", u"1,05", u"103,845", u"103,84"},
    };
    for (const Case& c : cases) {
        const QString price = QString::fromUtf16(c.price), factor = QString::fromUtf16(c.factor);
        // Guards the reference first, so a failure below points at the program and not at
        // exactPriceTimes.
        EXPECT_EQ(exactPriceTimes(price, factor), QString::fromUtf16(c.rounded)) << "the exact check itself";
        // The price formula and the recalculation of a column both round the decimal value.
        EXPECT_EQ(strtoprice(u'*' + factor + u'>' + price), QString::fromUtf16(c.rounded)) << price.toStdString();
        // Default settings round to hundredths, so the grid recalculation must give the same
        // digits as the formula path.
        StringGrid SG(4, 3);
        SG.setCell(3, 2, price);
        PriceRecalcSettings s;
        recalcPricesOnGrid(SG, s, *parseNumber(factor));
        EXPECT_EQ(SG.cell(3, 2), QString::fromUtf16(c.rounded)) << price.toStdString() << " x " << factor.toStdString();
    }

    // Halves at the other rounding digits, and below zero.
    const std::pair<QString, QString> others[] = {
        {u"[R-1]12,35"_qs, u"12,4"_qs}, {u"[R-1]12,25"_qs, u"12,2"_qs}, {u"[R0]2,5"_qs, u"2"_qs},
        {u"[R0]*1,1>12,5"_qs, u"14"_qs},  // 13,75
        {u"[R1]125"_qs, u"120"_qs},       {u"[R1]135"_qs, u"140"_qs},  {u"[R2]250"_qs, u"200"_qs},
        {u"[R2]350"_qs, u"400"_qs},       {u"-1,125>1"_qs, u"-0,12"_qs}, {u"-2,675>1"_qs, u"-1,68"_qs},
        {u"0,004"_qs, u"0"_qs},           {u"0,005"_qs, u"0"_qs},    {u"0,015"_qs, u"0,02"_qs},
    };
    for (const auto& [formula, price] : others)
        EXPECT_EQ(strtoprice(formula), price) << formula.toStdString();
}

TEST(PriceRounding, CataloguePricesMatchExactDecimalRounding)
{
    // 20,000 catalogue prices under the usual mark-ups, each against the exact decimal product.
    const QString factors[] = {u"1,1"_qs, u"1,15"_qs, u"0,9"_qs, u"1,05"_qs, u"1,2"_qs, u"0,85"_qs, u"1,25"_qs, u"1,3"_qs};
    // A fixed-seed 64-bit linear congruential step, so every run checks the same sample. Prices
    // run from 0,01 to 100000,00.
    std::uint64_t state = 20261213;
    int checked = 0, halves = 0;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::int64_t cents = std::int64_t((state >> 33) % 10000000) + 1;
        const QString price = QString::number(cents / 100) + u',' + QString::number(cents % 100).rightJustified(2, u'0');
        const QString& factor = factors[(state >> 20) % std::size(factors)];
        const Decimal f = decimalOf(factor);
        // The product is an exact half of a hundredth when the remainder is half of 10^places; for
        // example, 10 cents × 115 (0,10 × 1,15 = 0,115) leaves 50 out of 100.
        const std::int64_t product = cents * f.units;  // in 10^-(2 + places) units
        std::int64_t unit = 1;
        for (int k = 0; k < f.places; ++k)
            unit *= 10;
        halves += 2 * (product % unit) == unit ? 1 : 0;
        StringGrid SG(4, 3);
        SG.setCell(3, 2, price);
        PriceRecalcSettings s;
        recalcPricesOnGrid(SG, s, *parseNumber(factor));
        EXPECT_EQ(SG.cell(3, 2), exactPriceTimes(price, factor)) << price.toStdString() << " x " << factor.toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 20000);
    // Requires enough exact halves that the half-to-even rule is truly exercised and not just
    // ordinary rounding.
    EXPECT_GT(halves, 500);  // the sample holds many exact halves
}

TEST_F(PriceRecalc, FactorText)
{
    // Spaces and line ends are trimmed and "." is read as the decimal separator, shown as ",".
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
    // The space in row 4 counts as filled: it is skipped and takes no number, so rows 2, 3, 5 and
    // 6 get 1 to 4. Row 1 is left untouched.
    setColumn(1, 1, {u"h"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs});
    setColumn(3, 4, {u" "_qs});
    EXPECT_EQ(runIdGeneration(model, settings(1, 1)), 4);
    EXPECT_EQ(column(3, 1, 7), (QStringList{u""_qs, u"1"_qs, u"2"_qs, u" "_qs, u"3"_qs, u"4"_qs, u""_qs}));
    EXPECT_TRUE(marked());

    // Overwriting from row 3 with a step of −5 counts 10, 5, 0, −5 down rows 3 to 6, replacing the
    // space; row 2 keeps its 1.
    IdGenerationSettings s = settings(10, -5);
    s.overwriteFilled = true;
    s.firstRow = 3;
    EXPECT_EQ(runIdGeneration(model, s), 4);
    EXPECT_EQ(column(3, 2, 6), (QStringList{u"1"_qs, u"10"_qs, u"5"_qs, u"0"_qs, u"-5"_qs}));
}

TEST_F(IdGeneration, AnEmptySheetIsNumberedToItsLastRow)
{
    // Step 0 repeats the first number. With no data the run covers rows 2 to rowCount−1, which is
    // rowCount−2 cells.
    EXPECT_EQ(runIdGeneration(model, settings(7, 0)), grid().rowCount() - 2);
    EXPECT_EQ(grid().cell(3, 2), u"7");
    EXPECT_EQ(grid().cell(3, grid().rowCount() - 1), u"7");
}

TEST_F(IdGeneration, AColumnBeyondTheGridWidensIt)
{
    setColumn(1, 1, {u"h"_qs, u"a"_qs});
    IdGenerationSettings s = settings(1, 1);
    // Two columns past the edge, the grid widens to column+1 and only row 2, the one data row, is
    // numbered.
    s.column = grid().colCount() + 2;
    EXPECT_EQ(runIdGeneration(model, s), 1);
    EXPECT_EQ(grid().colCount(), s.column + 1);
    EXPECT_EQ(grid().cell(s.column, 2), u"1");
    // Column 0 numbers no row: the run returns 0, and cell (0, 2) reads "2", not the first number
    // 1.
    s.column = 0;
    EXPECT_EQ(runIdGeneration(model, s), 0);
    EXPECT_EQ(grid().cell(0, 2), u"2");
}

}  // namespace
