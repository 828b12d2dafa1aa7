// Writes the seed corpus of every fuzz target with the program's own writers:
//   fuzz_make_seeds FOLDER   (then FOLDER/<target>/ holds the seeds of fuzz_<target>)
// CSV and table files come from the CSV writer, project files from the project writer, workbooks are
// packed with libzip, XLS workbooks come from the test workbook writer, rule lists are ones the rule
// tests run.
#include "filetools/csv_tables.h"
#include "filetools/string_matrix.h"
#include "storage/project_file.h"
#include "storage/settings_registry.h"
#include "support/workbook_writers.h"
#include "workbook/csv_writer.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace korvel;

namespace {

// The absolute output folder, ending in a slash, set once in main before any seed writer runs;
// folder() appends a target name to it.
QString root;

// Any failed step prints its message to stderr and ends the program with status 1, so a run either
// writes every seed or stops at the first step that could not be done.
void need(bool ok, const QString& what)
{
    if (!ok) {
        std::fprintf(stderr, "make_seeds: %s\n", qPrintable(what));
        std::exit(1);
    }
}

// mkpath also succeeds when the folder already exists, so a second run writes into the same
// folders; the trailing slash lets callers append a file name directly.
QString folder(const QString& target)
{
    const QString dir = root + target + u'/';
    need(QDir().mkpath(dir), QStringLiteral("cannot create ") + dir);
    return dir;
}

// Used to pick up the bytes the program's own writers put on disk, so the seeds carry exactly what
// those writers produce.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    need(file.open(QIODevice::ReadOnly), QStringLiteral("cannot read ") + path);
    return file.readAll();
}

// Truncate makes a rerun replace an older seed of the same name, and the write counts only when
// every byte was written.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    need(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
         QStringLiteral("cannot write ") + path);
}

// Clears the grid to a size of rows.size() + 3 by 8 and then places each text at (c + 1, r + 1),
// so the first text lands at (1, 1); an empty row list entry leaves that grid row empty.
void fill(StringGrid& grid, const QList<QStringList>& rows)
{
    ClearGrid(grid, int(rows.size()) + 3, 8);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setCell(c + 1, r + 1, rows[r][c]);
}

// Cells a CSV writer must handle with care: embedded quotes, a number with a space and a comma, a
// separator and a CRLF inside one cell, leading and trailing spaces, an empty cell, an empty row
// and a one-cell row.
const QList<QStringList> kCatalogue = {
    {u"Артикул"_qs, u"Название"_qs, u"Цена"_qs, u"Описание"_qs},
    {u"1001"_qs, u"Чайник \"Заря\""_qs, u"1 250,50"_qs, u"<p>Стальной;\r\n2 л</p>"_qs},
    {u"A-17_b"_qs, u"  пробелы  "_qs, u""_qs, u"последняя"_qs},
    {},
    {u"x"_qs},
};

// The CSV target's input: a flag byte, the separator and container in UTF-8, then the file.
void csvSeeds(Sheets& model, int sheet)
{
    const QString dir = folder(QStringLiteral("csv"));
    struct Options {
        QString name, separator, container;
        bool bare, bom;
    };
    const QList<Options> options = {
        {u"semicolon_quote"_qs, u";"_qs, u"\""_qs, false, true},
        {u"comma_quote_bare"_qs, u","_qs, u"\""_qs, true, false},
        {u"tab_plain"_qs, u"\t"_qs, u""_qs, false, false},
        {u"multi_separator"_qs, u"||"_qs, u"'"_qs, false, true},
    };
    StringGrid& grid = *model.grid(sheet);
    for (const Options& o : options) {
        // The option without a container gets a short table whose cells hold no separator, quote
        // or line break; every other option gets the catalogue.
        fill(grid, o.container.isEmpty() ? QList<QStringList>{{u"a"_qs, u"b c"_qs}, {u"1"_qs, u""_qs, u"3"_qs}}
                                         : kCatalogue);
        // Every option is saved under the same scratch name, copied into its seed and then
        // removed, so the folder ends up holding only the seeds.
        const QString written = dir + u"tmp.csv"_qs;
        need(SaveCSVFileFromStringGrid(written, 3, o.separator, o.container, o.bare, grid, o.bom), written);
        const QByteArray sep = o.separator.toUtf8(), cont = o.container.toUtf8();
        // Separator length in bits 0–1, container length in bits 2–3, bare in 0x10, BOM in 0x20,
        // and both top bits set; "semicolon_quote" gives 1 | 1 << 2 | 0x20 | 0xC0 = 0xE5. A length
        // of four bytes or more would spill into the next field.
        const char flags = char(sep.size() | cont.size() << 2 | (o.bare ? 0x10 : 0) | (o.bom ? 0x20 : 0) | 3 << 6);
        writeFile(dir + o.name, QByteArray(1, flags) + sep + cont + readAll(written));
        QFile::remove(written);
    }
}

