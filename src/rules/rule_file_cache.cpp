#include "rules/rule_file_cache.h"

#include "workbook/encoding.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace korvel {

std::mutex t_SRSection;

namespace {

const QString kTag = QStringLiteral("[LOADFROMFILE]:");

// The texts of the files read, std::nullopt for a file that could not be: it is not tried again
// until the cache is emptied, so a run over many cells tries each file once.
QList<std::pair<QString, std::optional<QString>>> t_SRFileCACHE;

// The text of a rule file: its lines joined by CR LF with a CR LF after the last one. `tooLarge` is
// set for a file over the size limit, which is not read.
std::optional<QString> readRuleFile(const QString& path, bool& tooLarge)
{
    // Only ordinary files, none over the rule-file limit: a device or a pipe named by a rule line would
    // block the run or never end.
    if (!regularFileProblem(path).isEmpty())
        return std::nullopt;
    tooLarge = QFileInfo(path).size() > kMaxRuleFileSize;
    if (tooLarge)
        return std::nullopt;
    UserFileReader file(path, kMaxRuleFileSize);
    if (!file.open())
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    tooLarge = file.tooLarge();  // the file grew meanwhile
    if (file.failed())
        return std::nullopt;
    const std::optional<QString> text = decodeUtf8Strict(bytes);
    if (!text)
        return std::nullopt;
    QString result;
    for (const QString& line : splitLines(*text))
        result += line + QStringLiteral("\r\n");
    return result;
}

// The cached text of the file; a file read for the first time that is over the size limit adds its
// path to `tooLarge`.
std::optional<QString> cachedRuleFile(const QString& path, QStringList& tooLarge)
{
    for (const auto& [key, text] : t_SRFileCACHE) {
        if (key == path)
            return text;
    }
    bool overLimit = false;
    std::optional<QString> text = readRuleFile(path, overLimit);
    if (overLimit)
        tooLarge.append(path);
    t_SRFileCACHE.append({path, text});
    return text;
}

QString tooLargeMessage(const QStringList& paths)
{
    return QStringLiteral("Файл правил больше %1 МБ не подключён: %2")
        .arg(kMaxRuleFileSize / (1024 * 1024))
        .arg(paths.join(QStringLiteral(", ")));
}

}  // namespace

void MakeResetSRFileCACHEPROc()
{
    t_SRFileCACHE.clear();
}

QList<std::pair<QString, QString>> ruleFileCacheEntries()
{
    QList<std::pair<QString, QString>> entries;
    for (const auto& [path, text] : t_SRFileCACHE) {
        if (text)
            entries.append({path, *text});
    }
    return entries;
}

QString includeRuleFiles(const QString& replaceparams)
{
    QStringList tooLarge;
    QString result;
    {
        std::lock_guard lock(t_SRSection);
        auto append = [&result](const QString& piece) {
            if (result.isEmpty()) {
                result = piece;  // leading empty lines vanish
                return;
            }
            result += QStringLiteral("\r\n");
            result += piece;
        };
        for (const QString& line : splitLines(replaceparams)) {
            if (!line.contains(kTag)) {
                append(line);
                continue;
            }
            // The path is the text after the tag's length, wherever the tag stands in the line.
            const QString written = ClearStringTails(line.mid(kTag.size()));
            if (written.isEmpty())
                continue;
            if (const std::optional<QString> text = cachedRuleFile(resolvePath(written, configDir()), tooLarge))
                append(*text);
        }
    }
    if (!tooLarge.isEmpty())
        host().message(tooLargeMessage(tooLarge));  // outside the lock: a message box runs events
    return result;
}

}  // namespace korvel
