// Imports a generated product catalogue (12 columns: texts, prices, stock, dates) from an XLSX and
// from an XLS workbook written here, checks every imported cell against the text it must show, and
// prints rows per second and the peak memory of each import against the sheet's text (UTF-16).
// An XLS worksheet holds at most 65,536 rows, so the XLS workbook has min(rows, 65536).
//
//   build/bench/bench_workbook_import [rows]

#include "bench_support.h"
#include "support/workbook_writers.h"
#include "workbook/grid_primitives.h"
#include "workbook/numbers.h"
#include "workbook/string_grid.h"
#include "workbook/workbook_import.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

using namespace korvel;
using workbooks::XlsxCell;
using bench::Lcg;

namespace {

// Word tables that rng.pick draws from, so a row's texts depend only on its generator and
// therefore only on the row number.
const QString kCategories[] = {u"Куртки"_qs, u"Обувь/Кеды"_qs, u"Посуда"_qs, u"Сад"_qs, u"Игрушки"_qs};
const QString kNouns[] = {u"Куртка"_qs, u"Кеды"_qs, u"Кастрюля"_qs, u"Секатор"_qs, u"Конструктор"_qs, u"Пальто"_qs};
const QString kAdjectives[] = {u"зимняя"_qs, u"лёгкие"_qs, u"стальная"_qs, u"садовый"_qs, u"детский"_qs};
const QString kBrands[] = {u"Nord"_qs, u"Вега"_qs, u"Tefal"_qs, u"Gardena"_qs, u"Лего-Мир"_qs, u"Снежка"_qs};
const QString kColours[] = {u"чёрный"_qs, u"белый"_qs, u"красный"_qs, u"синий"_qs, u"зелёный"_qs};

// The cells of catalogue row `n` (from 1): row 1 is the header.
QList<XlsxCell> catalogueRow(int n)
{
    // Row 1 holds the 12 column titles and consumes no generator values.
    if (n == 1)
        return {u"ID"_qs, u"Артикул"_qs, u"Категория"_qs, u"Название"_qs, u"Цена"_qs, u"Старая цена"_qs,
                u"Остаток"_qs, u"Бренд"_qs, u"Описание"_qs, u"Фото"_qs, u"Цвет"_qs, u"Вес"_qs};
    // Seeding from n alone, here n * 7919 (row 2 gives 15838), makes a row a pure function of n,
    // which lets importAndReport rebuild the expected cells instead of storing them. The order of
    // the rng.next and pick calls fixes every value, so reordering fields changes all rows.
    Lcg rng{std::uint64_t(n) * 7919};
    // Gives 100.00 to 9099.99, since next() % 900000 spans 0 to 899999 before adding 10000 and
    // dividing by 100.
    const double price = (10000 + rng.next() % 900000) / 100.0;
    return {double(100000 + n),
            u"A-"_qs + QString::number(rng.next() % 100000),
            rng.pick(kCategories),
            rng.pick(kNouns) + u' ' + rng.pick(kAdjectives) + u' ' + QString::number(40 + rng.next() % 20),
            price,
            n % 3 == 0 ? XlsxCell(price * 1.2) : XlsxCell(QString()),
            double(rng.next() % 500),
            rng.pick(kBrands),
            n % 10 == 0 ? XlsxCell(u"Тёплая; с \"капюшоном\"\r\nразмер "_qs + QString::number(44 + n % 12)) : XlsxCell(QString()),
            u"/img/"_qs + QString::number(rng.next() % 1000000) + u".jpg"_qs,
            rng.pick(kColours),
            (rng.next() % 5000) / 100.0};
}

// The text an imported cell must show: numbers go through formatNumber, and texts, including empty
// ones for absent cells, stay as they are.
QString shownText(const XlsxCell& cell)
{
    if (const double* number = std::get_if<double>(&cell))
        return formatNumber(*number);
    return std::get<QString>(cell);
}

QByteArray xlsWorkbook(int rows)
{
    workbooks::XlsStreamWriter w;
    // The XLS writer takes 0-based quint16 row and column indexes, so n - 1 must fit in 16 bits,
    // which is why main caps the XLS rows at 65536.
    for (int n = 1; n <= rows; ++n) {
        const QList<XlsxCell> cells = catalogueRow(n);
        for (int c = 0; c < cells.size(); ++c) {
            // Empty texts are not written, so those cells stay absent and must read back as empty.
            if (const double* number = std::get_if<double>(&cells[c]))
                w.number(quint16(n - 1), quint16(c), *number);
            else if (!std::get<QString>(cells[c]).isEmpty())
                w.text(quint16(n - 1), quint16(c), std::get<QString>(cells[c]));
        }
    }
    // The record stream becomes the single stream named "Workbook" inside a compound file.
    return workbooks::compoundFile({{u"Workbook"_qs, w.stream()}});
}

// Returns the kB figure after `key` in /proc/self/status (std::stol skips the padding spaces), or
// -1 when no line starts with the key.
long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    }
    return -1;
}

