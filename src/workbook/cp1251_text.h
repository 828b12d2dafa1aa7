#pragma once

#include <QtGlobal>

// Windows-1251 text (one byte a character: ASCII, Cyrillic and the common Russian typography) beside
// UTF-16: the grid keeps rows of Russian text that way, halving their memory.
namespace korvel {

// `n` units of `text` as Windows-1251 bytes at `out` (room for n); false, with `out` holding anything,
// when a unit has no byte there.
bool packCp1251(const char16_t* text, qsizetype n, char* out);
// `n` Windows-1251 bytes as UTF-16 units.
void widenCp1251(const char* text, qsizetype n, char16_t* out);

}  // namespace korvel
