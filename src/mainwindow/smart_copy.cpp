/*
 * Builds the smart-copy clipboard text. SmartCopyText walks the selected rows from top to bottom,
 * asks SmartCopyRowText to expand the template for each row, and joins the results. DOSmartCopy
 * then puts that text on the clipboard through the host. The template is scanned once from left to
 * right for "[CELL(" and the next ")]", and tokenColumn turns the text between them into a column.
 */
#include "mainwindow/smart_copy.h"

#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QRegularExpression>

#include <new>

namespace korvel {

namespace {

const QString kTokenOpen = QStringLiteral("[CELL(");
const QString kTokenClose = QStringLiteral(")]");

// The column a token's part names; -1 when it names none.
int tokenColumn(const QString& part, int selectedColumn)
{
    // The part is trimmed and lower-cased first, so " Selected " and "SELECTED" both name the
    // selection's column.
    const QString p = AnsiLowerCase(ClearStringTails(part));
    if (p == u"selected")
        return selectedColumn;
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(p).hasMatch())
        return -1;
    bool ok = false;
    // The pattern accepts a sign and any number of digits. toInt fails on a value outside int, and
    // that part then names no column.
    const int n = p.toInt(&ok);
    return ok ? n : -1;
}

}  // namespace

QString SmartCopyRowText(const StringGrid& SG, int row, int selectedColumn, const QString& CopyTemplate)
{
    QString text;
    text.reserve(CopyTemplate.size());
    qsizetype i = 0;
    while (i < CopyTemplate.size()) {
        const qsizetype open = CopyTemplate.indexOf(kTokenOpen, i);
        if (open < 0)
            break;
        // The search starts just after the opening bracket. A ")]" before it was already copied as
        // part of the literal text.
        const qsizetype close = CopyTemplate.indexOf(kTokenClose, open + 1);
        if (close < 0)
            break;  // no token can be completed after this point
        text += QStringView(CopyTemplate).mid(i, open - i);
        const qsizetype partStart = open + kTokenOpen.size();
        const int col = tokenColumn(CopyTemplate.mid(partStart, close - partStart), selectedColumn);
        if (col >= 1)
            SG.cellView(col, row).appendTo(text);
        // Example: "[CELL(2)]; [CELL(selected)]" with selectedColumn 4 on row 7 gives cell (2,7),
        // then "; ", then cell (4,7).
        i = close + kTokenClose.size();
    }
    text += QStringView(CopyTemplate).mid(i);
    return text;
}

QString SmartCopyText(const StringGrid& SG, const QString& CopyTemplate, const QString& RowSep)
{
    QString separator = RowSep;
    separator.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    const GridRect selection = SG.selection();
    QString result;
    if (selection.isEmpty() || selection.Top < 1 || selection.Left < 1)
        return result;
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        const QString text = SmartCopyRowText(SG, row, selection.Left, CopyTemplate);
        if (result.isEmpty())
            result = text;
        else
            result += separator + text;
    }
    return result;
}

bool DOSmartCopy(const StringGrid& SG, const QString& CopyTemplate, const QString& RowSep)
{
    QString text;
    // Only building the text is guarded. The clipboard call comes after it, once the whole text
    // exists.
    try {
        text = SmartCopyText(SG, CopyTemplate, RowSep);
    } catch (const std::bad_alloc&) {
        return false;
    }
    host().setClipboardText(text);
    return true;
}

}  // namespace korvel
