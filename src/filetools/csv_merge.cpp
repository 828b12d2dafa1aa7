/*
 * Merges additional CSV files into the first (main) file and saves the result under a new name
 * beside it. mergeRun loads the main table once, then loads each additional file into the shared
 * slot. It either appends that file's rows plainly or merges them by column names, matching rows
 * on key columns through MergeKeyIndexes. Those indexes are updated as main cells are written, so
 * rows added from one file can match later rows and files.
 */
#include "filetools/csv_merge.h"

#include "filetools/file_run_progress.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

enum class MergeMode { ByNames, Plain };

// The value written into a main cell that holds `old`.
QString mergedCell(QStringView old, QStringView value, const QString& separator)
{
    // Rules in order: no separator replaces the cell, and a blank cell takes the value. A value
    // already among the cell's parts (trimmed, case ignored) leaves the cell unchanged; otherwise
    // the value is appended. With ",", old "red" and value "blue" give "red,blue", while " RED"
    // keeps "red".
    if (separator.isEmpty())
        return value.toString();
    const QString trimmed = ClearStringTails(old.toString());
    if (trimmed.isEmpty())
        return value.toString();
    if (IsEntryExistsInEntriesString(old.toString(), value.toString(), separator))
        return old.toString();
    return trimmed + separator + value.toString();
}

QString mergeRun(const CsvMergeSettings& s, MergeMode mode)
{
    if (!progressRunMayStart())
        return {};
    const QStringList lines = usableFileLines(s.FilePaths);
    if (lines.size() < 2) {
        host().message(QStringLiteral("Должно быть добавлено минимум два файла для слияния!"));
        return {};
    }
    CsvFileTables tables;
    FileRunProgress progress(int(lines.size()));
    tables.stop = progress.stopFlag();
    auto stopped = [] {
        host().message(kFileRunStopped);
        return QString();
    };
    if (!tables.LoadMainCSV(lines[0], s.LoadEncodingType, s.Separator, s.Container)) {
        if (progress.stopped())
            return stopped();
        host().message(fileLoadFailure(QStringLiteral("Ошибка загрузки основного файла"), lines[0]));
        return {};
    }
    MergeKeyIndexes indexes(tables.t_MainCSV);
    for (int i = 1; i < lines.size(); ++i) {
        if (!tables.LoadAdditionalCSV(lines[i], s.LoadEncodingType, s.Separator, s.Container)) {
            if (progress.stopped())
                return stopped();
            host().message(fileLoadFailure(QStringLiteral("Ошибка загрузки дополнительного файла"), lines[i]));
            continue;
        }
        // Plain merge uses neither progress steps nor indexes; only the keyed merge can return a
        // stop.
        if (mode == MergeMode::Plain)
            MergeMainAndAdditionalCSVs2(tables, s.FirstRowsCount);
        else if (!MergeMainAndAdditionalCSVs(tables, s, indexes, &progress, i))
            return stopped();
    }
    tables.t_AdditionalCSV.clear();
    const QString name = GETUnoccupiedFNForCSVMerging(lines[0]);
    // Saved with ";" and a double quote whatever the load settings; an empty main table is not
    // written and is reported as a failed save.
    if (tables.SaveMainCSV(name, s.SaveEncodingType, QStringLiteral(";"), QStringLiteral("\"")))
        return name;
    if (progress.stopped())
        return stopped();
    host().message(QStringLiteral("Ошибка сохранения файла (") + name + QStringLiteral(")"));
    return {};
}

}  // namespace

int MergeKeyIndexes::findAndExtend(int column, QStringView value)
{
    const int row = indexes_.column(column).firstRow(value);
    // On a miss every data row was searched, so all of them are extended.
    const int last = row >= 0 ? row : main_.rowCount() - 1;
    // A new column starts at 0, so extension begins at row 1 and the header is never extended
    // here. Example: a match at row 5 extends rows 1 to 5, a later match at row 3 extends none,
    // and a miss then extends row 6 to the last.
    int& extended = extendedTo_[column];
    for (int r = std::max(extended + 1, 1); r <= last; ++r)
        main_.extendRow(r, column + 1);
    extended = std::max(extended, last);
    return row;
}

