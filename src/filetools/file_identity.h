#pragma once

#include <QHashFunctions>
#include <QString>

// Telling whether two paths name one file, so that a tool never writes its result over a file it reads.
namespace korvel {

// What a path names: an existing file by its device and inode (so a link to it, or its name in other
// letter case on a disk that ignores case, is the same file), a path with no file by its cleaned
// absolute form.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    QString missingPath;  // empty for an existing file

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity fileIdentity(const QString& path);

inline size_t qHash(const FileIdentity& id, size_t seed = 0)
{
    return qHashMulti(seed, id.device, id.inode, id.missingPath);
}

}  // namespace korvel
