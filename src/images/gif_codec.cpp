/*
 * Reads and writes GIF data held in memory through giflib: readMemory feeds the decoder from a
 * QByteArray through a MemoryInput cursor, and writeMemory appends the encoder's output to a
 * QByteArray. gifFrameCount walks the records and counts image descriptors, skipping their data,
 * until it reaches stopAt or an error. encodeGif converts the picture to ARGB32 and maps it to
 * indexes with indexColours. It then writes a screen descriptor with the palette, a graphics
 * control extension when a colour is transparent, and one image, row by row.
 */
#include "images/gif_codec.h"

#include <QHash>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvel {

namespace {

// The decoder's UserData points here; pos marks the next byte to hand out.
struct MemoryInput {
    const QByteArray* data;
    qsizetype pos = 0;
};

int readMemory(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    // The read is cut to the bytes left; for example, size 10, pos 8 and wanted 4 give 2. At the
    // end it returns 0, which giflib takes as a short read.
    const qsizetype take = std::min<qsizetype>(wanted, in->data->size() - in->pos);
    if (take <= 0)
        return 0;
    std::memcpy(out, in->data->constData() + in->pos, std::size_t(take));
    in->pos += take;
    return int(take);
}

int writeMemory(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the QByteArray passed to EGifOpen; each write reports its full length as
    // written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// The smallest colour-table size GIF allows for `colours` entries: a power of two from 2 to 256.
int tableSize(int colours)
{
    // Doubles until the count fits: 3 colours give 4, and 255 colours plus a transparent one give
    // 256.
    int size = 2;
    while (size < colours)
        size *= 2;
    return size;
}

struct Indexed {
    std::vector<GifByteType> pixels;
    std::vector<GifColorType> colours;  // tableSize() entries
    int transparent = -1;               // its index, or -1 when every pixel is opaque
};

// The picture as colour indexes: its own colours when they are few, else a median-cut palette.
std::optional<Indexed> indexColours(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    const std::size_t count = std::size_t(w) * std::size_t(h);
    Indexed out;
    out.pixels.resize(count);
    bool anyTransparent = false;
    QHash<QRgb, int> exact;
    bool fits = true;
    // First pass: collects up to 255 distinct opaque colours, keeping the 256th index free for
    // transparency; alpha below 128 counts as transparent.
    for (int y = 0; y < h && fits; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) < 128) {
                anyTransparent = true;
                continue;
            }
            // Alpha is forced to 255 so that opaque pixels differing only in alpha share one
            // index.
            const QRgb c = line[x] | 0xFF000000u;
            if (!exact.contains(c)) {
                // A 256th distinct colour ends the scan; the break leaves only the inner loop, and
                // `fits` stops the outer one.
                if (exact.size() >= 255) {
                    fits = false;
                    break;
                }
                exact.insert(c, int(exact.size()));
            }
        }
    }
    if (fits) {
        // For example, 5 colours plus transparency give 6 used, a table of 8 entries, and
        // transparent index 5, the first index after the exact colours.
        const int used = int(exact.size()) + (anyTransparent ? 1 : 0);
        out.colours.assign(std::size_t(tableSize(used)), GifColorType{0, 0, 0});
        for (auto it = exact.cbegin(); it != exact.cend(); ++it)
            out.colours[std::size_t(it.value())] = {GifByteType(qRed(it.key())), GifByteType(qGreen(it.key())),
                                                    GifByteType(qBlue(it.key()))};
        out.transparent = anyTransparent ? int(exact.size()) : -1;
        std::size_t i = 0;
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x, ++i)
                out.pixels[i] = GifByteType(qAlpha(line[x]) < 128 ? out.transparent : exact.value(line[x] | 0xFF000000u));
        }
        return out;
    }

    // Transparent pixels take the colour of the opaque pixel before them, so that they cost no colour.
    std::vector<GifByteType> red(count), green(count), blue(count);
    // Transparent pixels before the first opaque one take opaque black.
    QRgb last = 0xFF000000u;
    std::size_t i = 0;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x, ++i) {
            if (qAlpha(line[x]) >= 128)
                last = line[x];
            red[i] = GifByteType(qRed(last));
            green[i] = GifByteType(qGreen(last));
            blue[i] = GifByteType(qBlue(last));
        }
    }
    // With transparency the quantiser gets at most 255 colours, so index 255 stays reserved for
    // it.
    int size = anyTransparent ? 255 : 256;
    out.colours.assign(256, GifColorType{0, 0, 0});
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &size, red.data(), green.data(), blue.data(), out.pixels.data(),
                          out.colours.data())
        == GIF_ERROR)
        return std::nullopt;
    // The quantised indexes of transparent pixels are replaced by the reserved index 255.
    if (anyTransparent) {
        out.transparent = 255;
        i = 0;
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x, ++i)
                if (qAlpha(line[x]) < 128)
                    out.pixels[i] = 255;
        }
    }
    return out;
}

}  // namespace

