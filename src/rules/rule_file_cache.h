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

// Empties the rule-file cache. Callers hold t_SRSection.
void MakeResetSRFileCACHEPROc();
// The cached entries [path, text] in the order the files were first read. Callers hold t_SRSection.
const QList<std::pair<QString, QString>>& ruleFileCacheEntries();

// The rule list with every "[LOADFROMFILE]:" line replaced by the lines of the file it names (one
// level deep); a file that cannot be read adds nothing. Takes t_SRSection itself; never reports.
QString includeRuleFiles(const QString& replaceparams);

}  // namespace korvel
