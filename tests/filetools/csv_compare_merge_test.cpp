/*
 * Checks the compare and merge runs end to end on files written to a temporary folder, then checks
 * the indexed compare and merge against a plain search from the top on random tables. Each
 * `FileRuns` test writes its inputs with `file`, runs the tool, and reads the result back with
 * `read`. The `RecordingHost` collects every message and the progress window's state, so tests can
 * compare the exact messages shown. The random tests run the indexed functions file by file on one
 * `CsvFileTables`, so the main table and its index carry over between files. The expected rows
 * come from a search from the top over the table as it stands before each file.
 */
#include "filetools/batch_run.h"
#include "filetools/csv_compare.h"
#include "filetools/csv_merge.h"
#include "filetools/file_run_progress.h"

#include "workbook/encoding.h"
#include "workbook/host.h"

#include "matrix_support.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <QFile>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using Rows = QList<QStringList>;

// Each test gets its own host, which records messages and progress, and its own temporary folder.
class FileRuns : public ::testing::Test {
protected:
    RecordingHost host;
    TempConfig dir;

    QString file(const QString& name, const QString& text) { return dir.writeFile(name, text.toUtf8()); }
    // The defaults are `;` as separator, `"` as container and encoding index 3. A failed load
    // fails the test through `EXPECT_TRUE`, but still returns the empty rows so the test can go
    // on.
    Rows read(const QString& path, const QString& sep = u";"_qs, const QString& cont = u"\""_qs, int enc = 3)
    {
        StringMatrix m;
        EXPECT_TRUE(loadCsvMatrix(m, path, enc, sep, cont));
        return rowsOf(m);
    }
};

// Declared here because `CompareIndex` uses it before its definition further down.
Rows randomTable(QRandomGenerator& rng, int rows, bool header);

TEST_F(FileRuns, CompareWritesRowsTheMainFileLacks)
{
    // `A1` and `b2` differ in case from the additional keys `a1` and `B3`. This checks that keys
    // match without regard to case.
    const QString main = file(u"main.csv"_qs, u"Артикул;Имя\r\nA1;x\r\nb2;y\r\n"_qs);
    const QString add1 = file(u"a1.csv"_qs, u"Имя;артикул\r\nz;a1\r\nn;\r\nq;B3\r\nq;B3\r\n"_qs);
    const QString add2 = file(u"a2.csv"_qs, u"Вес\r\n"_qs);
    CsvCompareSettings s;
    // Paths are one per line. Blank lines, spaces before a path and a path that does not exist are
    // passed over without any message.
    s.FilePaths = main + u"\r\n\r\n"_qs + add1 + u"\r\n  "_qs + add2 + u"\r\n"_qs + dir.path() + u"gone.csv"_qs;
    s.KeyColumnsValues = u"артикул{EXACT}"_qs;
    s.SaveSep = u","_qs;
    s.SaveContainer = u"'"_qs;
    // `a1` finds `A1` and is left out. `n;` has an empty key, so it is written. Both `q;B3` rows
    // are written, duplicates kept. Cells keep the additional file's own column order, and no
    // header row is written.
    const CsvCompareResult r = CompareCSVFiles(s);
    EXPECT_EQ(r.fileName, dir.path() + u"main_Result1.csv"_qs);
    EXPECT_EQ(r.t_WritedCSVRows, 3);
    EXPECT_EQ(dir.readFile(u"main_Result1.csv"_qs), u"'n',\r\n'q','B3'\r\n'q','B3'"_qs.toUtf8());
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u"|"_qs).toStdString();
    EXPECT_FALSE(host.progressVisible);
    // A second run takes the next free name and writes an empty result when nothing is missing.
    s.FilePaths = main + u"\r\n"_qs + main;
    s.KeyColumnsValues = u"1-1"_qs;
    // Column 1 is paired with column 1 of the same file, so every row is found. The result file is
    // still made, zero bytes long, under the next free number.
    const CsvCompareResult again = CompareCSVFiles(s);
    EXPECT_EQ(again.fileName, dir.path() + u"main_Result2.csv"_qs);
    EXPECT_EQ(again.t_WritedCSVRows, 0);
    EXPECT_EQ(dir.readFile(u"main_Result2.csv"_qs), QByteArray());
}

