/*
 * Tests batch actions on in-memory tables, and `runBatch` over CSV files in a temporary folder.
 * The `BatchActions` fixture turns rows into a `StringMatrix`, runs one script line through
 * `runBatchAction`, and keeps both the refusal and the logged lines. The `BatchRun` fixture writes
 * files through `TempConfig` and gathers the report log. Its tests check the results written to a
 * Result folder beside each input, the counts and the log text. `host.messages` is expected to be
 * empty in most tests.
 */
#include "filetools/batch_actions.h"
#include "filetools/batch_run.h"
#include "filetools/csv_tables.h"

#include "workbook/encoding.h"

#include "matrix_support.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using Rows = QList<QStringList>;

struct BatchActions : ::testing::Test {
    RecordingHost host;
    BatchActionContext context;
    QStringList log;

    void SetUp() override
    {
        // Each line the action logs is kept, in order, for later checks.
        context.log = [this](const QString& line) { log << line; };
    }
    QString refusal;  // of the last action run
    // Round-trips the table through a matrix. `refusal` stays empty both when the action ran and
    // when the line was malformed.
    Rows run(const Rows& rows, const QString& line)
    {
        StringMatrix m = matrixOf(rows);
        refusal = runBatchAction(m, line, context);
        return rowsOf(m);
    }
};