// Hands freed memory back and starts the peak over from the current size; false when the peak
// cannot be reset (it then covers the whole run).
bool resetPeak()
{
    // Returns freed heap to the system first, so the resident size taken as the baseline is not
    // inflated by earlier frees.
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    // On Linux, writing 5 to clear_refs resets VmHWM to the current resident size.
    clear << "5";
    clear.close();
    // False when the file could not be opened or written.
    return bool(clear);
}

// Imports `file` and checks it against the catalogue; false on any difference.
bool importAndReport(const char* kind, const QString& file, int rows)
{
    const bool peakReset = resetPeak();
    const long rssBeforeKb = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    // The same import call serves both the XLSX and the XLS file.
    StringGrid grid(33, 33);
    const bool imported = Xls_To_StringGrid(grid, file);
    // The clock stops before checking, so only the import is timed.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Read before the check loop, whose expected strings would otherwise count in the peak.
    const long peakKb = statusKb("VmHWM:");

    qint64 textBytes = 0;
    for (int n = 1; n <= rows; ++n) {
        const QList<XlsxCell> cells = catalogueRow(n);
        for (int c = 0; c < cells.size(); ++c) {
            const QString expected = shownText(cells[c]);
            // Counts UTF-16 bytes, two per QChar: "Сад" adds 6.
            textBytes += expected.size() * 2;
            // cell takes (column, row), both 1-based, so catalogue cell c of row n sits at (c + 1,
            // n).
            if (grid.cell(c + 1, n) != expected) {
                std::fprintf(stderr, "%s check failed at row %d column %d: \"%s\" for \"%s\"\n", kind, n, c + 1,
                             qPrintable(grid.cell(c + 1, n)), qPrintable(expected));
                return false;
            }
        }
    }
    // Checked after the cells, so a wrong cell is reported before any size mismatch; the size
    // check also catches extra rows or columns.
    if (!imported || GETLastRow(grid) != rows || GETLastColumn(grid) != 12) {
        std::fprintf(stderr, "%s check failed: imported=%d rows=%d columns=%d\n", kind, int(imported),
                     GETLastRow(grid), GETLastColumn(grid));
        return false;
    }
    // Peak minus baseline; without a reset the peak may come from before this import.
    const double importMb = double(peakKb - rssBeforeKb) / 1024.0;
    const double textMb = double(textBytes) / 1048576.0;
    std::printf("%s: %d rows x 12 columns, file %.1f MB, sheet text %.1f MB (UTF-16)\n", kind, rows,
                double(QFile(file).size()) / 1048576.0, textMb);
    std::printf("  import: %.2f s, %.0f rows/s\n", seconds, rows / seconds);
    std::printf("  peak memory of the import: %.1f MB above the %.1f MB before it (%.2f x the sheet text)%s\n",
                importMb, double(rssBeforeKb) / 1024.0, importMb / textMb,
                peakReset ? "" : " [peak not reset: covers the whole run]");
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int xlsRows = std::min(rows, 65536);
    // The temporary directory and both workbooks are removed when main returns.
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("catalogue.xlsx"));
    const QString xls = dir.filePath(QStringLiteral("catalogue.xls"));
    QString error;
    if (!workbooks::writeXlsx(xlsx, rows, catalogueRow, &error)) {
        std::fprintf(stderr, "cannot write the XLSX workbook: %s\n", qPrintable(error));
        return 1;
    }
    {
        // Scoped so the file is closed and flushed before the import reads it.
        QFile out(xls);
        const QByteArray bytes = xlsWorkbook(xlsRows);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write the XLS workbook\n");
            return 1;
        }
    }
    // The XLS import is skipped when the XLSX one fails.
    if (!importAndReport("XLSX", xlsx, rows) || !importAndReport("XLS", xls, xlsRows))
        return 1;
    std::printf("output checked: every imported cell shows the text written\n");
    return 0;
}
