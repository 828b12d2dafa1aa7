#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>
#include <QString>

// The one way the program writes a user's or its own file: a temporary file in the target folder,
// every write checked, a flush and a size check before the rename. A failed or cancelled save leaves
// the file that was there whole. Error texts are Russian for the common system errors (error_texts.h),
// so they fit into the program's messages as they stand.
namespace korvel {

class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString& path);
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Opens the temporary file; false with errorString() set (a missing folder, a read-only file or
    // folder are named as such, in Russian).
    bool open();
    // Appends bytes; false (and every later call false) once a write failed.
    bool write(QByteArrayView bytes);
    // Flushes, checks that every byte reached the disk and renames over the target; false leaves the
    // old file as it was. Never reports.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void cancel();

    QString errorString() const { return error_; }
    qint64 written() const { return written_; }
    // For setPermissions and the like before commit.
    QSaveFile& file() { return file_; }

private:
    void fail(const QString& message);
    QString openProblem() const;
    QString lastErrorText() const;
    bool startWriteBack();

    QSaveFile file_;
    qint64 written_ = 0;
    qint64 writeBackFrom_ = 0;
    bool failed_ = false;
    QString error_;
};

// Writes `bytes` as the whole file at `path` through SafeFileWriter; false with `error` set when any
// step failed. Never reports.
bool saveFileSafely(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// Copies the regular file `from` to `path` block by block through SafeFileWriter, readable by the
// owner only; false with `error` set when any step failed (the file at `path` then stays as it was).
// Never reports.
bool copyFileSafely(const QString& from, const QString& path, QString* error = nullptr);

// "Не удалось сохранить файл " + name + "!" + CR LF + "(" + reason + ")": the message of a failed save of
// a user's file. Without a reason, the usual causes are listed in its place.
QString saveFailureMessage(const QString& name, const QString& reason);

}  // namespace korvel
