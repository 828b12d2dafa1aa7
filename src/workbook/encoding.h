#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

// Text encodings of the files the program reads and writes: strict UTF-8, "ANSI" (Windows-1251, the
// code page of the program's users) and byte-order marks.
namespace korvel {

enum class Bom { None, Utf8, Utf16LE, Utf16BE };

// The byte-order mark at the start of `bytes`.
Bom detectBom(const QByteArray& bytes);
// Length in bytes of that mark (0 for none).
int bomLength(Bom bom);

// Strict UTF-8: a leading byte-order mark is skipped; any invalid sequence gives std::nullopt.
std::optional<QString> decodeUtf8Strict(const QByteArray& bytes);
// The same for the bytes `device` reads to its end, decoded block by block so that they are never held
// whole; std::nullopt with `readFailed` set when a read failed, even after an invalid sequence.
std::optional<QString> readUtf8Strict(QIODevice& device, bool& readFailed);
// Decodes the whole UTF-8 sequences in [p, end) to `out` (room for end - p units), advancing both;
// stops before a sequence that `end` cuts off. False at an invalid sequence.
bool decodeUtf8Prefix(const unsigned char*& p, const unsigned char* end, char16_t*& out);
// Windows-1251 bytes [p, p + n) to n units at `out`.
void decodeAnsiTo(const unsigned char* p, qsizetype n, char16_t* out);
// UTF-16 after a byte-order mark of that kind; an odd trailing byte is dropped and an unpaired
// surrogate becomes U+FFFD.
QString decodeUtf16(const QByteArray& bytes, Bom bom);
// Windows-1251; every byte maps to one character.
QString decodeAnsi(const QByteArray& bytes);
// Reads "ANSI" text the way the program's readers do: a UTF-8 or UTF-16 byte-order mark decides the
// encoding, otherwise Windows-1251.
QString decodeAnsiOrBom(const QByteArray& bytes);

// UTF-8 of the units [p, end) at `out`, which has room for 3 bytes a unit and 16 more; returns the
// bytes written. The same bytes as QString::toUtf8 (an unpaired surrogate included).
qsizetype encodeUtf8To(const char16_t* p, const char16_t* end, char* out);

// Windows-1251; characters it cannot hold become "?".
QByteArray encodeAnsi(const QString& text);
QByteArray encodeUtf8(const QString& text, bool withBom);

}  // namespace korvel
