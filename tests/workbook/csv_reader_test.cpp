/*
 * Exercises the reading path from file bytes to a sheet. Bytes are decoded under an encoding
 * index, and index 3 falls back to ANSI with a message. Line breaks are normalised to CR LF, the
 * text is parsed with a separator and a container into a StringGrid, and a loaded file is bound to
 * a sheet of the Sheets model. RecordingHost records messages and progress pumps, and its
 * stopAfterPumps stops a load midway. Support helpers make allocations fail off the test thread or
 * keep worker threads from starting, to reach the error and fallback paths of the multi-threaded
 * load.
 */
#include "workbook/csv_reader.h"
#include "workbook/encoding.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/allocation_failures.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/threads_cannot_start.h"

#include "support/printers.h"

#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using Rows = std::vector<QStringList>;

// Rows 1 .. last used row, each with cells 1 .. the row's last filled cell.
Rows dataRows(const StringGrid& g)
{
    Rows rows;
    // An empty row before the last used one gives an empty list, which the "empty line keeps its
    // row" case relies on.
    for (int r = 1; r <= GETLastRow(g); ++r) {
        QStringList cells;
        for (int c = 1; c <= GETLastNotEmptyCellInRow(g, r); ++c)
            cells << g.cell(c, r);
        rows.push_back(cells);
    }
    return rows;
}

Rows parse(const QString& text, const QString& separator = u";"_qs, const QString& container = u"\""_qs)
{
    StringGrid g;
    // A 33 by 33 grid is the baseline that the growth test also measures against.
    ClearGrid(g, 33, 33);
    EXPECT_TRUE(LoadCSVStringToStringGridTable(text, separator, container, g));
    return dataRows(g);
}

struct ParseCase {
    const char* name;
    QString text;
    QString separator;
    QString container;
    Rows expected;
};

