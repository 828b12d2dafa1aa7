#pragma once

#include <QString>

#include <optional>

// Numbers as the program writes and reads them: "," is the decimal separator everywhere, whatever
// the user's locale.
namespace korvel {

// General format with 15 significant digits: 0.1 + 0.2 gives "0,3", 1e15 gives "1E15", 1e-5 "1E-5".
QString formatNumber(double value);
// A number written with "," as decimal separator (blanks around it allowed, "." refused).
std::optional<double> parseNumber(const QString& text);
// Rounding half to even, as everywhere in the program.
double roundHalfEven(double value);
// roundHalfEven to an int, clamped to the int range.
int roundToInt(double value);

}  // namespace korvel
