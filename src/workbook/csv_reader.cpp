#include "workbook/csv_reader.h"

#include "workbook/csv_parser.h"
#include "workbook/csv_stream_reader.h"
#include "workbook/encoding.h"
#include "workbook/error_texts.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/huge_pages.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/user_file.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <exception>
#include <limits>
#include <new>

namespace korvel {

namespace {

// Reads the whole file in one encoding; false with `error` set when it cannot.
bool readWholeFile(const QString& FN, int EncodingIndex, QString& text, QString& error)
{
    UserFileReader file(FN);
    if (!file.open()) {
        error = file.errorString();
        return false;
    }
    if (EncodingIndex == 3) {
        // Decoded block by block: a big catalogue's bytes are never held whole beside its text.
        bool readFailed = false;
        std::optional<QString> decoded = readUtf8Strict(file, readFailed);
        if (!decoded) {
            error = readFailed ? file.errorString() : invalidUtf8Text();
            return false;
        }
        text = std::move(*decoded);
        return true;
    }
    const QByteArray bytes = file.readAll();
    if (file.failed()) {
        error = file.errorString();
        return false;
    }
    text = decodeAnsiOrBom(bytes);
    return true;
}

int otherEncoding(int EncodingIndex)
{
    return EncodingIndex == 3 ? 2 : 3;
}

// The shared read and parse of both loaders. `complete` is false when the user stopped the parse.
bool readAndParse(const QString& FN, int EncodingIndex, const QString& Separator, const QString& Container,
                  StringGrid& SG, bool tableFile, QString& colorText, bool& complete)
{
    complete = false;
    ClearGrid(SG, 33, 33);
    if (!tableFile) {
        switch (streamCsvFileToGrid(FN, EncodingIndex, Separator, Container, SG)) {
        case StreamedLoad::Done:
            complete = true;
            return true;
        case StreamedLoad::Stopped:
            return true;
        case StreamedLoad::NotHandled:
            // Read whole below, with the messages and the second encoding that brings.
            ClearGrid(SG, 33, 33);
            break;
        }
    }
    QString text, error;
    LoadFileToStrSL(FN, EncodingIndex, text, error);
    if (!error.isEmpty()) {
        host().message(QStringLiteral("Ошибка открытия файла ") + FN + QStringLiteral(" (") + error
                       + QStringLiteral(")!"));
        return false;
    }
    if (tableFile)
        text = GETKORVELFileMetaData(text, colorText);
    complete = LoadCSVStringToStringGridTable(text, Separator, Container, SG);
    return true;
}

// readAndParse, with an error on any of the threads it runs on (running out of memory above all)
// reported as an open error instead of raised.
bool readAndParseGuarded(const QString& FN, int EncodingIndex, const QString& Separator, const QString& Container,
                         StringGrid& SG, bool tableFile, QString& colorText, bool& complete)
{
    auto failed = [&](const QString& error) {
        host().closeProgress();
        host().message(QStringLiteral("Ошибка открытия файла ") + FN + QStringLiteral(" (") + error
                       + QStringLiteral(")!"));
        return false;
    };
    try {
        return readAndParse(FN, EncodingIndex, Separator, Container, SG, tableFile, colorText, complete);
    } catch (const std::bad_alloc&) {
        return failed(outOfMemoryText());
    } catch (const std::exception& e) {
        return failed(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

void normaliseLineBreaks(QString& text)
{
    const QStringView view(text);
    const qsizetype n = view.size();
    // A lone break is a LF the search reaches (a CR LF pair is stepped over whole) or a CR with no LF
    // after it.
    const char16_t* p = view.utf16();
    const char16_t* const end = p + n;
    bool lone = false;
    while (!lone && (p = findAnyOf(p, end, u'\r', u'\n', u'\n')) != end) {
        lone = *p == u'\n' || p + 1 == end || p[1] != u'\n';
        if (!lone)
            p += 2;
    }
    const bool clean = !lone;
    if (!clean) {
        QString out;
        out.reserve(n + n / 16 + 2);
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = view[i];
            if (c != u'\r' && c != u'\n')
                continue;
            out.append(view.mid(start, i - start));
            out.append(u"\r\n");
            if (c == u'\r' && i + 1 < n && view[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        out.append(view.mid(start));
        text = std::move(out);
    }
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text.append(u"\r\n");
}

void LoadFileToStrSL(const QString& FN, int EncodingIndex, QString& ResStr, QString& ErrorText)
{
    // A folder, a pipe or a device is none the better in another encoding: no retry, no second word.
    ResStr.clear();
    if (QFileInfo::exists(FN) && !(ErrorText = regularFileProblem(FN)).isEmpty())
        return;
    int encoding = EncodingIndex;
    bool read = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ResStr.clear();
        ErrorText.clear();
        if (readWholeFile(FN, encoding, ResStr, ErrorText)) {
            read = true;
        } else if (ErrorText == outOfMemoryText()) {
            // Too big to read whole: no other encoding makes it smaller.
            ResStr.clear();
            return;
        } else {
            ResStr.clear();
            host().message(QStringLiteral("Ошибка чтения файла: ") + ErrorText
                           + QStringLiteral("\r\nЗапуск повторной попытки загрузки с кодировкой ANSI!"));
        }
        normaliseLineBreaks(ResStr);
        if (!ResStr.isEmpty())
            return;
        encoding = otherEncoding(encoding);
    }
    // A file read as empty text (a byte-order mark alone) is no error, whatever the other encoding said.
    if (read)
        ErrorText.clear();
}

void LoadFileToStr(const QString& FN, int EncodingIndex, QString& ResStr, QString& ErrorText)
{
    int encoding = EncodingIndex;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ResStr.clear();
        ErrorText.clear();
        std::optional<QByteArray> read = readUserFile(FN, ErrorText);
        if (!read && ErrorText == outOfMemoryText())
            return;  // too big to read whole, in any encoding
        if (read) {
            QByteArray& bytes = *read;
            if (detectBom(bytes) == Bom::Utf8) {
                bytes.remove(0, 3);
                if (attempt == 0)
                    encoding = 3;
            }
            qsizetype start = 0;
            const qsizetype n = bytes.size();
            // False for a line that is not valid in the encoding: the file is then read in the other one.
            auto takeLine = [&](qsizetype end) {
                const QByteArray line = bytes.mid(start, end - start);
                QString decoded;
                if (encoding == 3) {
                    std::optional<QString> utf8 = decodeUtf8Strict(line);
                    if (!utf8) {
                        ErrorText = invalidUtf8Text();
                        ResStr.clear();
                        return false;
                    }
                    decoded = std::move(*utf8);
                } else {
                    decoded = decodeAnsi(line);
                }
                if (ResStr.isEmpty())
                    ResStr = decoded;
                else
                    ResStr += QStringLiteral("\r\n") + decoded;
                return true;
            };
            bool decodable = true;
            for (qsizetype i = 0; decodable && i < n; ++i) {
                const char c = bytes[i];
                if (c != '\r' && c != '\n')
                    continue;
                decodable = takeLine(i);
                if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                    ++i;
                start = i + 1;
            }
            if (decodable && start < n)
                takeLine(n);
        }
        if (!ResStr.isEmpty())
            return;
        encoding = otherEncoding(encoding);
    }
}

bool TryReadUTF8(const QString& FN)
{
    // Only the start is read: the limit of whole-file reads does not apply, so a file too big to load
    // is still read in the encoding it is in.
    UserFileReader file(FN, std::numeric_limits<qint64>::max());
    if (!file.open())
        return false;
    // 100 characters take at most 400 bytes; feed them one by one to stop after the 100th character.
    const QByteArray head = file.read(400);
    QStringDecoder decoder(QStringConverter::Utf8);
    qsizetype characters = 0;
    for (qsizetype i = 0; i < head.size() && characters < 100; ++i) {
        const QString part = decoder.decode(QByteArrayView(head).sliced(i, 1));
        characters += part.size();
        if (decoder.hasError())
            return false;
    }
    return true;
}

bool StartsWithUtf8Mark(const QString& FN)
{
    UserFileReader file(FN, std::numeric_limits<qint64>::max());
    return file.open() && detectBom(file.read(3)) == Bom::Utf8;
}

bool LoadCSVStringToStringGridTable(const QString& Str, const QString& Separator, const QString& Container,
                                    StringGrid& SG)
{
    host().setProgress(0);
    host().showProgress();
    CsvGridParser parser(SG, Separator, Container);
    HugePageArena arena;
    parser.cutRowsFrom(&arena);
    GridUpdate update(SG);
    const bool complete = parser.parse(Str, true, Str.size());
    parser.finish();
    host().closeProgress();
    if (parser.tooWideRow() != 0)
        reportTooManyColumns(parser.tooWideRow());
    return complete;
}

bool LoadCSVFileToStringGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                             const QString& Container, StringGrid& SG)
{
    Sheets& model = sheets();
    const int index = model.indexOfGrid(&SG);
    QString colorText;
    bool complete = false;
    // The parser fills the rows while events run: nothing else may change them meanwhile.
    const Sheets::Hold hold(model, index);
    if (!readAndParseGuarded(FN, EncodingIndex, Separator, Container, SG, IsKORVELFile(FN), colorText, complete))
        return false;
    if (!complete) {
        // A part of the file must never be saved over the whole of it: the sheet stays unnamed.
        model.markChanged(index);
        return false;
    }
    model.bindFile(index, FN);
    model.data(index).IsBlank = QStringLiteral("0");
    if (!colorText.isEmpty())
        model.StrToColorArray(index, colorText);
    return true;
}

bool LoadCSVFileToaStringGrid(const QString& FN, int EncodingIndex, const QString& Separator,
                              const QString& Container, StringGrid& SG)
{
    QString colorText;
    bool complete = false;
    if (!readAndParseGuarded(FN, EncodingIndex, Separator, Container, SG, false, colorText, complete))
        return false;
    return complete;
}

bool IsKORVELFile(const QString& FN)
{
    return FN.endsWith(QStringLiteral(".korv"));
}

QString GETKORVELFileMetaData(const QString& Str, QString& ColorArrayStr)
{
    ColorArrayStr.clear();
    static const QString open = QStringLiteral("[KORVELFILEDATA]");
    static const QString close = QStringLiteral("[/KORVELFILEDATA]");
    const qsizetype p1 = Str.indexOf(open);
    if (p1 < 0)
        return Str;
    const qsizetype p2 = Str.indexOf(close);
    if (p2 < 0 || p1 >= p2)
        return Str;
    const QString inner = Str.mid(p1 + open.size(), p2 - p1 - open.size());
    QString rest = Str;
    rest.remove(p1, p2 + close.size() - p1);
    const qsizetype c1 = inner.indexOf(QStringLiteral("[COLORARRAY]"));
    const qsizetype c2 = inner.indexOf(QStringLiteral("[/COLORARRAY]"));
    if (c1 >= 0 && c2 >= 0 && c1 < c2)
        ColorArrayStr = inner.mid(c1 + 12, c2 - c1 - 12);
    return rest;
}

}  // namespace korvel
