#include "images/image_renaming.h"

#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace korvel;

namespace {

struct Renaming : ::testing::Test {
    TempConfig dir;
    QString folder = dir.path() + u"img/"_qs;
    ImageRenamingRun run;

    void SetUp() override { QDir().mkpath(folder + u"sub"_qs); }
    void file(const QString& name, const QByteArray& bytes = "x")
    {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString rename(const QString& cell, const QString& names, bool keepFolders = false)
    {
        return MakeRenameImages(cell, names, u","_qs, folder, run, 100, keepFolders);
    }
};

TEST_F(Renaming, FilesTakeTheProductNameAndTheCellItsNames)
{
    file(u"a.JPG"_qs, "first");
    file(u"b.jpg"_qs);
    file(u"c.png"_qs);
    EXPECT_EQ(rename(u" a.JPG , b.jpg,c.png"_qs, u"Red shoe"_qs), u"Red-shoe.jpg,Red-shoe_2.jpg,Red-shoe.png");
    EXPECT_EQ(files(), (QStringList{u"Red-shoe.jpg"_qs, u"Red-shoe.png"_qs, u"Red-shoe_2.jpg"_qs}));
    QFile first(folder + u"Red-shoe.jpg"_qs);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "first");
    EXPECT_EQ(run.renamed, 3);

