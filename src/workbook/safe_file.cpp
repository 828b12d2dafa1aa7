#include "workbook/safe_file.h"

#include "workbook/error_texts.h"
#include "workbook/user_file.h"

#include <QFileInfo>

#include <limits>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace korvel {

namespace {

// Why nothing can be made in `folder`, which does not exist: its nearest existing ancestor is a file,
// or cannot be written (a read-only file system, no right); "" when nothing is in the way.
QString missingFolderProblem(const QString& folder)
{
    QFileInfo up(folder);
    while (!up.exists() && !up.isRoot() && up.absolutePath() != up.absoluteFilePath())
        up = QFileInfo(up.absolutePath());
    if (!up.exists())
        return {};
    if (!up.isDir())
        return systemErrorText(ENOTDIR);
    if (::access(QFile::encodeName(up.absoluteFilePath()).constData(), W_OK) != 0)
        return systemErrorText(errno);
    return {};
}

}  // namespace

SafeFileWriter::SafeFileWriter(const QString& path) : file_(path) {}

bool SafeFileWriter::open()
{
    if (!file_.open(QIODevice::WriteOnly)) {
        fail(openProblem());
        return false;
    }
    return true;
}

QString SafeFileWriter::openProblem() const
{
    // Qt's own texts for these cases are English and name no cause: say which file or folder is in the
    // way and why.
    const QFileInfo target(file_.fileName());
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString why = missingFolderProblem(folder);
        return QStringLiteral("нет папки ") + folder + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    }
    if (target.exists() && ::access(QFile::encodeName(target.absoluteFilePath()).constData(), W_OK) != 0)
        return errno == EACCES ? QStringLiteral("файл только для чтения") : systemErrorText(errno);
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("запись в папку ") + folder + QStringLiteral(" невозможна: ") + systemErrorText(errno);
    return russianErrorText(file_.errorString());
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
    return startWriteBack();
}

bool SafeFileWriter::startWriteBack()
{
    // A big file goes to the disk while it is being written, so that the fsync of commit() waits for
    // the last piece only.
    constexpr qint64 kStep = 8 << 20;
    if (written_ - writeBackFrom_ < kStep)
        return true;
    errno = 0;
    if (!file_.flush()) {
        fail(lastErrorText());
        return false;
    }
    ::sync_file_range(file_.handle(), writeBackFrom_, written_ - writeBackFrom_, SYNC_FILE_RANGE_WRITE);
    writeBackFrom_ = written_;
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

bool copyFileSafely(const QString& from, const QString& path, QString* error)
{
    UserFileReader source(from, std::numeric_limits<qint64>::max());
    SafeFileWriter writer(path);
    auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!source.open())
        return failed(source.errorString());
    if (!writer.open())
        return failed(writer.errorString());
    writer.file().setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(block.data(), block.size());
        if (got < 0) {
            writer.cancel();
            return failed(source.errorString());
        }
        if (got == 0)
            break;
        if (!writer.write(QByteArrayView(block.constData(), got)))
            return failed(writer.errorString());
    }
    return writer.commit() || failed(writer.errorString());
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
