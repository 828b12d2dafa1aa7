/*
 * Checks the bytes SaveCSVFileFromStringGrid writes for various separators, containers, bare
 * numbers and encodings, and that they read back through the CSV loaders. It also checks table
 * files (".korv"), which carry a colour block, and how a save binds its sheet through FileName,
 * HasChanges and caption. Failed, stopped and disk-full saves must leave the old file and the
 * sheet state untouched. The fixture holds a Sheets model with one blank sheet, and save() writes
 * that sheet's grid and returns the file's bytes. GETSaveEncodingType's mapping of the chosen save
 * encoding is checked at the end.
 */
#include "workbook/csv_options.h"
#include "workbook/csv_reader.h"
#include "workbook/csv_writer.h"
#include "workbook/encoding.h"
#include "workbook/grid_primitives.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include "support/file_size_limit.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>


using namespace korvel;

namespace {

// Every failed save's message starts with this text, followed by the path, "!", a line break and
// the reason in brackets.
const QString kSaveFailed = QStringLiteral("Не удалось сохранить файл ");

class CsvWriter : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;
    Sheets model;
    // Initialised after model because members are built in declaration order; the sheet must exist
    // before grid() is used.
    int index = model.CreateBlankSheet();
    StringGrid& grid() { return *model.grid(index); }

    // Saves the sheet and returns the file's bytes ("<failed>" when the save failed).
    QByteArray save(const QString& name, bool bare = false, const QString& separator = u";"_qs,
                    const QString& container = u"\""_qs, int encoding = 3, bool bom = false)
    {
        const QString file = dir.path() + name;
        // "<failed>" marks a false return; the expected outputs never hold that text, so a failed
        // save can't pass as real output.
        if (!SaveCSVFileFromStringGrid(file, encoding, separator, container, bare, grid(), bom))
            return "<failed>";
        return dir.readFile(name);
    }
};

TEST_F(CsvWriter, Cases)
{
    grid().setCell(1, 1, u" a "_qs);
    grid().setCell(2, 1, u"c\"d"_qs);
    grid().setCell(3, 1, u"  "_qs);
    grid().setCell(1, 3, u"0012"_qs);
    grid().setCell(3, 3, u"12-34"_qs);
    grid().setCell(4, 3, u"a b"_qs);
    // Cells are trimmed: " a " is written as "a", and "  " becomes empty and is dropped at the
    // row's end. The inner container is doubled, and the empty row 2 gives an empty line. Row 3's
    // empty second cell is written as "".
    EXPECT_EQ(save(u"plain.csv"_qs), "\"a\";\"c\"\"d\"\r\n\r\n\"0012\";\"\";\"12-34\";\"a b\"\r\n");
    // In bare mode "0012" and "12-34" stay unquoted and the empty cell writes nothing, while "a b"
    // still gets containers.
    EXPECT_EQ(save(u"bare.csv"_qs, true), "\"a\";\"c\"\"d\"\r\n\r\n0012;;12-34;\"a b\"\r\n");
    // With no container, values are written raw even when they hold a container character, and the
    // two-character separator appears doubled around the empty cell.
    EXPECT_EQ(save(u"nocontainer.csv"_qs, false, u"||"_qs, QString()), "a||c\"d\r\n\r\n0012||||12-34||a b\r\n");
    EXPECT_EQ(save(u"noseparator.csv"_qs, true, QString()), "\"a\"\"c\"\"d\"\r\n\r\n001212-34\"a b\"\r\n");
    // Row 0 and column 0 are never written; the sheet is bound to the file written.
    EXPECT_EQ(model.data(index).FileName, dir.path() + u"noseparator.csv"_qs);
    EXPECT_EQ(model.data(index).HasChanges, u"0");
    // Each of the four saves showed the progress window once.
    EXPECT_EQ(host.progressShows, 4);
    EXPECT_FALSE(host.progressVisible);
}

