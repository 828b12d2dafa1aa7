#include "workbook/encoding.h"

#include <QStringDecoder>

#include <array>
#include <unordered_map>

namespace korvel {

namespace {

// Windows-1251 bytes 0x80..0xFF; 0x98 is unassigned and read as U+FFFD.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

const std::unordered_map<char16_t, char>& cp1251Reverse()
{
    static const std::unordered_map<char16_t, char> map = [] {
        std::unordered_map<char16_t, char> m;
        for (int i = 0; i < 128; ++i) {
            if (kCp1251High[i] != 0xFFFD)
                m.emplace(kCp1251High[i], char(0x80 + i));
        }
        return m;
    }();
    return map;
}

}  // namespace

Bom detectBom(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Bom::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return Bom::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Bom::Utf16BE;
    return Bom::None;
}

int bomLength(Bom bom)
{
    switch (bom) {
    case Bom::Utf8: return 3;
    case Bom::Utf16LE:
    case Bom::Utf16BE: return 2;
    case Bom::None: break;
    }
    return 0;
}

std::optional<QString> decodeUtf8Strict(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype skip = detectBom(bytes) == Bom::Utf8 ? 3 : 0;
    QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodeUtf16(const QByteArray& bytes, Bom bom)
{
    const auto encoding = bom == Bom::Utf16BE ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const qsizetype skip = bomLength(bom);
    const qsizetype even = (bytes.size() - skip) & ~qsizetype(1);
    return decoder.decode(QByteArrayView(bytes).sliced(skip, even));
}

QString decodeAnsi(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b < 0x80 ? char16_t(b) : kCp1251High[b - 0x80]);
    }
    return text;
}

QString decodeAnsiOrBom(const QByteArray& bytes)
{
    switch (const Bom bom = detectBom(bytes)) {
    case Bom::Utf8: {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        return decoder.decode(QByteArrayView(bytes).sliced(3));
    }
    case Bom::Utf16LE:
    case Bom::Utf16BE: return decodeUtf16(bytes, bom);
    case Bom::None: break;
    }
    return decodeAnsi(bytes);
}

QByteArray encodeAnsi(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const auto& reverse = cp1251Reverse();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out[i] = char(u);
            continue;
        }
        const auto it = reverse.find(u);
        out[i] = it == reverse.end() ? '?' : it->second;
    }
    return bytes;
}

QByteArray encodeUtf8(const QString& text, bool withBom)
{
    QByteArray bytes = text.toUtf8();
    if (withBom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

}  // namespace korvel
