#pragma once

#include <QList>
#include <QString>

#include <mutex>
#include <utility>

// Rule files pulled into a rule list by "[LOADFROMFILE]:" lines, the process-wide cache of their
// texts and the rule engine's lock.
namespace korvel {

// The rule engine's lock: held while the cache is emptied, during the inclusion pass of one call and
// during each "[CODER]" step; never across another rule line.
extern std::mutex t_SRSection;

// A rule file larger than this (16 MB) is not read.
constexpr qint64 kMaxRuleFileSize = qint64(16) << 20;

// Empties the rule-file cache. Callers hold t_SRSection.
void MakeResetSRFileCACHEPROc();
// The cached entries [path, text] of the files read, in the order they were first read (files that
// could not be read are cached too, but not listed). Callers hold t_SRSection.
QList<std::pair<QString, QString>> ruleFileCacheEntries();

// The rule list with every "[LOADFROMFILE]:" line replaced by the lines of the file it names (one
// level deep); a file that cannot be read adds nothing, and is not tried again until the cache is
// emptied. A file over kMaxRuleFileSize is reported through the host when it is first tried; other
// failures are not reported. Takes t_SRSection itself, and releases it before reporting.
QString includeRuleFiles(const QString& replaceparams);

}  // namespace korvel
