#pragma once

#include <QString>

namespace korvel {

// How deep closed "[COPY:" blocks may nest: deeper ones leave the whole text as it was, which keeps
// the expansion linear in the text's length.
constexpr int kMaxCopyNesting = 64;

// True when closed "[COPY:" blocks nest deeper than kMaxCopyNesting in str.
bool copyBlocksNestTooDeep(const QString& str);

// str with every "[COPY:" start "|" count "]" text "[/COPY]" block replaced by the part of its text
// that start and count select (innermost blocks first), in one pass; an unclosed block stays as
// written, and a result is not read again for tags. str as it is when its blocks nest too deep.
// Never raises or reports.
QString COPY_MACRO(const QString& str);

}  // namespace korvel