TEST(CsvParser, TableOfCases)
{
    RecordingHost host;
    const QString q = u"\""_qs;
    // The cases show these rules. An empty separator acts as ";" and an empty container makes
    // quotes plain text. Text outside a container pair is dropped, and the last contained part
    // wins. A container never closed stays literal, while an unmatched one runs across the line
    // break to the next container.
    const std::vector<ParseCase> cases = {
        {"rows and cells", u"a;b\r\nc\r\n"_qs, u";"_qs, q, {{u"a"_qs, u"b"_qs}, {u"c"_qs}}},
        {"no final line break", u"a;b"_qs, u";"_qs, q, {{u"a"_qs, u"b"_qs}}},
        {"empty separator means ;", u"a;b\r\n"_qs, QString(), q, {{u"a"_qs, u"b"_qs}}},
        {"two-character separator", u"a|b||c\r\n"_qs, u"||"_qs, q, {{u"a|b"_qs, u"c"_qs}}},
        {"separator and doubled container inside values", u"\"a;b\";\"c\"\"d\"\r\n"_qs, u";"_qs, q,
         {{u"a;b"_qs, u"c\"d"_qs}}},
        {"line break inside a value", u"\"x\r\ny\"\r\n"_qs, u";"_qs, q, {{u"x\r\ny"_qs}}},
        {"text outside the containers dropped", u"x\"a\"y;\r\n"_qs, u";"_qs, q, {{u"a"_qs}}},
        {"last contained part wins", u"\"a\"x\"b\";c\r\n"_qs, u";"_qs, q, {{u"b"_qs, u"c"_qs}}},
        {"container never closed stays text", u"\"abc;d\r\n"_qs, u";"_qs, q, {{u"\"abc"_qs, u"d"_qs}}},
        {"unmatched container runs to the next one", u"a\"b;c\r\nd\"e;f\r\n"_qs, u";"_qs, q,
         {{u"b;c\r\nd"_qs, u"f"_qs}}},
        {"empty container: quotes are text", u"\"a\";b\r\n"_qs, u";"_qs, QString(), {{u"\"a\""_qs, u"b"_qs}}},
        {"empty fields and short rows", u";;x\r\ny\r\n"_qs, u";"_qs, q, {{QString(), QString(), u"x"_qs}, {u"y"_qs}}},
        {"empty line keeps its row", u"a\r\n\r\nb\r\n"_qs, u";"_qs, q, {{u"a"_qs}, {}, {u"b"_qs}}},
        {"multi-character container", u"##a;b##;##c####d##\r\n"_qs, u";"_qs, u"##"_qs, {{u"a;b"_qs, u"c##d"_qs}}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(parse(c.text, c.separator, c.container), c.expected) << c.name;
}

TEST(CsvParser, GridGrowsOneRowOrColumnAtATime)
{
    RecordingHost host;
    // Parses rows of numbered fields into a fresh 33 by 33 grid and reports the final row and
    // column counts.
    auto sizeAfter = [](int rows, int fields) {
        QStringList cells;
        for (int c = 1; c <= fields; ++c)
            cells << QString::number(c);
        QString text;
        for (int r = 0; r < rows; ++r)
            text += cells.join(u';') + u"\r\n"_qs;
        StringGrid g;
        ClearGrid(g, 33, 33);
        LoadCSVStringToStringGridTable(text, u";"_qs, u"\""_qs, g);
        return std::pair{g.rowCount(), g.colCount()};
    };
    // Rows keep two spare: 30 data rows need rows 0 to 30 and fit in 33, while 31 need 32 and grow
    // to 34. Columns keep none: 33 fields need 34 columns, and 40 need 41.
    EXPECT_EQ(sizeAfter(29, 3), (std::pair{33, 33}));
    EXPECT_EQ(sizeAfter(30, 3), (std::pair{33, 33}));
    EXPECT_EQ(sizeAfter(31, 3), (std::pair{34, 33}));
    EXPECT_EQ(sizeAfter(1, 32), (std::pair{33, 33}));
    EXPECT_EQ(sizeAfter(1, 33), (std::pair{33, 34}));
    EXPECT_EQ(sizeAfter(2, 40), (std::pair{33, 41}));

    StringGrid g;
    ClearGrid(g, 33, 33);
    // A row of one field, then a row of 40. Column 40 gets its number in row 0, row 1 leaves it
    // empty, and row 2 holds x.
    LoadCSVStringToStringGridTable(u"a\r\n"_qs + QStringList(40, u"x"_qs).join(u';') + u"\r\n"_qs, u";"_qs,
                                   u"\""_qs, g);
    EXPECT_EQ(g.cell(40, 0), u"40");
    EXPECT_EQ(g.cell(40, 2), u"x");
    EXPECT_TRUE(g.cell(40, 1).isEmpty());
    StringGrid big;
    ClearGrid(big, 33, 33);
    QString text;
    for (int r = 1; r <= 40; ++r)
        text += QString::number(r) + u"\r\n"_qs;
    // Forty rows need 41 and grow to 43. Column 0 carries each row's number, the two spare rows
    // included.
    LoadCSVStringToStringGridTable(text, u";"_qs, u"\""_qs, big);
    EXPECT_EQ(big.rowCount(), 43);
    EXPECT_EQ(big.cell(0, 42), u"42");
    EXPECT_EQ(big.cell(1, 40), u"40");
    EXPECT_EQ(big.cell(0, 40), u"40");
}

TEST(CsvParser, ProgressPumpsAndStops)
{
    RecordingHost host;
    QString text;
    for (int r = 0; r < 1000; ++r)
        text += u"abcdef;ghijk\r\n"_qs;
    StringGrid g;
    ClearGrid(g, 33, 33);
    EXPECT_TRUE(LoadCSVStringToStringGridTable(text, u";"_qs, u"\""_qs, g));
    // One pump per 1200 characters: 1000 rows of 14 characters make 14000, so 11 pumps, and the
    // progress bar is hidden afterwards.
    EXPECT_EQ(host.pumps, int(text.size() / 1200));
    EXPECT_FALSE(host.progressVisible);
    EXPECT_EQ(GETLastRow(g), 1000);

    RecordingHost stopping;
    // Stopping after the second pump makes the parse return false but keeps the rows parsed so
    // far, and the row before the last is complete.
    stopping.stopAfterPumps = 2;
    StringGrid h;
    ClearGrid(h, 33, 33);
    EXPECT_FALSE(LoadCSVStringToStringGridTable(text, u";"_qs, u"\""_qs, h));
    const int last = GETLastRow(h);
    EXPECT_GT(last, 100);
    EXPECT_LT(last, 1000);
    EXPECT_EQ(h.cell(2, last - 1), u"ghijk");
}

TEST(CsvReader, EncodingsAndRetry)
{
    RecordingHost host;
    TempConfig dir;
    const QString cyrillic = u"Привет;мир\r\nЁж\r\n"_qs;
    const QString ansi = dir.writeFile(u"ansi.csv"_qs, encodeAnsi(cyrillic));
    const QString utf8 = dir.writeFile(u"utf8.csv"_qs, encodeUtf8(cyrillic, false));
    const QString utf8Bom = dir.writeFile(u"utf8bom.csv"_qs, encodeUtf8(cyrillic, true));
    // The UTF-16 file is the two-byte prefix followed by the string's code units as they lie in
    // memory.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(cyrillic.utf16()), cyrillic.size() * 2);
    const QString utf16File = dir.writeFile(u"utf16.csv"_qs, utf16);

    QString text, error;
    // Index 1 reads ANSI, index 2 reads ANSI and the files with a mark, and index 3 reads UTF-8
    // with or without a mark. Each gives the same text and no message.
    for (const auto& [file, encoding] : std::vector<std::pair<QString, int>>{
             {ansi, 2}, {ansi, 1}, {utf8, 3}, {utf8Bom, 3}, {utf8Bom, 2}, {utf16File, 2}}) {
        LoadFileToStrSL(file, encoding, text, error);
        EXPECT_EQ(text, cyrillic) << file.toStdString() << " " << encoding;
        EXPECT_TRUE(error.isEmpty());
    }
    EXPECT_TRUE(host.messages.isEmpty());

    // Invalid UTF-8: one message, then read again as ANSI.
    LoadFileToStrSL(ansi, 3, text, error);
    EXPECT_EQ(text, cyrillic);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(u"Ошибка чтения файла: "));
    EXPECT_TRUE(host.messages[0].endsWith(u"\r\nЗапуск повторной попытки загрузки с кодировкой ANSI!"));

    // Lone CR and LF become CR LF; a last line gets its CR LF.
    const QString mixed = dir.writeFile(u"mixed.csv"_qs, "a\nb\rc\r\nd");
    LoadFileToStrSL(mixed, 3, text, error);
    EXPECT_EQ(text, u"a\r\nb\r\nc\r\nd\r\n");
}

TEST(LineBreaks, LoneBreakAtAnyPositionBecomesCrLf)
{
    // The check runs four units at a time: a lone CR or LF must be found wherever it stands.
    for (const char16_t lone : {u'\r', u'\n'}) {
        // A 14-unit text puts the break in every place of several four-unit steps and of the tail
        // after them.
        for (int at = 0; at < 14; ++at) {
            QString text(14, u'x');
            text[at] = QChar(lone);
            QString expected = text.left(at) + u"\r\n"_qs + text.mid(at + 1);
            // A text that does not end in a line break gets CR LF appended, so the expectation
            // adds it unless the lone break was last.
            if (!expected.endsWith(u'\n'))
                expected += u"\r\n"_qs;
            normaliseLineBreaks(text);
            EXPECT_EQ(text, expected) << "break at " << at;
        }
    }
    // An existing CR LF pair must stay one pair wherever it falls, across a step boundary too.
    for (int at = 0; at < 13; ++at) {
        QString text(14, u'x');
        text.replace(at, 2, u"\r\n"_qs);
        const QString expected = text.endsWith(u'\n') ? text : text + u"\r\n"_qs;
        normaliseLineBreaks(text);
        EXPECT_EQ(text, expected) << "CR LF at " << at;
    }
}

TEST(CsvReader, LineByLineReaderAndUtf8Probe)
{
    RecordingHost host;
    TempConfig dir;
    const QString file = dir.writeFile(u"lines.csv"_qs, encodeUtf8(u"\r\n\nПервая\n\nвторая\r\n"_qs, true));
    QString text, error;
    // Leading empty lines are skipped, inner ones are kept, a lone LF becomes CR LF, and the final
    // break is dropped.
    LoadFileToStr(file, 3, text, error);
    EXPECT_EQ(text, u"Первая\r\n\r\nвторая");
    const QString ansi = dir.writeFile(u"ansi.csv"_qs, encodeAnsi(u"Ёж\r\n"_qs));
    LoadFileToStr(ansi, 3, text, error);  // nothing decodes as UTF-8: read again as ANSI
    EXPECT_EQ(text, u"Ёж");
    // One line that is not UTF-8 among valid ones: the whole file is read as ANSI, none left out.
    const QString mixed = dir.writeFile(u"mixed.csv"_qs, "id\r\n" + encodeAnsi(u"Ёж"_qs) + "\r\nok");
    LoadFileToStr(mixed, 3, text, error);
    EXPECT_EQ(text, u"id\r\nЁж\r\nok");
    // A missing file fills error and leaves text empty without showing any message.
    LoadFileToStr(dir.path() + u"missing.csv"_qs, 2, text, error);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(host.messages.isEmpty());

    // Bad bytes after 150 valid ones still pass while the same bytes after 50 fail, so only a
    // leading part of the file is probed; a missing file gives false.
    EXPECT_TRUE(TryReadUTF8(file));
    EXPECT_FALSE(TryReadUTF8(ansi));
    EXPECT_FALSE(TryReadUTF8(dir.path() + u"missing.csv"_qs));
    QByteArray lateBad(150, 'a');
    lateBad.append("\xC0\xC1");
    EXPECT_TRUE(TryReadUTF8(dir.writeFile(u"late.csv"_qs, lateBad)));
    QByteArray earlyBad(50, 'a');
    earlyBad.append("\xC0\xC1");
    EXPECT_FALSE(TryReadUTF8(dir.writeFile(u"early.csv"_qs, earlyBad)));
}

// A UTF-8 byte-order mark at the start of a file is never read as text, under every encoding index, by
// the line-by-line reader and by the sheet loader (table files too): a file of the mark alone is empty.
TEST(CsvReader, ByteOrderMarkIsNeverText)
{
    RecordingHost host;
    TempConfig dir;
    Sheets model;
    // The same grid is reloaded for every case, name and index, so each load must replace what the
    // one before left.
    StringGrid& grid = *model.grid(model.CreateBlankSheet());
    const QByteArray mark = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        QByteArray bytes;
        QString lines;  // as the line-by-line reader gives them
        Rows rows;
    } cases[] = {
        {"the mark alone", mark, u""_qs, {}},
        {"the mark before the first cell", mark + "A;B\r\n1;2", u"A;B\r\n1;2"_qs,
         {{u"A"_qs, u"B"_qs}, {u"1"_qs, u"2"_qs}}},
        {"the mark before UTF-8 text", mark + encodeUtf8(u"Артикул;Цена"_qs, false), u"Артикул;Цена"_qs,
         {{u"Артикул"_qs, u"Цена"_qs}}},
    };
    for (const auto& c : cases) {
        // The .korv name takes the table-file path, so the mark must be dropped there too.
        for (const QString& name : {u"marked.csv"_qs, u"marked.korv"_qs}) {
            const QString file = dir.writeFile(name, c.bytes);
            for (const int encoding : {1, 2, 3}) {
                QString text, error;
                LoadFileToStr(file, encoding, text, error);
                EXPECT_EQ(text, c.lines) << c.name << ", encoding " << encoding;
                EXPECT_TRUE(LoadCSVFileToStringGrid(file, encoding, u";"_qs, u"\""_qs, grid));
                EXPECT_EQ(dataRows(grid), c.rows)
                    << c.name << ", " << name.toStdString() << ", encoding " << encoding;
            }
        }
    }
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST(TableFile, NameTestAndBlock)
{
    // Only a lower-case .korv extension ending the file name counts; a .korv folder or a longer
    // extension does not.
    EXPECT_TRUE(IsKORVELFile(u"/tmp/a.korv"_qs));
    EXPECT_TRUE(IsKORVELFile(u"/tmp/x.korv.d/a.korv"_qs));
    EXPECT_FALSE(IsKORVELFile(u"/tmp/a.KORV"_qs));
    EXPECT_FALSE(IsKORVELFile(u"/tmp/a.korv.csv"_qs));
    EXPECT_FALSE(IsKORVELFile(u"/tmp/x.korv/a.csv"_qs));
    EXPECT_FALSE(IsKORVELFile(u"/tmp/a.csv"_qs));

    QString colors;
    // The block is cut out of the text and its COLORARRAY part is returned through colors. A block
    // without colours clears colors, and a closing tag placed before the opening one leaves the
    // text untouched.
    EXPECT_EQ(GETKORVELFileMetaData(u"[KORVELFILEDATA][COLORARRAY].0,1,.[/COLORARRAY][/KORVELFILEDATA]a;b\r\n"_qs,
                                    colors),
              u"a;b\r\n");
    EXPECT_EQ(colors, u".0,1,.");
    EXPECT_EQ(GETKORVELFileMetaData(u"x[KORVELFILEDATA]no colours[/KORVELFILEDATA]y"_qs, colors), u"xy");
    EXPECT_TRUE(colors.isEmpty());
    EXPECT_EQ(GETKORVELFileMetaData(u"[/KORVELFILEDATA]a[KORVELFILEDATA]"_qs, colors),
              u"[/KORVELFILEDATA]a[KORVELFILEDATA]");
    EXPECT_EQ(GETKORVELFileMetaData(u"plain"_qs, colors), u"plain");
}

class SheetLoad : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;
    Sheets model;
    // Initialised after model, since members are built in declaration order.
    int index = model.CreateBlankSheet();
    StringGrid& grid() { return *model.grid(index); }
};

