#include "workbook/safe_file.h"

#include <cerrno>

#include <unistd.h>

namespace korvel {

SafeFileWriter::SafeFileWriter(const QString& path) : file_(path) {}

bool SafeFileWriter::open()
{
    if (!file_.open(QIODevice::WriteOnly)) {
        fail(file_.errorString());
        return false;
    }
    return true;
}

bool SafeFileWriter::write(QByteArrayView bytes)
{
    if (failed_)
        return false;
    if (bytes.isEmpty())
        return true;
    if (file_.write(bytes.data(), bytes.size()) != bytes.size()) {
        fail(file_.errorString());
        return false;
    }
    written_ += bytes.size();
    return true;
}

bool SafeFileWriter::commit()
{
    if (failed_ || !file_.isOpen()) {
        cancel();
        return false;
    }
    // QSaveFile::commit() in Qt 6.4 renames even when its own final flush fails (a full disk), so the
    // buffer is flushed and the size checked here, before the rename can happen.
    if (!file_.flush()) {
        fail(file_.errorString());
        return false;
    }
    if (::fsync(file_.handle()) != 0) {
        fail(qt_error_string(errno));
        return false;
    }
    if (file_.size() != written_) {
        fail(QStringLiteral("written %1 of %2 bytes").arg(file_.size()).arg(written_));
        return false;
    }
    if (!file_.commit()) {
        fail(file_.errorString());
        return false;
    }
    return true;
}

void SafeFileWriter::cancel()
{
    if (file_.isOpen())
        file_.cancelWriting();
    file_.commit();  // with writing cancelled this only removes the temporary file
}

void SafeFileWriter::fail(const QString& message)
{
    if (!failed_)
        error_ = message;
    failed_ = true;
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit();
    }
}

bool saveFileSafely(const QString& path, QByteArrayView bytes, QString* error)
{
    SafeFileWriter writer(path);
    const bool ok = writer.open() && writer.write(bytes) && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

}  // namespace korvel
