#include "filetools/big_file_split.h"

#include "filetools/file_identity.h"
#include "workbook/csv_reader.h"
#include "workbook/encoding.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/safe_file.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace korvel {

namespace {

constexpr qint64 kBlockChars = 10'000'000;
constexpr qint64 kReadBytes = 4 << 20;
constexpr qsizetype kFlushBytes = 1 << 20;

// Bytes the scan must look at: line breaks and the container.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> t{};
    t['\r'] = t['\n'] = t['"'] = true;
    return t;
}();

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The source cut into the blocks its reading is counted in: kBlockChars characters each (UTF-16 units,
// as the program's texts count them), or more where the block would end inside a character, between a
// CR and its LF or among quotes. The bytes are handed on as they are; only the count needs the blocks.
class SourceBlocks {
public:
    explicit SourceBlocks(bool utf8) : utf8_(utf8) {}

    // How many of the `n` bytes at `p` belong to the current block: fewer than `n` when it ends there,
    // and the next call goes on with the next block.
    qsizetype take(const char* p, qsizetype n);

private:
    qint64 units(const char* p, qsizetype n) const;

    const bool utf8_;
    qint64 units_ = 0;  // of the current block so far
    bool endsOnSpecial_ = false;  // its last byte is a quote, CR or LF
};

qint64 SourceBlocks::units(const char* p, qsizetype n) const
{
    if (!utf8_)
        return n;
    // Every byte but a continuation byte starts a character; a four-byte one is a surrogate pair.
    auto unitsAt = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return std::uint8_t(((b & 0xC0) != 0x80) + (b >= 0xF0));
    };
    qint64 count = 0;
    qsizetype i = 0;
    // Runs of a fixed length, which the compiler turns into vector code; a run's count fits a byte.
    for (constexpr int kRun = 64; i + kRun <= n; i += kRun) {
        std::uint8_t run = 0;
        for (int k = 0; k < kRun; ++k)
            run += unitsAt(p[i + k]);
        count += run;
    }
    for (; i < n; ++i)
        count += unitsAt(p[i]);
    return count;
}

qsizetype SourceBlocks::take(const char* p, qsizetype n)
{
    qsizetype i = 0;
    // A byte is at most one unit: the bytes still short of a full block cannot end it, and are counted
    // in bulk.
    for (qint64 room = kBlockChars - units_; room > 0 && i < n; room = kBlockChars - units_) {
        const qsizetype run = qsizetype(std::min<qint64>(room, n - i));
        units_ += units(p + i, run);
        i += run;
        endsOnSpecial_ = kSpecial[static_cast<unsigned char>(p[i - 1])];
    }
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        const bool startsCharacter = !utf8_ || (b & 0xC0) != 0x80;
        if (startsCharacter && !endsOnSpecial_) {
            units_ = 0;
            return i;
        }
        units_ += startsCharacter ? 1 + int(utf8_ && b >= 0xF0) : 0;
        endsOnSpecial_ = kSpecial[b];
    }
    return n;
}

class Cutter {
public:
    Cutter(const BigFileSplitSettings& s, bool sourceUtf8, std::function<void(int, int)> progress,
           std::function<void(const QString&)> partWritten, const bool& stop)
        : s_(s), source_(fileIdentity(s.fileName)), sourceUtf8_(sourceUtf8), progress_(std::move(progress)),
          partWritten_(std::move(partWritten)), stop_(stop), headerDone_(s.headerRows <= 0)
    {
    }

    // Scans the next block; false when the run must end (a message was shown).
    bool feed(const char* p, qsizetype n);
    // The end of the file: the last part. False when it failed.
    bool finish();
    // A stop: the part in progress is dropped.
    void abandon()
    {
        if (part_)
            part_->drop();
        part_.reset();
    }

    QStringList parts;

private:
    struct Part {
        explicit Part(const QString& name) : fileName(name), existed(QFileInfo::exists(name)), writer(name) {}
        QString fileName;
        bool existed;  // a file of this name was there before the run
        SafeFileWriter writer;
        QByteArray out;  // source-encoded bytes not yet written
        QStringDecoder decoder{QStringConverter::Utf8};
        bool nonBlank = false;
        bool endsWithBreak = false;  // its text so far ends with a line break
        bool ok = true;
        QString refusal;  // why the part is not written at all (its writer was never opened)

        void drop()
        {
            if (refusal.isEmpty())
                writer.cancel();
        }
    };

    void put(const char* p, qsizetype n);
    void putBreak() { put("\r\n", 2); }
    void rowEnd(char c);
    void openPart();
    void flush();
    bool finishPart(bool rowEnded);
    QByteArray transcode(const QByteArray& bytes, QStringDecoder& decoder) const;

    const BigFileSplitSettings& s_;
    const FileIdentity source_;
    const bool sourceUtf8_;
    const std::function<void(int, int)> progress_;
    const std::function<void(const QString&)> partWritten_;
    const bool& stop_;
    bool stopped_ = false;