// Numbers without containers: every table reads back as it was saved, whatever the marks. With the
// usual marks the number-like values stay bare (above); a separator or container made of a space, "-",
// "_" or a digit puts the values that hold it, or end in its beginning, in containers.
TEST_F(CsvWriter, BareNumbersReadBackWhateverTheMarks)
{
    // The values hold spaces, "-", "_", digits, an empty string and the usual separator. At least
    // one of these clashes with each pair of marks below.
    const QStringList values = {u"12 34"_qs, u"Стол"_qs, u"10-20"_qs, u""_qs, u"0012"_qs, u"_5_"_qs,
                                u"1 - 2"_qs, u"-"_qs, u"a;b"_qs, u"7"_qs};
    const std::pair<QString, QString> marks[] = {
        {u";"_qs, u"\""_qs}, {u" "_qs, u"\""_qs}, {u"-"_qs, u"\""_qs}, {u"_"_qs, u"\""_qs},
        {u"1"_qs, u"\""_qs}, {u" - "_qs, u"\""_qs}, {u"--"_qs, u"\""_qs}, {u"2;"_qs, u"\""_qs},
        {u";"_qs, u"-"_qs}, {u";"_qs, u" "_qs}, {u" "_qs, u"0"_qs},
    };
    for (const auto& [separator, container] : marks) {
        for (const int encoding : {2, 3}) {
            SCOPED_TRACE("separator [" + separator.toStdString() + "] container [" + container.toStdString() +
                         "] encoding " + std::to_string(encoding));
            // The grid is cleared on each round, so values from the previous marks can't carry
            // over.
            ClearGrid(grid(), 3, int(values.size()) + 2);
            for (int c = 1; c <= values.size(); ++c)
                grid().setCell(c, 1, values[c - 1]);
            ASSERT_NE(save(u"marks.csv"_qs, true, separator, container, encoding), "<failed>");
            StringGrid back;
            ASSERT_TRUE(LoadCSVFileToaStringGrid(dir.path() + u"marks.csv"_qs, encoding, separator, container, back));
            for (int c = 1; c <= values.size(); ++c)
                EXPECT_EQ(back.cell(c, 1), values[c - 1]) << "column " << c;
            // The column after the last value must stay empty, showing that no stray extra field
            // was read back.
            EXPECT_EQ(back.cell(int(values.size()) + 1, 1), QString());
        }
    }
}

TEST_F(CsvWriter, EmptyGridAndTableFile)
{
    // An empty grid gives an empty ".csv" file, but a ".korv" file still gets its header block
    // with an empty colour array and a line break.
    EXPECT_EQ(save(u"empty.csv"_qs), "");
    EXPECT_EQ(save(u"empty.korv"_qs), "[KORVELFILEDATA][COLORARRAY][/COLORARRAY][/KORVELFILEDATA]\r\n");
}

TEST_F(CsvWriter, Encodings)
{
    grid().setCell(1, 1, u"Цена"_qs);
    grid().setCell(2, 1, u"€ ✓"_qs);
    EXPECT_EQ(save(u"ansi.csv"_qs, false, u";"_qs, u"\""_qs, 2), "\"\xD6\xE5\xED\xE0\";\"\x88 ?\"\r\n");
    // Encoding 1 writes the same bytes here as encoding 2. The check mark has no byte in that code
    // page and comes out as "?".
    EXPECT_EQ(save(u"auto.csv"_qs, false, u";"_qs, u"\""_qs, 1), "\"\xD6\xE5\xED\xE0\";\"\x88 ?\"\r\n");
    // With the mark requested, its three bytes come before the UTF-8 text.
    EXPECT_EQ(save(u"bom.csv"_qs, false, u";"_qs, u"\""_qs, 3, true),
              "\xEF\xBB\xBF" + encodeUtf8(u"\"Цена\";\"€ ✓\"\r\n"_qs, false));
}