TEST_F(FileRuns, CompareHeaderGrownByAnEarlierFileResolvesLaterOnes)
{
    const QString main = file(u"m.csv"_qs, u"Код\r\n1\r\n"_qs);
    const QString add1 = file(u"a.csv"_qs, u"Код;Вес\r\n1;5\r\n"_qs);
    const QString add2 = file(u"b.csv"_qs, u"Вес\r\n5\r\n6\r\n"_qs);
    CsvCompareSettings s;
    s.FilePaths = main + u"\r\n"_qs + add1 + u"\r\n"_qs + add2;
    s.KeyColumnsValues = u"1-1|вес{EXACT}"_qs;
    const CsvCompareResult r = CompareCSVFiles(s);
    // For a.csv only "1-1" resolves (its row is found); it adds the header "Вес", so for b.csv the
    // second item pairs with the new main column, whose data cells are empty: both its rows are written.
    EXPECT_EQ(r.t_WritedCSVRows, 2);
    EXPECT_EQ(read(r.fileName), (Rows{{u"5"_qs}, {u"6"_qs}}));
}

TEST_F(FileRuns, RunMessages)
{
    const QString main = file(u"m.csv"_qs, u"a\r\n"_qs);
    CsvCompareSettings c;
    // With one path only, the compare refuses to run; this gives the first expected message.
    c.FilePaths = main;
    EXPECT_TRUE(CompareCSVFiles(c).fileName.isEmpty());
    CsvMergeSettings m;
    // An additional file that fails to load is reported, but the merge still goes on and writes
    // its result.
    m.FilePaths = main + u"\r\nhttp://example.invalid/x.csv"_qs;
    EXPECT_EQ(MergeCSVFiles(m), dir.path() + u"m_Merged1.csv"_qs);
    m.FilePaths = u"https://example.invalid/x.csv\r\n"_qs + main;
    EXPECT_TRUE(MergeCSVFiles2(m).isEmpty());
    // An empty main file leaves nothing to save. The save fails with a message naming the result
    // path, and no file is made.
    const QString empty = file(u"e.csv"_qs, u""_qs);
    m.FilePaths = empty + u"\r\n"_qs + main;
    EXPECT_TRUE(MergeCSVFiles2(m).isEmpty());
    const QString name = dir.path() + u"e_Merged1.csv"_qs;
    EXPECT_EQ(host.messages,
              (QStringList{u"Должно быть добавлено минимум два файла для сравнения!"_qs,
                           u"Ошибка загрузки дополнительного файла (http://example.invalid/x.csv)!"_qs,
                           u"Ошибка загрузки основного файла (https://example.invalid/x.csv)!"_qs,
                           u"Ошибка сохранения файла ("_qs + name + u")"_qs}));
    EXPECT_FALSE(QFile::exists(name));
}