TEST_F(BatchActions, DelDupKeysAndScopes)
{
    // The cells differ only by leading or trailing blanks, letter case, or CR against CR LF; this
    // shows how keys are compared.
    const Rows table = {{u"Артикул"_qs, u"Цвет"_qs},
                        {u" A1"_qs, u"red"_qs},
                        {u"a1 "_qs, u"RED"_qs},
                        {u""_qs, u"x"_qs},
                        {u"a\r1"_qs, u"red"_qs},
                        {u"a\r\n1"_qs, u"red"_qs},
                        {u"A1"_qs, u" red"_qs}};
    // Four rows go: "a1 " and "A1" match " A1", "a\r\n1" matches "a\r1", and the row with an empty
    // key is removed as well.
    EXPECT_EQ(run(table, u"[DELDUP]:|1"_qs),
              (Rows{{u"Артикул"_qs, u"Цвет"_qs}, {u" A1"_qs, u"red"_qs}, {u"a\r1"_qs, u"red"_qs}}));
    EXPECT_EQ(log, (QStringList{u"Номера столбцов для проверки на дубли: 1"_qs, u"Удалено дублей: 4"_qs}));
    // Two columns: blanks at the start of a later cell count, those around the first cell do not.
    EXPECT_EQ(run(table, u"[DELDUP]:x|арт{ENTRY}|цвет{EXACT}"_qs).size(), 5);
    // "mutually" keeps the keys of earlier lines and files; any other scope starts afresh.
    EXPECT_EQ(run(table, u"[DELDUP]:mutually|Артикул|2"_qs).size(), 1);
    // Returns 5 rows, where the "mutually" line above returned 1: `context` carries keys between
    // `run` calls, and only that scope reads them. The lower-case "артикул" still finds the
    // "Артикул" column.
    EXPECT_EQ(run(table, u"[DELDUP]:|артикул|2"_qs).size(), 5);
    log.clear();
    // None of 0, an unknown header or a bare {ENTRY} names a column, so the table stays as it is
    // and nothing is logged.
    EXPECT_EQ(run(table, u"[DELDUP]:|0|нет|{ENTRY}"_qs), table);
    EXPECT_EQ(run(table, u"[DELDUP]:1"_qs), table);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(BatchActions, FilterRowsModes)
{
    const Rows table = {{u"h"_qs}, {u"Red"_qs}, {u"dark red"_qs}, {u"blue"_qs}, {}};
    // The values are split on line breaks, blank entries are dropped, and the surrounding spaces
    // are trimmed; under the default full match, "Red" is the only row removed.
    context.filter.values = u"RED\r\n\r\n red \r\n"_qs;
    EXPECT_EQ(run(table, u"[FILTERROWS]"_qs), (Rows{{u"h"_qs}, {u"dark red"_qs}, {u"blue"_qs}, {}}));
    context.filter.fullMatch = false;
    context.filter.keepMatching = true;
    // A partial match that keeps matching rows keeps both "red" rows; the empty row is dropped.
    EXPECT_EQ(run(table, u"[FILTERROWS]"_qs), (Rows{{u"h"_qs}, {u"Red"_qs}, {u"dark red"_qs}}));
    context.filter.values.clear();
    // With no values, keeping matches leaves only the header.
    EXPECT_EQ(run(table, u"[FILTERROWS]"_qs), (Rows{{u"h"_qs}}));
    context.filter.keepMatching = false;
    context.filter.headerRows = 0;
    // With nothing to match in removal mode, every row stays, and the text after the tag is
    // ignored.
    EXPECT_EQ(run(table, u"[FILTERROWS] ignored"_qs), table);
    EXPECT_EQ(log.last(), u"Удалено строк: 0"_qs);
}

TEST_F(BatchActions, LengthSortAndSplitColumn)
{
    EXPECT_EQ(run({{u"h"_qs}, {u"ab"_qs}, {u"a"_qs, u"b"_qs}, {u"abc"_qs}, {u"x"_qs}}, u"[LENGTH_SORT_DESCENDING]"_qs),
              (Rows{{u"h"_qs}, {u"abc"_qs}, {u"a"_qs, u"b"_qs}, {u"ab"_qs}, {u"x"_qs}}));
    // Rows with a tail get empty cells up to it; a row without tail ends after its last part (or keeps
    // its emptied cell when it has none); a row shorter than N stays as it was.
    EXPECT_EQ(run({{u"h1"_qs, u"a,b"_qs, u"t"_qs},
                   {u"1"_qs, u"a, b,,c"_qs, u"t1"_qs, u"t2"_qs},
                   {u"2"_qs},
                   {u"3"_qs, u""_qs},
                   {u"4"_qs, u"x"_qs}},
                  u"[SPLITCOLUMN]:2|,"_qs),
              (Rows{{u"h1"_qs, u"a"_qs, u"b"_qs, u""_qs, u"t"_qs},
                    {u"1"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"t1"_qs, u"t2"_qs},
                    {u"2"_qs},
                    {u"3"_qs, u""_qs},
                    {u"4"_qs, u"x"_qs}}));
    // No part anywhere: the column goes.
    EXPECT_EQ(run({{u"a"_qs, u" "_qs, u"c"_qs}}, u"[SPLITCOLUMN]:2|;"_qs), (Rows{{u"a"_qs, u"c"_qs}}));
    // With "{br}" the column is split on line breaks, and CR LF counts as one break.
    EXPECT_EQ(run({{u"a\r\nb"_qs}}, u"[SPLITCOLUMN]:1|{br}"_qs), (Rows{{u"a"_qs, u"b"_qs}}));
    // One cell of too many parts would widen every row: nothing changes and the action says why.
    QString many = u"p"_qs;
    // "p" followed by `kMaxSplitColumnParts` copies of ",p" gives one part more than the limit
    // (10001).
    for (qsizetype i = 0; i < kMaxSplitColumnParts; ++i)
        many += u",p"_qs;
    const Rows wide = {{u"h"_qs, u"t"_qs}, {many, u"t"_qs}};
    EXPECT_EQ(run(wide, u"[SPLITCOLUMN]:1|,"_qs), wide);
    EXPECT_EQ(refusal, u"слишком много частей в ячейке столбца 1 (10001, допускается не более 10000); столбец не "
                       u"разбит, проверьте разделитель"_qs);
    // Each row would get 100 parts, and across these rows that would pass `kMaxSplitColumnCells`,
    // so the limit reported drops to 99.
    Rows tall(int(kMaxSplitColumnCells / 100) + 1, QStringList{u"a"_qs, u"t"_qs});
    tall[0][0] = QStringList(100, u"x"_qs).join(u',');
    EXPECT_EQ(run(tall, u"[SPLITCOLUMN]:1|,"_qs), tall);
    EXPECT_TRUE(refusal.startsWith(u"слишком много частей в ячейке столбца 1 (100, допускается не более 99)"_qs));
    // A malformed line changes nothing and refuses nothing.
    const Rows same = {{u"a,b"_qs}};
    // The lines lack a separator, give a non-numeric or zero column, or have an empty separator, a
    // lower-case tag or a leading space.
    for (const QString& line : {u"[SPLITCOLUMN]:1"_qs, u"[SPLITCOLUMN]:x|,"_qs, u"[SPLITCOLUMN]:0|,"_qs,
                                u"[SPLITCOLUMN]:1|"_qs, u"[splitcolumn]:1|,"_qs, u" [SPLITCOLUMN]:1|,"_qs}) {
        EXPECT_EQ(run(same, line), same) << line.toStdString();
        EXPECT_TRUE(refusal.isEmpty()) << line.toStdString();
    }
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(BatchActions, Special1Groups)
{
    // Nine header cells; every output row has eight, so "лишний" is cut.
    Rows table = {{u"Имя"_qs, u"Цена"_qs, {}, {}, {}, {}, {}, {}, u"лишний"_qs}};
    // 21 data rows, all priced 15 except row 1 (set to 5 below) and row 20 ("abc").
    for (int i = 1; i <= 21; ++i)
        table << QStringList{QString::number(i), i == 20 ? u"abc"_qs : u"15"_qs};
    table[1][1] = u"5"_qs;
    const Rows out = run(table, u"[SPECIAL1]"_qs);
    ASSERT_EQ(out.size(), 22);
    for (const QStringList& row : out)
        EXPECT_EQ(row.size(), 8);
    EXPECT_EQ(out[0][5], u"РАСПРОДАЖА"_qs);
    EXPECT_EQ(out[0][7], u"ГОД ИЗГОТОВЛЕНИЯ"_qs);
    EXPECT_EQ(out[1][2], u"3"_qs);  // 5 × 0.6
    // Rows 1–3 are marked "-40%" and priced ×0.6; from row 4 the mark is empty and the price ×0.7.
    EXPECT_EQ(out[3][5], u"-40%"_qs);
    EXPECT_EQ(out[4][5], u""_qs);
    EXPECT_EQ(out[4][7], u"2019"_qs);
    EXPECT_EQ(out[4][2], u"10"_qs);  // 15 × 0.7 = 10.5, to the even neighbour
    // Rows 4–9 get 2019 and rows 10–15 get 2020; from row 16 on, the year and the price stay
    // empty.
    EXPECT_EQ(out[9][7], u"2019"_qs);
    EXPECT_EQ(out[10][7], u"2020"_qs);
    EXPECT_EQ(out[15][7], u"2020"_qs);
    EXPECT_EQ(out[16][7], u""_qs);
    EXPECT_EQ(out[16][2], u""_qs);
    // A row with a non-numeric price still takes its place, so the second data row gets "-40%".
    EXPECT_EQ(run({{u"h"_qs}, {u"1"_qs, u"x"_qs}, {u"2"_qs, u"10"_qs}}, u"[SPECIAL1]"_qs)[2][5], u"-40%"_qs);
}

struct BatchRun : ::testing::Test {
    RecordingHost host;
    TempConfig dir;
    QStringList log;
    BatchReport report;

    void SetUp() override
    {
        report.log = [this](const QString& line) { log << line; };
    }
};

TEST_F(BatchRun, ResultsGoToAResultFolderBesideEachFile)
{
    // Key 1 appears twice in a.csv.
    const QString a = dir.writeFile(u"a.csv"_qs, "h;v\r\n1;x\r\n1;y\r\n");
    const QString b = dir.writeFile(u"b.csv"_qs, encodeUtf8(u"h;v\r\n1;z\r\n"_qs, false));
    // An empty input, plus an older Result/e.csv that has to survive because empty tables are not
    // saved.
    const QString empty = dir.writeFile(u"e.csv"_qs, "");
    QDir().mkpath(dir.path() + u"Result"_qs);
    dir.writeFile(u"Result/e.csv"_qs, "from an earlier run");
    BatchSettings s;
    // The list holds a missing file and `a` twice; every listed file shares the one results
    // folder.
    s.files = {a, dir.path() + u"missing.csv"_qs, b, empty, a};
    // Blanks around the line, the empty line and an unknown line test how the script is read.
    s.script = u"  [DELDUP]:mutually|1  \r\n\r\nunknown line\r\n"_qs;
    s.saveSeparator = u"|"_qs;
    s.saveContainer.clear();
    s.saveEncoding = 2;
    const BatchResult r = runBatch(s, report);
    const QString ra = dir.path() + u"Result/a.csv"_qs;
    // Each pass over `a` lists its result, while the missing and empty files list none.
    EXPECT_EQ(r.resultFiles, (QStringList{ra, dir.path() + u"Result/b.csv"_qs, ra}));
    // The separator becomes '|' and values are unquoted because the container is cleared; there is
    // no trailing line break.
    EXPECT_EQ(dir.readFile(u"Result/a.csv"_qs), QByteArray("h|v"));  // the second pass found every key
    EXPECT_EQ(dir.readFile(u"Result/b.csv"_qs), QByteArray("h|v"));
    EXPECT_EQ(dir.readFile(u"Result/e.csv"_qs), QByteArray("from an earlier run"));
    // The three reads that succeeded bring 2, 1 and 2 data rows.
    EXPECT_EQ(r.loaded, 2 + 1 + 2);
    EXPECT_EQ(r.saved, 1);
    EXPECT_TRUE(log.contains(u"Файл "_qs + dir.path() + u"Result/e.csv НЕ сохранен (0 строк)"_qs));
    EXPECT_TRUE(log.contains(u"Запуск обработки: unknown line"_qs));
    EXPECT_EQ(log.count(u"-------"_qs), 4);
    EXPECT_TRUE(host.messages.isEmpty());
}

// A stop that comes while a file's actions run: that file's result is not written, no later file is
// read, and the log says the run was stopped; the count of products stops the same way.
TEST_F(BatchRun, AStopWritesNoResultOfTheFileUnderWay)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "h;v\r\n1;x\r\n");
    const QString b = dir.writeFile(u"b.csv"_qs, "h;v\r\n2;y\r\n");
    bool stop = false;
    BatchSettings s;
    s.files = {a, b};
    s.script = u"[DELDUP]:|1\r\n[DELDUP]:|2"_qs;
    s.stop = &stop;
    // Sets the stop flag as soon as the first script line reports it has finished.
    report.log = [&](const QString& line) {
        log << line;
        if (line == u"Обработка завершена: [DELDUP]:|1")
            stop = true;
    };
    const BatchResult r = runBatch(s, report);
    EXPECT_TRUE(r.resultFiles.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + u"Result/a.csv"_qs));
    EXPECT_FALSE(log.contains(u"Загружаем файл "_qs + b));
    EXPECT_FALSE(log.contains(u"Запуск обработки: [DELDUP]:|2"_qs));
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{u"Файл "_qs + a + u" не обработан: обработка остановлена после строки 1 ([DELDUP]:|1). "
                                              u"Результат не сохранен."_qs,
                           u"Обработка остановлена"_qs}));

    log.clear();
    // With the flag still set, counting returns 0 and logs only the stop line.
    EXPECT_EQ(countBatchProducts(s, report), 0);
    EXPECT_EQ(log, QStringList{u"Обработка остановлена"_qs});
}

