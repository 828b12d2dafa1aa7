#pragma once

#include "workbook/run_pump.h"

#include <QString>
#include <QStringList>

// What the compare and the merge of CSV files share: the file list of a run and its progress.
namespace korvel {

// The lines of a run's file list that name an existing file (a pipe or device too, not a folder) or
// begin with "http", trimmed, in list order.
QStringList usableFileLines(const QString& FilePaths);
// `what` + " (" + line + ")!", and on a line of its own in brackets why the file cannot be read when
// it is no regular file ("это не обычный файл (канал или устройство)") or is gone.
QString fileLoadFailure(const QString& what, const QString& line);

// The progress window of a file run over `files` files, shown for the scope of the object; the stop
// flag is the window's (t_MainGaugeStop), which showing it clears.
class FileRunProgress {
public:
    explicit FileRunProgress(int files);
    ~FileRunProgress();
    FileRunProgress(const FileRunProgress&) = delete;
    FileRunProgress& operator=(const FileRunProgress&) = delete;

    // The flag the loaders and writers poll.
    const bool* stopFlag() const;
    bool stopped() const;
    // File `file` (from 0) has done `done` of `total` rows; pumps events every so many rows, and once
    // a short time has passed since the last pump. False when the user stopped the run.
    bool step(int file, qint64 done, qint64 total);

private:
    int files_;
    RunPump pump_;
};

// The message of a stopped run.
inline const QString kFileRunStopped = QStringLiteral("Обработка остановлена, файл результата не записан.");

}  // namespace korvel
