/*
 * Splits a grid's data rows into one CSV file per category and, when asked, rewrites each written
 * file without its empty columns. splitByCategory keeps every file's text in memory as Part
 * entries while it walks the rows, and writes them only after the walk, through saveTextAsLines.
 * Rows are grouped by the lower-cased MakeCatNameStamp of the category cell, and names come from
 * GETUnassignedFileNameForCSVSplitting against one `taken` set so that no name is given out twice.
 * The column clean-up reads each file back, scans it into a StringMatrix, runs removeEmptyColumns,
 * joins it with tableText and saves it again in the same encoding.
 */
#include "filetools/category_split.h"

#include "filetools/csv_tables.h"
#include "workbook/case_folded_names.h"
#include "workbook/csv_reader.h"
#include "workbook/encoding.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/run_pump.h"
#include "workbook/safe_file.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QFileInfo>
#include <QHash>

#include <deque>

namespace korvel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Part {
    int rows = 0;
    QString fileName;
    QString text;
};

QString wrapped(const QString& cell, const QString& container)
{
    if (container.isEmpty())
        return cell;
    // Each container inside the cell is doubled, so with container " the cell a"b becomes "a""b".
    // An empty container returns the cell unchanged.
    return container + QString(cell).replace(container, container + container) + container;
}

// The text of a written file as the tools' scanner reads it back.
std::optional<QString> readBack(const QString& path, int encoding)
{
    QString error;
    const std::optional<QByteArray> read = readUserFile(path, error);
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = *read;
    // Encoding 2 always yields text. Any other encoding goes through strict UTF-8 decoding, which
    // can fail and make the whole read-back return nullopt.
    std::optional<QString> text =
        encoding == 2 ? std::optional<QString>(decodeAnsiOrBom(bytes)) : decodeUtf8Strict(bytes);
    if (text)
        normaliseLineBreaks(*text);
    return text;
}

// The text of a table as the tools' writer joins it.
QString tableText(const StringMatrix& table, const QString& separator, const QString& container)
{
    QString text;
    for (int r = 0; r < table.rowCount(); ++r) {
        if (r > 0)
            text += kCrLf;
        for (int c = 0; c < table.cellCount(r); ++c) {
            if (c > 0)
                text += separator;
            const QString cell = table.cellText(r, c);
            // Unlike GETSGRowCSVDATA, which wraps every cell, an empty cell here is written bare.
            // An empty cell therefore adds nothing between two separators.
            text += cell.isEmpty() ? cell : wrapped(cell, container);
        }
    }
    return text;
}

}  // namespace

QString MakeCatNameStamp(const QString& Str)
{
    QString s = Str;
    // Only the pair CR LF becomes a blank. A lone CR or LF is dropped by the filter below,
    // together with every other character outside the kept set.
    s.replace(kCrLf, QStringLiteral(" ")).replace(u'_', u'-');
    QString kept;
    kept.reserve(s.size());
    for (const QChar c : s) {
        if (isLetterChar(c) || isDigitChar(c) || c == u' ' || c == u'-' || c == u'(' || c == u')')
            kept += c;
    }
    // Example: "Books_&\r\nToys" becomes "Books-& Toys", then the filter turns it into "Books-
    // Toys".
    return ClearStringTails(DeleteDoubledChars(kept, u' '));
}

QString GETSGRowCSVDATA(const StringGrid& SG, int RowNumber, const QString& CellContainer,
                        const QString& CellSeparator)
{
    const QString separator = CellSeparator.isEmpty() ? QStringLiteral(";") : CellSeparator;
    // Grid columns are 1-based. A row with no filled cell yields "", and an empty cell before the
    // last filled one is still wrapped in the container.
    const int last = GETLastNotEmptyCellInRow(SG, RowNumber);
    QString line;
    for (int c = 1; c <= last; ++c) {
        if (c > 1)
            line += separator;
        line += wrapped(SG.cell(c, RowNumber), CellContainer);
    }
    return line;
}