// Rows of Latin-1 text are written from their one-byte form: the bytes must be those of the same rows
// held in UTF-16, whatever the encoding, separator, container or file kind.
TEST_F(CsvWriter, LatinRowsGiveTheBytesOfWideRows)
{
    const QList<QStringList> rows = {
        {u" Café ©\u00A0"_qs, u"naïve \"quoted\" ''x''"_qs, u"0012"_qs, u"\u00FF\u0080 end"_qs},
        {u"Цена"_qs, u"Café"_qs, u"12-34"_qs},
        {u"¦ broken¦bar"_qs, u"line\nbreak\r\nhere"_qs, u"  "_qs, u"«Ok»"_qs},
        {u""_qs, u""_qs, u"ёлка ©"_qs},
        {u"plain ASCII"_qs, QString(300, u'é'), u"\"\""_qs},
        {u"\u00A0«Ёлка» — №5\u00A0"_qs, u"Цена \"по акции\""_qs, u"0012"_qs, QString(300, u'ё') + u"™"_qs},
    };
    // One save setup: target file name (its extension chooses ".korv" handling), marks, bare mode
    // and encoding code.
    struct Settings {
        QString name, separator, container;
        bool bare;
        int encoding;
    };
    const Settings settings[] = {
        {u"utf8.csv"_qs, u";"_qs, u"\""_qs, false, 3},
        {u"bare.csv"_qs, u";"_qs, u"\""_qs, true, 3},
        {u"pair.csv"_qs, u"¦"_qs, u"''"_qs, false, 3},
        {u"wide-marks.csv"_qs, u"→"_qs, u"«"_qs, false, 3},
        {u"none.csv"_qs, u"||"_qs, QString(), false, 3},
        {u"ansi.csv"_qs, u";"_qs, u"\""_qs, false, 2},
        {u"table.korv"_qs, u";"_qs, u"\""_qs, false, 3},
    };
    // Rows 4 and 6 are Russian text held in Windows-1251, row 2 mixes Cyrillic with an accent: UTF-16.
    const auto fill = [&](bool widen) {
        ClearGrid(grid(), int(rows.size()) + 1, 6);
        for (int r = 1; r <= rows.size(); ++r) {
            const QStringList& cells = rows[r - 1];
            for (int c = 1; c <= cells.size(); ++c)
                grid().setCell(c, r, cells[c - 1]);
            if (widen) {
                // A row written with text no one-byte form holds stays wide.
                grid().setCell(5, r, u"₽"_qs);
                grid().setCell(5, r, QString());
            }
            const int last = int(cells.size());
            // Without widening, the last cell of each row other than 2, 4 and 6 is held as
            // Latin-1, and rows 4 and 6 as Windows-1251. Row 2 is neither, and once widened no row
            // is either.
            ASSERT_EQ(grid().cellView(last, r).isLatin1(), !widen && r != 2 && r != 4 && r != 6) << r;
            ASSERT_EQ(grid().cellView(last, r).isCp1251(), !widen && (r == 4 || r == 6)) << r;
        }
    };
    for (const Settings& s : settings) {
        SCOPED_TRACE(s.name.toStdString());
        fill(false);
        const QByteArray narrow = save(s.name, s.bare, s.separator, s.container, s.encoding);
        fill(true);
        const QByteArray wide = save(s.name, s.bare, s.separator, s.container, s.encoding);
        EXPECT_NE(narrow, "<failed>");
        // The storage form must not change the output: the narrow and wide grids give identical
        // bytes for every setting.
        EXPECT_EQ(narrow, wide);
    }
    // A round trip gives the trimmed cells back.
    fill(false);
    save(u"trip.csv"_qs);
    const int other = model.CreateBlankSheet();
    ASSERT_TRUE(LoadCSVFileToStringGrid(dir.path() + u"trip.csv"_qs, 3, u";"_qs, u"\""_qs, *model.grid(other)));
    for (int r = 1; r <= rows.size(); ++r) {
        for (int c = 1; c <= rows[r - 1].size(); ++c) {
            // The loader returns trimmed cells, and a lone LF inside a value comes back as CRLF,
            // so "line\nbreak\r\nhere" is expected as "line\r\nbreak\r\nhere".
            const QString expected = ClearStringTails(rows[r - 1][c - 1]).replace(u"line\nbreak"_qs, u"line\r\nbreak"_qs);
            EXPECT_EQ(model.grid(other)->cell(c, r), expected) << r << " " << c;
        }
    }
}

TEST_F(CsvWriter, TableFileRoundTripWithColours)
{
    grid().setCell(1, 1, u"x\ny"_qs);
    grid().setCell(2, 2, u"z"_qs);
    model.ColorizeSGCells(2, 2, 5, false);
    model.ColorizeSGCells(1, 1, 1, false);
    EXPECT_EQ(model.data(index).HasColors, u"1");
    const QByteArray bytes = save(u"t.korv"_qs);
    // Each overlay row is written between "." marks, starting from column 0: row 1 as "0,1" and
    // row 2 as "0,0,5". Row 0 has nothing, hence the leading ".". The multi-line cell is written
    // inside containers with CRLF.
    EXPECT_EQ(bytes.toStdString(), "[KORVELFILEDATA][COLORARRAY].0,1,.0,0,5,.[/COLORARRAY][/KORVELFILEDATA]\"x\r\ny\"\r\n\"\";\"z\"\r\n");

    const int other = model.CreateBlankSheet();
    ASSERT_TRUE(LoadCSVFileToStringGrid(dir.path() + u"t.korv"_qs, 3, u";"_qs, u"\""_qs, *model.grid(other)));
    EXPECT_EQ(model.grid(other)->cell(1, 1), u"x\r\ny");
    EXPECT_EQ(model.grid(other)->cell(2, 2), u"z");
    EXPECT_EQ(model.data(other).HasColors, u"1");
    // The text's final "." adds one empty row.
    EXPECT_EQ(model.colors(other), (ColorOverlay{{}, {0, 1}, {0, 0, 5}, {}}));

    // The same text in a ".csv" file is no table file: the block stays in the first cell.
    dir.writeFile(u"t.csv"_qs, "[KORVELFILEDATA][COLORARRAY].0,1,.[/COLORARRAY][/KORVELFILEDATA]a;b\r\n");
    const int third = model.CreateBlankSheet();
    ASSERT_TRUE(LoadCSVFileToStringGrid(dir.path() + u"t.csv"_qs, 3, u";"_qs, u"\""_qs, *model.grid(third)));
    // Because ".csv" files aren't parsed as table files, the block text stays in cell (1,1) and no
    // colours are set.
    EXPECT_TRUE(model.grid(third)->cell(1, 1).startsWith(u"[KORVELFILEDATA]"));
    EXPECT_EQ(model.data(third).HasColors, u"0");
}

