/*
 * Runs a script of batch actions over a list of CSV files and counts their products. runBatch
 * loads each file into one reused CsvFileTables, runs every script line on its main table through
 * runBatchAction with one context for the whole run, so "mutually" keys carry from file to file,
 * then saves the result beside the file or logs why not. The stop flag is polled before each file
 * and each line; a file stopped part-way is not saved. Counters count rows minus the header.
 */
#include "filetools/batch_run.h"

#include "filetools/csv_tables.h"
#include "filetools/file_identity.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

qint64 products(const StringMatrix& table)
{
    // An empty table counts 0, not -1.
    return std::max(0, table.rowCount() - 1);
}

int filesPercent(qsizetype done, qsizetype files)
{
    // Callers only get here with a non-empty list; 3 of 7 files gives 43.
    return int(std::nearbyint(100.0 * double(done) / double(files)));
}

bool stopped(const BatchSettings& s)
{
    // Without a stop flag the run is never stopped.
    return s.stop && *s.stop;
}

const QString kBatchStopped = QStringLiteral("Обработка остановлена");

QString notProcessed(const QString& path, const QString& why)
{
    return QStringLiteral("Файл ") + path + QStringLiteral(" не обработан: ") + why
           + QStringLiteral(". Результат не сохранен.");
}

// Runs the script on the table of the file at `path`: "" when every line did its work, else the log
// line that says why the file is not to be saved (a line refused, or the run stopped after a line).
QString runScript(StringMatrix& table, const QString& path, const QList<BatchScriptLine>& lines,
                  BatchActionContext& context, const BatchSettings& s, const std::function<void(const QString&)>& log)
{
    // Remembers the last line started so a stop can name it.
    const BatchScriptLine* last = nullptr;
    for (const BatchScriptLine& line : lines) {
        // A stop during the last line is not seen here but after the loop, and still keeps the
        // file from being saved.
        if (stopped(s))
            break;
        last = &line;
        log(QStringLiteral("Запуск обработки: ") + line.text);
        const QString refusal = runBatchAction(table, line.text, context);
        // A refusal skips the remaining lines of this file.
        if (!refusal.isEmpty()) {
            return notProcessed(path, QStringLiteral("строка %1 (%2) не выполнена: ").arg(line.number).arg(line.text)
                                          + refusal);
        }
        log(QStringLiteral("Обработка завершена: ") + line.text);
    }
    if (!stopped(s))
        return {};
    return notProcessed(path, last ? QStringLiteral("обработка остановлена после строки %1 (%2)")
                                         .arg(last->number)
                                         .arg(last->text)
                                   : QStringLiteral("обработка остановлена"));
}

// Writes the table into the result folder beside `path`, unless the result would be written over a
// listed file; logs what became of it.
void saveResult(CsvFileTables& tables, const QString& path, const QSet<FileIdentity>& listed, const BatchSettings& s,
                BatchResult& result, const std::function<void(const QString&)>& log)
{
    const QString target = batchResultPath(path);
    const QString rows = QString::number(tables.t_MainCSV.rowCount());
    // Compared with identities taken before any result was written, so a file still to be read is
    // not overwritten.
    if (listed.contains(fileIdentity(target))) {
        log(QStringLiteral("Файл ") + target
            + QStringLiteral(" НЕ сохранен: этот файл есть в списке обрабатываемых, результат не записан поверх него"));
        return;
    }
    // An empty table writes nothing; a failed write keeps whatever was there; neither is listed.
    if (!tables.SaveMainCSV(target, s.saveEncoding, s.saveSeparator, s.saveContainer)) {
        log(QStringLiteral("Файл ") + target + QStringLiteral(" НЕ сохранен (") + rows + QStringLiteral(" строк)"));
        return;
    }
    // Only a successful write adds to the saved count and the result list.
    result.saved += products(tables.t_MainCSV);
    log(QStringLiteral("Файл ") + target + QStringLiteral(" сохранен (") + rows + QStringLiteral(" строк)"));
    result.resultFiles << target;
}

}  // namespace

