/*
 * Turns failures from system calls, Qt's file classes, libzip and Qt's XML reader into message
 * text. A fixed table gives Russian words for common errno values. russianErrorText finds a Qt
 * English string in that table by comparing it with qt_error_string of each entry. zipErrorText
 * sorts libzip codes into a few phrases, and for open, read, seek and tell failures it uses the
 * recorded errno through systemErrorText when there is one.
 */
#include "workbook/error_texts.h"

#include <QCoreApplication>

#include <zip.h>

#include <cerrno>
#include <iterator>

namespace korvel {

namespace {

struct KnownError {
    int errnum;
    const char16_t* text;
};

// Both lookups scan this table in order and stop at the first match, so an earlier entry wins over
// a later one with the same code or the same Qt text.
constexpr KnownError kKnownErrors[] = {
    {ENOENT, u"файл не найден"},
    {EACCES, u"доступ запрещён"},
    {EPERM, u"операция не разрешена"},
    {EISDIR, u"это папка, а не файл"},
    {ENOTDIR, u"часть пути — файл, а не папка"},
    {ENOSPC, u"на диске нет места"},
    {EDQUOT, u"превышена дисковая квота"},
    {EFBIG, u"файл слишком большой"},
    {EROFS, u"файловая система только для чтения"},
    {EIO, u"ошибка ввода-вывода"},
    {ENAMETOOLONG, u"слишком длинное имя файла"},
    {ENOMEM, u"недостаточно памяти"},
};

}  // namespace

QString systemErrorText(int errnum)
{
    for (const KnownError& e : kKnownErrors) {
        if (e.errnum == errnum)
            return QString::fromUtf16(e.text);
    }
    // Codes not in the table keep the system's own wording.
    return qt_error_string(errnum);
}

QString russianErrorText(const QString& text)
{
    // Qt words an errno exactly as qt_error_string does, so the texts compare equal.
    for (const KnownError& e : kKnownErrors) {
        if (text == qt_error_string(e.errnum))
            return QString::fromUtf16(e.text);
    }
    // Qt's own words for a folder where a file was expected.
    if (text == u"file to open is a directory" || text == u"Filename refers to a directory")
        return systemErrorText(EISDIR);
    // Matched against Qt's literal wording; any text not matched above comes back unchanged.
    if (text == u"Invalid UTF-8 byte sequence")
        return invalidUtf8Text();
    return text;
}

QString outOfMemoryText()
{
    return QStringLiteral("недостаточно памяти");
}

QString invalidUtf8Text()
{
    return QStringLiteral("неверная последовательность байтов UTF-8");
}

QString zipErrorText(const zip_error& error)
{
    // The system code is only used in the open, read, seek and tell cases, and only when libzip
    // marks it as an errno value (ZIP_ET_SYS).
    const int system = zip_error_code_system(&error);
    switch (zip_error_code_zip(&error)) {
    case ZIP_ER_NOZIP: return QStringLiteral("файл не является книгой XLSX");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("книга XLSX повреждена");
    case ZIP_ER_MULTIDISK: return QStringLiteral("книга разбита на несколько томов");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("книга сжата неподдерживаемым способом");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("книга защищена паролем");
    case ZIP_ER_MEMORY: return outOfMemoryText();
    case ZIP_ER_NOENT: return systemErrorText(ENOENT);
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        // A zero code, or one that is not an errno (for example a zlib code), gets the generic
        // read-failure text instead.
        if (zip_error_system_type(&error) == ZIP_ET_SYS && system != 0)
            return systemErrorText(system);
        return QStringLiteral("ошибка чтения файла");
    // Unlisted libzip codes keep their number in the text; for example, code 23 ends the message
    // with "(код 23)".
    default: return QStringLiteral("ошибка чтения архива книги (код %1)").arg(zip_error_code_zip(&error));
    }
}

QString xmlErrorText(QXmlStreamReader::Error error)
{
    // Only two reader errors have their own text; NoError, NotWellFormedError, CustomError and any
    // other value share the generic markup text.
    switch (error) {
    case QXmlStreamReader::PrematureEndOfDocumentError: return QStringLiteral("неожиданный конец документа");
    case QXmlStreamReader::UnexpectedElementError: return QStringLiteral("неожиданный элемент");
    default: return QStringLiteral("неверная разметка XML");
    }
}

}  // namespace korvel
