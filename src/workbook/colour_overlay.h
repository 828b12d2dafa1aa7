#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The colour overlay of a sheet: per grid row and grid column a fill index 0..7 (0 no fill), painted
// over the cells while the sheet's HasColors is "1". Rows are ragged; a missing entry reads as 0.
namespace korvel {

using ColorOverlay = std::vector<std::vector<std::int32_t>>;

// The fill index at (row Y, column X); 0 where the overlay has no entry.
int overlayColor(const ColorOverlay& overlay, int Y, int X);
// Sets entry (Y, X), growing the overlay with empty rows and the row with zeros as needed.
void setOverlayColor(ColorOverlay& overlay, int Y, int X, int ColorIndex);

// The colour array text: for each row "v," per entry, then "."; the empty text for no rows.
QString overlayToText(const ColorOverlay& overlay);
// Reads a colour array text into `overlay` (emptied first). On a value that is not a decimal integer
// it stops there, keeps what was read and returns false with `error` naming the value; never raises.
bool overlayFromText(const QString& Str, ColorOverlay& overlay, QString& error);

}  // namespace korvel
