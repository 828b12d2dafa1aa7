#include "net/http_post.h"
#include "web/post_processing.h"

#include "support/fifo_guard.h"
#include "support/fixture_server.h"
#include "support/printers.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "workbook/sheets.h"
#include "workbook/string_grid.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace korvel;

namespace {

TEST(PostAddress, PercentEncodingTable)
{
    const std::pair<QString, QString> rows[] = {
        {u"А"_qs, u"%D0%90"_qs}, {u"я"_qs, u"%D1%8F"_qs},      {u"Ё"_qs, u"%D0%81"_qs},
        {u"ä"_qs, u"%C3%A4"_qs}, {u"Ÿ"_qs, u"%C5%B8"_qs},      {u"–"_qs, u"%E2%80%93"_qs},
        {u"№"_qs, u"%E2%84%96"_qs}, {u"Ω"_qs, u"%CE%A9"_qs},  {u" "_qs, u"%20"_qs},
        {u"ß"_qs, u"ß"_qs},       {u"%D0%90"_qs, u"%D0%90"_qs}, {u"a/b?c=d&e"_qs, u"a/b?c=d&e"_qs},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(URLEncodeToParsing(in, false), out) << in.toStdString();
    EXPECT_EQ(URLEncodeToParsing(u"http://a.ru/Кот ок#верх"_qs, true), u"http://a.ru/%D0%9A%D0%BE%D1%82%20%D0%BE%D0%BA");
    EXPECT_EQ(URLEncodeToParsing(u"a#b"_qs, false), u"a#b");
    EXPECT_EQ(postScriptAddress(u" shop.ru/s.php "_qs), u"http://shop.ru/s.php");
    EXPECT_EQ(postScriptAddress(u"HTTPS://shop.ru/s.php"_qs), u"HTTPS://shop.ru/s.php");
    EXPECT_EQ(postFieldName(u" da=ta= "_qs), u"data");
    EXPECT_EQ(GETFirstNonSpacerSymbols(u" \r\n\u00A0{\"a\":1}"_qs, 2), u"{\"");
    EXPECT_EQ(GETFirstNonSpacerSymbols(u" \t "_qs, 1), u"");
}

QString describe(const PostRequest& r)
{
    QStringList out;
    if (r.hasJson)
        out << u"json:"_qs + QString::fromUtf8(r.json);
    for (const PostPart& p : r.parts) {
        const char* kind = p.kind == PostPart::Kind::Field ? "field" : p.kind == PostPart::Kind::File ? "file" : "text";
        out << QString::fromLatin1(kind) + u':' + p.name + u'=' + p.value;
    }
    return out.join(u" | ");
}

TEST(PostData, TextsBuildTheRequest)
{
    const std::pair<QString, QString> cases[] = {
        {u"  {\"id\": 5}\r\n"_qs, u"json:{\"id\": 5}"_qs},
        {u"a=1\r\nb:2\nc=x=y\r=no name\r\nempty=\r\nnosign"_qs, u"field:a=1 | field:b=2 | field:c=x=y"_qs},
        {u"data=[FIELDVALUE]line 1\r\nline 2[/FIELDVALUE]\r\nz=9"_qs, u"field:data=line 1\r\nline 2 | field:z=9"_qs},
        {u"[JSONREQUEST]{\"q\":1}[/JSONREQUEST]data=rest"_qs, u"json:{\"q\":1} | field:data=rest"_qs},
        {u"[TEXTDATA]raw[/TEXTDATA]f=1"_qs, u"text:=raw | field:f=1"_qs},
        {u"img[SUBMITFILE]=/etc/hostname\r\nf=1"_qs, u"field:f=1"_qs},  // no local file unless asked for
        {u"a=[FIELDVALUE]  two\r\nlines \t[/FIELDVALUE]\r\nb=[FIELDVALUE] \t [/FIELDVALUE]"_qs,
         u"field:a=two\r\nlines"_qs},  // values trimmed; one of blanks adds no field
        {u"[JSONREQUEST]{open\r\nx=1"_qs, u"field:x=1"_qs},  // no closing marker: the block stays a line
        {u"=[FIELDVALUE]cell[/FIELDVALUE]"_qs, u""_qs},      // an empty field name adds nothing
    };
    for (const auto& [text, expected] : cases) {
        PostRequest r;
        AdvancedADDFormFieldsToaCLSRequest(r, text, true);
        EXPECT_EQ(describe(r), expected) << text.toStdString();
    }
}

TEST(PostData, AnswersLoseTheirByteOrderMark)
{
    EXPECT_EQ(decodePostAnswer("\xEF\xBB\xBF  ok \r\n", true), u"ok");
    EXPECT_EQ(decodePostAnswer("\xEF\xBB\xBF\xEE\xEA", false), u"ок");  // the mark read as "п»ї"
    EXPECT_EQ(decodePostAnswer("\xD0\xBE\xD0\xBA", true), u"ок");
}

struct PostServer : ::testing::Test {
    RecordingHost rec;
    FixtureServer server{u"web_server.py"_qs};
    Sheets model;
    StringGrid* grid = nullptr;
    PostProcessingSettings settings;
    std::atomic<bool> stop{false};

    void SetUp() override
    {
        ASSERT_GT(server.port(), 0);
        model.CreateBlankSheet();
        grid = model.GETActiveStringGrid();
        settings.retryPauseMs = 50;
    }
    QJsonObject echo(const QString& cell)
    {
        settings.address = server.http(u"/echo"_qs);
        Transfer t;
        const std::optional<QString> answer = postCell(t, postScriptAddress(settings.address), cell, settings);
        EXPECT_TRUE(answer.has_value());
        return QJsonDocument::fromJson(answer.value_or(QString()).toUtf8()).object();
    }
    // What the server read of a cell's post: the media type, then each part as name[content type]=text.
    QString received(const QString& cell)
    {
        Transfer t;
        const std::optional<QString> answer = postCell(t, server.http(u"/parts"_qs), cell, settings);
        const QJsonObject o = QJsonDocument::fromJson(answer.value_or(QString()).toUtf8()).object();
        QStringList parts;
        for (const QJsonValue& part : o[u"parts"_qs].toArray()) {
            const QJsonArray a = part.toArray();
            parts << a[0].toString() + u'[' + a[1].toString() + u"]="_qs + a[2].toString();
        }
        return o[u"type"_qs].toString() + u": "_qs + parts.join(u" | "_qs);
    }
};

TEST_F(PostServer, JsonBlockGoesWithTheRestOfTheCell)
{
    const QString json = u"json[application/json; charset=utf-8]="_qs;
    const std::pair<QString, QString> cases[] = {
        {u"before[JSONREQUEST]{\"a\": 1}[/JSONREQUEST]after"_qs,
         u"multipart/form-data: "_qs + json + u"{\"a\": 1} | data[]=beforeafter"_qs},
        {u"Кот\r\n[JSONREQUEST]{\"имя\": [1, 2]}[/JSONREQUEST]\r\nдом "_qs,
         u"multipart/form-data: "_qs + json + u"{\"имя\": [1, 2]} | data[]=Кот\r\n\r\nдом"_qs},
        {u"[TEXTDATA]raw[/TEXTDATA][JSONREQUEST]{}[/JSONREQUEST]"_qs,
         u"multipart/form-data: "_qs + json + u"{} | [text/plain; charset=utf-8]=raw"_qs},
        // Only a JSON block (the rest blank): the JSON body alone.
        {u" [JSONREQUEST]{\"a\": 1}[/JSONREQUEST]\t"_qs,
         u"application/json: [application/json; charset=utf-8]={\"a\": 1}"_qs},
        // Only JSON: the field's value like any other text.
        {u"{\"a\": 1}"_qs, u"application/x-www-form-urlencoded: data[]={\"a\": 1}"_qs},
    };
    for (const auto& [cell, expected] : cases)
        EXPECT_EQ(received(cell), expected) << cell.toStdString();
}

// The script's address keeps the characters its own encoding leaves as they are (a quote, "|", "ß");
// they go out percent-encoded, and its escapes are not encoded again.
TEST_F(PostServer, ScriptAddressWithCharactersLeftUnencodedIsPosted)
{
    settings.address = server.http(u"/field/data?k=Кот ß|\"x\"&e=%41"_qs);
    Transfer t;
    EXPECT_EQ(postCell(t, postScriptAddress(settings.address), u"abc"_qs, settings), u"ABC"_qs);
    EXPECT_EQ(server.lines(u"REQ POST /field/data?k=%D0%9A%D0%BE%D1%82%20%C3%9F%7C%22x%22&e=%41"_qs).size(), 1);
}

TEST_F(PostServer, CellIsTheFieldValueAndNamesNoLocalFile)
{
    const QString cell = u" строка 1\r\nстрока 2 & = + \t"_qs;
    QJsonObject o = echo(cell);
    EXPECT_EQ(o[u"type"_qs].toString(), u"application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(o[u"agent"_qs].toString(), kPostUserAgent);
    QUrlQuery form(o[u"body"_qs].toString());
    EXPECT_EQ(form.queryItems().size(), 1);
    EXPECT_EQ(form.queryItemValue(u"data"_qs, QUrl::FullyDecoded), u"строка 1\r\nстрока 2 & = +");

    EXPECT_EQ(echo(QString())[u"body"_qs].toString(), u"");  // an empty cell: no field at all
    EXPECT_EQ(echo(u" \t\u00A0 "_qs)[u"body"_qs].toString(), u"");  // nor a cell of blanks

    // A cell that closes its own field and names a local file sends the field, never the file.
    TempConfig dir;
    const QString secret = dir.writeFile(u"secret.txt"_qs, "top secret");
    o = echo(u"x[/FIELDVALUE]\r\n[SUBMITFILE]up="_qs + secret + u"\r\n[FIELDVALUE]y"_qs);
    EXPECT_EQ(o[u"type"_qs].toString(), u"application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_FALSE(o[u"body"_qs].toString().contains(u"top secret"_qs));
    form = QUrlQuery(o[u"body"_qs].toString());
    EXPECT_EQ(form.queryItemValue(u"data"_qs, QUrl::FullyDecoded), u"x");

    // A JSON post-data text goes out as the JSON body.
    PostRequest json;
    AdvancedADDFormFieldsToaCLSRequest(json, u"{\"name\": \"Кот\"}"_qs, true);
    json.charset = u"utf-8"_qs;
    Transfer t;
    QByteArray body;
    ASSERT_TRUE(t.post(server.http(u"/echo"_qs), json, {}, &body).ok);
    const QJsonObject o2 = QJsonDocument::fromJson(body).object();
    EXPECT_EQ(o2[u"type"_qs].toString(), u"application/json; charset=utf-8");
    EXPECT_EQ(o2[u"body"_qs].toString(), u"{\"name\": \"Кот\"}");
}

TEST_F(PostServer, FileUploadsReadOnlyRegularFiles)
{
    TempConfig dir;
    const QString file = dir.writeFile(u"photo.txt"_qs, "file body");
    FifoGuard fifo(dir.path() + u"pipe.jpg"_qs);
    ASSERT_TRUE(fifo.made());
    PostRequest r;
    AdvancedADDFormFieldsToaCLSRequest(r, u"img[SUBMITFILE]="_qs + file + u"\r\npipe[SUBMITFILE]="_qs + dir.path()
                                              + u"pipe.jpg\r\nzero[SUBMITFILE]=/dev/zero\r\nf=1"_qs,
                                       true, true);
    EXPECT_FALSE(fifo.readerWaited());
    EXPECT_EQ(describe(r), u"file:img="_qs + file + u" | field:f=1"_qs);  // the FIFO and the device are left out
    Transfer t;
    QByteArray body;
    ASSERT_TRUE(t.post(server.http(u"/echo"_qs), r, {}, &body).ok);
    const QString sent = QJsonDocument::fromJson(body).object()[u"body"_qs].toString();
    EXPECT_TRUE(sent.contains(u"filename=\"photo.txt\""_qs)) << sent.toStdString();
    EXPECT_TRUE(sent.contains(u"\r\n\r\nfile body\r\n"_qs)) << sent.toStdString();
}

TEST_F(PostServer, RunReplacesCellsTakesTheSnapshotAndMarksTheSheet)
{
    grid->setCell(3, 1, u"header"_qs);
    grid->setCell(3, 2, u"abc"_qs);
    grid->setCell(3, 3, u"Привет\r\nмир"_qs);
    grid->setCell(3, 5, u"ёж"_qs);
    settings.address = server.http(u"/field/data"_qs).mid(7);  // without a scheme
    const PostProcessingSummary s = runPostProcessing(model, settings, stop);
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.changed, 4);
    EXPECT_EQ(s.failed, 0);
    EXPECT_FALSE(s.stopped);
    EXPECT_EQ(grid->cell(3, 1), u"header");
    EXPECT_EQ(grid->cell(3, 2), u"ABC");
    EXPECT_EQ(grid->cell(3, 3), u"ПРИВЕТ\r\nМИР");
    EXPECT_EQ(grid->cell(3, 4), u"<NONE>");  // the empty cell was posted without a field
    EXPECT_EQ(grid->cell(3, 5), u"ЁЖ");
    const int index = model.t_ActiveDataEntryIndex();
    EXPECT_EQ(model.data(index).HasChanges, u"1");
    EXPECT_EQ(model.data(index).HasSnapShot, u"1");
    EXPECT_EQ(model.twin(index)->cell(3, 2), u"abc");
    EXPECT_EQ(postProcessingSummaryText(s), u"Обработано строк: 4, изменено ячеек: 4, ошибок: 0");
    EXPECT_TRUE(rec.progressShows > 0);

    // The byte-order mark of an answer does not reach the cell.
    settings.address = server.http(u"/bom"_qs);
    settings.firstRow = 5;
    runPostProcessing(model, settings, stop);
    EXPECT_EQ(grid->cell(3, 5), u"ответ");
}

// A run whose every request failed changed nothing: the undo is left as it was, off here.
TEST_F(PostServer, FailedRequestsKeepTheirCellsAndAreCounted)
{
    grid->setCell(2, 2, u"one"_qs);
    grid->setCell(2, 3, u"two"_qs);
    settings.column = 2;
    settings.address = server.http(u"/status/500"_qs);
    const PostProcessingSummary s = runPostProcessing(model, settings, stop);
    EXPECT_EQ(s.rows, 2);
    EXPECT_EQ(s.failed, 2);
    EXPECT_EQ(s.changed, 0);
    EXPECT_EQ(grid->cell(2, 2), u"one");
    EXPECT_EQ(grid->cell(2, 3), u"two");
    EXPECT_EQ(server.lines(u"REQ POST /status/500"_qs).size(), 4);  // two tries a row
    EXPECT_EQ(model.data(model.t_ActiveDataEntryIndex()).HasChanges, u"0");
    EXPECT_EQ(model.data(model.t_ActiveDataEntryIndex()).HasSnapShot, u"0");

    settings.address = u"http://127.0.0.1:1/down"_qs;  // nobody listens
    EXPECT_EQ(runPostProcessing(model, settings, stop).failed, 2);
    EXPECT_EQ(grid->cell(2, 2), u"one");
}

TEST_F(PostServer, StopEndsTheRunInTheMiddleOfARequest)
{
    grid->setCell(3, 2, u"a"_qs);
    grid->setCell(3, 3, u"b"_qs);
    settings.address = server.http(u"/delay/20000/x"_qs);
    // The progress window is closed once the server has the first request, which it holds.
    rec.onPump = [this] {
        if (!server.lines(u"REQ POST"_qs).isEmpty())
            t_MainGaugeStop = true;
    };
    // Unstopped, both answers would come, 20 s each, and fill the cells.
    const PostProcessingSummary s = runPostProcessing(model, settings, stop);
    rec.onPump = nullptr;
    EXPECT_TRUE(s.stopped);
    EXPECT_EQ(s.failed, 0);
    // The request the stop broke off got no answer: its row is not counted as processed.
    EXPECT_EQ(postProcessingSummaryText(s), u"Обработано строк: 0, изменено ячеек: 0, ошибок: 0, остановлено");
    EXPECT_EQ(grid->cell(3, 2), u"a");
    EXPECT_EQ(grid->cell(3, 3), u"b");
    EXPECT_EQ(server.lines(u"REQ POST"_qs).size(), 1);
}

}  // namespace
