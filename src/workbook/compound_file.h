#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Streams of an OLE compound file (the container of XLS workbooks).
namespace korvel {

// The stream `name` (compared without case) of the compound file `bytes`; std::nullopt when the file
// is no compound file, is damaged, or holds no such stream. Never reports.
std::optional<QByteArray> compoundFileStream(const QByteArray& bytes, const QString& name);

}  // namespace korvel