// A file with a line that is not valid UTF-8, read with the default UTF-8, is read whole as ANSI by
// the compare, the merge and the batch run: every row is there, none left out.
TEST_F(FileRuns, AFileNotWhollyUtf8KeepsEveryRowInEveryTool)
{
    // `ansi` gives the bytes of the text in the ANSI code page. `misread` gives what UTF-8 bytes
    // turn into when the whole file falls back to ANSI; this is the expected cell for text that
    // was valid UTF-8.
    auto ansi = [](const char16_t* text) { return encodeAnsi(QString::fromUtf16(text)); };
    auto utf8 = [](const char16_t* text) { return QString::fromUtf16(text).toUtf8(); };
    auto misread = [](const char16_t* text) { return decodeAnsi(QString::fromUtf16(text).toUtf8()); };
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList names;  // the second cells of the four data rows
    };
    // In the mixed cases the fallback covers the whole file. The UTF-8 lines come out misread and
    // the ANSI lines come out right. In the last case the broken byte shows up in the expected
    // cell as `я`.
    const Case cases[] = {
        {"all Windows-1251", ansi(u"id;name\r\n1;Туфли\r\n2;Shoes\r\n3;Сумка\r\n4;Hat\r\n"),
         {u"Туфли"_qs, u"Shoes"_qs, u"Сумка"_qs, u"Hat"_qs}},
        {"valid and invalid lines mixed", utf8(u"id;name\r\n1;Туфли\r\n2;Shoes\r\n") + ansi(u"3;Сумка\r\n4;Hat"),
         {misread(u"Туфли"), u"Shoes"_qs, u"Сумка"_qs, u"Hat"_qs}},
        {"UTF-8 with one broken byte", utf8(u"id;name\r\n1;Туфли\r\n2;Sh") + "\xFF" + utf8(u"es\r\n3;Сумка\r\n4;Hat\r\n"),
         {misread(u"Туфли"), u"Shяes"_qs, misread(u"Сумка"), u"Hat"_qs}},
    };
    // `ids` holds ids 1 to 5 and each main file holds 1 to 4, so the compare writes only the row
    // `5`.
    const QString ids = file(u"ids.csv"_qs, u"id\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"_qs);
    const QString more = file(u"more.csv"_qs, u"id;name\r\n5;Cap\r\n"_qs);
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a main file with a new name, so its results do not collide with the
        // earlier cases.
        const QString main = dir.writeFile(QStringLiteral("main%1.csv").arg(++n), c.bytes);
        Rows rows = {{u"id"_qs, u"name"_qs}};
        for (int i = 0; i < 4; ++i)
            rows.append({QString::number(i + 1), c.names[i]});

        CsvCompareSettings compare;
        compare.FilePaths = main + u"\r\n"_qs + ids;
        const CsvCompareResult compared = CompareCSVFiles(compare);
        EXPECT_EQ(compared.t_WritedCSVRows, 1) << c.name;
        EXPECT_EQ(read(compared.fileName), (Rows{{u"5"_qs}})) << c.name;

        CsvMergeSettings merge;
        merge.FilePaths = main + u"\r\n"_qs + more;
        EXPECT_EQ(read(MergeCSVFiles2(merge)), (rows + Rows{{u"5"_qs, u"Cap"_qs}})) << c.name;

        BatchSettings batch;
        batch.files = {main};
        QStringList log;
        BatchReport report;
        report.log = [&log](const QString& line) { log << line; };
        // The load log counts 5 lines, header included, while `loaded` counts the 4 data rows.
        EXPECT_EQ(runBatch(batch, report).loaded, 4) << c.name;
        EXPECT_TRUE(log.contains(u"Файл "_qs + main + u" загружен (5 строк)"_qs)) << c.name;
        EXPECT_EQ(read(batchResultPath(main)), rows) << c.name;
        EXPECT_EQ(countBatchProducts(batch, report), 4) << c.name;
    }
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u"|"_qs).toStdString();
}

// A pipe or a device in the list is neither counted out of the run nor dropped silently: its load
// fails and says what it is.
TEST_F(FileRuns, PipesAndDevicesAreNamedWithWhatTheyAre)
{
    const QString fifo = dir.path() + u"pipe.csv"_qs;
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString main = file(u"m.csv"_qs, u"a\r\n1\r\n"_qs);
    const QString add = file(u"a.csv"_qs, u"a\r\n2\r\n"_qs);
    const QString why = u"\r\n(это не обычный файл (канал или устройство))"_qs;
    CsvCompareSettings c;
    c.FilePaths = fifo + u"\r\n"_qs + add;
    // A pipe given as the main file stops the compare before any result is made.
    EXPECT_TRUE(CompareCSVFiles(c).fileName.isEmpty());
    c.FilePaths = main + u"\r\n"_qs + fifo + u"\r\n/dev/null\r\n"_qs + add;
    // The pipe and `/dev/null` are passed over with a message each, and `a.csv` is still compared:
    // its row `2` is missing from the main file.
    const CsvCompareResult r = CompareCSVFiles(c);
    EXPECT_EQ(r.t_WritedCSVRows, 1);
    CsvMergeSettings m;
    m.FilePaths = fifo + u"\r\n"_qs + add;
    EXPECT_TRUE(MergeCSVFiles(m).isEmpty());
    EXPECT_EQ(host.messages, (QStringList{u"Ошибка загрузки основного файла ("_qs + fifo + u")!"_qs + why,
                                          u"Ошибка загрузки дополнительного файла ("_qs + fifo + u")!"_qs + why,
                                          u"Ошибка загрузки дополнительного файла (/dev/null)!"_qs + why,
                                          u"Ошибка загрузки основного файла ("_qs + fifo + u")!"_qs + why}));
}