QList<BatchScriptLine> batchActionList(const QString& script)
{
    QList<BatchScriptLine> actions;
    const QStringList lines = splitLines(script);
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = ClearStringTails(lines[i]);
        // The number counts empty lines too, so a logged line number points into the script as
        // written.
        if (!trimmed.isEmpty())
            actions.append({i + 1, trimmed});
    }
    return actions;
}

QString batchResultPath(const QString& path)
{
    const QString p = toPlatformPath(path);
    const qsizetype slash = p.lastIndexOf(u'/');
    // "/d/a.csv" gives "/d/Result/a.csv".
    return slash < 0 ? p : p.left(slash + 1) + QStringLiteral("Result/") + p.mid(slash + 1);
}

BatchResult runBatch(const BatchSettings& s, const BatchReport& report)
{
    BatchResult result;
    if (s.files.isEmpty()) {
        host().message(QStringLiteral("Добавьте хотя бы 1 файл для обработки"));
        return result;
    }
    // Each log line also pumps events so the window updates during long runs.
    auto log = [&](const QString& line) {
        report.log(line);
        host().pump();
    };
    const QList<BatchScriptLine> actions = batchActionList(s.script);
    // The listed files as they are before any result is written: none of them is written over.
    QSet<FileIdentity> listed;
    // Taken once, before any result exists, so results of this run cannot pass for listed files.
    for (const QString& file : s.files)
        listed.insert(fileIdentity(toPlatformPath(ClearStringTails(file))));
    // One context for all files: the DelDup keys and the pump last the whole run.
    BatchActionContext context;
    context.filter = s.filter;
    context.log = report.log;
    context.gauge = report.actionGauge;
    CsvFileTables tables;
    tables.stop = s.stop;
    bool firstFile = true;
    for (qsizetype k = 0; k < s.files.size() && !stopped(s); ++k) {
        const QString& path = s.files[k];
        if (!firstFile)
            report.log(QStringLiteral("-------"));
        firstFile = false;
        log(QStringLiteral("Загружаем файл ") + path);
        // A file that fails to load only moves the files gauge.
        if (tables.LoadMainCSV(path, s.loadEncoding, s.loadSeparator, s.loadContainer)) {
            StringMatrix& table = tables.t_MainCSV;
            log(QStringLiteral("Файл ") + path + QStringLiteral(" загружен (") + QString::number(table.rowCount()) +
                QStringLiteral(" строк)"));
            result.loaded += products(table);
            if (const QString why = runScript(table, path, actions, context, s, log); !why.isEmpty())
                log(why);
            else
                saveResult(tables, path, listed, s, result, log);
            report.counters(result.loaded, result.saved);
        }
        report.filesGauge(filesPercent(k + 1, s.files.size()));
    }
    if (stopped(s))
        report.log(kBatchStopped);
    report.counters(result.loaded, result.saved);
    return result;
}

qint64 countBatchProducts(const BatchSettings& s, const BatchReport& report)
{
    if (s.files.isEmpty()) {
        host().message(QStringLiteral("Добавьте хотя бы 1 файл в список выше"));
        return -1;
    }
    qint64 total = 0;
    StringMatrix table;
    // The stop is polled before each file; a stopped count returns the total so far without the
    // closing lines.
    for (qsizetype k = 0; k < s.files.size(); ++k) {
        host().pump();
        if (stopped(s)) {
            report.log(kBatchStopped);
            return total;
        }
        // The stop flag goes to the loader too, so a long file can be cut short.
        if (loadCsvMatrix(table, s.files[k], s.loadEncoding, s.loadSeparator, s.loadContainer, s.stop)) {
            const qint64 n = products(table);
            report.log(s.files[k] + QStringLiteral(": ") + QString::number(n));
            total += n;
            report.counters(total, -1);
            host().pump();
        }
        report.filesGauge(filesPercent(k + 1, s.files.size()));
    }
    report.log(QStringLiteral("---"));
    report.log(QStringLiteral("Всего товаров: ") + QString::number(total));
    return total;
}

}  // namespace korvel
