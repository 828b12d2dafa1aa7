#include "filetools/csv_tables.h"

#include "workbook/csv_reader.h"
#include "workbook/encoding.h"
#include "workbook/error_texts.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/safe_file.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace korvel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Text handed to the scanner at a time, and bytes read at a time; events are pumped per read.
constexpr qsizetype kScanBlock = 1 << 19;
constexpr qint64 kReadBlock = 1 << 20;
constexpr qsizetype kWriteBlock = 1 << 19;
// A row of this many characters is handed to the table rather than copied.
constexpr qsizetype kBigRow = 1 << 20;
// Bytes of a line decoded at a time.
constexpr qsizetype kLinePiece = 1 << 22;

// The scanner works on the text in blocks that end with CR LF (the last block excepted), so that a big
// file is never held whole. A quoted run whose closing container is not in the block waits for more
// text, since a container without a partner up to the end of the file is ordinary text; the search for
// its partner goes on in each new block from where it stopped, so that the text after an unclosed
// container is searched once, not once a block. Meanwhile the text after it is scanned as if the
// container were ordinary text, each block as it comes; when the partner turns up, the rows scanned
// since are taken back and the text is scanned again from the container as a quoted run. (Should a
// second container be left waiting meanwhile, the rows are taken back and the scan waits at the first.)
// While no other container follows the waiting one, the text scanned past it is not held: it is the
// cells scanned since, joined by separators and CR LF, and is made again from them when needed.
class CsvScanner {
public:
    CsvScanner(StringMatrix& table, const QString& separator, const QString& container)
        : table_(table),
          sep_(separator.isEmpty() ? QStringLiteral(";") : separator),
          cont_(container),
          doubled_(container + container),
          quoting_(!container.isEmpty())
    {
    }

    // Scans `more` after the text given so far; `final` marks the end of the text. The text is taken
    // over without a copy when nothing of the earlier text is left to scan.
    void feed(QString more, bool final);
    // Drops the trailing rows that hold no non-empty cell, unless no row holds one.
    void dropTrailingEmptyRows();

private:
    bool at(qsizetype i, const QString& pattern) const
    {
        return i + pattern.size() <= buf_.size() && QStringView(buf_).mid(i, pattern.size()) == pattern;
    }
    // The closing container of a run whose search goes on at `from`, or -1 with `from` moved to where
    // the search goes on when more text comes.
    qsizetype findClosingContainer(qsizetype& from) const;
    void storeCell(qsizetype end);
    // Stores the cell when the row has no other and the cell is big raw text from ss_ to `end` with
    // nothing after it in the buffer but `end`'s CR LF: the buffer itself becomes the row's text, so
    // that a big cell is not held twice. False when it is not such a cell.
    bool handOverCell(qsizetype end);
    void endRow();
    // Notes the state at the waiting container at i_, to go on as if it were ordinary text.
    void startGuess(qsizetype searchFrom);
    // Takes back what was scanned since the waiting container; the scan stands at it again.
    void takeBackGuess();
    // Makes the text from the waiting container's cell up to the current cell again from the cells
    // scanned since, and holds it in the buffer before the current cell's text.
    void restoreGuessText();

    StringMatrix& table_;
    const QString sep_;
    const QString cont_;
    const QString doubled_;
    const bool quoting_;

    QString buf_;
    qsizetype i_ = 0;   // position being scanned
    qsizetype ss_ = 0;  // start of the current cell's raw text
    QString pending_;   // the text of the last quoted run of the current cell
    bool resumeAtQuote_ = false;
    qsizetype searchFrom_ = 0;  // where the search for the waiting run's partner goes on
    bool ended_ = false;
    bool anyText_ = false;
    QString rowText_;
    std::vector<std::uint32_t> rowEnds_;

    // The scan past a waiting container: the container's position, and the state there.
    bool guessing_ = false;
    bool guessPlain_ = false;  // no other container since: the text is not held
    bool waitOnly_ = false;  // this container waits without a scan past it
    qsizetype quoteAt_ = 0;
    qsizetype guessSs_ = 0;
    int guessRows_ = 0;
    QString guessPending_;
    QString guessRowText_;
    std::vector<std::uint32_t> guessRowEnds_;
};

void CsvScanner::startGuess(qsizetype searchFrom)
{
    guessing_ = true;
    quoteAt_ = i_;
    searchFrom_ = searchFrom;
    guessSs_ = ss_;
    guessRows_ = table_.rowCount();
    guessPending_ = pending_;
    guessRowText_ = rowText_;
    guessRowEnds_ = rowEnds_;
    guessPlain_ = pending_.isEmpty() && buf_.indexOf(cont_, ss_) == i_ && buf_.indexOf(cont_, i_ + 1) < 0;
    if (guessPlain_)
        quoteAt_ = i_ - ss_;  // while the text is not held, from the start of the container's cell
}