// The string-matrix target's input: a flag byte (separator and container lengths, smallest block), the
// separator and container in UTF-8, then the file. A catalogue from the file tools' writer, a stray
// container before many lines of doubled ones read in blocks of one line (the text a scan that went back
// to the container in every block takes long on), a two-character container, and plain lines.
void stringMatrixSeeds()
{
    const QString dir = folder(QStringLiteral("string_matrix"));
    auto seed = [&](const QString& name, const QByteArray& sep, const QByteArray& cont, int smallestBlock,
                    const QByteArray& text) {
        // Separator length in bits 0–1, container length in bits 2–3, smallest block minus one
        // from bit 4; "catalogue_quote" gives 1 | 4 | 2 << 4 = 0x25, and "two_character_container"
        // gives 2 | 8 | 1 << 4 = 0x1A.
        const char flags = char(sep.size() | cont.size() << 2 | (smallestBlock - 1) << 4);
        writeFile(dir + name, QByteArray(1, flags) + sep + cont + text);
    };
    StringMatrix table;
    for (int r = 0; r < kCatalogue.size(); ++r) {
        // A row is appended for every catalogue entry, including the empty one, so the matrix row
        // indices match the catalogue indices used by setCell.
        table.appendEmptyRow();
        for (int c = 0; c < kCatalogue[r].size(); ++c)
            table.setCell(r, c, kCatalogue[r][c]);
    }
    const QString written = dir + u"tmp.csv"_qs;
    need(saveCsvMatrix(table, written, 3, u";"_qs, u"\""_qs, false), written);
    seed(u"catalogue_quote"_qs, ";", "\"", 3, readAll(written));
    QFile::remove(written);

    // The second line holds one unmatched quote; the loop then appends numbered lines with doubled
    // quotes until the text reaches 100000 bytes, with i only labelling the rows.
    QByteArray stray = "Код;Название\r\n1;Экран 15\" дюймов\r\n";
    for (int i = 0; stray.size() < 100000; ++i)
        stray += QByteArray::number(i) + ";x\"\"y\r\n";
    seed(u"stray_quote_many_blocks"_qs, ";", "\"", 1, stray);
    // The doubled container "<<<<" sits inside a contained cell, and the text ends on an unclosed
    // container after a separator.
    seed(u"two_character_container"_qs, "||", "<<", 2, "a||x<<b||c<<<<d<<e||f\r\ng<<h\r\n||<<");
    // With an empty container, this seed holds leading blank lines, trailing empty fields and a
    // line of separators only.
    seed(u"plain_trailing_rows"_qs, ";", "", 1, "\r\n\na;b;\r\n;;\r\n\r\n");
}

void tableFileSeeds(Sheets& model, int sheet)
{
    const QString dir = folder(QStringLiteral("table_file"));
    // The sheet still holds whatever csvSeeds left, so fill resets the cells and the overlay is
    // cleared by hand before the first save.
    fill(*model.grid(sheet), kCatalogue);
    model.colors(sheet).clear();
    need(SaveCSVFileFromStringGrid(dir + u"plain.korv"_qs, 3, u";"_qs, u"\""_qs, false, *model.grid(sheet), true),
         u"plain.korv"_qs);
    // The same grid is saved a second time after three overlay entries are set, so the two seeds
    // differ only in their colours.
    setOverlayColor(model.colors(sheet), 1, 2, 3);
    setOverlayColor(model.colors(sheet), 2, 1, 7);
    setOverlayColor(model.colors(sheet), 5, 4, 1);
    need(SaveCSVFileFromStringGrid(dir + u"coloured.korv"_qs, 3, u";"_qs, u"\""_qs, false, *model.grid(sheet), true),
         u"coloured.korv"_qs);
}

