// Table files (".korv": a "[KORVELFILEDATA][COLORARRAY]...[/COLORARRAY][/KORVELFILEDATA]" block in
// front of the CSV text) and the colour array text. The input is the file.
// What must hold:
// - the block reader removes one block and nothing else, and its colour text lies inside that block;
// - the colour text reads into an overlay whose own text reads back to the same colours, and a second
//   save writes the very same text (a file does not grow from save to save);
// - the loader gives the cells of the text after the block and the colours of its colour text;
// - the loaded sheet saved as a table file and loaded again has the same cells and colours.
#include "grid_checks.h"

#include "workbook/colour_overlay.h"
#include "workbook/csv_reader.h"
#include "workbook/csv_writer.h"
#include "workbook/encoding.h"
#include "workbook/sheets.h"

using namespace korvel;
using namespace korvel::fuzz;

namespace {

Sheets* model = nullptr;
int first = -1, second = -1;

const QString kOpen = QStringLiteral("[KORVELFILEDATA]");
const QString kClose = QStringLiteral("[/KORVELFILEDATA]");

// Every entry the two overlays could paint is the same.
bool sameColours(const ColorOverlay& a, const ColorOverlay& b)
{
    const std::size_t rows = std::max(a.size(), b.size());
    for (std::size_t y = 0; y < rows; ++y) {
        const std::size_t cols = std::max(y < a.size() ? a[y].size() : 0, y < b.size() ? b[y].size() : 0);
        for (std::size_t x = 0; x < cols; ++x) {
            if (overlayColor(a, int(y), int(x)) != overlayColor(b, int(y), int(x)))
                return false;
        }
    }
    return true;
}

void checkMetaData(const QString& text)
{
    QString colours;
    const QString rest = GETKORVELFileMetaData(text, colours);
    const qsizetype p1 = text.indexOf(kOpen);
    const qsizetype p2 = text.indexOf(kClose);
    if (p1 < 0 || p2 < 0 || p1 >= p2) {
        check(rest == text && colours.isEmpty(), "text without a block changed");
        return;
    }
    const qsizetype end = p2 + kClose.size();
    check(rest == text.left(p1) + text.mid(end), "more than the block removed");
    check(colours.isEmpty() || QStringView(text).mid(p1, end - p1).contains(colours), "colours outside the block");
}

void checkColourText(const QString& colours)
{
    ColorOverlay overlay;
    QString error;
    const bool ok = overlayFromText(colours, overlay, error);
    check(ok == error.isEmpty(), "colour error text");
    const QString once = overlayToText(overlay);
    ColorOverlay again;
    check(overlayFromText(once, again, error), "written colours unreadable", once);
    check(sameColours(overlay, again), "colours changed by a save", once);
    check(overlayToText(again) == once, "colour text grows from save to save", once);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    model = new Sheets;
    first = model->CreateBlankSheet();
    second = model->CreateBlankSheet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    checkMetaData(text);
    QString colours;
    GETKORVELFileMetaData(text, colours);
    checkColourText(colours);

    const QString path = writeScratchFile(QStringLiteral("input.korv"), bytes);
    check(IsKORVELFile(path), "table file name");
    model->colors(first).clear();
    StringGrid& loaded = *model->grid(first);
    check(LoadCSVFileToStringGrid(path, 3, QStringLiteral(";"), QStringLiteral("\""), loaded), "loading failed");
    if (std::optional<QString> decoded = decodeUtf8Strict(bytes); decoded && !bytes.isEmpty()) {
        normaliseLineBreaks(*decoded);
        QString fileColours;
        const QString csv = GETKORVELFileMetaData(*decoded, fileColours);
        StringGrid direct;
        ClearGrid(direct, 33, 33);
        LoadCSVStringToStringGridTable(csv, QStringLiteral(";"), QStringLiteral("\""), direct);
        checkSameCells(direct, loaded, "table file and its text parse differ");
        ColorOverlay expected;
        QString error;
        overlayFromText(fileColours, expected, error);
        check(sameColours(expected, model->colors(first)), "loaded colours");
    }

    const QList<QStringList> rows = writtenCells(loaded);
    const QString written = scratchDir() + QStringLiteral("written.korv");
    check(SaveCSVFileFromStringGrid(written, 3, QStringLiteral(";"), QStringLiteral("\""), false, loaded, true),
          "save failed");
    model->colors(second).clear();
    StringGrid& back = *model->grid(second);
    check(LoadCSVFileToStringGrid(written, 3, QStringLiteral(";"), QStringLiteral("\""), back),
          "reading the written file failed");
    checkReadBack(rows, back);
    check(sameColours(model->colors(first), model->colors(second)), "round trip: colours");
    return 0;
}
