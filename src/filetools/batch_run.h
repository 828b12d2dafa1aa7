#pragma once

#include "filetools/batch_actions.h"

#include <QString>
#include <QStringList>

#include <functional>

// The batch processing of CSV files: one script of actions applied to every listed file, each result
// written under the same name into a "Result" folder beside the file.
namespace korvel {

struct BatchSettings {
    QStringList files;
    QString script;  // one action a line
    int loadEncoding = 3;
    QString loadSeparator = QStringLiteral(";");
    QString loadContainer = QStringLiteral("\"");
    int saveEncoding = 3;
    QString saveSeparator = QStringLiteral(";");
    QString saveContainer = QStringLiteral("\"");
    FilterRowsSettings filter;
    // Polled before every file and action: a run stopped part-way writes no result of the file it was on.
    const bool* stop = nullptr;
};

// What the run tells its window as it goes; events are pumped after each call.
struct BatchReport {
    std::function<void(const QString&)> log = [](const QString&) {};
    // Rows minus one per file, loaded and saved so far.
    std::function<void(qint64 loaded, qint64 saved)> counters = [](qint64, qint64) {};
    std::function<void(int)> filesGauge = [](int) {};
    std::function<void(int)> actionGauge = [](int) {};
};

struct BatchResult {
    QStringList resultFiles;  // the results this run wrote, in list order
    qint64 loaded = 0;
    qint64 saved = 0;
};

// A line of the script, trimmed, with its number in the script (from 1, empty lines counted).
struct BatchScriptLine {
    int number = 0;
    QString text;
};
// The script's lines, trimmed, empty ones left out.
QList<BatchScriptLine> batchActionList(const QString& script);
// The result path of an input path: "Result/" inserted after its last "/" (unchanged without one).
QString batchResultPath(const QString& path);

// Runs the script on every file. A file that cannot be read is skipped. A file whose script line was
// refused, or on which the run stopped, is not saved, and the log names the file and the line; a result
// that is empty, cannot be written or would be written over a file of the list (read or still to be
// read) is logged as not saved; none of these is listed. A stop is logged ("Обработка остановлена").
// Reports only an empty file list ("Добавьте хотя бы 1 файл для обработки").
BatchResult runBatch(const BatchSettings& settings, const BatchReport& report);

// "Посчитать товары": rows minus one of every readable file, each logged, until a stop; the total is
// returned (-1 and "Добавьте хотя бы 1 файл в список выше" for an empty list).
qint64 countBatchProducts(const BatchSettings& settings, const BatchReport& report);

}  // namespace korvel