void projectSeeds()
{
    const QString dir = folder(QStringLiteral("project_file"));
    // The bindings below are tied to this object, and it is never deleted.
    static QObject* owner = new QObject;  // outlives the registry
    const QList<std::pair<QString, QString>> values = {
        {u"F12_SPIN1"_qs, u"5"_qs},
        {u"F26_RB7"_qs, u"2"_qs},
        {u"F26_CHCK1"_qs, u"1"_qs},
        {u"F35_LB1"_qs, listToSettingValue({u"первый.csv"_qs, u"второй.csv"_qs})},
        {u"F35_SYNEDIT1"_qs, u"a|b\r\n[ONCE]<b>|<i>\r\n"_qs},
        {u"F3_EDIT1"_qs, u";"_qs},
    };
    for (const auto& item : values) {
        SettingBinding binding;
        // The value is captured by copy, so each read keeps returning its own text after the loop
        // has moved on.
        binding.read = [value = item.second]() -> std::optional<QString> { return value; };
        settingsRegistry().bind(item.first, binding, owner);
    }
    ProjectSheets sheets;
    sheets.sheets = [] {
        // One sheet path that exists on a typical Unix system and one that does not, so the
        // project file lists both kinds.
        return QList<ProjectSheets::SheetFile>{{u"/etc/hostname"_qs, true}, {u"/nonexistent.csv"_qs, true}};
    };
    sheets.activeTabIndex = [] { return 1; };
    setProjectSheets(&sheets);
    need(SavePROjectToAFile(dir + u"project.cproj"_qs), u"project.cproj"_qs);
    // sheets is a local, so the registry's pointer to it is reset before the function returns and
    // leaves it dangling.
    setProjectSheets(nullptr);
}

// The rules target's input: a flag byte (1 ignore case, 2 step log), the rule list, NUL, the text.
void rulesSeeds()
{
    const QString dir = folder(QStringLiteral("rules"));
    const QList<std::pair<QString, QString>> cases = {
        {u"abc|xyz\r\n|comment\r\nb|c"_qs, u"ABC abc"_qs},
        {u"{textstart}|X\r\n{textend}|Y\r\n{niltext}|empty"_qs, u"abc"_qs},
        {u"[LINEMODE]img{intag}alt=|title="_qs, u"<img alt=1>x alt=\r\n<IMG alt=2><b alt=3>"_qs},
        {u"re:(\\d+) руб|$1 RUB\r\nre:x*|-"_qs, u"цена 100 руб"_qs},
        {u"{SETVARIABLE(k)}:b\r\na|{VARIABLE(k)}\r\nx|y{case_up}"_qs, u"a x"_qs},
        {u"[WORDMODE]\r\nb|c\r\n[/WORDMODE]\r\n[ONCE]a|b"_qs, u"aa b"_qs},
        {u"[LOADFROMFILE]:rules.txt\r\n[CODER]base64encode"_qs, u"a x y"_qs},
        {u"[JSON]{container}items{/container}{path}name{/path}"_qs, u"{\"items\":[{\"name\":\"a\"}]}"_qs},
        {u"[COPY:1|2]x|y[/COPY]\r\n[DELSTRDUP]\r\n[DELEMPTYSTRINGS]"_qs, u"x\r\nx\r\n\r\nz"_qs},
        {u"[AVOID_RE]<[^>]*>[/AVOID_RE]a|b\r\n{htmldecode}"_qs, u"<a href=a>a &amp; a</a>"_qs},
    };
    for (int i = 0; i < cases.size(); ++i) {
        // i % 4 cycles through 0 to 3, so the ten cases cover every combination of the ignore-case
        // bit and the step-log bit.
        const char flags = char(i % 4);
        // The seeds are named case_00 to case_09; the NUL ends the rule list, so a rule list must
        // hold no NUL of its own.
        writeFile(dir + QStringLiteral("case_%1").arg(i, 2, 10, QLatin1Char('0')),
                  QByteArray(1, flags) + cases[i].first.toUtf8() + '\0' + cases[i].second.toUtf8());
    }
}

QByteArray sheetXml(const QByteArray& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           + rows + "</sheetData></worksheet>";
}

using Parts = QList<std::pair<QByteArray, QByteArray>>;

Parts workbook(const QByteArray& rows, bool date1904)
{
    // rel.chopped(1) drops the trailing slash to give the relationships namespace used for the r:
    // prefix.
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Shared string 0 is plain, 1 is rich text in two runs and 2 keeps its spaces and an entity;
    // style 1 uses numFmtId 14, and style 2 uses the custom format 164 defined beside it.
    return {
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel
                            + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + rel.chopped(1) + "\"><workbookPr date1904=\""
                                + (date1904 ? "1" : "0") + "\"/><sheets><sheet name=\"Лист1\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst><si><t>Артикул</t></si><si><r><t>Цена </t></r><r><t>руб.</t></r></si>"
                                 "<si><t xml:space=\"preserve\"> a &amp; b </t></si></sst>"},
        {"xl/styles.xml", "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\\ hh:mm\"/>"
                          "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                          "</cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", sheetXml(rows)},
    };
}

