#include "tablefuncs/price_recalc.h"

#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/numbers.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace korvel {

namespace {

// Takes the rounding tags out of `text`; the digit of the last listed tag present, -2 without one.
int takeRoundingDigit(QString& text)
{
    static const std::pair<QString, int> tags[] = {
        {QStringLiteral("[R-1]"), -1}, {QStringLiteral("[R0]"), 0}, {QStringLiteral("[R1]"), 1},
        {QStringLiteral("[R2]"), 2}};
    int digit = -2;
    for (const auto& [tag, value] : tags) {
        if (text.contains(tag)) {
            text.remove(tag);
            digit = value;
        }
    }
    return digit;
}

// Digits and the last comma of `text` ("." read as ","), or std::nullopt when that is no number.
std::optional<double> cleanPrice(const QString& text)
{
    QString price;
    for (QChar c : text) {
        if (c == u'.')
            c = u',';
        if (isDigitChar(c) || c == u',')
            price += c;
    }
    while (price.startsWith(u','))
        price.remove(0, 1);
    while (price.endsWith(u','))
        price.chop(1);
    while (price.count(u',') > 1)
        price.remove(price.indexOf(u','), 1);
    return parseNumber(price);
}

std::optional<double> apply(double value, PriceOperation op, double by)
{
    double r = value;
    switch (op) {
    case PriceOperation::Multiply:
        r = value * by;
        break;
    case PriceOperation::Divide:
        if (by == 0)
            return std::nullopt;
        r = value / by;
        break;
    case PriceOperation::Subtract:
        r = value - by;
        break;
    case PriceOperation::Add:
        r = value + by;
        break;
    }
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

std::optional<PriceOperation> operationOf(QChar c)
{
    switch (c.unicode()) {
    case u'*':
        return PriceOperation::Multiply;
    case u'/':
        return PriceOperation::Divide;
    case u'-':
        return PriceOperation::Subtract;
    case u'+':
        return PriceOperation::Add;
    default:
        return std::nullopt;
    }
}

// The operation lines of a formula applied in order, the price written back as text after each.
double applyOperations(double price, const QString& operations)
{
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n|\\|"));
    for (const QString& raw : operations.split(lineBreaks)) {
        const QString line = ClearStringTails(raw);
        if (line.isEmpty())
            continue;
        const std::optional<PriceOperation> op = operationOf(line.front());
        if (!op)
            continue;
        QString number = ClearStringTails(line.mid(1));
        number.replace(u'.', u',');
        const std::optional<double> result = apply(price, *op, parseNumber(number).value_or(1.0));
        if (result)
            price = parseNumber(formatNumber(*result)).value_or(price);
    }
    return price;
}

}  // namespace

std::optional<double> roundPrice(double value, int digit)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Beyond the whole numbers the rounding has no result.
    if (std::abs(value / std::pow(10.0, digit)) >= 9.2e18)
        return std::nullopt;
    // The decimal value the price stands for is the binary one read to 15 significant digits, as the
    // price is written: 15124,75 x 1,1 is 16637,225, a half, even though its binary product lies a
    // little above it. That decimal is rounded, halves to the even multiple.
    char text[64];
    const std::to_chars_result written =
        std::to_chars(std::begin(text), std::end(text), std::abs(value), std::chars_format::scientific, 14);
    if (written.ec != std::errc())
        return std::nullopt;
    // d.dddddddddddddde±x: 15 digits D, the value being D x 10^(x - 14).
    std::uint64_t digits = 0;
    const char* p = text;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + std::uint64_t(*p - '0');
    }
    int exponent = 0;
    if (p == written.ptr || std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exponent).ec != std::errc())
        return std::nullopt;
    const int shift = digit - (exponent - 14);  // decimal places of D below the rounding digit
    std::uint64_t multiple = digits;            // D in units of 10^digit once rounded
    if (shift > 15) {
        multiple = 0;  // below a tenth of a unit of the rounding digit
    } else if (shift > 0) {
        std::uint64_t unit = 1;
        for (int i = 0; i < shift; ++i)
            unit *= 10;
        multiple = digits / unit;
        const std::uint64_t rest = digits % unit;
        const std::uint64_t half = unit / 2;
        if (rest > half || (rest == half && multiple % 2 == 1))
            ++multiple;
    }
    // The rounded decimal, multiple x 10^e, read back as the nearest binary number.
    const int e = shift > 0 ? digit : exponent - 14;
    char back[64];
    const std::to_chars_result whole = std::to_chars(std::begin(back), std::end(back) - 8, multiple);
    if (whole.ec != std::errc())
        return std::nullopt;
    char* const mark = whole.ptr;
    *mark = 'e';
    const std::to_chars_result end = std::to_chars(mark + 1, std::end(back), e);
    double result = 0;
    if (end.ec != std::errc() || std::from_chars(back, end.ptr, result).ec != std::errc())
        return std::nullopt;
    return value < 0 && result != 0 ? -result : result;
}

QString strtoprice(const QString& text)
{
    QString formula = text;
    const int digit = takeRoundingDigit(formula);
    const qsizetype arrow = formula.indexOf(u'>');
    const QString operations = arrow >= 0 ? formula.left(arrow) : QString();
    const std::optional<double> price = cleanPrice(arrow >= 0 ? formula.mid(arrow + 1) : formula);
    if (!price)
        return {};
    const std::optional<double> rounded = roundPrice(applyOperations(*price, operations), digit);
    return rounded ? formatNumber(*rounded) : QString();
}

QString cleanPriceFactor(const QString& text)
{
    QString factor = ALLSpacesClear(text);
    factor.replace(u'.', u',');
    return factor;
}

std::optional<double> priceFactor(const PriceRecalcSettings& settings)
{
    return parseNumber(cleanPriceFactor(settings.factor));
}

int recalcPricesOnGrid(StringGrid& SG, const PriceRecalcSettings& settings, double factor)
{
    if (settings.column < 1)
        return 0;
    int written = 0;
    const int last = getlastcellinrow(SG, settings.column);
    for (int row = std::max(1, settings.firstRow); row <= last; ++row) {
        const std::optional<double> value = parseNumber(strtoprice(SG.cell(settings.column, row)));
        if (!value)
            continue;
        const std::optional<double> result = apply(*value, settings.operation, factor);
        const std::optional<double> rounded = result ? roundPrice(*result, settings.roundingDigit) : std::nullopt;
        if (!rounded)
            continue;
        SG.setCell(settings.column, row, formatNumber(*rounded));
        ++written;
    }
    return written;
}

std::optional<int> runPriceRecalc(Sheets& model, const PriceRecalcSettings& settings)
{
    const std::optional<double> factor = priceFactor(settings);
    if (!factor) {
        host().message(QStringLiteral("Множитель имеет некорректный формат. Работа функции остановлена"));
        return std::nullopt;
    }
    // Every cell would fail the division and stay: the user hears why instead.
    if (settings.operation == PriceOperation::Divide && *factor == 0) {
        host().message(QStringLiteral("Множитель равен 0, делить на него нельзя. Работа функции остановлена"));
        return std::nullopt;
    }
    std::optional<int> written;
    model.changeActiveSheetIf([&](StringGrid& SG) {
        written = recalcPricesOnGrid(SG, settings, *factor);
        return *written > 0;
    });
    return written;
}

}  // namespace korvel
