#pragma once

#include <QString>

#include <optional>

// The thumbnail page of the web preview: the pictures whose addresses stand in the selected cells,
// one table row per grid row, built as HTML that the preview shows. Cell texts go into the page only
// as escaped attribute values.
namespace korvel {

class StringGrid;

struct ThumbnailPage {
    QString html;
    int rows = 0;            // grid rows put into the page
    bool truncated = false;  // the page reached its size limit before the last selected row
};

// The page over the selection of `grid` (its rows, top to bottom, and its left column only): each cell
// split at "," into trimmed addresses, each shown `height` CSS pixels high; a click on a picture sends
// `token` + "[JSRESULT_MULTI][GTSGROW]:" + row + "," + column. Rows stop once the text exceeds
// `maxChars`. An empty selection gives a page without rows.
ThumbnailPage buildThumbnailPage(const StringGrid& grid, int height, const QString& token,
                                 int maxChars = 1000000);

// The cell a thumbnail click names: the text must begin with "[JSRESULT_MULTI][GTSGROW]:", followed by
// two decimal integers "row,column"; nothing otherwise.
struct ThumbnailClick {
    int row;
    int col;
};
std::optional<ThumbnailClick> parseThumbnailClick(const QString& text);

}  // namespace korvel