void writeZip(const QString& path, const Parts& parts)
{
    int code = 0;
    // ZIP_TRUNCATE makes an existing archive at the path be replaced rather than added to.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    need(z != nullptr, path);
    for (const auto& [name, data] : parts) {
        // With freep 0, libzip reads the caller's buffers without owning them; they are read when
        // zip_close writes the archive, so parts must stay alive until then, which it does because
        // the caller holds it.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        need(src && zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE) >= 0, path);
    }
    need(zip_close(z) == 0, path);
}

// Each workbook twice: as an XLSX file, and as the NUL-separated "name\ncontent" parts the target packs.
void xlsxSeeds()
{
    const QString dir = folder(QStringLiteral("xlsx"));
    // "strings" mixes shared and inline strings and skips row 2; "values" covers booleans, errors,
    // formulas, styled dates and cells without an r attribute; "date1904" has only the last cell
    // of the grid, XFD1048576.
    const QList<std::pair<QString, Parts>> books = {
        {u"strings"_qs, workbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                                 "<c r=\"C1\" t=\"inlineStr\"><is><t>в строке</t></is></c></row>"
                                 "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>2</v></c></row>", false)},
        {u"values"_qs, workbook("<row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\" t=\"b\"><v>1</v></c>"
                                "<c r=\"C1\" t=\"e\"><v>#DIV/0!</v></c><c r=\"D1\" t=\"str\"><f>A1</f><v>f</v></c></row>"
                                "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>45292</v></c><c r=\"B2\" s=\"2\"><v>45292.75</v></c>"
                                "</row><row><c><v>3</v></c><c t=\"d\"><v>2024-01-02T03:04:05</v></c></row>", false)},
        {u"date1904"_qs, workbook("<row r=\"1048576\"><c r=\"XFD1048576\" s=\"1\"><v>0</v></c></row>", true)},
    };
    for (const auto& [name, parts] : books) {
        writeZip(dir + name + u".xlsx"_qs, parts);
        QByteArray packed;
        for (const auto& [part, data] : parts)
            packed += (packed.isEmpty() ? QByteArray() : QByteArray(1, '\0')) + part + '\n' + data;
        writeFile(dir + name + u".parts"_qs, packed);
    }
}

// Each XLS workbook twice: as a file, and as the bare workbook stream the target puts into one.
void xlsSeeds()
{
    using workbooks::Biff;
    const QString dir = folder(QStringLiteral("xls"));
    auto cells = [](Biff version, bool date1904, int numberRows) {
        workbooks::XlsStreamWriter w(version);
        w.setDate1904(date1904);
        // The 48-byte record limit is shorter than the long text written to cell (0, 1).
        w.setMaxRecordData(48);
        w.addChartSheetFirst();
        const quint16 date = w.styleWithBuiltinFormat(14);
        const quint16 elapsed = w.styleWithFormat(u"[hh]:mm:ss"_qs);
        w.text(0, 0, u"Артикул"_qs);
        w.text(0, 1, u"Длинное название товара, которое переходит в следующую запись"_qs);
        w.label(0, 2, u"метка"_qs);
        w.richText(0, 3, u"жирный"_qs);
        w.rk(1, 0, 42);
        w.rk(1, 1, -1234, true);
        w.mulRk(1, 2, {7, 8, 9});
        w.number(1, 5, 45292.75, date);
        w.number(1, 6, 10.632060185, elapsed);
        w.boolean(2, 0, true);
        w.error(2, 1, 7);
        w.formulaNumber(2, 2, 12.5);
        w.formulaText(2, 3, u"Итого по разделу"_qs, 6);
        w.formulaBoolean(2, 4, false);
        w.formulaError(2, 5);
        // The extra number rows start at row 3 so they follow the fixed cells; 300 of them make
        // the stream of "biff8_regular_sectors" much larger than the others.
        for (int r = 0; r < numberRows; ++r)
            w.number(quint16(3 + r), 0, r * 1.25);
        return w.stream();
    };
    const QList<std::pair<QString, QByteArray>> books = {
        {u"biff8"_qs, cells(Biff::V8, false, 0)},
        {u"biff5"_qs, cells(Biff::V5, false, 0)},
        {u"biff8_1904"_qs, cells(Biff::V8, true, 0)},
        {u"biff8_regular_sectors"_qs, cells(Biff::V8, false, 300)},
    };
    for (const auto& [name, stream] : books) {
        const QString streamName = name == u"biff5" ? u"Book"_qs : u"Workbook"_qs;
        writeFile(dir + name + u".xls"_qs, workbooks::compoundFile({{streamName, stream}}));
        // The target stores an odd-sized stream as "Book": keep BIFF8 even and BIFF5 odd.
        const bool wantOdd = name == u"biff5";
        // For example, a BIFF8 stream of odd length gets one NUL appended and becomes even, so the
        // target files it as "Workbook" again.
        writeFile(dir + name + u".stream"_qs, stream.size() % 2 == wantOdd ? stream : stream + '\0');
    }
}

