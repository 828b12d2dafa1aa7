/*
 * Registers the program as the handler of a file extension on a freedesktop-style desktop. It
 * writes a desktop entry into the user's applications folder, makes that entry the default for the
 * extension's MIME type in mimeapps.list, and runs update-desktop-database when that tool is
 * found. desktopExecLine builds the quoted Exec value. withGroupEntry sets one key inside an
 * ini-style group without touching other lines. RegisterFileType stops at the first error, reports
 * the outcome through the host, and returns it. associateCsvFiles applies all of this to .csv with
 * the running executable.
 */
#include "mainwindow/file_association.h"

#include "workbook/host.h"
#include "workbook/safe_file.h"
#include "workbook/user_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace korvel {

namespace {

const QString kDesktopFile = QStringLiteral("korvel.desktop");

bool saveText(const QString& path, const QByteArray& bytes, QString& error)
{
    // The parent folder is made first. A failure of mkpath is not checked here; it surfaces as the
    // error from saveFileSafely.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    if (!saveFileSafely(path, bytes, &why)) {
        error = path + QStringLiteral(": ") + why;
        return false;
    }
    return true;
}

// `text` with the line "key=value" set in `group`: an existing line of that key is replaced, other
// lines and groups stay as they are, a missing group is added at the end.
QString withGroupEntry(const QString& text, const QString& group, const QString& key, const QString& value)
{
    QStringList lines = text.split(u'\n');
    // A trailing newline splits into an empty last element. Removing it keeps the joined text
    // ending in exactly one newline, so no blank line builds up with each edit.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString header = u'[' + group + u']';
    const QString entry = key + u'=' + value;
    qsizetype groupAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == header) {
            groupAt = i;
            break;
        }
    }
    if (groupAt < 0) {
        // A missing group is appended at the end: "a=1\n" with group G, key k and value v becomes
        // "a=1\n[G]\nk=v\n".
        lines << header << entry;
        return lines.join(u'\n') + u'\n';
    }
    qsizetype end = groupAt + 1;
    // The group ends at the next line that starts with '[' after trimming, or at the end of the
    // text.
    while (end < lines.size() && !lines[end].trimmed().startsWith(u'['))
        ++end;
    qsizetype insertAt = groupAt + 1;
    for (qsizetype i = groupAt + 1; i < end; ++i) {
        const QString t = lines[i].trimmed();
        // The key is compared, trimmed, against the text before the first '=', so "k = old"
        // matches k. A bare line "k" also equals k through section(), which is why contains('=')
        // is required as well.
        if (t.section(u'=', 0, 0).trimmed() == key && t.contains(u'=')) {
            lines[i] = entry;
            return lines.join(u'\n') + u'\n';
        }
        // A new entry goes after the group's last non-empty line, so blank lines that separate
        // groups stay below it.
        if (!t.isEmpty())
            insertAt = i + 1;
    }
    lines.insert(insertAt, entry);
    return lines.join(u'\n') + u'\n';
}

}  // namespace

QString desktopExecLine(const QString& program)
{
    QString quoted;
    for (QChar c : program) {
        // Control characters cannot be written into the Exec value, so they make the result empty.
        // RegisterFileType reports an empty result as an error.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return {};
        // Inside a quoted argument these four are escaped with a backslash ...
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        // ... and "%" is doubled, as it starts a field code.
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    // The value is a string of the key file: its own backslashes are escaped once more.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + QStringLiteral("\" %f");
}

bool RegisterFileType(const QString& FileExt, const QString& FileTypeDescription,
                      const QString& ICONResourceFileFullPath, const QString& ApplicationFullPath,
                      bool OnlyForCurrentUser)
{
    Q_UNUSED(OnlyForCurrentUser);  // a system-wide entry needs the administrator; the user's own suffices
    QString error;
    const QString exec = desktopExecLine(ApplicationFullPath);
    // The MIME type is looked up by extension alone through the name "x.<ext>". Unknown or generic
    // types are refused, since no default could be set for them.
    const QString mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + FileExt, QMimeDatabase::MatchExtension).name();
    if (exec.isEmpty())
        error = QStringLiteral("путь к программе нельзя записать в ярлык: ") + ApplicationFullPath;
    else if (mime.isEmpty() || mime == u"application/octet-stream")
        error = QStringLiteral("неизвестный тип файлов .") + FileExt;

    const QString applications = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                 + QStringLiteral("/applications");
    const QString mimeapps = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                             + QStringLiteral("/mimeapps.list");
    if (error.isEmpty()) {
        // If the icon file is missing, the icon name text-csv is used instead.
        const QString icon = QFile::exists(ICONResourceFileFullPath) ? ICONResourceFileFullPath : QStringLiteral("text-csv");
        const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=KORVEL\nComment=")
                              + FileTypeDescription + QStringLiteral("\nExec=") + exec + QStringLiteral("\nIcon=") + icon
                              + QStringLiteral("\nMimeType=") + mime
                              + QStringLiteral(";\nTerminal=false\nCategories=Office;Spreadsheet;\n");
        saveText(applications + u'/' + kDesktopFile, entry.toUtf8(), error);
    }
    if (error.isEmpty()) {
        QString text;
        // The existing mimeapps.list is read first so that other defaults survive. A missing file
        // starts empty, and a failed read stops before anything is written.
        if (QFileInfo::exists(mimeapps)) {
            QString why;
            if (const std::optional<QByteArray> old = readUserFile(mimeapps, why))
                text = QString::fromUtf8(*old);
            else
                error = mimeapps + QStringLiteral(": ") + why;
        }
        if (error.isEmpty())
            saveText(mimeapps, withGroupEntry(text, QStringLiteral("Default Applications"), mime, kDesktopFile).toUtf8(), error);
    }

    // Tell the desktop that the handlers changed (where the tool exists); an argument list, no shell.
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!updater.isEmpty()) {
        QProcess p;
        p.start(updater, {applications});
        // The tool gets up to 10 seconds, and its result is ignored. It runs even after an earlier
        // error.
        p.waitForFinished(10000);
    }

    if (!error.isEmpty()) {
        host().message(QStringLiteral("Ошибка: ") + error);
        return false;
    }
    host().message(QStringLiteral("Готово!"));
    return true;
}

bool associateCsvFiles()
{
    // The icon is expected next to the executable, and the true argument is ignored by
    // RegisterFileType.
    return RegisterFileType(QStringLiteral("csv"), QStringLiteral("CSV Files"),
                            QCoreApplication::applicationDirPath() + QStringLiteral("/CSVIcon.ico"),
                            QCoreApplication::applicationFilePath(), true);
}

}  // namespace korvel
