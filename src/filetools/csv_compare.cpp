/*
 * Finds the data rows of additional CSV files whose key cell matches no data row of the main file
 * and collects them in one result file. CompareCSVFiles loads the main file once and builds one
 * MainColumnIndexes over it. It then loads each additional file in turn into the same table slot
 * and passes it to CompareMainAndAdditionalCSVs, which appends the unmatched rows to t_ResultCSV.
 * The progress window and the tables share a stop flag, so loading, comparing and saving can each
 * end the run.
 */
#include "filetools/csv_compare.h"

#include "filetools/file_run_progress.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"

namespace korvel {

KeyColumnIndex& MainColumnIndexes::column(int column)
{
    // Built on first request and kept; the returned reference stays valid because the index lives
    // on the heap.
    std::unique_ptr<KeyColumnIndex>& index = indexes_[column];
    if (!index)
        index = std::make_unique<KeyColumnIndex>(main_, column);
    return *index;
}

KeyColumnIndex* MainColumnIndexes::existing(int column) const
{
    const auto it = indexes_.find(column);
    return it == indexes_.end() ? nullptr : it->second.get();
}

int CompareMainAndAdditionalCSVs(CsvFileTables& tables, const QString& KeyColumnsValues, MainColumnIndexes& indexes,
                                 FileRunProgress* progress, int file)
{
    StringMatrix& main = tables.t_MainCSV;
    const StringMatrix& additional = tables.t_AdditionalCSV;
    const QList<KeyPair> pairs = resolveKeyColumns(KeyColumnsValues, main, additional);
    // No key pair, or an empty header row on either side, leaves nothing to compare: 0 rows, not a
    // stop.
    if (pairs.isEmpty() || main.cellCount(0) == 0 || additional.cellCount(0) == 0)
        return 0;
    alignHeaders(main, additional);
    int written = 0;
    const int rows = additional.rowCount();
    // Row 0 is the header, so data rows start at 1; a match through any one key pair keeps the row
    // out of the result.
    for (int r = 1; r < rows; ++r) {
        if (progress && !progress->step(file, r, rows))
            return -1;
        bool matched = false;
        for (const KeyPair& pair : pairs) {
            if (indexes.column(pair.main).firstRow(additional.cell(r, pair.additional)) >= 0) {
                matched = true;
                break;
            }
        }
        if (!matched) {
            tables.t_ResultCSV.appendRowOf(additional, r);
            ++written;
        }
    }
    return written;
}

CsvCompareResult CompareCSVFiles(const CsvCompareSettings& s)
{
    CsvCompareResult result;
    if (!progressRunMayStart())
        return result;
    const QStringList lines = usableFileLines(s.FilePaths);
    if (lines.size() < 2) {
        host().message(QStringLiteral("Должно быть добавлено минимум два файла для сравнения!"));
        return result;
    }
    CsvFileTables tables;
    FileRunProgress progress(int(lines.size()));
    tables.stop = progress.stopFlag();
    auto stopped = [&] {
        host().message(kFileRunStopped);
        result = {};
        return result;
    };
    if (!tables.LoadMainCSV(lines[0], s.LoadEncodingType, s.LoadSep, s.LoadContainer)) {
        if (progress.stopped())
            return stopped();
        host().message(fileLoadFailure(QStringLiteral("Ошибка загрузки основного файла"), lines[0]));
        return result;
    }
    MainColumnIndexes indexes(tables.t_MainCSV);
    for (int i = 1; i < lines.size(); ++i) {
        if (!tables.LoadAdditionalCSV(lines[i], s.LoadEncodingType, s.LoadSep, s.LoadContainer)) {
            if (progress.stopped())
                return stopped();
            host().message(fileLoadFailure(QStringLiteral("Ошибка загрузки дополнительного файла"), lines[i]));
            continue;
        }
        const int written = CompareMainAndAdditionalCSVs(tables, s.KeyColumnsValues, indexes, &progress, i);
        if (written < 0)
            return stopped();
        result.t_WritedCSVRows += written;
    }
    // Frees the last additional table before the save; the result file is written even when it
    // holds no rows.
    tables.t_AdditionalCSV.clear();
    const QString name = GETUnoccupiedFNForCSVResult(lines[0]);
    if (tables.SaveResultCSV(name, s.SaveEncodingType, s.SaveSep, s.SaveContainer)) {
        result.fileName = name;
    } else if (progress.stopped()) {
        return stopped();
    } else {
        host().message(QStringLiteral("Ошибка сохранения файла (") + name + QStringLiteral(")"));
    }
    return result;
}

}  // namespace korvel
