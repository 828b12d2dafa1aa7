/*
 * Tracks which names are taken in folders when letter case is ignored. holders reads a folder once
 * into folders_, grouping full paths under their case-folded form. holder and sameFolder look
 * names up there, and add records names the caller makes so later lookups find them before they
 * exist on disk. Listed paths are checked against the disk again at lookup, so a name whose entry
 * has gone is free again.
 */
#include "workbook/case_folded_names.h"

#include "workbook/paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace korvel {

namespace {

QStringList folderEntries(const QString& folder)
{
    // Counts hidden and system entries too, but leaves out "." and "..".
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    return QDir(folder).entryList(all);
}

// A link that leads nowhere still takes its name.
bool standsThere(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

QString caseFoldedPath(const QString& path)
{
    return path.toCaseFolded();
}

QSet<QString> caseFoldedFilePaths(const QString& folder)
{
    QSet<QString> paths;
    for (const QString& name : folderEntries(folder))
        paths.insert(caseFoldedPath(folder + name));
    return paths;
}

QString TakenFileNames::holder(const QString& path, const QString& except)
{
    // The path's own entry on disk wins, unless it is `except`.
    if (path != except && standsThere(path))
        return path;
    QStringList& list = holders(path);
    // Entries renamed or removed since the folder was read have left their names.
    list.removeIf([](const QString& p) { return !standsThere(p); });
    for (const QString& p : list)
        if (p != except)
            return p;
    return {};
}

void TakenFileNames::add(const QString& path)
{
    QStringList& list = holders(path);
    if (!list.contains(path))
        list.append(path);
}

QString TakenFileNames::sameFolder(const QString& base, const QString& relative)
{
    QString path = base;
    // For example, with base "/s/" and "a/b/", when "/s/a" is no folder but "/s/A" is, the result
    // is "A/b/".
    for (const QString& level : relative.split(u'/', Qt::SkipEmptyParts)) {
        QString folder = path + level;
        if (!QFileInfo(folder).isDir()) {
            const QStringList& others = holders(folder);
            const auto existing = std::find_if(others.cbegin(), others.cend(),
                                               [](const QString& p) { return QFileInfo(p).isDir(); });
            if (existing != others.cend())
                folder = *existing;
        }
        // The level is counted as taken even when it does not exist yet, so a folder made later
        // under this spelling is found.
        add(folder);
        path = folder + u'/';
    }
    return path.mid(base.size());
}

QStringList& TakenFileNames::holders(const QString& path)
{
    const QString folder = folderOf(path);
    // Each folder's entries are read only once; later changes on disk are seen only through
    // standsThere and add.
    auto found = folders_.find(folder);
    if (found == folders_.end()) {
        QHash<QString, QStringList> names;
        for (const QString& name : folderEntries(folder))
            names[caseFoldedPath(folder + name)].append(folder + name);
        found = folders_.insert(folder, names);
    }
    // A name not seen before gets an empty list here, which add can then fill.
    return (*found)[caseFoldedPath(path)];
}

}  // namespace korvel
