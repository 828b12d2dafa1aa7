#include "workbook/compound_file.h"

#include <vector>

namespace korvel {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kMaxRegular = 0xFFFFFFFA;

quint32 byteAt(const QByteArray& b, qsizetype at)
{
    return quint8(b.at(at));
}

// Little-endian numbers; past the end a u32 reads as the end of a chain and a u16 as 0.
quint32 u32(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return kEndOfChain;
    return byteAt(b, at) | (byteAt(b, at + 1) << 8) | (byteAt(b, at + 2) << 16) | (byteAt(b, at + 3) << 24);
}

quint16 u16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return quint16(byteAt(b, at) | (byteAt(b, at + 1) << 8));
}

class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& bytes) : b_(bytes) {}

    bool open()
    {
        if (!b_.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) || b_.size() < 512)
            return false;
        const quint16 shift = u16(b_, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        sectorSize_ = 1u << shift;
        miniCutoff_ = u32(b_, 0x38);
        // The FAT sectors: 109 in the header, the rest in the DIFAT chain.
        std::vector<quint32> fatSectors;
        for (int i = 0; i < 109; ++i) {
            const quint32 s = u32(b_, 0x4C + i * 4);
            if (s <= kMaxRegular)
                fatSectors.push_back(s);
        }
        quint32 difat = u32(b_, 0x44);
        for (quint32 guard = 0; difat <= kMaxRegular && guard < sectorCount() && fatSectors.size() < sectorCount();
             ++guard) {
            const qsizetype at = offsetOf(difat);
            for (quint32 i = 0; i + 1 < sectorSize_ / 4; ++i) {
                const quint32 s = u32(b_, at + i * 4);
                if (s <= kMaxRegular)
                    fatSectors.push_back(s);
            }
            difat = u32(b_, at + sectorSize_ - 4);
        }
        // Each sector holds at most one part of the FAT: a longer list repeats sectors (a damaged or
        // hostile file) and would only multiply the table.
        if (fatSectors.size() > sectorCount())
            fatSectors.resize(sectorCount());
        for (quint32 s : fatSectors)
            for (quint32 i = 0; i < sectorSize_ / 4; ++i)
                fat_.push_back(u32(b_, offsetOf(s) + i * 4));
        return !fat_.empty();
    }

    std::optional<QByteArray> stream(const QString& name)
    {
        const std::optional<QByteArray> dir = chain(u32(b_, 0x30), -1);
        if (!dir)
            return std::nullopt;
        for (qsizetype at = 0; at + 128 <= dir->size(); at += 128) {
            const int nameBytes = std::min<int>(u16(*dir, at + 64), 64);
            QString entryName;
            for (int i = 0; i + 2 < nameBytes; i += 2)
                entryName += QChar(u16(*dir, at + i));
            const quint8 type = quint8(dir->at(at + 66));
            const quint32 start = u32(*dir, at + 116);
            const qint64 size = u32(*dir, at + 120);
            if (type == 5)
                root_ = {start, size};
            if (type == 2 && entryName.compare(name, Qt::CaseInsensitive) == 0)
                return size < miniCutoff_ ? miniStream(start, size) : chain(start, size);
        }
        return std::nullopt;
    }

private:
    struct Entry {
        quint32 start = kEndOfChain;
        qint64 size = 0;
    };

    quint32 sectorCount() const { return quint32(b_.size() / sectorSize_); }
    qsizetype offsetOf(quint32 sector) const { return qsizetype(sector + 1) * sectorSize_; }

    // The sectors of a FAT chain joined; `size` < 0 takes the whole chain.
    std::optional<QByteArray> chain(quint32 start, qint64 size) const
    {
        QByteArray out;
        // The stream's own size when it can be there at all: a large stream is not built by doubling.
        if (size > 0 && size <= b_.size())
            out.reserve(size + sectorSize_);
        for (quint32 s = start, guard = 0; s != kEndOfChain; s = fat_[s], ++guard) {
            if (s >= fat_.size() || guard > sectorCount() || offsetOf(s) + sectorSize_ > b_.size())
                return std::nullopt;
            out.append(b_.constData() + offsetOf(s), sectorSize_);
            if (size >= 0 && out.size() >= size)
                break;
        }
        if (size >= 0) {
            if (out.size() < size)
                return std::nullopt;
            out.truncate(size);
        }
        return out;
    }

    // A small stream: 64-byte sectors of the root entry's stream, chained by the mini FAT.
    std::optional<QByteArray> miniStream(quint32 start, qint64 size) const
    {
        const std::optional<QByteArray> mini = chain(root_.start, root_.size);
        const std::optional<QByteArray> miniFat = chain(u32(b_, 0x3C), -1);
        if (!mini || !miniFat)
            return std::nullopt;
        QByteArray out;
        for (quint32 s = start, guard = 0; s != kEndOfChain && out.size() < size; s = u32(*miniFat, qsizetype(s) * 4), ++guard) {
            if ((qsizetype(s) + 1) * 64 > mini->size() || guard > quint32(mini->size() / 64))
                return std::nullopt;
            out.append(mini->constData() + qsizetype(s) * 64, 64);
        }
        if (out.size() < size)
            return std::nullopt;
        out.truncate(size);
        return out;
    }

    const QByteArray& b_;
    quint32 sectorSize_ = 512;
    quint32 miniCutoff_ = 4096;
    std::vector<quint32> fat_;
    Entry root_;
};

}  // namespace

std::optional<QByteArray> compoundFileStream(const QByteArray& bytes, const QString& name)
{
    CompoundFile file(bytes);
    if (!file.open())
        return std::nullopt;
    return file.stream(name);
}

}  // namespace korvel
