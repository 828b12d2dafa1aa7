#include "filetools/batch_run.h"

#include "filetools/csv_tables.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

qint64 products(const StringMatrix& table)
{
    return std::max(0, table.rowCount() - 1);
}

int filesPercent(qsizetype done, qsizetype files)
{
    return int(std::nearbyint(100.0 * double(done) / double(files)));
}

bool stopped(const BatchSettings& s)
{
    return s.stop && *s.stop;
}

const QString kBatchStopped = QStringLiteral("Обработка остановлена");

}  // namespace

QStringList batchActionList(const QString& script)
{
    QStringList actions;
    for (const QString& line : splitLines(script)) {
        const QString trimmed = ClearStringTails(line);
        if (!trimmed.isEmpty())
            actions << trimmed;
    }
    return actions;
}

QString batchResultPath(const QString& path)
{
    const QString p = toPlatformPath(path);
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash < 0 ? p : p.left(slash + 1) + QStringLiteral("Result/") + p.mid(slash + 1);
}

BatchResult runBatch(const BatchSettings& s, const BatchReport& report)
{
    BatchResult result;
    if (s.files.isEmpty()) {
        host().message(QStringLiteral("Добавьте хотя бы 1 файл для обработки"));
        return result;
    }
    auto log = [&](const QString& line) {
        report.log(line);
        host().pump();
    };
    const QStringList actions = batchActionList(s.script);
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
        if (tables.LoadMainCSV(path, s.loadEncoding, s.loadSeparator, s.loadContainer)) {
            StringMatrix& table = tables.t_MainCSV;
            log(QStringLiteral("Файл ") + path + QStringLiteral(" загружен (") + QString::number(table.rowCount()) +
                QStringLiteral(" строк)"));
            result.loaded += products(table);
            for (const QString& action : actions) {
                if (stopped(s))
                    break;
                log(QStringLiteral("Запуск обработки: ") + action);
                runBatchAction(table, action, context);
                log(QStringLiteral("Обработка завершена: ") + action);
            }
            if (stopped(s))
                break;
            const QString target = batchResultPath(path);
            const QString rows = QString::number(table.rowCount());
            // An empty table writes nothing; a failed write keeps whatever was there; neither is listed.
            if (tables.SaveMainCSV(target, s.saveEncoding, s.saveSeparator, s.saveContainer)) {
                result.saved += products(table);
                log(QStringLiteral("Файл ") + target + QStringLiteral(" сохранен (") + rows +
                    QStringLiteral(" строк)"));
                result.resultFiles << target;
            } else {
                log(QStringLiteral("Файл ") + target + QStringLiteral(" НЕ сохранен (") + rows +
                    QStringLiteral(" строк)"));
            }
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
    for (qsizetype k = 0; k < s.files.size(); ++k) {
        host().pump();
        if (stopped(s)) {
            report.log(kBatchStopped);
            return total;
        }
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