void CsvScanner::restoreGuessText()
{
    QString text;
    auto addCells = [&](QStringView rowText, const std::uint32_t* ends, std::size_t count, std::size_t from) {
        for (std::size_t c = from; c < count; ++c) {
            if (c > from)
                text += sep_;
            text += rowText.mid(c == 0 ? 0 : ends[c - 1], ends[c] - (c == 0 ? 0 : ends[c - 1]));
        }
    };
    const std::size_t firstCell = guessRowEnds_.size();
    for (int r = guessRows_; r < table_.rowCount(); ++r) {
        const std::size_t from = r == guessRows_ ? firstCell : 0;
        for (std::size_t c = from; c < std::size_t(table_.cellCount(r)); ++c) {
            if (c > from)
                text += sep_;
            text += table_.cell(r, int(c));
        }
        text += kCrLf;
    }
    const std::size_t from = table_.rowCount() == guessRows_ ? firstCell : 0;
    addCells(rowText_, rowEnds_.data(), rowEnds_.size(), from);
    if (rowEnds_.size() > from)
        text += sep_;
    const qsizetype shift = text.size() - ss_;
    text += QStringView(buf_).mid(ss_);
    buf_ = std::move(text);
    i_ += shift;
    searchFrom_ = std::max(searchFrom_ + shift, quoteAt_ + cont_.size());
    ss_ += shift;
    guessSs_ = 0;
    guessPlain_ = false;
}

void CsvScanner::takeBackGuess()
{
    if (guessPlain_)
        restoreGuessText();
    guessing_ = false;
    table_.truncate(guessRows_);
    i_ = quoteAt_;
    ss_ = guessSs_;
    pending_ = std::move(guessPending_);
    rowText_ = std::move(guessRowText_);
    rowEnds_ = std::move(guessRowEnds_);
    guessPending_ = QString();
    guessRowText_ = QString();
    guessRowEnds_ = {};
    resumeAtQuote_ = true;
}

qsizetype CsvScanner::findClosingContainer(qsizetype& from) const
{
    for (qsizetype& p = from;;) {
        const qsizetype q = buf_.indexOf(cont_, p);
        if (q < 0) {
            // A container may begin in the last characters and end in the next block.
            p = std::max(p, buf_.size() - cont_.size() + 1);
            return -1;
        }
        if (!at(q + cont_.size(), cont_))
            return q;
        p = q + 2 * cont_.size();
    }
}

void CsvScanner::storeCell(qsizetype end)
{
    if (!pending_.isEmpty()) {
        rowText_ += quoting_ ? pending_.replace(doubled_, cont_) : pending_;
        pending_.clear();
    } else if (end > ss_) {
        const QStringView raw = QStringView(buf_).mid(ss_, end - ss_);
        if (quoting_ && raw.contains(doubled_))
            rowText_ += raw.toString().replace(doubled_, cont_);
        else
            rowText_ += raw;
    }
    rowEnds_.push_back(std::uint32_t(rowText_.size()));
}

bool CsvScanner::handOverCell(qsizetype end)
{
    if (guessing_ || !rowEnds_.empty() || !pending_.isEmpty() || end - ss_ < kBigRow)
        return false;
    if (quoting_ && QStringView(buf_).mid(ss_, end - ss_).contains(doubled_))
        return false;
    buf_.truncate(end);
    buf_.remove(0, ss_);
    rowText_ = std::move(buf_);
    buf_ = QString();
    rowEnds_.push_back(std::uint32_t(rowText_.size()));
    return true;
}

void CsvScanner::endRow()
{
    // Exact-size copies: the working buffers keep their capacity for the next row. A big row is shrunk
    // in place and handed over instead, so that its text is never held twice.
    if (rowText_.size() >= kBigRow) {
        rowText_.squeeze();
        table_.appendRowData(std::move(rowText_), std::vector<std::uint32_t>(rowEnds_.begin(), rowEnds_.end()));
        rowText_ = QString();
    } else {
        table_.appendRowData(QString(rowText_.constData(), rowText_.size()),
                             std::vector<std::uint32_t>(rowEnds_.begin(), rowEnds_.end()));
        rowText_.resize(0);
    }
    rowEnds_.clear();
}

