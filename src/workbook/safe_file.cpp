#include "workbook/safe_file.h"

#include "workbook/error_texts.h"

#include <cerrno>

#include <unistd.h>

namespace korvel {

SafeFileWriter::SafeFileWriter(const QString& path) : file_(path) {}

bool SafeFileWriter::open()
{
    if (!file_.open(QIODevice::WriteOnly)) {
        fail(russianErrorText(file_.errorString()));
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
    errno = 0;
    if (file_.write(bytes.data(), bytes.size()) != bytes.size()) {
        fail(lastErrorText());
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
    errno = 0;
    if (!file_.flush()) {
        fail(lastErrorText());
        return false;
    }
    if (::fsync(file_.handle()) != 0) {
        fail(systemErrorText(errno));
        return false;
    }
    if (file_.size() != written_) {
        fail(QStringLiteral("на диск записано %1 байт из %2").arg(file_.size()).arg(written_));
        return false;
    }
    if (!file_.commit()) {
        fail(russianErrorText(file_.errorString()));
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

QString SafeFileWriter::lastErrorText() const
{
    // A write straight through (a big piece) leaves QFileDevice's error text unset: errno knows.
    return errno != 0 ? systemErrorText(errno) : russianErrorText(file_.errorString());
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

QString saveFailureMessage(const QString& name, const QString& reason)
{
    const QString why = !reason.isEmpty() ? reason
                                          : QStringLiteral("Файл слишком большой / кончилось место на диске / вы открыли "
                                                           "файл с таким именем в сторонней программе, что заблокировало "
                                                           "запись в него");
    return QStringLiteral("Не удалось сохранить файл ") + name + QStringLiteral("!\r\n(") + why + u')';
}

}  // namespace korvel
