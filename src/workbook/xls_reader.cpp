/*
 * Reads an XLS workbook's first worksheet row by row through FreeXL, overlaying the cells that a
 * second pass over the raw BIFF stream yields. valueCellsOf reads the whole file, capped at 1 GiB,
 * takes the Workbook stream out of the compound file, and collects formula results and boolean and
 * error constants keyed by biffCellKey. These win over FreeXL's value for the same cell and may
 * widen the scanned dimensions. Each row holding a non-empty cell goes to the sink, with a percent
 * derived from the row index.
 */
#include "workbook/workbook_reader.h"
#include "workbook/workbook_values.h"

#include "workbook/biff_value_cells.h"
#include "workbook/compound_file.h"
#include "workbook/numbers.h"
#include "workbook/user_file.h"

#include <QFile>

#include <freexl.h>

namespace korvel {

namespace {

struct XlsHandle {
    // Released by the destructor on every return path of readXlsRows.
    const void* handle = nullptr;
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

QString freexlErrorText(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("файл не найден");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("недостаточно памяти");
    case FREEXL_BIFF_OBFUSCATED: return QStringLiteral("книга защищена паролем");
    default: return QStringLiteral("файл не является книгой XLS (код %1)").arg(code);
    }
}

// The text a FreeXL cell shows; empty for an empty cell or a value that cannot be read.
QString xlsCellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT: return formatNumber(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return formatNumber(v.value.double_value);
    case FREEXL_CELL_TEXT:
    // A null text pointer yields an empty cell instead of being read.
    case FREEXL_CELL_SST_TEXT: return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        // FreeXL gives dates as text; isoDateCellText turns that into the program's date format,
        // or into empty text when unreadable.
        return v.value.text_value ? isoDateCellText(QString::fromUtf8(v.value.text_value)) : QString();
    default: return {};
    }
}

// Formula results and boolean and error constants, which FreeXL leaves out or reads as numbers.
QHash<quint32, QString> valueCellsOf(const QString& path)
{
    QString error;
    // A failure here gives no error: the workbook is then read from FreeXL alone.
    const std::optional<QByteArray> bytes = readUserFile(path, error, qint64(1) << 30);
    if (!bytes)
        return {};
    const std::optional<QByteArray> stream = compoundFileStream(*bytes, QStringLiteral("Workbook"));
    return stream ? biffValueCells(*stream) : QHash<quint32, QString>();
}

}  // namespace

WorkbookReadResult readXlsRows(const QString& path, const WorkbookRowSink& sink)
{
    WorkbookReadResult result;
    XlsHandle xls;
    int rc = freexl_open(QFile::encodeName(path).constData(), &xls.handle);
    if (rc != FREEXL_OK) {
        result.error = freexlErrorText(rc);
        return result;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
        result.error = QStringLiteral("в книге нет листов");
        return result;
    }
    unsigned int password = 0;
    // Checked before any cell is read, so a protected workbook fails with its own message.
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        result.error = freexlErrorText(FREEXL_BIFF_OBFUSCATED);
        return result;
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    rc = freexl_select_active_worksheet(xls.handle, 0);
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(xls.handle, &rows, &cols);
    if (rc != FREEXL_OK) {
        result.error = freexlErrorText(rc);
        return result;
    }
    const QHash<quint32, QString> valueCells = valueCellsOf(path);
    for (auto it = valueCells.begin(); it != valueCells.end(); ++it) {
        // As read here, a key holds the row in its high 16 bits and the column in its low 16 bits;
        // example: key 0x00050002 widens rows to at least 6 and cols to at least 3.
        rows = std::max(rows, (it.key() >> 16) + 1);
        cols = std::max<unsigned short>(cols, quint16(it.key() & 0xFFFF) + 1);
    }
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList cells;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            const auto own = valueCells.constFind(biffCellKey(r, c));
            const QString text = own != valueCells.constEnd()                                      ? own.value()
                                 : freexl_get_cell_value(xls.handle, r, c, &v) == FREEXL_OK ? xlsCellText(v)
                                                                                           : QString();
            if (!text.isEmpty()) {
                // Empty texts are padded in only ahead of a non-empty one, so each list ends at
                // its last non-empty cell.
                while (cells.size() < c)
                    cells << QString();
                cells << text;
            }
        }
        // Rows without text are not handed out. The loop runs only while rows is above 0, and r+1
        // is widened to qint64 before multiplying; example: row index 99 of 200 gives 50.
        if (!cells.isEmpty() && !sink(int(r) + 1, cells, int(qint64(r + 1) * 100 / rows))) {
            result.ok = true;
            // A stop asked for by the sink still counts as a successful read.
            result.stopped = true;
            return result;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace korvel