void CsvScanner::feed(QString more, bool final)
{
    // Kept: the current cell, and while guessing the container's cell and the container.
    const bool holdGuess = guessing_ && !guessPlain_;
    const qsizetype consumed = std::min({ss_, i_, holdGuess ? std::min(guessSs_, quoteAt_) : i_});
    if (consumed > 0) {
        buf_.remove(0, consumed);
        ss_ -= consumed;
        i_ -= consumed;
        // Only a CR LF can stand where a search stopped short of the end.
        searchFrom_ = std::max<qsizetype>(searchFrom_ - consumed, 0);
        if (holdGuess) {
            quoteAt_ -= consumed;
            guessSs_ -= consumed;
        }
    }
    if (buf_.isEmpty())
        buf_ = std::move(more);
    else
        buf_ += more;
    more = QString();
    anyText_ = anyText_ || !buf_.isEmpty();
    if (guessing_) {
        // Another container: the text past the waiting one is held from here on.
        if (guessPlain_ && buf_.indexOf(cont_, searchFrom_) >= 0)
            restoreGuessText();
        if (findClosingContainer(searchFrom_) >= 0)
            takeBackGuess();
        else if (final)
            guessing_ = false;  // no partner: the container was ordinary text, as scanned
    }
    const qsizetype n = buf_.size();
    while (i_ < n) {
        if (!resumeAtQuote_) {
            if (at(i_, sep_)) {
                storeCell(i_);
                ss_ = i_ + sep_.size();
                i_ += sep_.size() - 1;
            }
            if (buf_[i_] == u'\r' && i_ + 1 < n && buf_[i_ + 1] == u'\n') {
                if (i_ + 2 != n || !handOverCell(i_))
                    storeCell(i_);
                endRow();
                ss_ = i_ + 2;
                ++i_;
            }
        }
        if (quoting_ && at(i_, cont_)) {
            const qsizetype open = i_ + cont_.size();
            qsizetype from = resumeAtQuote_ ? searchFrom_ : open;
            resumeAtQuote_ = false;
            const qsizetype close = findClosingContainer(from);
            if (close >= 0) {
                waitOnly_ = false;
                pending_ = buf_.mid(open, close - open);
                ss_ = close + cont_.size();
                i_ = close + cont_.size() - 1;
            } else if (!final) {
                if (guessing_) {
                    takeBackGuess();
                    waitOnly_ = true;
                    return;
                }
                if (waitOnly_) {
                    searchFrom_ = from;
                    resumeAtQuote_ = true;
                    return;
                }
                startGuess(from);
            } else {
                waitOnly_ = false;
            }
        }
        if (final && i_ == n - 1) {
            if (!handOverCell(n))
                storeCell(n);
            endRow();
            ended_ = true;
        }
        ++i_;
    }
    // The text ended with the CR LF of an earlier block: its last row holds one empty cell.
    if (final && anyText_ && !ended_) {
        storeCell(n);
        endRow();
        ended_ = true;
    }
}

void CsvScanner::dropTrailingEmptyRows()
{
    for (int r = table_.rowCount() - 1; r >= 0; --r) {
        for (int c = 0; c < table_.cellCount(r); ++c) {
            if (!table_.cell(r, c).isEmpty()) {
                table_.truncate(r + 1);
                return;
            }
        }
    }
}

int otherEncoding(int encoding)
{
    return encoding == 3 ? 2 : 3;
}

// Reads the file's lines in one encoding and hands their text, lines joined by CR LF, leading empty
// lines left out, to the scanner. A line that is not valid in the encoding ends the read: the file is
// then read whole in the other one, never with that line left out.
enum class ReadResult { Text, NoText, Undecodable, Stopped };

