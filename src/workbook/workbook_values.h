#pragma once

#include <QString>

// Cell values of imported workbooks turned into the text a user sees in the spreadsheet application:
// numbers in the program's format (","), booleans "True" / "False", dates "dd.mm.yyyy" with
// " hh:mm:ss" when the time is not midnight.
namespace korvel {

// The text of a boolean cell.
QString booleanCellText(bool value);
// The text of a date cell holding the day number `serial` (days since 30.12.1899, or since 01.01.1904
// in a workbook of the 1904 date system). A value below one day gives only the time; a value out of
// the calendar's range gives the number.
QString dateCellText(double serial, bool date1904 = false);
// The text of a date given as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" (optionally with a
// "T" between date and time); empty text when unreadable.
QString isoDateCellText(const QString& iso);
// True when a number format shows a date or time: the built-in date formats (14-22, 45-47) or a format
// code holding d, m, y, h or s outside quoted text, escapes and bracketed colours or locales.
bool isDateNumberFormat(int numFmtId, const QString& formatCode);

}  // namespace korvel