// A step that refused its work leaves the file unsaved, with a word naming the file and the script
// line; the run goes on with the next file.
TEST_F(BatchRun, AFileWhoseStepWasRefusedIsNotSaved)
{
    QString many = u"p"_qs;
    for (qsizetype i = 0; i < kMaxSplitColumnParts; ++i)
        many += u",p"_qs;
    // The second cell of y.csv splits into 10001 parts.
    const QString y = dir.writeFile(u"y.csv"_qs, "h;v\r\n1;" + many.toLatin1() + "\r\n2;q");
    const QString z = dir.writeFile(u"z.csv"_qs, "h;v\r\n1;a,b");
    BatchSettings s;
    s.files = {y, z};
    s.script = u"\r\n[SPLITCOLUMN]:2|,\r\n"_qs;
    const BatchResult r = runBatch(s, report);
    EXPECT_FALSE(QFile::exists(dir.path() + u"Result/y.csv"_qs));
    // By default values are quoted with '"' and separated by ';', with no line break at the end.
    EXPECT_EQ(dir.readFile(u"Result/z.csv"_qs), QByteArray("\"h\";\"v\"\r\n\"1\";\"a\";\"b\""));
    EXPECT_EQ(r.resultFiles, QStringList{dir.path() + u"Result/z.csv"_qs});
    EXPECT_EQ(r.saved, 1);
    const qsizetype refused =
        log.indexOf(u"Файл "_qs + y + u" не обработан: строка 2 ([SPLITCOLUMN]:2|,) не выполнена: слишком много "
                                     u"частей в ячейке столбца 2 (10001, допускается не более 10000); столбец не "
                                     u"разбит, проверьте разделитель. Результат не сохранен."_qs);
    // Must be above 0 because the lines on either side of it are read next.
    ASSERT_GT(refused, 0);
    EXPECT_EQ(log[refused - 1], u"Запуск обработки: [SPLITCOLUMN]:2|,"_qs);
    EXPECT_EQ(log[refused + 1], u"-------"_qs);
    EXPECT_EQ(log.count(u"Обработка завершена: [SPLITCOLUMN]:2|,"_qs), 1);
    EXPECT_TRUE(host.messages.isEmpty());
}