TEST_F(SheetLoad, LoadBindsTheFile)
{
    const QString file = dir.writeFile(u"t.csv"_qs, "a;b\r\nc\r\n");
    EXPECT_TRUE(LoadCSVFileToStringGrid(file, 3, u";"_qs, u"\""_qs, grid()));
    EXPECT_EQ(dataRows(grid()), (Rows{{u"a"_qs, u"b"_qs}, {u"c"_qs}}));
    // A full load binds the sheet: the file name and caption are set, the sheet is unchanged and
    // not blank, and the progress bar is shown once and hidden.
    EXPECT_EQ(model.data(index).FileName, file);
    EXPECT_EQ(model.data(index).HasChanges, u"0");
    EXPECT_EQ(model.data(index).IsBlank, u"0");
    EXPECT_EQ(model.caption(index), file);
    EXPECT_EQ(host.progressShows, 1);
    EXPECT_FALSE(host.progressVisible);
}

TEST_F(SheetLoad, FileOfAByteOrderMarkAloneIsAnEmptyTable)
{
    // Read as empty in the chosen encoding, then tried in the other one, where it is no valid text.
    for (const int encoding : {1, 2}) {
        // The same two-byte file under index 1 and 2 loads as an empty table and is still bound.
        const QString file = dir.writeFile(u"bom.csv"_qs, "\xFE\xFF");
        EXPECT_TRUE(LoadCSVFileToStringGrid(file, encoding, u";"_qs, u"\""_qs, grid())) << encoding;
        EXPECT_EQ(GETLastRow(grid()), 0);
        EXPECT_EQ(model.data(index).FileName, file);
    }
    const QString file = dir.writeFile(u"bom8.csv"_qs, "\xEF\xBB\xBF");
    EXPECT_TRUE(LoadCSVFileToStringGrid(file, 3, u";"_qs, u"\""_qs, grid()));
}

