// Clicks and keys on a sheet that holds one cell of megabytes, through the real main window, and how
// long each one keeps the window busy (from the event to the last repaint it causes):
// - a click beside the big cell while it is in view, against the same click on an ordinary sheet;
// - a click on the big cell until the cell editor shows it ("click to shown");
// - one key typed at the end of the text in the cell editor, and one typed on the grid (which adds
//   it at the end of the current cell), until the cell holds the new text and the window is drawn.
// Each sheet is a CSV file loaded by the program; its big cell is one line, either of product
// description (words that repeat) or of an image written into the description as base64 data,
// which never repeats.
//
//   build/bench/bench_big_cell [SIZE_KB ...] [--times N]
//   (defaults: 100 1000 5000 --times 3; each figure is the fastest of N runs)
// A cell past the editor's limit (over 5242 KB) shows its start read-only: its editor key is "-".
//
// Runs offscreen unless QT_QPA_PLATFORM names another platform (under tests/x11/under_openbox.sh it
// is the X server's).

#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_host.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/cell_editor.h"
#include "workbook/host.h"
#include "workbook/string_grid.h"

#include "bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace korvel;

namespace {

constexpr int kBigCol = 3, kBigRow = 3;

const char* const kWords[] = {"Тёплая", "куртка", "с", "капюшоном,", "размер", "<b>цвет</b>", "чёрный;", "ткань",
                              "мембрана", "Outdoor", "Pro", "<li>", "</li>", "утеплитель", "100", "г/м²."};

// One line of `chars` characters: an image in base64 inside an HTML tag.
QString imageData(qsizetype chars)
{
    static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    bench::Lcg rng;
    QString text = QStringLiteral("<img src=\"data:image/jpeg;base64,");
    text.reserve(chars);
    while (text.size() < chars - 2)
        text += QLatin1Char(kBase64[rng.next() % 64]);
    return text + QStringLiteral("\">");
}

// One line of `chars` characters of an HTML product description.
QString description(qsizetype chars)
{
    bench::Lcg rng;
    QString text;
    text.reserve(chars + 32);
    while (text.size() < chars) {
        text += QLatin1String(text.isEmpty() ? "<p>" : " ");
        text += QString::fromUtf8(rng.pick(kWords));
        if (rng.next() % 8 == 0)
            text += QStringLiteral(" арт. A-%1").arg(rng.next() % 100000);
    }
    text.truncate(chars);
    return text;
}

QByteArray quoted(const QString& cell)
{
    QString text = cell;
    text.replace(u'"', QStringLiteral("\"\""));
    return '"' + text.toUtf8() + '"';
}

// A catalogue of 40 rows × 6 columns whose cell (3, 3) is `big`.
QString writeSheet(const QString& folder, const QString& name, const QString& big)
{
    QByteArray csv = "Код;Артикул;Описание;Цена;Остаток;Бренд\r\n";
    for (int row = 2; row <= 40; ++row) {
        const QString desc = row == kBigRow ? big : QStringLiteral("Куртка зимняя, размер %1").arg(40 + row);
        csv += QByteArray::number(100000 + row) + ";A-" + QByteArray::number(row * 37) + ";" + quoted(desc) + ";" +
               QByteArray::number(1000 + row) + ",00;" + QByteArray::number(row % 9) + ";Outdoor\r\n";
    }
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
        return {};
    return path;
}

// Runs the events that the last input caused, its repaints included.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Seconds from `input` to the end of what it caused.
double timed(const std::function<void()>& input)
{
    QElapsedTimer timer;
    timer.start();
    input();
    settle();
    return double(timer.nsecsElapsed()) / 1e9;
}

double fastest(int times, const std::function<double()>& run)
{
    double best = 1e30;
    for (int i = 0; i < times; ++i)
        best = std::min(best, run());
    return best;
}

void clickCell(SheetView& view, int col, int row)
{
    QTableView* table = view.gridView();
    const QModelIndex index = table->model()->index(row - 1, col - 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
}

bool fail(const char* what)
{
    std::fprintf(stderr, "check failed: %s\n", what);
    return false;
}

struct Figures {
    double clickBeside = 0, clickToShown = 0, editorKey = 0, gridKey = 0;
};

// Loads `path` and takes the figures; false when the program's result is not the expected one.
bool measure(MainWindow& window, const QString& path, const QString& big, int times, Figures& out)
{
    window.loadFiles({path});
    settle();
    SheetView* view = window.activeSheetView();
    StringGrid& grid = view->grid();
    if (grid.cell(kBigCol, kBigRow) != big)
        return fail("the big cell loaded");
    clickCell(*view, 1, 2);
    settle();
    // Two neighbours of the big cell in turn: each click moves the current cell and repaints the grid.
    int next = 0;
    out.clickBeside = fastest(times, [&] {
        const int col = (next++ % 2 == 0) ? kBigCol + 1 : kBigCol - 1;
        return timed([&] { clickCell(*view, col, kBigRow); });
    });
    if (grid.row() != kBigRow || grid.col() == kBigCol)
        return fail("a click beside the big cell made it current");

    CellEditorWidget* editor = view->cellEditor();
    out.clickToShown = fastest(times, [&] {
        clickCell(*view, 1, 2);
        settle();
        return timed([&] { clickCell(*view, kBigCol, kBigRow); });
    });
    // A cell past the editor's limit shows its start, read-only: no key goes into the editor then.
    const bool part = big.size() > kEditorTextLimit;
    if (editor->text().size() != (part ? kEditorPartLength : big.size()))
        return fail("the cell editor shows the big cell");

    QString expected = big;
    out.editorKey = part ? -1 : fastest(times, [&] {
        editor->setFocus();
        editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        settle();
        expected += u'x';
        return timed([&] { QTest::keyClick(editor, Qt::Key_X); });
    });
    if (grid.cell(kBigCol, kBigRow) != expected)
        return fail("a key at the end of the editor wrote the whole cell");

    out.gridKey = fastest(times, [&] {
        view->gridView()->setFocus();
        settle();
        expected += u'y';
        return timed([&] { QTest::keyClick(view->gridView(), Qt::Key_Y); });
    });
    if (grid.cell(kBigCol, kBigRow) != expected || editor->text() != (part ? big.left(kEditorPartLength) : expected))
        return fail("a key on the grid added to the cell and the editor");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizesKb;
    int times = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--times") == 0 && i + 1 < argc)
            times = std::max(1, std::atoi(argv[++i]));
        else
            sizesKb.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (sizesKb.empty())
        sizesKb = {100, 1000, 5000};

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    qputenv("KORVEL_CONFIG_DIR", folder.path().toUtf8());
    QApplication app(argc, argv);
    MainWindow window(nullptr, true);
    QtHost host(&window);
    setHost(&host);
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    std::printf("platform %s, fastest of %d runs, seconds from the input to its last repaint\n",
                qPrintable(QGuiApplication::platformName()), times);
    const QString ordinary = QStringLiteral("Куртка зимняя");
    Figures base;
    if (!measure(window, writeSheet(folder.path(), QStringLiteral("ordinary.csv"), ordinary), ordinary, times, base))
        return 1;
    std::printf("%-14s %12s %14s %12s %12s\n", "cell", "click beside", "click to shown", "editor key", "grid key");
    std::printf("%-14s %12.3f %14.3f %12.3f %12.3f\n", "ordinary", base.clickBeside, base.clickToShown,
                base.editorKey, base.gridKey);
    for (int kb : sizesKb) {
        for (const bool image : {false, true}) {
            const qsizetype chars = qsizetype(kb) * 1000;
            const QString big = image ? imageData(chars) : description(chars);
            const QString name = QStringLiteral("%1 KB %2").arg(kb).arg(image ? u"image" : u"text");
            Figures f;
            if (!measure(window, writeSheet(folder.path(), name + QStringLiteral(".csv"), big), big, times, f))
                return 1;
            std::printf("%-14s %12.3f %14.3f %12s %12.3f\n", qPrintable(name), f.clickBeside, f.clickToShown,
                        f.editorKey < 0 ? "-" : qPrintable(QString::number(f.editorKey, 'f', 3)), f.gridKey);
            std::fflush(stdout);
        }
    }
    std::printf("peak memory %.0f MB\n", double(bench::peakRssKb()) / 1024);
    setHost(nullptr);
    return 0;
}
