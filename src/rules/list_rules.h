#pragma once

#include <QString>

// Rules that work on separated lists and keyed elements inside a text: [ELEMENTS], {INJECT_CSV},
// [CREATEARRAY] and [PASTEARRAYMATCHINGKEYS]. Each takes a text and returns a text; none raises or
// reports.
namespace korvel {

// The text with the first N items of its sections taken or cut, or the collected items, as the find
// part Params ("[ELEMENTS]" and six fields separated by "(*)") says; unchanged when N is no number.
QString PROceedElements(const QString& Str, const QString& Params);
// One section processed by the operation ("getcounted", "getuncounted", "cutcounted", "cutuncounted")
// at the COUNT-th separator; any other operation leaves it unchanged.
QString PROceedElementsInner(const QString& Str, const QString& Sep, int COUNT, const QString& OperationType);
// The CSV text Str as clipboard table text ("[CSVCS]" between cells, "[CSVLB]" between rows), with the
// container named in FIRSTParam and the separator in SecondParam; unchanged when either is empty or
// when the result would pass the text limit.
QString InjectCSVDataToPROcessingSource(const QString& Str, const QString& FIRSTParam, const QString& SecondParam);
// The boundaries of elements or keys: an element runs from a start through the nearest end after it.
struct BoundaryPair {
    QString start, end;
};

// The element table of [CREATEARRAY]: the text it was made from, with the boundaries of its elements and
// of their keys. Its entries, each element with its key in text order, are read from that text when a
// paste asks for them: the table takes no memory of its own however many elements the text holds, and
// only the entries a paste uses are ever copied.
struct ElementTable {
    QString source;
    BoundaryPair element, key;
};

// A new element table of the elements and keys that the rule line ParamStr describes in Str; empty (no
// element boundaries) when the rule line's are missing.
ElementTable CreateElementsArrayDATAStrForReplFUNction(const QString& Str, const QString& ParamStr);
// Str with every element whose key matches an entry of the table DATAStr wrapped by the template;
// unchanged without PasteMode, boundaries or matching entries, and when the result would pass the text
// limit (found before it is built).
QString PasteElementsArrayDATAStrForReplFUNction(const QString& Str, const QString& ParamStr,
                                                 const ElementTable& DATAStr, bool PasteMode);

}  // namespace korvel