TEST_F(SheetLoad, UnreadableFileIsNotBound)
{
    EXPECT_FALSE(LoadCSVFileToStringGrid(dir.path() + u"missing.csv"_qs, 3, u";"_qs, u"\""_qs, grid()));
    // A missing file yields three messages; only the last, naming the file, is checked, and the
    // sheet stays unnamed and blank.
    ASSERT_EQ(host.messages.size(), 3);
    EXPECT_TRUE(host.messages[2].startsWith(u"Ошибка открытия файла "_qs + dir.path() + u"missing.csv ("_qs));
    EXPECT_TRUE(model.data(index).FileName.isEmpty());
    EXPECT_EQ(model.caption(index), kUnnamedSheet);
    EXPECT_EQ(model.data(index).IsBlank, u"1");
}

TEST_F(SheetLoad, StoppedLoadKeepsRowsButIsNotBound)
{
    QByteArray text;
    for (int r = 0; r < 2000; ++r)
        text += "product;100,5\r\n";
    const QString file = dir.writeFile(u"big.csv"_qs, text);
    // Stopping after the third pump returns false and keeps the rows read so far. It leaves the
    // sheet unbound but marked changed and not blank.
    host.stopAfterPumps = 3;
    EXPECT_FALSE(LoadCSVFileToStringGrid(file, 3, u";"_qs, u"\""_qs, grid()));
    EXPECT_GT(GETLastRow(grid()), 100);
    EXPECT_LT(GETLastRow(grid()), 2000);
    EXPECT_TRUE(model.data(index).FileName.isEmpty());
    EXPECT_EQ(model.caption(index), kUnnamedSheet);
    EXPECT_EQ(model.data(index).HasChanges, u"1");
    EXPECT_EQ(model.data(index).IsBlank, u"0");
}

