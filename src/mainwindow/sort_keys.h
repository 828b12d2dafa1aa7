#pragma once

#include <QString>
#include <QStringView>

// Keys and order functions of the row sort.
namespace korvel {

// One grid row taking part in a sort: its key text exactly as the grid holds it ("" for a blank key)
// and the grid row it stands in; the sort moves that whole row, column 0 included, unchanged.
struct TListSGRow {
    QString Key;
    int Row = 0;
};

// The number in a sort key: "." read as ",", only digits, "-" and "," kept, a "-" before the first
// digit and followed by a digit makes it negative, the first "," between digits is the decimal point,
// every other "-" and "," is dropped ("1.234,56" gives 1.23456, "5-10" gives 510, "1e5" gives 15).
// A key without digits gives 2147483647 when IsAscending, else -2147483647, so that it sorts last.
double GETFloatFromString(const QString& Str, bool IsAscending);

// Alphabetical order of two keys, unit by unit, a-z counted as A-Z and every other character
// (Cyrillic included) by its code; a prefix comes first. Negative, 0 or positive.
int compareKeysAZ(QStringView Key1, QStringView Key2);
// Numeric order: 0 when the numbers differ by no more than max(1e-12 × the smaller magnitude, 1e-12).
int compareKeyNumbers(double Number1, double Number2);

// The order functions of the sort modes: negative when Item1 comes first, 0 when equal, positive when
// Item2 comes first.
int SGSortAZ(const TListSGRow& Item1, const TListSGRow& Item2);
int SGSortZA(const TListSGRow& Item1, const TListSGRow& Item2);
int SGSort01(const TListSGRow& Item1, const TListSGRow& Item2);
int SGSort10(const TListSGRow& Item1, const TListSGRow& Item2);

}  // namespace korvel