ReadResult readLinesInto(const QString& path, int encoding, CsvScanner& scanner, const bool* stop,
                         qsizetype scanBlock, QString& error)
{
    UserFileReader file(path);
    if (!file.open()) {
        error = file.errorString();
        return ReadResult::NoText;
    }
    // A line as long as a big row goes to the scanner as a block of its own, so that it is not copied
    // onto the text before it; not where the blocks must be the whole text.
    const bool bigLinesApart = scanBlock != std::numeric_limits<qsizetype>::max();
    QString text;
    bool started = false;
    auto takeLine = [&](QString line) {
        if (!started) {
            if (line.isEmpty())
                return;
            started = true;
            text = std::move(line);
            return;
        }
        text += kCrLf;
        if (text.size() >= scanBlock || (bigLinesApart && line.size() >= kBigRow)) {
            scanner.feed(std::move(text), false);
            text = QString();
        }
        if (text.isEmpty())
            text = std::move(line);
        else
            text += line;
    };

    // A long line is decoded piece by piece as it is read, so that its bytes and its text are not held
    // whole side by side. A UTF-8 piece ends before a lead byte, so that no character is cut.
    QByteArray bytes;  // of the current line, not decoded yet
    QString lineText;  // of the current line, decoded so far
    bool linePieces = false;
    bool lineBad = false;
    auto decodePiece = [&](QByteArray piece) {
        if (lineBad)
            return;
        QString decoded;
        if (encoding == 3) {
            // A byte-order mark is dropped at the start of a line only.
            while (linePieces && piece.startsWith("\xEF\xBB\xBF")) {
                lineText += QChar(0xFEFF);
                piece.remove(0, 3);
            }
            std::optional<QString> utf8 = decodeUtf8Strict(piece);
            if (!utf8) {
                lineBad = true;
                lineText = QString();
                return;
            }
            decoded = std::move(*utf8);
        } else {
            decoded = decodeAnsi(piece);
        }
        if (lineText.isEmpty())
            lineText = std::move(decoded);
        else
            lineText += decoded;
        linePieces = true;
    };
    auto endLine = [&] {
        decodePiece(std::move(bytes));
        bytes = QByteArray();
        if (!lineBad)
            takeLine(std::move(lineText));
        lineText = QString();
        linePieces = false;
    };
    auto decodeLongLine = [&] {
        if (bytes.size() < kLinePiece)
            return;
        // Cut before the last lead byte of a sequence, or after the last ASCII byte.
        qsizetype cut = bytes.size();
        if (encoding == 3) {
            for (qsizetype k = bytes.size() - 1; k >= bytes.size() - 4; --k) {
                const auto byte = static_cast<unsigned char>(bytes[k]);
                if ((byte & 0xC0) != 0x80) {
                    cut = byte < 0x80 ? k + 1 : k;
                    break;
                }
            }
        }
        QByteArray rest = bytes.mid(cut);
        bytes.truncate(cut);
        decodePiece(std::move(bytes));
        bytes = std::move(rest);
    };

    bool skipLf = false;
    bool first = true;
    while (true) {
        QByteArray block = file.read(kReadBlock);
        if (block.isEmpty()) {
            if (file.failed())
                error = file.errorString();
            break;
        }
        // The mark is no text in any encoding.
        if (first && detectBom(block) == Bom::Utf8)
            block.remove(0, 3);
        first = false;
        qsizetype start = 0;
        for (qsizetype i = 0; i < block.size(); ++i) {
            const char c = block[i];
            if (skipLf) {
                skipLf = false;
                if (c == '\n') {
                    start = i + 1;
                    continue;
                }
            }
            if (c != '\r' && c != '\n')
                continue;
            bytes.append(block.constData() + start, i - start);
            endLine();
            if (lineBad)
                break;
            skipLf = c == '\r';
            start = i + 1;
        }
        if (lineBad)
            break;
        bytes.append(block.constData() + start, block.size() - start);
        decodeLongLine();
        if (lineBad)
            break;
        host().pump();
        if (stop && *stop)
            return ReadResult::Stopped;
    }
    if (!lineBad && (!bytes.isEmpty() || linePieces))
        endLine();
    if (lineBad) {
        error = invalidUtf8Text();
        return ReadResult::Undecodable;
    }
    if (!started)
        return ReadResult::NoText;
    scanner.feed(std::move(text), true);
    return ReadResult::Text;
}