    enum class State { Normal, Quote, QuoteSawQuote } state_ = State::Normal;
    bool swallowLf_ = false;
    qint64 quoteBytes_ = 0;
    bool headerDone_;
    QByteArray headerBytes_;
    QString header_;
    int lines_ = 0;
    int fileCount_ = 0;
    std::unique_ptr<Part> part_;
};

QByteArray Cutter::transcode(const QByteArray& bytes, QStringDecoder& decoder) const
{
    if (sourceUtf8_ == s_.writeUtf8)
        return bytes;
    const QString text = sourceUtf8_ ? QString(decoder.decode(bytes)) : decodeAnsi(bytes);
    return s_.writeUtf8 ? encodeUtf8(text, false) : encodeAnsi(text);
}

void Cutter::openPart()
{
    part_ = std::make_unique<Part>(bigFilePartName(s_.fileName, ++fileCount_));
    // A part's name that leads to the source (a link) would replace the file being cut.
    if (fileIdentity(part_->fileName) == source_) {
        part_->ok = false;
        part_->refusal = QStringLiteral("это имя ведет к нарезаемому файлу");
        return;
    }
    part_->ok = part_->writer.open();
    QString head = header_.isEmpty() ? QString() : header_ + QStringLiteral("\r\n");
    const QByteArray bytes = s_.writeUtf8 ? encodeUtf8(head, true) : encodeAnsi(head);
    part_->ok = part_->ok && part_->writer.write(bytes);
}

void Cutter::put(const char* p, qsizetype n)
{
    if (n == 0)
        return;
    if (!headerDone_) {
        headerBytes_.append(p, n);
        return;
    }
    if (!part_)
        openPart();
    part_->out.append(p, n);
    part_->endsWithBreak = p[n - 1] == '\n';  // line breaks are put as CR LF
    for (qsizetype i = 0; !part_->nonBlank && i < n; ++i)
        part_->nonBlank = !isBlankByte(p[i]);
    if (part_->out.size() >= kFlushBytes)
        flush();
}

void Cutter::flush()
{
    if (part_->ok)
        part_->ok = part_->writer.write(transcode(part_->out, part_->decoder));
    part_->out.resize(0);
}

// `rowEnded`: the part's last row has ended with a line break that was not put; the last part's text
// may end with its own break, which ends its last row and is not doubled.
bool Cutter::finishPart(bool rowEnded)
{
    if (rowEnded || !part_->endsWithBreak)
        part_->out.append("\r\n", 2);
    flush();
    const bool ok = part_->ok && part_->writer.commit();
    if (ok) {
        parts << part_->fileName;
        if (partWritten_)
            partWritten_(part_->fileName);
    } else {
        const QString reason = part_->refusal.isEmpty() ? part_->writer.errorString() : part_->refusal;
        part_->drop();
        // The old file of that name stays as it was: it must not pass for a part of this run.
        host().message(QStringLiteral("Ошибка сохранения файла: ") + reason + QStringLiteral(" (") + part_->fileName +
                       QStringLiteral(")")
                       + (part_->existed && part_->refusal.isEmpty()
                              ? QStringLiteral("\r\nФайл с этим именем остался от прежней нарезки и не относится "
                                               "к этой.")
                              : QString()));
    }
    part_.reset();
    return ok;
}

void Cutter::rowEnd(char c)
{
    swallowLf_ = c == '\r';
    ++lines_;
    if (!headerDone_ && lines_ == s_.headerRows) {
        const QString text = sourceUtf8_ ? QString::fromUtf8(headerBytes_) : decodeAnsi(headerBytes_);
        header_ = ClearStringTails(text);
        headerBytes_.clear();
        headerDone_ = true;
        lines_ = 0;
    } else if (headerDone_ && lines_ == s_.rowsPerPart) {
        lines_ = 0;
        // A part of empty rows is a part too. One in the middle that fails loses its rows; the run
        // goes on.
        if (!part_)
            openPart();
        finishPart(true);
        progress_(-1, int(parts.size()));
        // The stop is seen after every part, not only between blocks.
        stopped_ = stop_;
    } else {
        putBreak();
    }
}

