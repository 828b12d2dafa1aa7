#include "workbook/error_texts.h"

#include <QCoreApplication>

#include <cerrno>
#include <iterator>

namespace korvel {

namespace {

struct KnownError {
    int errnum;
    const char16_t* text;
};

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

}  // namespace korvel
