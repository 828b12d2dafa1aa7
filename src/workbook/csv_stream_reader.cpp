#include "workbook/csv_stream_reader.h"

#include "workbook/csv_parser.h"
#include "workbook/encoding.h"
#include "workbook/host.h"
#include "workbook/string_grid.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace korvel {

namespace {

// Appends [p, end) to `out` with every lone CR or LF made CR LF. A CR at the very end stays out
// unless `final`: the next block may start with its LF. Returns the units taken.
qsizetype appendNormalised(std::u16string& out, const char16_t* p, const char16_t* end, bool final)
{
    const char16_t* const begin = p;
    for (;;) {
        const char16_t* q = findAnyOf(p, end, u'\r', u'\n', u'\n');
        out.append(p, std::size_t(q - p));
        if (q == end)
            return end - begin;
        if (*q == u'\r' && q + 1 == end && !final)
            return q - begin;
        out.append(u"\r\n");
        p = q + ((*q == u'\r' && q + 1 < end && q[1] == u'\n') ? 2 : 1);
    }
}

}  // namespace

StreamedLoad streamCsvFileToGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                                 const QString& Container, StringGrid& SG, std::size_t blockBytes)
{
    QFile file(FN);
    if (!file.open(QIODevice::ReadOnly))
        return StreamedLoad::NotHandled;
    const bool utf8 = EncodingIndex == 3;
    const double fileSize = double(std::max<qint64>(file.size(), 1));
    blockBytes = std::max<std::size_t>(blockBytes, 1);

    // Bytes read and not decoded yet (a sequence cut at the end of a block), decoded units not yet
    // normalised (a CR whose LF may follow), and normalised text not yet parsed.
    std::vector<unsigned char> bytes(blockBytes + 4);
    std::size_t kept = 0;
    std::u16string decoded, text;
    qsizetype decodedKept = 0;
    qint64 bytesRead = 0;
    bool first = true, anyText = false;

    CsvGridParser parser(SG, Separator, Container);
    RowCutFinder cuts(Separator, Container);
    host().setProgress(0);
    host().showProgress();
    GridUpdate update(SG);
    auto expectedTotal = [&] {
        return qsizetype(double(parser.parsed() + qsizetype(text.size())) * fileSize / double(std::max<qint64>(bytesRead, 1)));
    };
    auto giveUp = [&] {
        host().closeProgress();
        return StreamedLoad::NotHandled;
    };

    for (;;) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data() + kept), qint64(blockBytes));
        if (got < 0)
            return giveUp();
        const bool final = got == 0;
        bytesRead += got;
        const unsigned char* p = bytes.data();
        const unsigned char* const end = p + kept + std::size_t(got);
        if (first) {
            // A byte-order mark counts only at the very start.
            if (end - p < 3 && !final) {
                kept = std::size_t(end - p);
                continue;
            }
            first = false;
            const bool utf8Mark = end - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
            const bool utf16Mark = end - p >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF));
            if (!utf8 && (utf8Mark || utf16Mark))
                return giveUp();
            if (utf8Mark)
                p += 3;
        }

        decoded.resize(std::size_t(decodedKept) + std::size_t(end - p));
        char16_t* out = decoded.data() + decodedKept;
        if (utf8) {
            if (!decodeUtf8Prefix(p, end, out) || (final && p != end))
                return giveUp();
        } else {
            decodeAnsiTo(p, end - p, out);
            out += end - p;
            p = end;
        }
        kept = std::size_t(end - p);
        std::memmove(bytes.data(), p, kept);

        const qsizetype units = out - decoded.data();
        const qsizetype taken = appendNormalised(text, decoded.data(), decoded.data() + units, final);
        decodedKept = units - taken;
        std::memmove(decoded.data(), decoded.data() + taken, std::size_t(decodedKept) * sizeof(char16_t));
        anyText = anyText || !text.empty();

        if (final)
            break;
        if (!cuts.works())
            continue;
        if (const qsizetype cut = cuts.scan(text); cut > 0) {
            if (!parser.parse(QStringView(text.data(), cut), false, expectedTotal())) {
                parser.finish();
                host().closeProgress();
                return StreamedLoad::Stopped;
            }
            text.erase(0, std::size_t(cut));
            cuts.dropFront(cut);
        }
    }
    if (!anyText)
        return giveUp();
    if (!text.empty() && text.back() != u'\n')
        text.append(u"\r\n");
    const bool complete = parser.parse(text, true, parser.parsed() + qsizetype(text.size()));
    parser.finish();
    host().closeProgress();
    return complete ? StreamedLoad::Done : StreamedLoad::Stopped;
}

}  // namespace korvel
