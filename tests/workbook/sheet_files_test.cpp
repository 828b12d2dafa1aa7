/*
 * Exercises loading CSV files into sheets, saving sheets, and importing a one-sheet XLSX workbook
 * built here with libzip. Each test works on the fixture's `Sheets` model and a temporary folder,
 * and a `RecordingHost` stands in for file choosers and messages. Sheets are reused only while
 * blank and unchanged. Saving writes only changed sheets whose file exists, and otherwise asks for
 * a name. While a progress window is shown, every load and save is refused.
 */
#include "workbook/csv_options.h"
#include "workbook/grid_hooks.h"
#include "workbook/sheet_files.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QFile>

#include <zip.h>

using namespace korvel;

namespace {

struct SheetFiles : ::testing::Test {
    TempConfig dir;
    RecordingHost rec;
    Sheets model;

    // The CSV options are shared state, so each test starts from the defaults.
    void SetUp() override { csvOptions() = CsvOptions(); }
    QString csv(const QString& name, const QByteArray& text) { return dir.writeFile(name, text); }
    QString cell(int index, int col, int row) { return model.grid(index)->cell(col, row); }
};

TEST_F(SheetFiles, ThreeFilesFillABlankUnchangedSheetThenNewOnes)
{
    model.CreateBlankSheet();
    int refreshes = 0;
    // The refresh hook counts calls, showing it runs once per batch rather than once per file.
    addOpenFileRefresh([&refreshes] { ++refreshes; });
    const QStringList files = {csv(u"a.csv"_qs, "a1;a2\r\n"), csv(u"b.csv"_qs, "b1\r\n"), csv(u"c.csv"_qs, "c1\r\n")};

    EXPECT_EQ(loadFilesIntoSheets(files, csvOptions()), 3);
    ASSERT_EQ(model.count(), 3);
    EXPECT_EQ(model.data(0).FileName, files[0]);
    EXPECT_EQ(cell(0, 2, 1), u"a2");
    EXPECT_EQ(model.data(1).FileName, files[1]);
    EXPECT_EQ(model.data(2).FileName, files[2]);
    // The last file loaded leaves its sheet active.
    EXPECT_EQ(model.t_ActiveDataEntryIndex(), 2);
    EXPECT_EQ(refreshes, 1);  // once, after all files

    // A loaded, unchanged sheet is not blank: the next file gets a new sheet.
    loadFilesIntoSheets({files[0]}, csvOptions());
    // Reusing `files[0]` does not reuse its sheet either.
    EXPECT_EQ(model.count(), 4);
}

TEST_F(SheetFiles, LoadTakesTheGivenOptions)
{
    model.CreateBlankSheet();
    CsvOptions o;
    o.loadSeparator = u"|"_qs;
    o.loadContainer = u"'"_qs;
    o.loadEncoding = 2;
    // The `|` inside the `'`-quoted field stays in that cell; only the unquoted one splits.
    const QString file = csv(u"ansi.csv"_qs, QByteArray("'\xcf\xf0\xe8|\xe2\xe5\xf2'|x\r\n"));
    ASSERT_TRUE(loadFileIntoSheet(file, o));
    EXPECT_EQ(cell(0, 1, 1), u"При|вет");
    EXPECT_EQ(cell(0, 2, 1), u"x");
}

TEST_F(SheetFiles, SaveSGWritesOnlyAChangedSheetWhoseFileExists)
{
    model.CreateBlankSheet();
    const QString file = csv(u"a.csv"_qs, "a;b\r\n");
    ASSERT_TRUE(loadFileIntoSheet(file));
    QFile::remove(file);
    // The file still exists but is empty, so any write would show in its content.
    QFile(file).open(QIODevice::WriteOnly);  // now empty: a write would show

    EXPECT_TRUE(SaveSG(0));  // unchanged: nothing written, nothing asked
    EXPECT_EQ(dir.readFile(u"a.csv"_qs), "");
    EXPECT_TRUE(rec.messages.isEmpty());

    model.grid(0)->setCell(1, 1, u"z"_qs);
    model.markChanged(0);
    EXPECT_TRUE(SaveSG(0));
    // With the default options: a UTF-8 byte-order mark, text quoted, `;` between cells and CRLF
    // at the end.
    EXPECT_EQ(dir.readFile(u"a.csv"_qs), "\xEF\xBB\xBF\"z\";\"b\"\r\n");
    // A successful save clears the changed mark.
    EXPECT_EQ(model.data(0).HasChanges, u"0");
    EXPECT_EQ(rec.suggestedSaveName, u"");  // no chooser was shown
}

TEST_F(SheetFiles, SaveSGAsksForANameWhenTheSheetHasNoFileOrItsFileIsGone)
{
    model.CreateBlankSheet();
    model.grid(0)->setCell(1, 1, u"v"_qs);
    model.markChanged(0);

    // An empty name stands for a cancelled chooser, so the save fails and the sheet stays unnamed.
    rec.saveFile.clear();  // cancelled
    EXPECT_FALSE(SaveSG(0));
    EXPECT_EQ(model.data(0).FileName, u"");

    rec.saveFile = dir.path() + u"new"_qs;  // no extension: the chooser adds ".csv"
    EXPECT_TRUE(SaveSG(0));
    EXPECT_EQ(rec.saveSuffix, u"csv");
    EXPECT_EQ(model.data(0).FileName, dir.path() + u"new.csv"_qs);
    EXPECT_EQ(model.caption(0), dir.path() + u"new.csv"_qs);

    // The file disappeared: a new name instead of a failed write, also for an unchanged sheet.
    QFile::remove(dir.path() + u"new.csv"_qs);
    rec.saveFile = dir.path() + u"again.csv"_qs;
    EXPECT_TRUE(SaveSG(0));
    EXPECT_TRUE(QFile::exists(rec.saveFile));

    rec.saveFile = csv(u"plain"_qs, "") + u"/x.csv"_qs;  // under a file: the write fails
    // With the saved file gone, `SaveSG` asks for a name again and receives the unwritable path.
    QFile::remove(dir.path() + u"again.csv"_qs);
    EXPECT_FALSE(SaveSG(0));
    EXPECT_FALSE(rec.messages.isEmpty());
}

TEST_F(SheetFiles, SaveAsProposesTheFilePartOnlyAndUsesTheGivenOptions)
{
    model.CreateBlankSheet();
    const QString file = csv(u"price.csv"_qs, "1;x\r\n");
    ASSERT_TRUE(loadFileIntoSheet(file));
    CsvOptions o;
    o.saveSeparator = u"|"_qs;
    // Numbers are written without quotes while text stays quoted, as the expected "1|\"x\"" shows.
    o.saveNumbersBare = true;
    o.writeBom = false;
    rec.saveFile = dir.path() + u"copy.csv"_qs;

    ASSERT_TRUE(saveActiveSheetAs(o, true));
    // The chooser is offered the file name without its folder.
    EXPECT_EQ(rec.suggestedSaveName, u"price.csv");
    EXPECT_EQ(dir.readFile(u"copy.csv"_qs), "1|\"x\"\r\n");
    EXPECT_EQ(model.data(0).FileName, rec.saveFile);

    rec.saveFile.clear();
    EXPECT_FALSE(saveActiveSheetAs(o, false));
    EXPECT_EQ(rec.suggestedSaveName, u"");
}

TEST_F(SheetFiles, OpenFileInNewSheetNeverReusesTheActiveOne)
{
    model.CreateBlankSheet();
    ASSERT_TRUE(openFileInNewSheet(csv(u"a.csv"_qs, "a\r\n")));
    EXPECT_EQ(model.count(), 2);
    // The blank active sheet is left blank and a second sheet takes the file.
    EXPECT_EQ(model.data(0).IsBlank, u"1");
    EXPECT_EQ(model.data(1).HasSnapShot, u"0");
}

// A one-sheet XLSX workbook with the given rows of the sheet's XML.
void writeWorkbook(const QString& path, const QByteArray& rows)
{
    // The relationship namespace shared by the package parts below.
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The minimal set of parts: content types, the package relation to the workbook, the workbook
    // with one sheet, its relation to the sheet, and the sheet XML with the given rows.
    const QList<std::pair<const char*, QByteArray>> parts = {
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel
                            + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + rel + "\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                            "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel
                                           + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
    };
    int err = 0;
    // `ZIP_TRUNCATE` replaces any archive already at the path.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        // With freep 0, libzip neither copies nor frees the buffer; it reads it at `zip_close`, so
        // `parts` must outlive that call, which it does here.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written only here; a failure shows as a non-zero result.
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(SheetFiles, WorkbookImportReusesABlankSheetAndLeavesItChangedWithoutAName)
{
    model.CreateBlankSheet();
    const QString book = dir.path() + u"book.xlsx"_qs;
    // A1 holds an inline string and D1 a number, which exercises both cell kinds and a gap of two
    // columns.
    writeWorkbook(book, "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Имя</t></is></c>"
                        "<c r=\"D1\"><v>2.5</v></c></row>");
    ASSERT_TRUE(importWorkbookIntoSheet(book));
    EXPECT_EQ(model.count(), 1);
    EXPECT_EQ(cell(0, 1, 1), u"Имя");
    // The number comes back with a decimal comma.
    EXPECT_EQ(cell(0, 4, 1), u"2,5");
    // The import leaves the sheet changed but unnamed, so a later save has to ask for a name.
    EXPECT_EQ(model.data(0).HasChanges, u"1");
    EXPECT_EQ(model.data(0).FileName, u"");
    EXPECT_EQ(model.caption(0), u"Unnamed.csv");

    // The changed sheet is not reused.
    ASSERT_TRUE(importWorkbookIntoSheet(book));
    EXPECT_EQ(model.count(), 2);
}

// A load or an import clears the sheet's selection: the active row and column (the current-cell marks)
// no longer name the cell current before it. An import that fails gives the grid back, current cell
// and all.
TEST_F(SheetFiles, ActiveCellFollowsTheGridAfterALoadOrAnImport)
{
    const QString book = dir.path() + u"book.xlsx"_qs;
    writeWorkbook(book, "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    const struct {
        const char* name;
        std::function<bool()> load;
        bool loaded;
    } cases[] = {
        {"CSV file", [this] { return loadFileIntoSheet(csv(u"a.csv"_qs, "a;b\r\n")); }, true},
        {"workbook", [&book] { return importWorkbookIntoSheet(book); }, true},
        {"no workbook", [this] { return importWorkbookIntoSheet(csv(u"bad.xlsx"_qs, "not a workbook")); }, false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh blank sheet whose current cell is (2, 3).
        StringGrid& grid = *model.grid(model.CreateBlankSheet());
        grid.setCurrentCell(2, 3);
        mainGridState().t_ActiveColumn = 2;  // as the click on the cell left them
        mainGridState().t_ActiveRow = 3;
        EXPECT_EQ(c.load(), c.loaded) << c.name;
        EXPECT_EQ(mainGridState().t_ActiveColumn, grid.col()) << c.name;
        EXPECT_EQ(mainGridState().t_ActiveRow, grid.row()) << c.name;
        // A successful load leaves no current data cell (row below 1); the failed import keeps row
        // 3.
        EXPECT_EQ(grid.row() >= 1, !c.loaded) << c.name;
    }
    // `mainGridState()` is shared, so it is reset for the tests that follow.
    mainGridState() = MainGridState{};
}

}  // namespace

// A run that shows the progress window owns its stop: a load, an import or a save started meanwhile
// would close the window and end that run, so each waits with a word and touches nothing.
TEST_F(SheetFiles, NoLoadOrSaveWhileAnotherRunShowsTheProgressWindow)
{
    model.CreateBlankSheet();
    const QString file = csv(u"a.csv"_qs, "a;b\r\n");
    // Only the messages from the attempts below are counted.
    rec.showProgress();
    rec.messages.clear();

    EXPECT_EQ(loadFilesIntoSheets({file}, csvOptions()), 0);
    EXPECT_FALSE(loadFileIntoSheet(file));
    EXPECT_FALSE(openFileInNewSheet(file));
    EXPECT_FALSE(importWorkbookIntoSheet(file));
    // The edit gives `saveSheetToFile` something to write, so a refused save shows as the file
    // being unchanged.
    model.grid(0)->setCell(1, 1, u"z"_qs);
    EXPECT_FALSE(saveSheetToFile(0, file));

    EXPECT_EQ(model.count(), 1);
    // An empty second cell means the file was not loaded into sheet 0.
    EXPECT_TRUE(model.grid(0)->cell(2, 1).isEmpty());
    EXPECT_EQ(dir.readFile(u"a.csv"_qs), "a;b\r\n");
    EXPECT_TRUE(rec.progressVisible);
    // One message for each of the five refused calls.
    EXPECT_EQ(rec.messages.size(), 5);
    for (const QString& m : rec.messages)
        EXPECT_EQ(m, u"Дождитесь окончания текущей обработки."_qs);
}