QString GETUnassignedFileNameForCSVSplitting(const QString& SaveDirPath, const QString& CatName,
                                             const QSet<QString>& taken)
{
    if (SaveDirPath.isEmpty())
        return {};
    // The folder is concatenated as is, so it must end with "/"; categorySplitFolder keeps that
    // slash.
    const QString base = SaveDirPath + CatName.left(87) + QLatin1Char('_');
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i) + QStringLiteral(".csv");
        // The symlink check also catches a dangling link, for which QFileInfo::exists is false.
        if (!taken.contains(caseFoldedPath(name)) && !QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

QString categorySplitFolder(const QString& sheetFileName)
{
    const QString path = toPlatformPath(sheetFileName);
    const qsizetype slash = path.lastIndexOf(u'/');
    // slash + 1 keeps the trailing "/" that the file names are appended to.
    return slash < 0 ? contentDir() + QStringLiteral("CSV/") : path.left(slash + 1);
}

CategorySplitResult splitByCategory(const StringGrid& SG, const QString& folder, const CategorySplitSettings& s,
                                    const std::function<void(int)>& gauge)
{
    CategorySplitResult result;
    const int lastRow = GETLastRow(SG);
    QString header;
    // Empty rows before the first filled header row add no line, so the files may hold fewer header
    // lines than the sheet has header rows; the removal of empty columns counts the lines.
    int headerLines = 0;
    // Header rows past the grid's last row are not read.
    for (int r = 1; r <= std::min(s.headerRows, lastRow); ++r) {
        const QString line = GETSGRowCSVDATA(SG, r, s.container, s.separator);
        if (header.isEmpty() && line.isEmpty())
            continue;
        header += header.isEmpty() ? line : kCrLf + line;
        ++headerLines;
    }
    CreatePath(folder);

    std::vector<Part> parts;
    // The part that takes the next row of each category key; a full part leaves it.
    QHash<QString, std::size_t> open;
    QSet<QString> taken = caseFoldedFilePaths(folder);
    bool warn = true;
    RunPump pump(100);
    for (int i = s.headerRows + 1; i <= lastRow; ++i) {
        QString stamp = MakeCatNameStamp(SG.cell(s.categoryColumn, i));
        if (stamp.isEmpty())
            stamp = QStringLiteral("Unassigned");
        // The key is lower-cased, so "Books" and "books" share one run of files. That run is named
        // by the stamp of the first row met.
        const QString key = stamp.toLower();
        if (pump.due(i)) {
            // Example: row 250 of 1000 gives 25.
            gauge(int(std::nearbyint(100.0 * i / lastRow)));
            pump.pump();
        }
        auto found = open.constFind(key);
        // A full part leaves `open`, and the next row of its key starts a new part with the next
        // free number. With maxRows 2 and five rows of "A", this gives A_1 (2 rows), A_2 (2) and
        // A_3 (1).
        if (found != open.constEnd() && s.maxRows > 0 && parts[*found].rows >= s.maxRows) {
            open.remove(key);
            found = open.constEnd();
        }
        if (found == open.constEnd()) {
            const QString name = GETUnassignedFileNameForCSVSplitting(folder, stamp, taken);
            // A name is empty only when the folder is empty. The break keeps the parts already
            // built, and they are still written below.
            if (name.isEmpty()) {
                host().message(QStringLiteral("Ошибка!"));
                break;
            }
            taken.insert(caseFoldedPath(name));
            parts.push_back(Part{0, name, {}});
            found = open.insert(key, parts.size() - 1);
        }
        // The pointer is taken after any push_back in this iteration, so a growing vector cannot
        // invalidate it.
        Part* part = &parts[*found];
        const QString line = GETSGRowCSVDATA(SG, i, s.container, s.separator);
        // The part was already created and its name reserved at this point. A row with no filled
        // cell therefore leaves an empty "Unassigned" part, which is skipped when the files are
        // written.
        if (line.isEmpty())
            continue;
        bool stop = false;
        if (part->rows == 0) {
            part->text = header.isEmpty() ? line : header + kCrLf + line;
            result.files << part->fileName;
            // parts.size() also counts parts that never got a row. The question is asked at most
            // once, and the current row is counted before stopping.
            if (warn && parts.size() >= 1000) {
                warn = false;
                stop = !host().confirm(QStringLiteral("Уже создано 1000 файлов (может быть вы ошиблись со столбцом с "
                                                      "наименованиями рубрик)! Продолжить процесс?"));
            }
        } else {
            part->text += kCrLf + line;
        }
        ++part->rows;
        ++result.rowsWritten;
        if (stop)
            break;
    }

    for (std::size_t k = 0; k < parts.size(); ++k) {
        gauge(int(std::nearbyint(100.0 * double(k) / double(parts.size()))));
        host().pump();
        // A part that received no row makes no file.
        if (parts[k].rows == 0)
            continue;
        QString error;
        // The text is moved out, so it is not copied on the way to the encoder.
        if (!saveTextAsLines(parts[k].fileName, std::move(parts[k].text), s.saveEncoding, &error)) {
            // A file that was not written is neither listed nor counted.
            host().message(QStringLiteral("Ошибка сохранения файла ") + parts[k].fileName + QStringLiteral(" (")
                           + error + QStringLiteral(")"));
            result.files.removeOne(parts[k].fileName);
            result.rowsWritten -= parts[k].rows;
        }
    }
    if (s.removeEmptyColumns) {
        // Each file's return value is ignored. headerLines, not s.headerRows, marks where the
        // column test starts, so skipped empty header rows do not hide data lines.
        for (const QString& file : result.files)
            AfterPROceedResultCSVDoc(file, s.container, s.separator, headerLines, s.saveEncoding);
    }
    return result;
}

void removeEmptyColumns(StringMatrix& table, int RowsToSkip)
{
    int width = 0;
    for (int r = 0; r < table.rowCount(); ++r)
        width = std::max(width, table.cellCount(r));
    const int skip = std::max(0, RowsToSkip);
    std::deque<int> free;
    // A non-empty column moves to the oldest vacated index, and its own index joins the queue.
    // Example: for columns A, empty, B, empty, C, index 1 is freed, B moves to 1 (queue now 2),
    // index 3 is freed (queue 2, 3), and C moves to 2, leaving A, B, C.
    for (int c = 0; c < width; ++c) {
        bool empty = true;
        for (int r = skip; r < table.rowCount() && empty; ++r)
            empty = table.cell(r, c).isEmpty();
        if (empty) {
            // Header cells of an empty column are cleared, so they do not survive into the trimmed
            // rows.
            for (int r = 0; r < std::min(skip, table.rowCount()); ++r) {
                if (c < table.cellCount(r))
                    table.setCell(r, c, QString());
            }
            free.push_back(c);
        } else if (!free.empty()) {
            const int to = free.front();
            free.pop_front();
            for (int r = 0; r < table.rowCount(); ++r) {
                const QString cell = table.cellText(r, c);
                table.setCell(r, to, cell);
                if (c < table.cellCount(r))
                    table.setCell(r, c, QString());
            }
            free.push_back(c);
        }
    }
    // Trailing empty cells are cut from each row, then trailing rows with no cells are cut from
    // the table.
    for (int r = 0; r < table.rowCount(); ++r) {
        int last = table.cellCount(r) - 1;
        while (last >= 0 && table.cell(r, last).isEmpty())
            --last;
        table.truncateRow(r, last + 1);
    }
    int lastRow = table.rowCount() - 1;
    while (lastRow >= 0 && table.cellCount(lastRow) == 0)
        --lastRow;
    table.truncate(lastRow + 1);
}

bool AfterPROceedResultCSVDoc(const QString& FN, const QString& Container, const QString& Separator,
                              int RowsToSkip, int EncodingType)
{
    const QString separator = Separator.isEmpty() ? QStringLiteral(";") : Separator;
    const QString path = toPlatformPath(ClearStringTails(FN));
    // The file is read in the encoding it was saved in; a failed read leaves the file untouched.
    const std::optional<QString> text = readBack(path, EncodingType);
    if (!text)
        return false;
    StringMatrix table;
    scanCsvText(*text, separator, Container, table);
    removeEmptyColumns(table, RowsToSkip);
    return saveTextAsLines(path, tableText(table, separator, Container), EncodingType);
}

bool saveTextAsLines(const QString& FN, QString text, int encoding, QString* error)
{
    if (!text.isEmpty())
        normaliseLineBreaks(text);
    // `true` selects UTF-8 with a byte-order mark.
    const QByteArray bytes = encoding == 2 ? encodeAnsi(text) : encodeUtf8(text, true);
    return saveFileSafely(FN, bytes, error);
}

}  // namespace korvel
