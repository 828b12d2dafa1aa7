#pragma once

#include <QStringView>

// Latin-1 text (one byte a character, U+0000..U+00FF) beside UTF-16: the grid keeps rows whose text
// fits in one byte a character that way, halving their memory.
namespace korvel {

// Whether every unit of `text` is at most U+00FF.
bool isLatin1(const char16_t* text, qsizetype n);
inline bool isLatin1(QStringView text)
{
    return isLatin1(text.utf16(), text.size());
}
// Whether every byte of `text` is ASCII (below 0x80).
bool isAscii(const char* text, qsizetype n);
// `n` units of `text`, each at most U+00FF, as one byte each.
void packLatin1(const char16_t* text, qsizetype n, char* out);
// `n` Latin-1 bytes as UTF-16 units.
void widenLatin1(const char* text, qsizetype n, char16_t* out);
// The UTF-8 encoding of `n` Latin-1 bytes written to `out` (room for 2 * n bytes); returns its length.
qsizetype encodeLatin1Utf8To(const char* text, qsizetype n, char* out);

}  // namespace korvel