void MergeKeyIndexes::noteCell(int row, int column)
{
    if (KeyColumnIndex* index = indexes_.existing(column))
        index->noteCell(row, main_.cell(row, column));
}

bool IsEntryExistsInEntriesString(const QString& Str, const QString& EntryValue, const QString& EntriesSeparator)
{
    const QString wanted = normalisedKey(EntryValue);
    QString rest = Str;
    while (!rest.isEmpty()) {
        QString part;
        rest = GETAndCutPartOfTheString_NEW(rest, EntriesSeparator, part);
        if (normalisedKey(part) == wanted)
            return true;
    }
    return false;
}

bool MergeMainAndAdditionalCSVs(CsvFileTables& tables, const CsvMergeSettings& s, MergeKeyIndexes& indexes,
                                FileRunProgress* progress, int file)
{
    StringMatrix& main = tables.t_MainCSV;
    const StringMatrix& additional = tables.t_AdditionalCSV;
    QList<KeyPair> keys;
    if (s.UseKeyColumns) {
        keys = resolveKeyColumns(s.KeyColumnsValues, main, additional);
        if (keys.isEmpty())
            return true;
    }
    if (main.cellCount(0) == 0 || additional.cellCount(0) == 0)
        return true;
    const QList<ColumnPair> columns = alignHeaders(main, additional);

    // Adds row r as a new main row, each cell under its aligned main column; cells past the end of
    // row r stay empty, and noting each written cell lets later rows match this one.
    auto append = [&](int r) {
        main.appendEmptyRow();
        const int j = main.rowCount() - 1;
        for (const ColumnPair& cp : columns) {
            main.extendRow(j, cp.main + 1);
            if (cp.additional < additional.cellCount(r)) {
                main.setCell(j, cp.main, additional.cell(r, cp.additional));
                indexes.noteCell(j, cp.main);
            }
        }
    };
    // Merges row r into matched main row j, leaving the key column as it is; every other cell goes
    // through mergedCell.
    auto writeInto = [&](int j, int r, int keyColumn) {
        for (const ColumnPair& cp : columns) {
            if (cp.main == keyColumn)
                continue;
            main.extendRow(j, cp.main + 1);
            if (cp.additional >= additional.cellCount(r))
                continue;
            const QString value = mergedCell(main.cell(j, cp.main), additional.cell(r, cp.additional),
                                             s.ADDingCellsDataSeparator);
            main.setCell(j, cp.main, value);
            indexes.noteCell(j, cp.main);
        }
    };

    const int rows = additional.rowCount();
    for (int r = 1; r < rows; ++r) {
        if (progress && !progress->step(file, r, rows))
            return false;
        if (!s.UseKeyColumns) {
            append(r);
            continue;
        }
        bool matched = false;
        // The first key pair that finds a main row wins; later pairs are not tried.
        for (const KeyPair& key : keys) {
            const int j = indexes.findAndExtend(key.main, additional.cell(r, key.additional));
            if (j >= 0) {
                writeInto(j, r, key.main);
                matched = true;
                break;
            }
        }
        if (!matched && s.ADDNotMatchedRows)
            append(r);
    }
    return true;
}

void MergeMainAndAdditionalCSVs2(CsvFileTables& tables, int FirstRowsCount)
{
    if (tables.t_MainCSV.isEmpty() || tables.t_AdditionalCSV.isEmpty())
        return;
    // Skips FirstRowsCount rows of each additional file, a negative count acting as 0: a count of
    // 1 leaves out one header row.
    for (int r = std::max(0, FirstRowsCount); r < tables.t_AdditionalCSV.rowCount(); ++r)
        tables.t_MainCSV.appendRowOf(tables.t_AdditionalCSV, r);
}

QString MergeCSVFiles(const CsvMergeSettings& settings)
{
    return mergeRun(settings, MergeMode::ByNames);
}

QString MergeCSVFiles2(const CsvMergeSettings& settings)
{
    return mergeRun(settings, MergeMode::Plain);
}

}  // namespace korvel
