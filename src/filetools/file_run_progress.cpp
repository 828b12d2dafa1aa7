/*
 * Filters a run's file list, words load failures and drives the progress window of a file run.
 * FileRunProgress shows the window when it is made and closes it when it is destroyed. step turns
 * one file's row count into an overall percent and pumps events only when the pump says it is due.
 * It returns whether the stop flag is still clear.
 */
#include "filetools/file_run_progress.h"

#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QFileInfo>

namespace korvel {

QStringList usableFileLines(const QString& FilePaths)
{
    QStringList lines;
    for (const QString& line : splitLines(FilePaths)) {
        const QString trimmed = ClearStringTails(line);
        if (trimmed.isEmpty())
            continue;
        // A pipe or a device stays in the list: its load fails and says what it is, rather than the
        // run counting one file too few.
        const QFileInfo info(toPlatformPath(trimmed));
        // The "http" test ignores letter case.
        if ((info.exists() && !info.isDir()) || trimmed.toLower().startsWith(QStringLiteral("http")))
            lines << trimmed;
    }
    return lines;
}

QString fileLoadFailure(const QString& what, const QString& line)
{
    const QString problem = regularFileProblem(toPlatformPath(line));
    return what + QStringLiteral(" (") + line + QStringLiteral(")!")
           + (problem.isEmpty() || line.toLower().startsWith(QStringLiteral("http"))
                  ? QString()
                  : QStringLiteral("\r\n(") + problem + QStringLiteral(")"));
}

// Files are clamped to at least one, so step never divides by zero.
FileRunProgress::FileRunProgress(int files) : files_(std::max(1, files)), pump_(4096)
{
    host().showProgress();
    host().setProgress(0);
}

FileRunProgress::~FileRunProgress()
{
    host().closeProgress();
}

const bool* FileRunProgress::stopFlag() const
{
    return &t_MainGaugeStop;
}

bool FileRunProgress::stopped() const
{
    return t_MainGaugeStop;
}

bool FileRunProgress::step(int file, qint64 done, qint64 total)
{
    if (!pump_.due(done))
        return !t_MainGaugeStop;
    const qint64 within = total > 0 ? 100 * done / total : 0;
    // Example: with 4 files, file 1 and 50 of 100 rows done, this gives (100 + 50) / 4 = 37
    // percent.
    host().setProgress(int((100 * qint64(file) + within) / files_));
    pump_.pump();
    return !t_MainGaugeStop;
}

}  // namespace korvel
