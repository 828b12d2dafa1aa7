#pragma once

#include <QString>
#include <QStringList>

// The reading of an images cell that the image download and the image renaming share.
namespace korvel {

// The elements of an images cell, untrimmed: the cell split at `separator` and at every lone CR or LF;
// a CR LF pair joins the texts around it. Empty elements are kept (the callers drop them).
QStringList imageCellElements(const QString& cell, const QString& separator);

}  // namespace korvel
