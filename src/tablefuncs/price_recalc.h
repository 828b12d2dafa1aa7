#pragma once

#include <QString>

#include <optional>

// Price recalculation: every price of a column multiplied, divided, lowered or raised by a factor and
// rounded. A cell is read as a price formula first (strtoprice).
namespace korvel {

class Sheets;
class StringGrid;

// The evaluated and rounded price of a price formula as text ("," decimal separator), "" when its
// price part is no number. The formula: optional operation lines ("*2", "/3", "+10", "-5", split at
// line breaks and "|") before the first ">", then the price with any currency text around it, and an
// optional rounding tag "[R-1]", "[R0]", "[R1]" or "[R2]" anywhere (hundredths without one). An
// operation that fails (division by zero, overflow) leaves the price as it was. Never reports.
QString strtoprice(const QString& text);

// `value` rounded to a multiple of 10 to the power `digit` (-2 hundredths .. 2 hundreds), halves to
// the even multiple; std::nullopt when the result is beyond the range of whole numbers.
std::optional<double> roundPrice(double value, int digit);

enum class PriceOperation { Multiply, Divide, Subtract, Add };

struct PriceRecalcSettings {
    int column = 3;
    int firstRow = 2;
    QString factor = QStringLiteral("0,1");
    PriceOperation operation = PriceOperation::Multiply;
    int roundingDigit = -2;
};

// The factor as the window rewrites its field: blanks cleared, "." read as ",".
QString cleanPriceFactor(const QString& text);
// The factor of `settings`, std::nullopt when it is no number.
std::optional<double> priceFactor(const PriceRecalcSettings& settings);

// Recalculates rows firstRow .. the last filled row of the column with `factor`; returns the number
// of cells written. Cells without a price, and cells whose result fails, stay as they are.
int recalcPricesOnGrid(StringGrid& SG, const PriceRecalcSettings& settings, double factor);

// The recalculation of the active sheet of `model` in the change frame (undo snapshot, editor off
// and reloaded, the sheet marked changed when a cell was written). A bad factor reports "Множитель имеет
// некорректный формат. Работа функции остановлена" and changes nothing (std::nullopt); a division by
// 0 does the same with "Множитель равен 0, делить на него нельзя. Работа функции остановлена"; a
// missing active sheet too, silently. Otherwise the number of cells written.
std::optional<int> runPriceRecalc(Sheets& model, const PriceRecalcSettings& settings);

}  // namespace korvel
