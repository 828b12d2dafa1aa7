#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// File names as a shop's server compares them: names that differ only in letter case are one name (a
// server on Windows, or a shop engine that lower-cases names, keeps only one file of them). Every tool
// that gives new file names counts a name as taken when a file has it in any letter case.
namespace korvel {

// The form of a path in which names that differ only in letter case are equal.
QString caseFoldedPath(const QString& path);
// The case-folded paths of the entries (files, folders, links) of `folder` (ending with "/").
QSet<QString> caseFoldedFilePaths(const QString& folder);

// The names taken in folders, for a tool that gives many names: each folder is read from the disk once,
// at its first use, and the tool adds the names it makes.
class TakenFileNames {
public:
    // The path of an entry other than `except` that has the name of `path` in any letter case: `path`
    // itself when an entry stands there, else one read or added before that still stands. "" when the
    // name is free. Never reports.
    QString holder(const QString& path, const QString& except = QString());
    // Counts `path` as taken from now on.
    void add(const QString& path);
    // The folder `relative` ("a/b/", or "") below `base` (ending with "/"), each level spelled as the
    // folder that has its name: the level itself when it stands as a folder, else a folder that has it in
    // another letter case, read or added before, that still stands. Each level is counted as taken, so a
    // folder the caller then makes is found in this spelling. Never reports.
    QString sameFolder(const QString& base, const QString& relative);

private:
    QStringList& holders(const QString& path);

    // Per folder: each case-folded path and the paths that have it.
    QHash<QString, QHash<QString, QStringList>> folders_;
};

}  // namespace korvel