bool Cutter::feed(const char* p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        const char c = p[i];
        if (swallowLf_) {
            swallowLf_ = false;
            if (c == '\n') {
                ++i;
                continue;
            }
        }
        if (state_ == State::QuoteSawQuote) {
            // A doubled quote stays inside the run; anything else follows the closed run.
            state_ = c == '"' ? State::Quote : State::Normal;
            if (c == '"') {
                put(p + i++, 1);
                continue;
            }
        }
        // The bytes up to the next line break or quote go out in one piece.
        qsizetype j = i;
        while (j < n && !kSpecial[static_cast<unsigned char>(p[j])])
            ++j;
        put(p + i, j - i);
        if (state_ == State::Quote) {
            quoteBytes_ += j - i + 1;
            if (quoteBytes_ > kMaxQuotedRunBytes) {
                host().message(QStringLiteral("В файле ") + s_.fileName +
                               QStringLiteral(" открывающая кавычка не закрыта (ячейка длиннее 16 МБ). "
                                              "Нарезка остановлена."));
                return false;
            }
        }
        if (j == n)
            break;
        i = j + 1;
        const char special = p[j];
        if (special == '"') {
            put(p + j, 1);
            if (state_ == State::Normal)
                quoteBytes_ = 0;
            state_ = state_ == State::Normal ? State::Quote : State::QuoteSawQuote;
        } else if (state_ == State::Quote) {
            // Inside a quoted run a line break is cell text.
            putBreak();
            swallowLf_ = special == '\r';
        } else {
            rowEnd(special);
            if (stopped_)
                return false;
        }
    }
    // The header rows are held until they are complete; a file without line breaks must not end up
    // in memory whole.
    if (!headerDone_ && headerBytes_.size() > kMaxQuotedRunBytes) {
        host().message(QStringLiteral("В файле ") + s_.fileName +
                       QStringLiteral(" шапка длиннее 16 МБ (нет переводов строк?). Нарезка остановлена."));
        return false;
    }
    return true;
}

bool Cutter::finish()
{
    if (!headerDone_) {
        // Fewer rows than the header: the whole text is the one part, without a header.
        const QByteArray text = std::exchange(headerBytes_, {});
        headerDone_ = true;
        if (!ClearStringTails(QString::fromLatin1(text)).isEmpty())
            put(text.constData(), text.size());
    }
    if (!part_)
        return true;
    if (!part_->nonBlank) {
        abandon();
        return true;
    }
    return finishPart(false);
}

}  // namespace

QString bigFilePartName(const QString& FN, int k)
{
    const QString path = toPlatformPath(FN);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QDir::currentPath() + QLatin1Char('/') : path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    return folder + base + QStringLiteral("_Crafted_") + QString::number(k) + QLatin1Char('.') + extension;
}

BigFileSplitResult splitBigFile(const BigFileSplitSettings& settings,
                                const std::function<void(int blocks, int parts)>& progress, const bool& stop,
                                const std::function<void(const QString& part)>& partWritten,
                                const std::function<void()>& started)
{
    BigFileSplitResult result;
    BigFileSplitSettings s = settings;
    s.fileName = toPlatformPath(ClearStringTails(settings.fileName));
    if (s.fileName.isEmpty()) {
        host().message(QStringLiteral("Сначала укажите файл для нарезки."));
        return result;
    }
    if (!QFileInfo::exists(s.fileName)) {
        host().message(QStringLiteral("Файла ") + s.fileName + QStringLiteral(" не существует!"));
        return result;
    }
    if (started)
        started();
    s.rowsPerPart = std::max(1, s.rowsPerPart);
    // A UTF-8 byte-order mark is never text; it tells UTF-8 whatever was chosen.
    const bool marked = StartsWithUtf8Mark(s.fileName);
    const bool sourceUtf8 = (s.readUtf8 || marked) && TryReadUTF8(s.fileName);
    // Files far bigger than memory are what this tool is for: no size limit.
    UserFileReader file(s.fileName, std::numeric_limits<qint64>::max());
    if (!file.open()) {
        host().message(QStringLiteral("Ошибка открытия файла ") + s.fileName + QStringLiteral(" (") +
                       file.errorString() + QStringLiteral(")!"));
        return result;
    }
    int parts = 0;
    auto report = [&](int blocks, int files) {
        if (blocks >= 0)
            result.blocksRead = blocks;
        parts = files >= 0 ? files : parts;
        progress(result.blocksRead, parts);
        host().pump();
    };
    Cutter cutter(s, sourceUtf8, report, partWritten, stop);
    // One read buffer for the whole run: memory stays flat and nothing is allocated twice. A block is
    // counted as read when its first byte comes, and the read that finds the end of the file counts too.
    QByteArray buffer(kReadBytes, Qt::Uninitialized);
    SourceBlocks blocks(sourceUtf8);
    bool blockStarts = true;
    bool first = true;
    bool going = true;
    while (going) {
        const qint64 read = file.read(buffer.data(), kReadBytes);
        if (read <= 0) {
            report(result.blocksRead + 1, -1);
            if (read < 0) {
                host().message(file.errorString());
                going = false;
            }
            break;
        }
        const char* p = buffer.constData();
        qsizetype n = qsizetype(read);
        if (first && n >= 3 && buffer.startsWith("\xEF\xBB\xBF")) {
            p += 3;
            n -= 3;
        }
        first = false;
        while (going && n > 0) {
            if (blockStarts)
                report(result.blocksRead + 1, -1);
            const qsizetype inBlock = blocks.take(p, n);
            blockStarts = inBlock < n;
            going = cutter.feed(p, inBlock) && !stop;
            p += inBlock;
            n -= inBlock;
        }
    }
    if (going)
        cutter.finish();
    else
        cutter.abandon();
    result.parts = cutter.parts;
    progress(result.blocksRead, int(result.parts.size()));
    return result;
}

}  // namespace korvel