// A file of several blocks is loaded on several threads; what goes wrong on them is the load's error.
TEST_F(SheetLoad, ErrorsOnTheLoadingThreadsEndTheLoadWithItsMessage)
{
    QByteArray text;
    // 150000 rows make a file of several blocks; the pool is capped at 4 threads here and restored
    // at the end.
    for (int r = 1; r <= 150000; ++r)
        text += "product " + QByteArray::number(r) + ";100,5\r\n";
    const QString file = dir.writeFile(u"big.csv"_qs, text);
    QThreadPool::globalInstance()->setMaxThreadCount(4);

    // Allocations fail on every thread but this one, so only the loading threads run out of
    // memory. The load must end with a single out-of-memory message, hide progress and leave the
    // sheet unbound.
    failAllocationsOffThread(std::this_thread::get_id());
    const bool loaded = LoadCSVFileToStringGrid(file, 3, u";"_qs, u"\""_qs, grid());
    // An empty id turns the failures off again before the test goes on.
    failAllocationsOffThread({});
    EXPECT_FALSE(loaded);
    EXPECT_EQ(host.messages, QStringList{u"Ошибка открытия файла "_qs + file + u" (недостаточно памяти)!"_qs});
    EXPECT_FALSE(host.progressVisible);
    EXPECT_TRUE(model.data(index).FileName.isEmpty());

    // Threads that cannot be started leave the work to the calling one.
    host.messages.clear();
    {
        // While threads cannot start, the calling thread parses the whole file and the load
        // succeeds with every row.
        ThreadsCannotStart noThreads;
        EXPECT_TRUE(LoadCSVFileToStringGrid(file, 3, u";"_qs, u"\""_qs, grid()));
    }
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(GETLastRow(grid()), 150000);
    EXPECT_EQ(grid().cell(1, 150000), u"product 150000");
    EXPECT_EQ(model.data(index).FileName, file);
    // Restores the default pool size for later tests.
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}