TEST_F(FileRuns, MergeByNamesWithAndWithoutKeys)
{
    const QString main = file(u"m.csv"_qs, u"Артикул;Цена;Цвет\r\nA1;10;red\r\nB2;20;\r\nA1;30;x\r\n"_qs);
    const QString add = file(u"a.csv"_qs, u"артикул;Вес;Цвет\r\na1;5;blue\r\nC3;7;RED\r\nB2;;red\r\n"_qs);
    CsvMergeSettings s;
    s.FilePaths = main + u"\r\n"_qs + add;
    // Without key columns, each additional row is appended. Headers are matched by name without
    // case, and the new `Вес` becomes a fourth column. Main rows keep their three cells, and
    // appended rows get an empty `Цена`.
    const QString plainNames = MergeCSVFiles(s);
    EXPECT_EQ(read(plainNames),
              (Rows{{u"Артикул"_qs, u"Цена"_qs, u"Цвет"_qs, u"Вес"_qs},
                    {u"A1"_qs, u"10"_qs, u"red"_qs},
                    {u"B2"_qs, u"20"_qs, u""_qs},
                    {u"A1"_qs, u"30"_qs, u"x"_qs},
                    {u"a1"_qs, u""_qs, u"blue"_qs, u"5"_qs},
                    {u"C3"_qs, u""_qs, u"RED"_qs, u"7"_qs},
                    {u"B2"_qs, u""_qs, u"red"_qs, u""_qs}}));

    s.UseKeyColumns = true;
    s.KeyColumnsValues = u"1-1"_qs;
    s.ADDingCellsDataSeparator = u"/"_qs;
    // `a1` fills only the first `A1` found from the top. `blue` is joined to `red` with `/`. `B2`
    // has an empty `Цвет`, so it takes `red` without the separator. `C3` is dropped because
    // unmatched rows are not added.
    EXPECT_EQ(read(MergeCSVFiles(s)),
              (Rows{{u"Артикул"_qs, u"Цена"_qs, u"Цвет"_qs, u"Вес"_qs},
                    {u"A1"_qs, u"10"_qs, u"red/blue"_qs, u"5"_qs},
                    {u"B2"_qs, u"20"_qs, u"red"_qs, u""_qs},
                    {u"A1"_qs, u"30"_qs, u"x"_qs}}));

    s.ADDingCellsDataSeparator.clear();
    s.ADDNotMatchedRows = true;
    // With no separator, matched cells are overwritten (`red` becomes `blue`), and `C3` is now
    // appended.
    EXPECT_EQ(read(MergeCSVFiles(s)),
              (Rows{{u"Артикул"_qs, u"Цена"_qs, u"Цвет"_qs, u"Вес"_qs},
                    {u"A1"_qs, u"10"_qs, u"blue"_qs, u"5"_qs},
                    {u"B2"_qs, u"20"_qs, u"red"_qs, u""_qs},
                    {u"A1"_qs, u"30"_qs, u"x"_qs},
                    {u"C3"_qs, u""_qs, u"RED"_qs, u"7"_qs}}));
}

