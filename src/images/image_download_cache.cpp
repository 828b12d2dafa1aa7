/*
 * Reads and writes the address cache file and the checks file beside it as UTF-8 lines whose
 * fields are joined by "{DATASEP}". LoadF78LLDataArray and loadImageCacheChecks both read through
 * readCacheLines, and both savers write through writeCacheLines, which goes through saveFileSafely
 * so that a failed write leaves the old file as it was. The checks file pairs each entry (key,
 * name) with the hex md5 that imageFileCheck computes of its file, and it holds lines only for the
 * entries that the checks hash holds.
 */
#include "images/image_download_cache.h"

#include "workbook/safe_file.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace korvel {

namespace {

// Bound on the lines taken. Reading starts at the last line, so any lines beyond it are dropped
// from the top of the file.
constexpr int kMaxCacheLines = 1000000;
// Field separator for both files. Only its first occurrence (or the first two in the checks file)
// splits a line, so a name may contain it.
const QString kDataSep = QStringLiteral("{DATASEP}");

// The lines of a cache file without their line ends and without the end of the last line. Nothing for
// an empty path or no file yet (the usual first run); nullopt with `error` for anything else that cannot
// be read (a FIFO, a device, a folder, a file over the bound), found without reading it.
std::optional<QStringList> readCacheLines(const QString& file, QString& error)
{
    // A symlink, even one whose target is gone, is passed on to readUserFile instead of being
    // taken for a missing file.
    if (file.isEmpty() || (!QFileInfo(file).isSymLink() && !QFileInfo::exists(file)))
        return QStringList();
    const std::optional<QByteArray> bytes = readUserFile(file, error);
    if (!bytes)
        return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    // Drops the byte-order mark that writeCacheLines puts first.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    // split always gives at least one piece, so last() is safe. A file that ends with a line end,
    // or an empty file, leaves an empty last piece that is removed here.
    if (lines.last().isEmpty())
        lines.removeLast();
    // Chopping a trailing CR lets files with either CR LF or LF line ends be read.
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// False with `error` set to the message of the failed save; the file then stays as it was.
bool writeCacheLines(const QString& file, const QStringList& lines, QString* error)
{
    // A byte-order mark comes first, and every line, the last one too, ends with CR LF;
    // readCacheLines strips exactly these.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    QString why;
    if (saveFileSafely(file, bytes, &why))
        return true;
    if (error)
        *error = saveFailureMessage(file, why);
    return false;
}

}  // namespace

QList<ImageCacheEntry> LoadF78LLDataArray(const QString& path, bool enabled, QString* error)
{
    QList<ImageCacheEntry> entries;
    QString why;
    // When disabled, an empty list stands in for the lines, so no file is touched and no error is
    // set.
    const std::optional<QStringList> lines = enabled ? readCacheLines(ClearStringTails(path), why) : QStringList();
    if (!lines) {
        if (error)
            *error = why;
        return entries;
    }
    const qsizetype first = std::max<qsizetype>(0, lines->size() - kMaxCacheLines);
    for (qsizetype i = lines->size() - 1; i >= first; --i) {
        const QString& line = lines->at(i);
        const qsizetype sep = line.indexOf(kDataSep);
        // Lines without the separator are skipped. The key is the text before the first separator,
        // and the name is everything after it.
        if (sep >= 0)
            entries.append({line.left(sep), line.mid(sep + kDataSep.size())});
    }
    return entries;
}

bool SaveF78LLDataArray(const QString& path, bool enabled, const QList<ImageCacheEntry>& entries, QString* error)
{
    const QString file = ClearStringTails(path);
    // When disabled or with an empty path, nothing is written and the call counts as a success.
    if (!enabled || file.isEmpty())
        return true;
    QStringList lines;
    for (const ImageCacheEntry& e : entries)
        if (!e.first.isEmpty())
            lines << e.first + kDataSep + e.second;
    return writeCacheLines(file, lines, error);
}

QString imageCacheChecksPath(const QString& cacheFile)
{
    return ClearStringTails(cacheFile) + QStringLiteral(".md5");
}

std::optional<ImageCacheChecks> loadImageCacheChecks(const QString& cacheFile, bool enabled, QString* error)
{
    const QString file = imageCacheChecksPath(cacheFile);
    // This returns nullopt rather than an empty hash, so the caller can tell a missing checks file
    // apart from an empty one.
    if (!enabled || ClearStringTails(cacheFile).isEmpty() || (!QFileInfo(file).isSymLink() && !QFileInfo::exists(file)))
        return std::nullopt;
    QString why;
    const std::optional<QStringList> lines = readCacheLines(file, why);
    if (!lines) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    ImageCacheChecks checks;
    for (const QString& line : *lines) {
        const qsizetype keyAt = line.indexOf(kDataSep);
        // A line needs two separators. Example: "abc{DATASEP}k{DATASEP}n" gives md5 "abc", key "k"
        // and name "n"; a line with one separator or none is skipped.
        const qsizetype nameAt = keyAt < 0 ? -1 : line.indexOf(kDataSep, keyAt + kDataSep.size());
        if (nameAt < 0)
            continue;
        const QString key = line.mid(keyAt + kDataSep.size(), nameAt - keyAt - kDataSep.size());
        // An empty md5 field is stored as an empty check, not skipped.
        checks.insert({key, line.mid(nameAt + kDataSep.size())}, line.left(keyAt).toLatin1());
    }
    return checks;
}

bool saveImageCacheChecks(const QString& cacheFile, bool enabled, const QList<ImageCacheEntry>& entries,
                          const ImageCacheChecks& checks, QString* error)
{
    if (!enabled || ClearStringTails(cacheFile).isEmpty())
        return true;
    QStringList lines;
    for (const ImageCacheEntry& e : entries) {
        const auto check = checks.constFind(e);
        // An entry gets a line only if it has a key and the checks hold it; an entry without a
        // check is left out.
        if (!e.first.isEmpty() && check != checks.cend())
            lines << QString::fromLatin1(*check) + kDataSep + e.first + kDataSep + e.second;
    }
    return writeCacheLines(imageCacheChecksPath(cacheFile), lines, error);
}

QByteArray imageFileCheck(const QString& path)
{
    UserFileReader file(path);
    if (!file.open())
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    // The result is empty both when reading through the device fails and when the reader reports a
    // failure afterwards.
    if (!hash.addData(&file) || file.failed())
        return {};
    // Lowercase hex, 32 characters, stored as bytes.
    return hash.result().toHex();
}

QString imageCacheFileErrorText(const QString& path, const QString& error)
{
    return QStringLiteral("Ошибка открытия файла ") + path + QStringLiteral(" (") + error
           + QStringLiteral(")!\r\nCache загрузки из этого файла не используется, и файл не перезаписывается.");
}

}  // namespace korvel
