#pragma once

#include <QString>

// Smart copy: every selected row of a grid turned into a text by a template, the texts joined by a
// row separator and put on the clipboard. In the template "[CELL(n)]" stands for the row's cell in
// grid column n and "[CELL(selected)]" for its cell in the selection's left column.
namespace korvel {

class StringGrid;

inline const QString kSmartCopyFailed = QStringLiteral("Ошибка копирования данных. Повторите попытку снова.");

// CopyTemplate with its tokens replaced by the cells of grid row `row`; `selectedColumn` is the column
// of "[CELL(selected)]". A token whose part is neither "selected" nor a whole decimal number, or names a
// column below 1, gives an empty text; a "[CELL(" without a later ")]" stays as written. Inserted cell
// texts are never scanned for tokens.
QString SmartCopyRowText(const StringGrid& SG, int row, int selectedColumn, const QString& CopyTemplate);

// The texts of the selected rows from top to bottom, joined by RowSep ("{br}" = CR LF); a separator is
// written only once the result is not empty. Empty when nothing is selected or the selection starts in
// row 0 or column 0.
QString SmartCopyText(const StringGrid& SG, const QString& CopyTemplate, const QString& RowSep);

// Puts SmartCopyText on the clipboard through the host, also when it is empty. False, and the
// clipboard untouched, when the text could not be built; never reports by itself.
bool DOSmartCopy(const StringGrid& SG, const QString& CopyTemplate, const QString& RowSep);

}  // namespace korvel