TEST_F(FileRuns, MergedFileUsesTheChosenEncodingAndItsOwnDialect)
{
    const QString main = file(u"m.csv"_qs, u"Имя|Цена\r\nСтол|1\r\n"_qs);
    const QString add = file(u"a.csv"_qs, u"Имя|Цена\r\nСтул|2\r\n"_qs);
    CsvMergeSettings s;
    s.FilePaths = main + u"\r\n"_qs + add;
    // `|` is only how the inputs are read. The output keeps `;` and quotes every cell, as the
    // expected bytes show. Encoding 2 writes the bytes that `encodeAnsi` gives.
    s.Separator = u"|"_qs;
    s.SaveEncodingType = 2;
    const QString merged = MergeCSVFiles2(s);
    EXPECT_EQ(dir.readFile(QFileInfo(merged).fileName()),
              encodeAnsi(u"\"Имя\";\"Цена\"\r\n\"Стол\";\"1\"\r\n\"Стул\";\"2\""_qs));
}

TEST_F(FileRuns, PlainMergeLeavesOutHeaderRows)
{
    QStringList paths;
    for (int i = 0; i < 3; ++i)
        paths << file(QStringLiteral("f%1.csv").arg(i), QStringLiteral("h\r\nr%1a\r\nr%1b").arg(i));
    CsvMergeSettings s;
    s.FilePaths = paths.join(u"\r\n"_qs);
    // Each file has 3 rows. By default the first row is taken only from the first file: 1 + 3 × 2
    // = 7 rows.
    EXPECT_EQ(read(MergeCSVFiles2(s)).size(), 7);
    // With 0 header rows nothing is left out: 9 rows, and the second file's `h` lands at index 3.
    s.FirstRowsCount = 0;
    const Rows rows = read(MergeCSVFiles2(s));
    EXPECT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[3], QStringList{u"h"_qs});
}

TEST_F(FileRuns, StoppedRunWritesNothing)
{
    QString text = u"k\r\n"_qs;
    // 10000 rows make the run long enough for the stop to come before it ends.
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("%1\r\n").arg(i);
    const QString main = file(u"m.csv"_qs, text);
    const QString add = file(u"a.csv"_qs, text);
    host.stopAfterPumps = 3;
    CsvMergeSettings s;
    s.FilePaths = main + u"\r\n"_qs + add;
    // The stopped run returns no path, shows only `kFileRunStopped`, and leaves no partial merged
    // file.
    EXPECT_TRUE(MergeCSVFiles(s).isEmpty());
    EXPECT_EQ(host.messages, QStringList{kFileRunStopped});
    EXPECT_FALSE(QFile::exists(dir.path() + u"m_Merged1.csv"_qs));
}

TEST_F(FileRuns, NoRunWhileAnotherShowsTheProgressWindow)
{
    const QString main = file(u"m.csv"_qs, u"a\r\n1"_qs);
    // A progress window already shown stands for another run still going. The merge refuses and
    // leaves that window visible.
    host.showProgress();
    CsvMergeSettings s;
    s.FilePaths = main + u"\r\n"_qs + main;
    EXPECT_TRUE(MergeCSVFiles(s).isEmpty());
    EXPECT_EQ(host.messages, QStringList{u"Дождитесь окончания текущей обработки."_qs});
    EXPECT_TRUE(host.progressVisible);
    EXPECT_FALSE(QFile::exists(dir.path() + u"m_Merged1.csv"_qs));
}

