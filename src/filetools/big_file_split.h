#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The splitter of CSV files too big to load: parts of a fixed number of rows beside the source, each
// starting with the source's header rows, streamed so that memory stays flat whatever the size.
namespace korvel {

struct BigFileSplitSettings {
    QString fileName;
    // UTF-8 when the file's start reads as UTF-8, otherwise ANSI; a file that starts with a UTF-8
    // byte-order mark is read as UTF-8 either way when its start reads as such.
    bool readUtf8 = true;
    bool writeUtf8 = true;  // UTF-8 with a byte-order mark, otherwise ANSI
    int headerRows = 1;     // H
    int rowsPerPart = 10000;  // R
};

struct BigFileSplitResult {
    QStringList parts;  // the parts written, in order
    int blocksRead = 0;
};

// The name of part k of FN: its folder, its name without the extension, "_Crafted_", k, "." and the
// extension ("" when the name has no ".").
QString bigFilePartName(const QString& FN, int k);

// A quoted cell longer than this is taken for a container without its partner, and header rows
// longer than this for a file without line breaks: the run ends with a message instead of making the
// rest of the file one row or holding it in memory.
constexpr qint64 kMaxQuotedRunBytes = 16 * 1024 * 1024;

// Cuts the file into parts of R rows behind its first H rows (trimmed). A row ends at CR, CR LF or a
// lone LF outside double-quoted runs (a doubled quote does not close a run); line breaks are written
// as CR LF, one after every row. What remains after the last full part, when not blank, is the last
// part (the file's final line break ends its last row; it adds no empty one). `progress` gets
// the blocks read (of 10,000,000 characters, each counted as it starts, and the read that finds the end
// of the file) and the parts written, at each block and part; events are pumped there and `stop`
// polled as the file is read and after every part: a stop keeps the parts written and writes no last
// part.
// `started` runs once the file is found, before anything is read; `partWritten` gets each part's name
// as soon as it is written. Every part is written through a
// temporary file. Reports a missing file, a failed open and a runaway quoted run; a part that cannot
// be written is reported with its name and reason (and, when a file of that name was there before, that
// it is left from an earlier run) and the run goes on. The source's encoding is told from its start
// (TryReadUTF8), whatever its size.
BigFileSplitResult splitBigFile(const BigFileSplitSettings& settings,
                                const std::function<void(int blocks, int parts)>& progress, const bool& stop,
                                const std::function<void(const QString& part)>& partWritten = {},
                                const std::function<void()>& started = {});

}  // namespace korvel
