// Compares and merges a generated main catalogue (1,000,000 rows × 12 columns, UTF-8) with an
// additional file (100,000 rows, a fifth of them new), each run in its own process, checks the
// results against what the files were made to give, and prints time, rows per second and the peak
// memory of each run against the two files' size.
//
//   build/bench/bench_file_tools [main rows] [additional rows]

#include "filetools/csv_compare.h"
#include "filetools/csv_merge.h"
#include "filetools/csv_tables.h"

#include "bench_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

using namespace korvel;
using bench::Lcg;

namespace {

const char* const kNouns[] = {"Куртка", "Кеды", "Кастрюля", "Секатор", "Конструктор", "Пальто", "Чайник"};
const char* const kBrands[] = {"Nord", "Вега", "Tefal", "Gardena", "Лего-Мир", "Снежка"};

void field(std::string& row, const std::string& value, bool last = false)
{
    row += '"';
    for (const char c : value) {
        row += c;
        if (c == '"')
            row += '"';
    }
    row += last ? "\"\r\n" : "\";";
}

void writeFile(const QString& name, const std::string& header, int rows, const std::function<std::string(int)>& row)
{
    std::ofstream out(name.toStdString(), std::ios::binary);
    std::string chunk = header;
    for (int n = 0; n < rows; ++n) {
        chunk += row(n);
        if (chunk.size() > (1u << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk;
}

// The key of additional row i: four of five name a main row (all different), the fifth is new.
int additionalKey(int i, int mainRows)
{
    return i % 5 == 4 ? 50000000 + i : 100000 + int((std::int64_t(i) * 7919) % mainRows);
}

// Runs `work` in a child process and then `check` with its result file; prints the run's time and
// the child's peak memory up to the check. False when the check failed.
bool runApart(const char* name, double filesMb, qint64 rows, const std::function<QString()>& work,
              const std::function<bool(const QString&)>& check)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        QElapsedTimer timer;
        timer.start();
        const QString result = work();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const double peakMb = double(bench::peakRssKb()) / 1024.0;
        const bool ok = check(result);
        std::printf("%s: %.2f s, %.0f rows/s, peak memory %.1f MB (%.2f x the two files)%s\n", name, seconds,
                    double(rows) / seconds, peakMb, peakMb * 1.048576 / filesMb, ok ? "" : "  CHECK FAILED");
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const int mainRows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int addRows = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    const QString mainFile = dir.filePath(QStringLiteral("catalogue.csv"));
    const QString addFile = dir.filePath(QStringLiteral("prices.csv"));

    writeFile(mainFile,
              "\"Код\";\"Артикул\";\"Категория\";\"Название\";\"Цена\";\"Старая цена\";\"Остаток\";\"Бренд\";"
              "\"Описание\";\"Картинка\";\"Цвет\";\"Вес\"\r\n",
              mainRows, [rng = Lcg()](int n) mutable {
                  std::string row;
                  field(row, std::to_string(100000 + n));
                  field(row, "A-" + std::to_string(rng.next() % 100000));
                  field(row, "Одежда/Верхняя");
                  field(row, std::string(rng.pick(kNouns)) + " модель " + std::to_string(rng.next() % 900));
                  field(row, std::to_string(100 + rng.next() % 9000) + ",00");
                  field(row, n % 3 == 0 ? "1200,50" : "");
                  field(row, std::to_string(rng.next() % 500));
                  field(row, rng.pick(kBrands));
                  field(row, n % 10 == 0 ? "Тёплая; с \"капюшоном\"\r\nразмер " + std::to_string(44 + n % 12) : "");
                  field(row, "/img/" + std::to_string(rng.next() % 1000000) + ".jpg");
                  field(row, "чёрный");
                  field(row, std::to_string(rng.next() % 5000), true);
                  return row;
              });
    writeFile(addFile, "\"Код\";\"Цена\";\"Остаток\";\"Поставщик\"\r\n", addRows, [mainRows](int i) {
        std::string row;
        field(row, std::to_string(additionalKey(i, mainRows)));
        field(row, std::to_string(500 + i % 700) + ",00");
        field(row, std::to_string(i % 40));
        field(row, "ООО Поставщик", true);
        return row;
    });
    const double filesMb = double(QFile(mainFile).size() + QFile(addFile).size()) / 1e6;
    const int newRows = addRows / 5;
    std::printf("files: main %d rows x 12 columns, additional %d rows x 4 columns, %.1f MB together (UTF-8)\n",
                mainRows, addRows, filesMb);

    const QString list = mainFile + QStringLiteral("\r\n") + addFile;
    const qint64 rows = qint64(mainRows) + addRows;
    int written = -1;
    bool ok = runApart(
        "compare", filesMb, rows,
        [&] {
            CsvCompareSettings s;
            s.FilePaths = list;
            const CsvCompareResult r = CompareCSVFiles(s);
            written = r.t_WritedCSVRows;
            return r.fileName;
        },
        [&](const QString& file) {
            StringMatrix result;
            return written == newRows && loadCsvMatrix(result, file, 3, u";"_qs, u"\""_qs) &&
                   result.rowCount() == newRows &&
                   result.cellText(0, 0) == QString::number(additionalKey(4, mainRows));
        });
    ok = runApart(
        "merge by key 1-1 with new rows appended", filesMb, rows,
        [&] {
            CsvMergeSettings s;
            s.FilePaths = list;
            s.UseKeyColumns = true;
            s.ADDNotMatchedRows = true;
            return MergeCSVFiles(s);
        },
        [&](const QString& merged) {
        StringMatrix result;
        if (!loadCsvMatrix(result, merged, 3, u";"_qs, u"\""_qs))
            return false;
        // Additional row 0 lands in main row 1 (key 100000); row 4 is appended after the main rows.
        return result.rowCount() == 1 + mainRows + newRows && result.cellCount(0) == 13 &&
               result.cellText(1, 4) == u"500,00"_qs && result.cellText(1, 12) == u"ООО Поставщик"_qs &&
               result.cellText(mainRows + 1, 0) == QString::number(additionalKey(4, mainRows));
        }) && ok;
    std::printf(ok ? "outputs checked: result rows, merged cells and appended rows as the files were made\n"
                   : "CHECK FAILED\n");
    return ok ? 0 : 1;
}
