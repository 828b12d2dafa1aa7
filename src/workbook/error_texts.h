#pragma once

#include <QString>
#include <QXmlStreamReader>

struct zip_error;

// The texts the program puts into its messages where a system call, a decoder or a workbook reader
// failed: the common ones in Russian, the rest as the system words them.
namespace korvel {

// The text of system error `errnum` (an errno value).
QString systemErrorText(int errnum);
// `text` (a QFile / QSaveFile errorString(), which Qt leaves in English) in Russian when it is the text
// of a common system error; otherwise `text` itself.
QString russianErrorText(const QString& text);

// "недостаточно памяти": a file or a value too large to hold.
QString outOfMemoryText();
// "неверная последовательность байтов UTF-8".
QString invalidUtf8Text();

// Why libzip could not open or read a workbook's archive, in Russian; a failed system call is told
// by its own text (systemErrorText).
QString zipErrorText(const zip_error& error);
// Why Qt's XML reader stopped, in Russian.
QString xmlErrorText(QXmlStreamReader::Error error);

}  // namespace korvel