    // The same file named again by a later row: repeated, and the cell gets the name given first.
    EXPECT_EQ(rename(u"A.jpg,b.jpg"_qs, u"Other"_qs), u"Red-shoe.jpg,Red-shoe_2.jpg");
    EXPECT_EQ(run.duplicates, 2);
    EXPECT_EQ(run.renamed, 3);
    // A file that already has the name it would get keeps it.
    file(u"Boot.png"_qs);
    EXPECT_EQ(rename(u"Boot.png"_qs, u"Boot"_qs), u"Boot.png");
    EXPECT_EQ(run.renamed, 4);
    // That file, spelt in another case, is the same file, not one to rename again.
    EXPECT_EQ(rename(u"boot.PNG"_qs, u"Other"_qs), u"Boot.png");
    EXPECT_EQ(run.duplicates, 3);
    // The source is found ignoring letter case when its exact name is not there; the disk then holds
    // the name the cell shows.
    file(u"K.JPEG"_qs);
    EXPECT_EQ(rename(u"k.jpeg"_qs, u"Hat"_qs), u"Hat.jpeg");
    EXPECT_TRUE(QFile::exists(folder + u"Hat.jpeg"_qs));
}

TEST_F(Renaming, MissingFilesLeaveTheCellOtherPathsStayAsTheyAre)
{
    file(u"sub/d.jpg"_qs);
    file(u"e.jpg"_qs);
    EXPECT_EQ(rename(u"gone.jpg,e.jpg,C:\\Pics\\f.jpg"_qs, u""_qs), u"image.jpg,C:\\Pics\\f.jpg");
    EXPECT_EQ(run.notFound, 1);
    // Without folder names the element is looked up in the folder itself.
    EXPECT_EQ(rename(u"sub\\d.jpg"_qs, u"x"_qs), u"");
    EXPECT_EQ(run.notFound, 2);
    // With them, inside the folder only: ".." leads nowhere outside.
    // The cell names the file where it stands, also when a later row names it again.
    EXPECT_EQ(rename(u"../sub/./d.jpg"_qs, u"Дом"_qs, true), u"sub/Dom.jpg");
    EXPECT_TRUE(QFile::exists(folder + u"sub/Dom.jpg"_qs));
    EXPECT_EQ(rename(u"sub/d.jpg"_qs, u"Other"_qs, true), u"sub/Dom.jpg");
}

TEST_F(Renaming, CellLinesSplitAsInTheDownload)
{
    struct Case {
        QString cell;
        QString result;
        QStringList files;
        int renamed;
        int notFound;
    };
    const QStringList renamed = {u"Boot.jpg"_qs, u"Boot_2.jpg"_qs};
    const Case cases[] = {
        {u"h.jpg\ni.jpg"_qs, u"Boot.jpg,Boot_2.jpg"_qs, renamed, 2, 0},
        {u"h.jpg\ri.jpg\n"_qs, u"Boot.jpg,Boot_2.jpg"_qs, renamed, 2, 0},
        {u"h.jpg,\r\ni.jpg"_qs, u"Boot.jpg,Boot_2.jpg"_qs, renamed, 2, 0},
        // A CR LF pair joins the texts around it: "h.jpgi.jpg" names no file.
        {u"h.jpg\r\ni.jpg"_qs, u""_qs, {u"h.jpg"_qs, u"i.jpg"_qs}, 0, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        file(u"h.jpg"_qs);
        file(u"i.jpg"_qs);
        run = {};
        EXPECT_EQ(rename(c.cell, u"Boot"_qs), c.result) << c.cell.toStdString();
        EXPECT_EQ(files(), c.files) << c.cell.toStdString();
        EXPECT_EQ(run.renamed, c.renamed) << c.cell.toStdString();
        EXPECT_EQ(run.notFound, c.notFound) << c.cell.toStdString();
    }
}

TEST_F(Renaming, SheetRunWithSummaryUndoAndChangedMark)
{
    RecordingHost rec;
    file(u"p.jpg"_qs);
    file(u"q.jpg"_qs);
    Sheets model;
    model.CreateBlankSheet();
    StringGrid& grid = *model.GETActiveStringGrid();
    grid.setCell(1, 1, u"Кеды"_qs);
    grid.setCell(3, 1, u"p.jpg"_qs);
    grid.setCell(1, 2, u"Кеды"_qs);
    grid.setCell(3, 2, u"q.jpg;missing.jpg"_qs);
    ImageRenamingSettings s;
    s.folder = folder;
    s.separator = u";"_qs;
    s.lastRow = 1;  // below 2: not used
    const ImageRenamingRun r = renameImages(model, s);
    EXPECT_EQ(grid.cell(3, 1), u"Kedy.jpg");
    EXPECT_EQ(grid.cell(3, 2), u"Kedy_2.jpg");
    EXPECT_EQ(imageRenamingSummary(r),
              u"Переименовано файлов на диске: 2\r\nДублей файлов: 0\r\nНе найдено файлов: 1 (удалены из ячеек)");
    const int index = model.t_ActiveDataEntryIndex();
    EXPECT_EQ(model.data(index).HasChanges, u"1");
    EXPECT_EQ(model.twin(index)->cell(3, 2), u"q.jpg;missing.jpg");
}

// Names that differ only in letter case are two files: each is renamed after its own row, and only the
// very file renamed before is a repeat, also when the cell spells it in another case.
TEST_F(Renaming, FilesDifferingInCaseAreTwoFiles)
{
    RecordingHost rec;
    file(u"A.jpg"_qs, "upper");
    file(u"a.jpg"_qs, "lower");
    Sheets model;
    model.CreateBlankSheet();
    StringGrid& grid = *model.GETActiveStringGrid();
    const QStringList names = {u"Shoe"_qs, u"Boot"_qs, u"Hat"_qs, u"Cap"_qs};
    const QStringList cells = {u"A.jpg"_qs, u"A.jpg"_qs, u"a.jpg"_qs, u"A.JPG"_qs};
    for (int r = 0; r < names.size(); ++r) {
        grid.setCell(1, r + 1, names[r]);
        grid.setCell(3, r + 1, cells[r]);
    }
    ImageRenamingSettings s;
    s.folder = folder;
    const ImageRenamingRun r = renameImages(model, s);
    EXPECT_EQ((QStringList{grid.cell(3, 1), grid.cell(3, 2), grid.cell(3, 3), grid.cell(3, 4)}),
              (QStringList{u"Shoe.jpg"_qs, u"Shoe.jpg"_qs, u"Hat.jpg"_qs, u"Shoe.jpg"_qs}));
    EXPECT_EQ(files(), (QStringList{u"Hat.jpg"_qs, u"Shoe.jpg"_qs}));
    QFile hat(folder + u"Hat.jpg"_qs);
    ASSERT_TRUE(hat.open(QIODevice::ReadOnly));
    EXPECT_EQ(hat.readAll(), "lower");
    EXPECT_EQ(imageRenamingSummary(r),
              u"Переименовано файлов на диске: 2\r\nДублей файлов: 2\r\nНе найдено файлов: 0 (удалены из ячеек)");
}

// Rows name the files as the folder held them before the run: a name the run made is no source, so no
// product's picture passes to another, and one text names one file however the run went on. The files
// are judged by their bytes, the cells and the summary.
TEST_F(Renaming, RowsNameTheFilesTheFolderHeldBeforeTheRun)
{
    using Files = QStringList;  // "name=bytes", in name order
    struct Case {
        const char* name;
        Files before;
        QStringList names;
        QStringList cells;
        QStringList result;
        Files after;
        int renamed, duplicates, notFound;
    };
    const Case cases[] = {
        {"a name made by the run",
         {u"b.jpg=b"_qs, u"c.jpg=c"_qs}, {u"X"_qs, u"Y"_qs, u"Z"_qs}, {u"b.jpg"_qs, u"X.jpg"_qs, u"c.jpg"_qs},
         {u"X.jpg"_qs, u""_qs, u"Z.jpg"_qs}, {u"X.jpg=b"_qs, u"Z.jpg=c"_qs}, 2, 0, 1},
        {"a name made by the run, in another case",
         {u"b.jpg=b"_qs, u"c.jpg=c"_qs}, {u"X"_qs, u"Y"_qs, u"Z"_qs}, {u"b.jpg"_qs, u"x.jpg"_qs, u"c.jpg"_qs},
         {u"X.jpg"_qs, u""_qs, u"Z.jpg"_qs}, {u"X.jpg=b"_qs, u"Z.jpg=c"_qs}, 2, 0, 1},
        {"a renamed file's old name made anew is still that file",
         {u"b.jpg=b"_qs, u"c.jpg=c"_qs}, {u"X"_qs, u"b"_qs, u"W"_qs}, {u"b.jpg"_qs, u"c.jpg"_qs, u"b.jpg"_qs},
         {u"X.jpg"_qs, u"b.jpg"_qs, u"X.jpg"_qs}, {u"X.jpg=b"_qs, u"b.jpg=c"_qs}, 2, 1, 0},
        {"the new name differs from another file's only in case",
         {u"red-shoe.JPG=1"_qs, u"Red-shoe.jpg=2"_qs}, {u"Red shoe"_qs}, {u"red-shoe.JPG"_qs},
         {u"Red-shoe_2.jpg"_qs}, {u"Red-shoe.jpg=2"_qs, u"Red-shoe_2.jpg=1"_qs}, 1, 0, 0},
        {"the new name differs from another file's only in the extension's case",
         {u"Red-shoe.JPG=1"_qs, u"Red-shoe.jpg=2"_qs}, {u"Red shoe"_qs}, {u"Red-shoe.JPG"_qs},
         {u"Red-shoe_2.jpg"_qs}, {u"Red-shoe.jpg=2"_qs, u"Red-shoe_2.jpg=1"_qs}, 1, 0, 0},
        {"one text, matched ignoring case, names one file",
         {u"A.jpg=A"_qs, u"a.jpg=a"_qs}, {u"N"_qs, u"M"_qs}, {u"a.JPG"_qs, u"a.JPG"_qs},
         {u"N.jpg"_qs, u"N.jpg"_qs}, {u"N.jpg=A"_qs, u"a.jpg=a"_qs}, 1, 1, 0},
        // Names that differ only in letter case are one name on a shop's server.
        {"the new name is another product's file in another case",
         {u"a.JPG=a"_qs, u"red-shoe.jpg=other"_qs}, {u"Red shoe"_qs}, {u"a.JPG"_qs},
         {u"Red-shoe_2.jpg"_qs}, {u"Red-shoe_2.jpg=a"_qs, u"red-shoe.jpg=other"_qs}, 1, 0, 0},
        {"the new name and its index are taken in another case",
         {u"a.jpg=a"_qs, u"SHOE.jpg=S"_qs, u"shoe_2.JPG=s2"_qs}, {u"Shoe"_qs}, {u"a.jpg"_qs},
         {u"Shoe_3.jpg"_qs}, {u"SHOE.jpg=S"_qs, u"Shoe_3.jpg=a"_qs, u"shoe_2.JPG=s2"_qs}, 1, 0, 0},
        {"two rows whose names differ only in case",
         {u"a.jpg=a"_qs, u"b.jpg=b"_qs}, {u"Shoe"_qs, u"SHOE"_qs}, {u"a.jpg"_qs, u"b.jpg"_qs},
         {u"Shoe.jpg"_qs, u"SHOE_2.jpg"_qs}, {u"SHOE_2.jpg=b"_qs, u"Shoe.jpg=a"_qs}, 2, 0, 0},
        {"the file itself in another case keeps its name",
         {u"red-shoe.JPG=1"_qs}, {u"Red shoe"_qs}, {u"red-shoe.JPG"_qs},
         {u"Red-shoe.jpg"_qs}, {u"Red-shoe.jpg=1"_qs}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& f : c.before)
            file(f.section(u'=', 0, 0), f.section(u'=', 1).toUtf8());
        RecordingHost rec;
        Sheets model;
        model.CreateBlankSheet();
        StringGrid& grid = *model.GETActiveStringGrid();
        for (int r = 0; r < c.cells.size(); ++r) {
            grid.setCell(1, r + 1, c.names[r]);
            grid.setCell(3, r + 1, c.cells[r]);
        }
        ImageRenamingSettings s;
        s.folder = folder;
        const ImageRenamingRun r = renameImages(model, s);
        QStringList cells;
        for (int row = 1; row <= c.cells.size(); ++row)
            cells << grid.cell(3, row);
        EXPECT_EQ(cells, c.result) << c.name;
        Files after;
        for (const QString& name : files()) {
            QFile f(folder + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            after << name + u'=' + QString::fromUtf8(f.readAll());
        }
        EXPECT_EQ(after, c.after) << c.name;
        const QString summary = QStringLiteral("Переименовано файлов на диске: %1\r\nДублей файлов: %2\r\n"
                                               "Не найдено файлов: %3 (удалены из ячеек)");
        EXPECT_EQ(imageRenamingSummary(r), summary.arg(c.renamed).arg(c.duplicates).arg(c.notFound)) << c.name;
    }
}

}  // namespace
