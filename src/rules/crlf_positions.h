#pragma once

#include <QString>

// Positions that count every line break as CR LF (two characters), as rule texts and their
// documents do, against positions in a text as it stands (whose breaks may be LF, CR or CR LF).
namespace korvel {

// The text with every line break (CR LF, lone CR, lone LF) written as CR LF.
QString withCrLfBreaks(const QString& text);
// The CR LF-counted position of position `pos` (0-based, clamped to the text) of `text`.
int crlfPosition(const QString& text, int pos);
// The position in `text` of the CR LF-counted position `crlfPos`; a position inside a break (between
// its CR and LF) maps to the break's start. Clamped to the text.
int textPosition(const QString& text, int crlfPos);
// The length of `text` with every line break counted as two characters.
int crlfLength(const QString& text);

}  // namespace korvel