TEST(CompareIndex, GivesTheResultsOfTheSearchFromTheTop)
{
    // A fixed seed makes the 300 rounds repeat the same way on every run.
    QRandomGenerator rng(11);
    const QString keyLists[] = {u"1-1"_qs, u"1-1|2-2"_qs, u"k{EXACT}|3-1"_qs, u"2"_qs, u"v{ENTRY}"_qs};
    for (int round = 0; round < 300; ++round) {
        const QString keys = keyLists[rng.bounded(5)];
        CsvFileTables tables;
        tables.t_MainCSV = matrixOf(randomTable(rng, 1 + rng.bounded(8), true));
        // The index is built once and reused for every additional file, so it has to follow any
        // columns that the earlier files add to the main table.
        MainColumnIndexes indexes(tables.t_MainCSV);
        Rows expected;
        for (int f = 0; f < 1 + rng.bounded(3); ++f) {
            const Rows add = randomTable(rng, 1 + rng.bounded(8), true);
            tables.t_AdditionalCSV = matrixOf(add);
            // The search from the top, on the main table as it stands before this file.
            const StringMatrix& main = tables.t_MainCSV;
            const QList<KeyPair> pairs = resolveKeyColumns(keys, main, tables.t_AdditionalCSV);
            // Rows are only expected when the keys resolve and both headers have cells. Otherwise
            // nothing from this file may reach the result.
            if (!pairs.isEmpty() && main.cellCount(0) > 0 && !add[0].isEmpty()) {
                for (int r = 1; r < add.size(); ++r) {
                    bool found = false;
                    for (const KeyPair& p : pairs) {
                        // A main row is found when its normalised key is not empty and equals the
                        // additional one. Data rows start at 1, which passes over the header.
                        for (int j = 1; j < main.rowCount() && !found; ++j)
                            found = !normalisedKey(main.cell(j, p.main)).isEmpty() &&
                                    normalisedKey(main.cell(j, p.main)) ==
                                        normalisedKey(tables.t_AdditionalCSV.cell(r, p.additional));
                    }
                    if (!found)
                        expected << add[r];
                }
            }
            // The call comes after `expected` is built, because it may grow `t_MainCSV`, which
            // `main` refers to.
            ASSERT_GE(CompareMainAndAdditionalCSVs(tables, keys, indexes), 0);
        }
        ASSERT_EQ(rowsOf(tables.t_ResultCSV), expected) << "round " << round;
    }
}

TEST(EntriesString, PartsComparedTrimmedWithoutCase)
{
    // Parts are split on the separator, trimmed and compared without case. `redblue` shows that a
    // substring is not a part.
    EXPECT_TRUE(IsEntryExistsInEntriesString(u"red/ Blue "_qs, u"BLUE"_qs, u"/"_qs));
    EXPECT_FALSE(IsEntryExistsInEntriesString(u"red/"_qs, u""_qs, u"/"_qs));
    // An empty value is found between two separators, but not after a trailing one.
    EXPECT_TRUE(IsEntryExistsInEntriesString(u"red//x"_qs, u""_qs, u"/"_qs));
    EXPECT_FALSE(IsEntryExistsInEntriesString(u"redblue"_qs, u"blue"_qs, u"/"_qs));
}

// The merge and the compare as the straightforward search from the top does them, on lists of rows.
struct Reference {
    // A missing cell gives an empty key, and an empty key never matches.
    static QString key(const QStringList& row, int c) { return c < row.size() ? normalisedKey(row[c]) : QString(); }