// Seeds of the batch target: the flag byte, the value list, the script and the table (see batch_fuzz.cpp).
void batchSeeds()
{
    const QString dir = folder(QStringLiteral("batch"));
    auto seed = [&](const QString& name, std::uint8_t flags, const QByteArray& values, const QByteArray& script,
                    const QByteArray& table) {
        QByteArray bytes;
        bytes += char(flags);
        // The value list length takes one byte, so lists of 256 bytes or more would be cut; the
        // script length follows in two bytes, low byte first, so a 300-byte script gives 0x2C,
        // 0x01.
        bytes += char(values.size());
        bytes += values;
        bytes += char(script.size() & 0xFF);
        bytes += char(script.size() >> 8);
        bytes += script;
        bytes += table;
        writeFile(dir + name, bytes);
    };
    // Keys repeat with changed case and spaces, one name holds a comma, one price is not a number,
    // and the last row has no line break.
    const QByteArray goods = u"Артикул;Имя;Цена;Цвет\nA1;Стол;150;белый\n a1 ;Стул;15;бел\nB2;Шкаф, большой;70;чёрный\n"
                             u";Полка;x;\nB2;Шкаф;5;Бел"_qs.toUtf8();
    // The scripts mix well-formed lines, lines padded with spaces, and arguments that are
    // non-numeric or name a column the table does not have.
    seed(u"deldup"_qs, 0x04, {}, "[DELDUP]:|1\r\n  [DELDUP]:mutually|Артикул{EXACT}|цв{ENTRY}|4  \r\n[DELDUP]:x|0|9",
         goods);
    seed(u"filter_full"_qs, 0x35, u"бел\nБЕЛЫЙ\n\n бел "_qs.toUtf8(), "[FILTERROWS]", goods);
    seed(u"filter_keep_partial"_qs, 0x32, u"бел"_qs.toUtf8(), "[FILTERROWS] x\r\n[FILTERROWS]", goods);
    seed(u"length_sort"_qs, 0x04, {}, "[LENGTH_SORT_DESCENDING]", "h\nab\na;b\nabc\nx\nab;\n");
    seed(u"split_column"_qs, 0x04, {}, "[SPLITCOLUMN]:2|,\n[SPLITCOLUMN]:1|{br}\n[SPLITCOLUMN]:9|,\n[SPLITCOLUMN]:x|,",
         "h1;a,b;t\n1;a, b,,c;t1;t2\n2\n3;\n4;x,y\n5;\r\n");
    seed(u"split_nothing"_qs, 0x04, {}, "[SPLITCOLUMN]:2|;", "a; ;c\nb;;\n");
    seed(u"eight_cells"_qs, 0x04, {}, "[SPECIAL1]\n[special1]\nunknown",
         "Имя;Цена;;;;;;;лишний\nA;15\nB;5\nC;x\nD;100;1;2;3;4;5;6;7;8\nE;7");
}

}  // namespace

int main(int argc, char** argv)
{
    // Wrong usage exits with status 2, apart from the status 1 of a failed step.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds FOLDER\n");
        return 2;
    }
    root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    // One sheet is shared by csvSeeds and tableFileSeeds; each refills it with fill before saving,
    // so the order between them does not change their output.
    Sheets model;
    const int sheet = model.CreateBlankSheet();
    csvSeeds(model, sheet);
    stringMatrixSeeds();
    tableFileSeeds(model, sheet);
    projectSeeds();
    rulesSeeds();
    xlsxSeeds();
    xlsSeeds();
    batchSeeds();
    return 0;
}