TEST_F(CsvWriter, BadColourTextStillLoads)
{
    const QString file =
        dir.writeFile(u"bad.korv"_qs, "[KORVELFILEDATA][COLORARRAY]1,x,.[/COLORARRAY][/KORVELFILEDATA]a\r\n");
    EXPECT_TRUE(LoadCSVFileToStringGrid(file, 3, u";"_qs, u"\""_qs, grid()));
    EXPECT_EQ(grid().cell(1, 1), u"a");
    // Parsing stops at the bad "x" but keeps what came before it: the overlay's first row holds
    // only 1, and one error message is posted.
    EXPECT_EQ(model.colors(index), (ColorOverlay{{1}}));
    EXPECT_EQ(model.data(index).HasColors, u"1");
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(u"Error loading color array ("));
}

TEST_F(CsvWriter, SavingAnotherSheetBindsThatSheet)
{
    grid().setCell(1, 1, u"first"_qs);
    model.ColorizeSGCells(1, 1, 2, false);
    // Marked as changed, so the test can check that the save clears HasChanges.
    model.markChanged(index);
    const int active = model.CreateBlankSheet();
    model.grid(active)->setCell(1, 1, u"second"_qs);
    model.ColorizeSGCells(1, 1, 7, false);
    // The second sheet is now the active one, yet the save below is given the first sheet's grid.
    ASSERT_EQ(model.t_ActiveDataEntryIndex(), active);

    const QString file = dir.path() + u"first.korv"_qs;
    // The first sheet's colour (2) is written, not the active sheet's 7, so the sheet is matched
    // by the grid passed in. Only that sheet is bound and renamed, and the active sheet stays
    // active.
    ASSERT_TRUE(SaveCSVFileFromStringGrid(file, 3, u";"_qs, u"\""_qs, false, grid(), false));
    EXPECT_EQ(dir.readFile(u"first.korv"_qs),
              "[KORVELFILEDATA][COLORARRAY].0,2,.[/COLORARRAY][/KORVELFILEDATA]\"first\"\r\n");
    EXPECT_EQ(model.data(index).FileName, file);
    EXPECT_EQ(model.data(index).HasChanges, u"0");
    EXPECT_EQ(model.caption(index), file);
    EXPECT_TRUE(model.data(active).FileName.isEmpty());
    EXPECT_EQ(model.caption(active), kUnnamedSheet);
    EXPECT_EQ(model.t_ActiveDataEntryIndex(), active);
}

