#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <optional>

// Reading a file the user named: in a file dialog, on the command line, in a project's file list, in an
// automator line, in a rule line, in a workbook import. Every reader of such a path goes through here:
// - only a regular file is opened. A FIFO would block open() for good, a device such as /dev/zero reads
//   without end, a folder has nothing to read; these get a clear Russian message instead;
// - no more than a bound of bytes is read (userFileReadLimit()), so that a huge file or one that grows
//   while it is read ends in the out-of-memory message, not after gigabytes.
// Error texts are Russian and fit into the readers' messages: "Ошибка открытия файла X (" + text + ")!".
namespace korvel {

// The most bytes a reader takes from one file: a quarter of the physical memory (the text of a file
// takes twice its bytes, the grid about as much again), at least 256 MiB.
qint64 userFileReadLimit();
// For tests: userFileReadLimit() gives `limit` from now on; 0 gives the memory-derived bound again.
void setUserFileReadLimitForTests(qint64 limit);

// Empty when `path` names a regular file (after symbolic links), else why not: "файл не найден", "это
// папка, а не файл", "это не обычный файл (канал или устройство)". For readers that hand the path to a
// library; never opens the file.
QString regularFileProblem(const QString& path);

// A user-named file open for reading that stops at `limit` bytes. Read it as any QIODevice; a read
// past the limit fails (read() returns -1) and tooLarge() says why.
class UserFileReader final : public QIODevice {
public:
    explicit UserFileReader(const QString& path, qint64 limit = userFileReadLimit());
    ~UserFileReader() override;

    // Opens the file read-only when it is a regular file no larger than the limit, without ever
    // blocking; false with errorString() set (outOfMemoryText() for a file over the limit).
    bool open(OpenMode mode = ReadOnly) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

    // True once a read failed; tooLarge(): because it reached past the limit (the file grew).
    bool failed() const { return failed_; }
    bool tooLarge() const { return tooLarge_; }
    QString fileName() const { return file_.fileName(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile file_;
    qint64 limit_;
    bool failed_ = false;
    bool tooLarge_ = false;
};

// The whole of a user-named file through UserFileReader; nullopt with `error` set (Russian) when it
// cannot be opened or read or is larger than `limit`. Never reports.
std::optional<QByteArray> readUserFile(const QString& path, QString& error, qint64 limit = userFileReadLimit());

}  // namespace korvel
