// Runs a batch script (duplicates removed across files, a column split, the length sort) over 100
// generated CSV files of 10,000 rows each, checks the results against what the files were made to give,
// and prints files and rows per second.
//
//   build/bench/bench_batch_files [files] [rows]

#include "filetools/batch_run.h"
#include "filetools/csv_tables.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

using namespace korvel;

int main(int argc, char* argv[])
{
    const int files = argc > 1 ? std::atoi(argv[1]) : 100;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 10000;
    QTemporaryDir dir;
    BatchSettings s;
    qint64 bytes = 0;
    for (int f = 0; f < files; ++f) {
        const QString name = dir.filePath(QStringLiteral("file%1.csv").arg(f));
        std::ofstream out(name.toStdString(), std::ios::binary);
        std::string text = "\"Артикул\";\"Размеры\";\"Название\";\"Цена\"\r\n";
        for (int r = 0; r < rows; ++r) {
            // Every fifth row repeats the article of the row above it in the file before: a duplicate.
            const int article = r % 5 == 4 && f > 0 ? (f - 1) * rows + r - 1 : f * rows + r;
            text += "\"A-" + std::to_string(article) + "\";\"S, M,L\";\"Куртка зимняя модель " +
                    std::to_string(r % 977) + "\";\"" + std::to_string(1000 + r % 5000) + "\"\r\n";
        }
        out << text;
        bytes += qint64(text.size());
        s.files << name;
    }
    s.script = QStringLiteral("[DELDUP]:mutually|Артикул\r\n[SPLITCOLUMN]:2|,\r\n[LENGTH_SORT_DESCENDING]");

    QElapsedTimer timer;
    timer.start();
    const BatchResult result = runBatch(s, {});
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    const qint64 duplicates = qint64(files - 1) * (rows / 5);
    StringMatrix last;
    const bool ok = result.resultFiles.size() == files && result.loaded == qint64(files) * rows &&
                    result.saved == qint64(files) * rows - duplicates &&
                    loadCsvMatrix(last, result.resultFiles.last(), 3, QStringLiteral(";"), QStringLiteral("\"")) &&
                    last.cellCount(0) == 6 && last.cellText(1, 2) == QStringLiteral("M");
    if (!ok) {
        std::fprintf(stderr, "check failed: %lld results, %lld rows saved\n",
                     static_cast<long long>(result.resultFiles.size()), static_cast<long long>(result.saved));
        return 1;
    }
    std::printf("files: %d of %d rows, %.1f MB together (UTF-8)\n", files, rows, double(bytes) / 1e6);
    std::printf("batch (DELDUP mutually, SPLITCOLUMN, LENGTH_SORT_DESCENDING): %.2f s, %.1f files/s, %.0f rows/s\n",
                seconds, files / seconds, double(files) * rows / seconds);
    std::printf("output checked: every file saved, %lld duplicates removed across files, the column split\n",
                static_cast<long long>(duplicates));
    return 0;
}