// A row wider than the view can lay out ends the load with a message: the rows read stay, but the
// sheet is not bound, so a save can never write the cut table over the file.
TEST_F(SheetLoad, RowWiderThanTheViewCanShowIsNotLoadedSilently)
{
    QByteArray text = "a;b\r\n";
    // kMaxGridColumns separators give the second row kMaxGridColumns + 1 fields, one more than the
    // view allows.
    text += QByteArray(kMaxGridColumns, ';') + "last\r\n";
    const QString file = dir.writeFile(u"wide.csv"_qs, text);
    EXPECT_FALSE(LoadCSVFileToStringGrid(file, 3, u";"_qs, u"\""_qs, grid()));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], u"Таблица загружена не полностью: в строке 2 больше 1000000 столбцов."_qs);
    // The grid stays within kMaxGridColumns + 2 columns though the row asked for more, and the
    // first row is intact.
    EXPECT_LE(grid().colCount(), kMaxGridColumns + 2);
    EXPECT_EQ(grid().cell(2, 1), u"b");
    EXPECT_TRUE(model.data(index).FileName.isEmpty());
    EXPECT_EQ(model.data(index).HasChanges, u"1");

    // A row of exactly the most columns loads whole.
    host.messages.clear();
    // kMaxGridColumns - 1 separators give exactly kMaxGridColumns fields, the last landing in
    // column kMaxGridColumns.
    text = QByteArray(kMaxGridColumns - 1, ';') + "last\r\n";
    const QString full = dir.writeFile(u"full.csv"_qs, text);
    EXPECT_TRUE(LoadCSVFileToStringGrid(full, 3, u";"_qs, u"\""_qs, grid()));
    EXPECT_EQ(grid().cell(kMaxGridColumns, 1), u"last");
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(SheetLoad, PlainGridLoadTouchesNoSheet)
{
    const QString file = dir.writeFile(u"t.korv"_qs, "[KORVELFILEDATA][COLORARRAY].0,3,.[/COLORARRAY][/KORVELFILEDATA]a\r\n");
    StringGrid other;
    // Loading into a grid outside the model keeps the metadata block as cell text, leaves the grid
    // at 33 rows, and does not touch the sheet's file name or colours.
    EXPECT_TRUE(LoadCSVFileToaStringGrid(file, 3, u";"_qs, u"\""_qs, other));
    EXPECT_EQ(other.cell(1, 1), u"[KORVELFILEDATA][COLORARRAY].0,3,.[/COLORARRAY][/KORVELFILEDATA]a");
    EXPECT_EQ(other.rowCount(), 33);
    EXPECT_TRUE(model.data(index).FileName.isEmpty());
    EXPECT_EQ(model.data(index).HasColors, u"0");
}

}  // namespace