QString unoccupiedName(const QString& FN, const QString& word)
{
    const QString path = toPlatformPath(FN);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? contentDir() : path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    QString base = dot < 0 ? name : name.left(dot);
    if (base.isEmpty())
        base = QStringLiteral("CSVFile");
    if (!QFileInfo(folder).isDir()) {
        CreatePath(folder);
        if (!QFileInfo(folder).isDir())
            return {};
    }
    for (int n = 1;; ++n) {
        const QString candidate = folder + base + word + QString::number(n) + QStringLiteral(".csv");
        if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

bool isEmptyText(const StringMatrix& table)
{
    return table.rowCount() == 0 || (table.rowCount() == 1 && table.cellCount(0) <= 1 && table.cell(0, 0).isEmpty());
}

}  // namespace

void scanCsvText(QStringView text, const QString& Separator, const QString& Container, StringMatrix& table)
{
    table.clear();
    CsvScanner scanner(table, Separator, Container);
    scanner.feed(text.toString(), true);
    scanner.dropTrailingEmptyRows();
}

bool loadCsvMatrix(StringMatrix& table, const QString& FN, int LoadEncodingType, const QString& Separator,
                   const QString& Container, const bool* stop)
{
    return loadCsvMatrix(table, FN, LoadEncodingType, Separator, Container, stop, kScanBlock);
}

bool loadCsvMatrix(StringMatrix& table, const QString& FN, int LoadEncodingType, const QString& Separator,
                   const QString& Container, const bool* stop, qsizetype scanBlock)
{
    table.clear();
    const QString trimmed = ClearStringTails(FN);
    if (trimmed.size() <= 3)
        return true;
    const QString path = toPlatformPath(trimmed);
    // The blocks end at line breaks, so a separator or container holding one must see the whole text.
    auto holdsBreak = [](const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); };
    if (holdsBreak(Separator) || holdsBreak(Container))
        scanBlock = std::numeric_limits<qsizetype>::max();
    // A byte-order mark tells UTF-8 whatever encoding was chosen; the other one is still tried after it.
    int encoding = StartsWithUtf8Mark(path) ? 3 : LoadEncodingType;
    QString error;
    for (int attempt = 0; attempt < 2; ++attempt) {
        error.clear();
        CsvScanner scanner(table, Separator, Container);
        const ReadResult read = readLinesInto(path, encoding, scanner, stop, scanBlock, error);
        if (read == ReadResult::Stopped) {
            table.clear();
            return false;
        }
        if (read == ReadResult::Text) {
            scanner.dropTrailingEmptyRows();
            return true;
        }
        table.clear();
        if (error == outOfMemoryText())
            break;  // too big to read: no other encoding makes it smaller
        encoding = otherEncoding(encoding);
    }
    return error.isEmpty();
}

bool saveCsvMatrix(const StringMatrix& table, const QString& FN, int SaveEncodingType, const QString& Separator,
                   const QString& Container, bool writeEmpty, const bool* stop)
{
    const QString path = toPlatformPath(FN);
    if (!path.contains(u'/') || (!writeEmpty && isEmptyText(table)))
        return false;
    CreatePath(folderOf(path));
    SafeFileWriter writer(path);
    auto encode = [SaveEncodingType](const QString& text) {
        return SaveEncodingType == 2 ? encodeAnsi(text) : encodeUtf8(text, false);
    };
    bool ok = writer.open();
    const QString doubled = Container + Container;
    QString chunk;
    for (int r = 0; ok && r < table.rowCount(); ++r) {
        if (r > 0)
            chunk += kCrLf;
        for (int c = 0; c < table.cellCount(r); ++c) {
            if (c > 0)
                chunk += Separator;
            const QStringView cell = table.cell(r, c);
            if (Container.isEmpty() || cell.isEmpty()) {
                chunk += cell;
            } else {
                chunk += Container;
                chunk += cell.contains(Container) ? cell.toString().replace(Container, doubled) : cell.toString();
                chunk += Container;
            }
        }
        if (chunk.size() >= kWriteBlock) {
            ok = writer.write(encode(chunk));
            chunk.resize(0);
            host().pump();
            if (stop && *stop) {
                writer.cancel();
                return false;
            }
        }
    }
    ok = ok && writer.write(encode(chunk)) && writer.commit();
    if (!ok) {
        const QString reason = writer.errorString();
        writer.cancel();
        host().message(saveFailureMessage(path, reason));
    }
    return ok;
}

bool CsvFileTables::LoadMainCSV(const QString& FN, int LoadEncodingType, const QString& Separator,
                                const QString& Container)
{
    return loadCsvMatrix(t_MainCSV, FN, LoadEncodingType, Separator, Container, stop);
}

bool CsvFileTables::LoadAdditionalCSV(const QString& FN, int LoadEncodingType, const QString& Separator,
                                      const QString& Container)
{
    return loadCsvMatrix(t_AdditionalCSV, FN, LoadEncodingType, Separator, Container, stop);
}

bool CsvFileTables::SaveMainCSV(const QString& FN, int SaveEncodingType, const QString& Separator,
                                const QString& Container)
{
    return saveCsvMatrix(t_MainCSV, FN, SaveEncodingType, Separator, Container, false, stop);
}

bool CsvFileTables::SaveResultCSV(const QString& FN, int SaveEncodingType, const QString& Separator,
                                  const QString& Container)
{
    return saveCsvMatrix(t_ResultCSV, FN, SaveEncodingType, Separator, Container, true, stop);
}

QString GETUnoccupiedFNForCSVResult(const QString& FN)
{
    return unoccupiedName(FN, QStringLiteral("_Result"));
}

QString GETUnoccupiedFNForCSVMerging(const QString& FN)
{
    return unoccupiedName(FN, QStringLiteral("_Merged"));
}

}  // namespace korvel