// A result is never written over a file of the list: a file whose result path is a listed file (itself
// too, through a linked folder) is left unsaved with a word, and the listed file is read as the user
// had it.
TEST_F(BatchRun, AResultIsNeverWrittenOverAListedFile)
{
    QDir(dir.path()).mkpath(u"one/Result"_qs);
    QDir(dir.path()).mkpath(u"two"_qs);
    const QString x = dir.writeFile(u"one/x.csv"_qs, "h;v\r\n1;a\r\n1;b\r\n2;c");
    // The user's file sits exactly where x.csv's result would go, and it is also in the list.
    const QString user = dir.writeFile(u"one/Result/x.csv"_qs, "USERFILE;9");
    const QString y = dir.writeFile(u"two/y.csv"_qs, "h;v\r\n3;d");
    // two/Result points back at "two", so y's result path is y.csv itself.
    ASSERT_TRUE(QFile::link(dir.path() + u"two"_qs, dir.path() + u"two/Result"_qs));
    BatchSettings s;
    s.files = {x, user, y};
    s.script = u"[DELDUP]:|1"_qs;
    const BatchResult r = runBatch(s, report);
    EXPECT_EQ(dir.readFile(u"one/Result/x.csv"_qs), QByteArray("USERFILE;9"));
    EXPECT_EQ(dir.readFile(u"two/y.csv"_qs), QByteArray("h;v\r\n3;d"));
    // The result of the listed Result/x.csv goes one folder deeper.
    EXPECT_EQ(dir.readFile(u"one/Result/Result/x.csv"_qs), QByteArray("\"USERFILE\";\"9\""));
    EXPECT_EQ(r.resultFiles, QStringList{dir.path() + u"one/Result/Result/x.csv"_qs});
    for (const QString& target : {user, dir.path() + u"two/Result/y.csv"_qs})
        EXPECT_TRUE(log.contains(u"Файл "_qs + target + u" НЕ сохранен: этот файл есть в списке обрабатываемых, "
                                                          u"результат не записан поверх него"_qs))
            << target.toStdString();
    // The user's file is read as written, before any result could replace it.
    EXPECT_TRUE(log.contains(u"Файл "_qs + user + u" загружен (1 строк)"_qs));
    EXPECT_TRUE(host.messages.isEmpty());
}