    static Rows merge(Rows main, QList<Rows> adds, const CsvMergeSettings& s)
    {
        for (const Rows& add : adds) {
            StringMatrix m = matrixOf(main);
            const StringMatrix a = matrixOf(add);
            const QList<KeyPair> keys = resolveKeyColumns(s.KeyColumnsValues, m, a);
            // The same cases as in the indexed merge leave a file out: keys asked for but not
            // resolved, or an empty table or header on either side.
            if ((s.UseKeyColumns && keys.isEmpty()) || main.isEmpty() || main[0].isEmpty() || add.isEmpty() ||
                add[0].isEmpty())
                continue;
            const QList<ColumnPair> cols = alignHeaders(m, a);
            // `alignHeaders` may add columns to `m`'s header. The grown header is copied back, so
            // appended rows line up with it.
            main[0] = rowsOf(m)[0];
            auto extend = [](QStringList& row, int c) {
                while (row.size() <= c)
                    row << QString();
            };
            for (int r = 1; r < add.size(); ++r) {
                bool matched = false;
                // Without key columns the loop runs over an empty list, so every row stays
                // unmatched and is appended.
                for (const KeyPair& k : s.UseKeyColumns ? keys : QList<KeyPair>{}) {
                    const QString v = key(add[r], k.additional);
                    // `main.size()` is read again on each pass. Rows appended from this same file
                    // can therefore be matched by its later rows.
                    for (int j = 1; j < main.size() && !matched; ++j) {
                        extend(main[j], k.main);
                        if (!key(main[j], k.main).isEmpty() && key(main[j], k.main) == v) {
                            matched = true;
                            for (const ColumnPair& cp : cols) {
                                // The key column itself is never written over.
                                if (cp.main == k.main)
                                    continue;
                                extend(main[j], cp.main);
                                if (cp.additional >= add[r].size())
                                    continue;
                                const QString val = add[r][cp.additional];
                                QString& cell = main[j][cp.main];
                                const QString& sep = s.ADDingCellsDataSeparator;
                                // With no separator, or with a blank main cell, the value replaces
                                // the cell. Otherwise it is joined after the trimmed cell, unless
                                // it is already one of its parts.
                                if (sep.isEmpty() || cell.trimmed().isEmpty())
                                    cell = val;
                                else if (!IsEntryExistsInEntriesString(cell, val, sep))
                                    cell = cell.trimmed() + sep + val;
                            }
                        }
                    }
                    if (matched)
                        break;
                }
                // The row is laid out in the main table's column positions, padded up to the
                // highest one it fills.
                if (!matched && (!s.UseKeyColumns || s.ADDNotMatchedRows)) {
                    QStringList row;
                    for (const ColumnPair& cp : cols) {
                        extend(row, cp.main);
                        if (cp.additional < add[r].size())
                            row[cp.main] = add[r][cp.additional];
                    }
                    main << row;
                }
            }
        }
        return main;
    }
};

Rows randomTable(QRandomGenerator& rng, int rows, bool header)
{
    // Values include a case and space variant (`A `), a value holding `/`, and the empty string,
    // which drive the normalisation, separator and empty-key rules. Header names repeat in
    // different case and may be empty.
    const QStringList values = {u"a"_qs, u"A "_qs, u"b"_qs, u""_qs, u"B"_qs, u"c"_qs, u"red"_qs, u"Red/x"_qs};
    const QStringList headers = {u"k"_qs, u"K"_qs, u"v"_qs, u"w"_qs, u""_qs};
    Rows t;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        // Each row has between 1 and 4 cells, so the tables are ragged.
        const int cells = 1 + rng.bounded(4);
        for (int c = 0; c < cells; ++c)
            row << (r == 0 && header ? headers : values)[rng.bounded((r == 0 && header ? headers : values).size())];
        t << row;
    }
    return t;
}

TEST(MergeIndex, GivesTheResultsOfTheSearchFromTheTop)
{
    QRandomGenerator rng(7);
    const QString keyLists[] = {u"1-1"_qs, u"1-1|2-2"_qs, u"k{EXACT}|3-1"_qs, u"2"_qs};
    for (int round = 0; round < 300; ++round) {
        CsvMergeSettings s;
        // Key columns are used in about three rounds out of four. The other settings are chosen
        // independently, half and half.
        s.UseKeyColumns = rng.bounded(4) != 0;
        s.ADDNotMatchedRows = rng.bounded(2) == 0;
        s.ADDingCellsDataSeparator = rng.bounded(2) == 0 ? u"/"_qs : QString();
        s.KeyColumnsValues = keyLists[rng.bounded(4)];
        const Rows main = randomTable(rng, 1 + rng.bounded(8), true);
        QList<Rows> adds;
        for (int i = 0; i < 1 + rng.bounded(3); ++i)
            adds << randomTable(rng, 1 + rng.bounded(8), true);

        CsvFileTables tables;
        tables.t_MainCSV = matrixOf(main);
        MergeKeyIndexes indexes(tables.t_MainCSV);
        for (const Rows& add : adds) {
            tables.t_AdditionalCSV = matrixOf(add);
            // One index, built on the starting main table, serves every additional file in turn,
            // and the final table must equal `Reference::merge`.
            ASSERT_TRUE(MergeMainAndAdditionalCSVs(tables, s, indexes));
        }
        ASSERT_EQ(rowsOf(tables.t_MainCSV), Reference::merge(main, adds, s)) << "round " << round;
    }
}

}  // namespace