int gifFrameCount(const QByteArray& gif, int stopAt)
{
    MemoryInput in{&gif};
    int error = 0;
    GifFileType* file = DGifOpen(&in, readMemory, &error);
    if (!file)
        return 0;
    int frames = 0;
    bool ok = true;
    // The walk ends as soon as `frames` reaches stopAt, so the rest of the file is never read.
    while (ok && frames < stopAt) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file, &type) == GIF_ERROR)
            break;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(file) == GIF_ERROR)
                break;
            ++frames;
            // The picture's data is skipped block by block, never decoded.
            int codeSize = 0;
            GifByteType* block = nullptr;
            // Every code block must be consumed so that the next DGifGetRecordType starts at a
            // record boundary; on failure the frame stays counted.
            ok = DGifGetCode(file, &codeSize, &block) != GIF_ERROR;
            while (ok && block)
                ok = DGifGetCodeNext(file, &block) != GIF_ERROR;
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            ok = DGifGetExtension(file, &code, &block) != GIF_ERROR;
            while (ok && block)
                ok = DGifGetExtensionNext(file, &block) != GIF_ERROR;
        } else {
            break;  // the end of the file, or a record no GIF holds
        }
    }
    // The frames counted so far are returned even after a read error.
    DGifCloseFile(file, &error);
    return frames;
}

std::optional<QByteArray> encodeGif(const QImage& source)
{
    // GIF stores width and height in 16 bits.
    if (source.isNull() || source.width() > 65535 || source.height() > 65535)
        return std::nullopt;
    // indexColours reads scan lines as QRgb, which needs 32-bit ARGB.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    std::optional<Indexed> indexed;
    // The vectors sized width × height may fail to allocate for large pictures; that failure
    // becomes std::nullopt.
    try {
        indexed = indexColours(image);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!indexed)
        return std::nullopt;

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeMemory, &error);
    if (!gif)
        return std::nullopt;
    ColorMapObject* map = GifMakeMapObject(int(indexed->colours.size()), indexed->colours.data());
    bool ok = map != nullptr;
    if (ok) {
        // Transparency needs GIF89, the version that has the graphics control extension.
        EGifSetGifVersion(gif, indexed->transparent >= 0);
        // The screen uses 8 bits of colour resolution and background index 0.
        ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) != GIF_ERROR;
    }
    if (ok && indexed->transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = indexed->transparent;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        // Written before the image descriptor, so it applies to this image.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR;
    }
    if (ok)
        ok = EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) != GIF_ERROR;
    // Row y starts at offset y × width in the pixel buffer.
    for (int y = 0; ok && y < image.height(); ++y)
        ok = EGifPutLine(gif, indexed->pixels.data() + std::size_t(y) * std::size_t(image.width()), image.width())
             != GIF_ERROR;
    // The file is always closed, even after a failed step, and a failed close also fails the
    // encoding.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    GifFreeMapObject(map);
    if (!ok)
        return std::nullopt;
    return out;
}

}  // namespace korvel