// A file of a byte-order mark alone is an empty table: no result is written for it.
TEST_F(BatchRun, AFileOfAByteOrderMarkAloneGivesNoResult)
{
    BatchSettings s;
    // A file holding only the UTF-8 byte-order mark, tried with each load encoding.
    s.files = {dir.writeFile(u"empty_bom.csv"_qs, "\xEF\xBB\xBF")};
    for (const int encoding : {1, 2, 3}) {
        s.loadEncoding = encoding;
        EXPECT_TRUE(runBatch(s, report).resultFiles.isEmpty()) << encoding;
        EXPECT_FALSE(QFile::exists(dir.path() + u"Result/empty_bom.csv"_qs)) << encoding;
    }
}

TEST_F(BatchRun, EmptyScriptConvertsAndCountsProducts)
{
    // ';' inside quotes is part of the value, and the output keeps it within "'" quotes.
    const QString a = dir.writeFile(u"a.csv"_qs, "\"h\";\"v\"\r\n\"1\";\"x;y\"\r\n");
    BatchSettings s;
    s.files = {a};
    s.saveSeparator = u","_qs;
    s.saveContainer = u"'"_qs;
    EXPECT_EQ(runBatch(s, report).saved, 1);
    EXPECT_EQ(dir.readFile(u"Result/a.csv"_qs), QByteArray("'h','v'\r\n'1','x;y'"));
    log.clear();
    // A file with only a header line adds no products, so the total stays 1.
    s.files << dir.writeFile(u"h.csv"_qs, "header only");
    EXPECT_EQ(countBatchProducts(s, report), 1);
    EXPECT_EQ(log.last(), u"Всего товаров: 1"_qs);
    s.files.clear();
    // An empty list gives no results, and counting returns -1; each call shows the user its own
    // message.
    EXPECT_TRUE(runBatch(s, report).resultFiles.isEmpty());
    EXPECT_EQ(countBatchProducts(s, report), -1);
    EXPECT_EQ(host.messages, (QStringList{u"Добавьте хотя бы 1 файл для обработки"_qs,
                                          u"Добавьте хотя бы 1 файл в список выше"_qs}));
    // A bare file name with no folder comes back unchanged.
    EXPECT_EQ(batchResultPath(u"a.csv"_qs), u"a.csv"_qs);
}

}  // namespace
