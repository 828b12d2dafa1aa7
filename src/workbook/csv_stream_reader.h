#pragma once

#include <QString>

#include <cstddef>

namespace korvel {

class StringGrid;

enum class StreamedLoad {
    Done,     // the whole file was parsed into the grid
    Stopped,  // stopped from the progress window; the rows read so far stay
    // This file needs the whole-text reader: it could not be opened or read, it holds an invalid
    // sequence, a byte-order mark other than UTF-8's in ANSI, or no text at all. The grid may hold
    // part of it and must be cleared.
    NotHandled,
};

// The grid loader for big files: reads FN in blocks of `blockBytes`, decodes them (EncodingIndex 3
// UTF-8, else Windows-1251), makes every line break CR LF and parses each run of whole rows as soon as
// it is there, so that neither the bytes nor the text of the file are ever held whole. The grid gets
// the same cells as LoadCSVStringToStringGridTable on the text LoadFileToStrSL reads. With an ASCII
// separator and container the file is mapped and cut into runs of rows in its bytes; with more than
// one of workerThreads() and more than one block, the runs are decoded and parsed side by side. SG has
// been cleared to 33 × 33 with numbers; shows the progress window. Reports only a row too wide.
StreamedLoad streamCsvFileToGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                                 const QString& Container, StringGrid& SG, std::size_t blockBytes = 2u << 20);

}  // namespace korvel
