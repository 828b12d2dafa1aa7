#include "rules/rule_file_cache.h"

#include "workbook/encoding.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"


#include <optional>

namespace korvel {

std::mutex t_SRSection;

namespace {

const QString kTag = QStringLiteral("[LOADFROMFILE]:");

QList<std::pair<QString, QString>> t_SRFileCACHE;

// The text of a rule file: its lines joined by CR LF with a CR LF after the last one.
std::optional<QString> readRuleFile(const QString& path)
{
    // Only ordinary files of a bounded size: a device or a pipe named by a rule line would block the
    // run or never end.
    QString error;
    const std::optional<QByteArray> bytes = readUserFile(path, error);
    if (!bytes)
        return std::nullopt;
    const std::optional<QString> text = decodeUtf8Strict(*bytes);
    if (!text)
        return std::nullopt;
    QString result;
    for (const QString& line : splitLines(*text))
        result += line + QStringLiteral("\r\n");
    return result;
}

std::optional<QString> cachedRuleFile(const QString& path)
{
    for (const auto& [key, text] : t_SRFileCACHE) {
        if (key == path)
            return text;
    }
    std::optional<QString> text = readRuleFile(path);
    if (text)
        t_SRFileCACHE.append({path, *text});
    return text;
}

}  // namespace

void MakeResetSRFileCACHEPROc()
{
    t_SRFileCACHE.clear();
}

const QList<std::pair<QString, QString>>& ruleFileCacheEntries()
{
    return t_SRFileCACHE;
}

QString includeRuleFiles(const QString& replaceparams)
{
    std::lock_guard lock(t_SRSection);
    QString result;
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
        if (const std::optional<QString> text = cachedRuleFile(resolvePath(written, configDir())))
            append(*text);
    }
    return result;
}

}  // namespace korvel