TEST_F(CsvWriter, FailedOrStoppedSaveKeepsTheFileAndTheState)
{
    const QString target = dir.writeFile(u"keep.csv"_qs, "old contents\r\n");
    // 3000 rows make the save long enough to pump the host, so with stopAfterPumps at 1 the save
    // is stopped part way through.
    grid().setRowCount(3001);
    for (int r = 1; r <= 3000; ++r)
        grid().setCell(1, r, u"row"_qs);
    model.markChanged(index);

    host.stopAfterPumps = 1;
    EXPECT_FALSE(SaveCSVFileFromStringGrid(target, 3, u";"_qs, u"\""_qs, false, grid(), false));
    EXPECT_EQ(dir.readFile(u"keep.csv"_qs), "old contents\r\n");
    ASSERT_EQ(host.messages.size(), 1);
    // A stopped save leaves the old file, the changed flag and the empty FileName as they were,
    // and reports "(сохранение остановлено)".
    EXPECT_EQ(host.messages[0], kSaveFailed + target + u"!\r\n(сохранение остановлено)"_qs);
    EXPECT_EQ(model.data(index).HasChanges, u"1");
    EXPECT_TRUE(model.data(index).FileName.isEmpty());

    // A target that cannot be written at all: a folder stands where the file would go.
    host.stopAfterPumps = -1;
    QDir(dir.path()).mkdir(u"folder.csv"_qs);
    EXPECT_FALSE(SaveCSVFileFromStringGrid(dir.path() + u"folder.csv"_qs, 3, u";"_qs, u"\""_qs, false, grid(), false));
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(host.messages[1], kSaveFailed + dir.path() + u"folder.csv!\r\n(это папка, а не файл)"_qs);
    EXPECT_EQ(model.data(index).HasChanges, u"1");
    EXPECT_FALSE(host.progressVisible);

    // A folder on the way is a file: the message says so rather than blaming the disk.
    EXPECT_FALSE(SaveCSVFileFromStringGrid(target + u"/sub/x.csv"_qs, 3, u";"_qs, u"\""_qs, false, grid(), false));
    ASSERT_EQ(host.messages.size(), 3);
    EXPECT_EQ(host.messages[2],
              kSaveFailed + target + u"/sub/x.csv!\r\n(нет папки "_qs + target + u"/sub: часть пути — файл, а не папка)"_qs);
    EXPECT_EQ(dir.readFile(u"keep.csv"_qs), "old contents\r\n");
}

// A full disk, made with a file-size limit in a child process: every size of table (one that stays in
// the write buffer until the commit, one written straight through) fails, says why, and leaves the old
// file whole, the sheet changed and bound to nothing, and no temporary file behind.
TEST_F(CsvWriter, FullDiskKeepsTheOldFileWhole)
{
    const QByteArray old = "old contents, all of them\r\n";
    // 40 rows stay in the write buffer until the commit, while 40000 rows are written straight
    // through; both must fail the same way.
    for (const int rows : {40, 40000}) {
        SCOPED_TRACE(rows);
        const QString target = dir.writeFile(u"full.csv"_qs, old);
        grid().setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r)
            grid().setCell(1, r, u"значение ячейки"_qs);
        model.markChanged(index);
        // The limit, 10 bytes over the old file's size, is smaller than either table. The child
        // process returns 0 only if the save failed, left the sheet changed and unbound, and
        // posted exactly the "(файл слишком большой)" message. 1, 2 and 3 tell which check failed.
        const int code = runWithFileSizeLimit(old.size() + 10, [&] {
            if (SaveCSVFileFromStringGrid(target, 3, u";"_qs, u"\""_qs, false, grid(), false))
                return 1;
            if (model.data(index).HasChanges != u"1" || !model.data(index).FileName.isEmpty())
                return 2;
            const bool told = host.messages.size() == 1
                              && host.messages[0] == kSaveFailed + target + u"!\r\n(файл слишком большой)"_qs;
            return told ? 0 : 3;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(dir.readFile(u"full.csv"_qs), old);
        // Only full.csv is left in the folder, so a failed save leaves no temporary file behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"full.csv"_qs});
    }
}

TEST_F(CsvWriter, MissingFoldersAreCreatedAndNamesNormalised)
{
    grid().setCell(1, 1, u"v"_qs);
    // The path has leading and trailing spaces and a backslash. The save trims it, turns "\" into
    // "/", creates the missing folders a and b, and binds the sheet to the normalised path.
    const QString file = u"  "_qs + dir.path() + u"a\\b/c.csv "_qs;
    ASSERT_TRUE(SaveCSVFileFromStringGrid(file, 3, u";"_qs, u"\""_qs, false, grid(), false));
    EXPECT_EQ(dir.readFile(u"a/b/c.csv"_qs), "\"v\"\r\n");
    EXPECT_EQ(model.data(index).FileName, dir.path() + u"a/b/c.csv"_qs);
}

}  // namespace

namespace {

TEST(CsvOptions, SaveEncodingType)
{
    // csvOptions() is shared state, so it is saved first and restored after the loop.
    const CsvOptions saved = csvOptions();
    // Choice 1 saves as 3, while 2 and 3 stay as they are.
    for (const auto& [chosen, expected] : std::vector<std::pair<int, int>>{{1, 3}, {2, 2}, {3, 3}}) {
        csvOptions().saveEncoding = chosen;
        EXPECT_EQ(GETSaveEncodingType(), expected) << chosen;
    }
    csvOptions() = saved;
}

}  // namespace