namespace {

TEST(StrictUtf8, ValidAndInvalidSequences)
{
    const QString mixed = u"0123456789abcdefЦена 1 234,50 ₽ 𝄞 ok ёЁ"_qs;
    // Valid text, the four-byte character and empty input included, decodes unchanged; each bad
    // sequence gives no value at all, not replacement characters.
    EXPECT_EQ(decodeUtf8Strict(mixed.toUtf8()).value(), mixed);
    EXPECT_EQ(decodeUtf8Strict(QByteArray()).value(), u"");
    for (const QByteArray& bad : {QByteArray("\xE0\x80\xAF"),           // overlong three-byte "/"
                                  QByteArray("\xED\xA0\x80"),           // a surrogate
                                  QByteArray("\xF4\x90\x80\x80"),       // above U+10FFFF
                                  QByteArray("\xF0\x9D\x84"),           // cut four-byte sequence
                                  QByteArray("abcdefgh\x80 tail"),      // stray continuation after ASCII
                                  QByteArray("\xD0\xA6\xD0"),           // cut inside Cyrillic
                                  QByteArray("\xF8\x88\x80\x80\x80"),  // five-byte form
                                  // overlong two-byte forms and a stray continuation amid long Russian text
                                  QByteArray("\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0 \xC1\xBF \xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0 0123456789"),
                                  QByteArray("\xD0\xA6\xD0\xB5 \xC0\x80 \xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0 0123456789"),
                                  QByteArray("\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0 \xB0\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0 0123456789")})
        EXPECT_FALSE(decodeUtf8Strict(bad).has_value()) << bad.toHex().toStdString();
}

// Mixed Russian and Latin text decodes sixteen bytes at a time; every length, every place of a cut or a
// broken byte must still give what a one-by-one decoder gives.
TEST(StrictUtf8, FastStepsMatchTheReferenceDecoder)
{
    const QStringList pieces = {u"Цена"_qs, u" "_qs, u"1 234,50"_qs, u"ёЁ"_qs, u"\"x\";"_qs, u"₽"_qs, u"𝄞"_qs,
                                u"abcdefghijklmnopq"_qs, u"\r\n"_qs, u"Ф"_qs, u"ß"_qs};
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so any failure repeats the same way.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int count = int(next() % 40);
        for (int k = 0; k < count; ++k)
            text += pieces[qsizetype(next() % pieces.size())];
        QByteArray bytes = text.toUtf8();
        // Odd rounds are damaged: rounds of 1 mod 4 overwrite one random byte, rounds of 3 mod 4
        // truncate, and even rounds stay valid.
        if (round % 2 == 1 && !bytes.isEmpty()) {
            // Break one byte, or cut the text anywhere.
            if (round % 4 == 1)
                bytes[qsizetype(next() % bytes.size())] = char(next() & 0xFF);
            else
                bytes.truncate(qsizetype(next() % bytes.size()));
        }
        // The library's stateless UTF-8 decoder is the reference. Its error flag must match a
        // missing value, and any decoded text must equal its output.
        QStringDecoder reference(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString expected = reference.decode(bytes);
        const std::optional<QString> decoded = decodeUtf8Strict(bytes);
        ASSERT_EQ(decoded.has_value(), !reference.hasError()) << bytes.toHex().toStdString();
        if (decoded) {
            ASSERT_EQ(*decoded, expected) << bytes.toHex().toStdString();
        }
    }
}

}  // namespace
