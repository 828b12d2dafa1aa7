#pragma once

#include <QString>

// Path rules of the program: paths are POSIX; where users or old files write "\" the program reads
// "/"; the configuration lives in ~/.config/korvel/ (or $KORVEL_CONFIG_DIR).
namespace korvel {

// "\" becomes "/".
QString toPlatformPath(const QString& path);
// True for a path that starts with "/" (or "~/", which the program expands).
bool isAbsolutePath(const QString& path);
// The folder part of a path, ending with "/" ("" when the path has no folder).
QString folderOf(const QString& path);
// The name part after the last "/".
QString fileNameOf(const QString& path);
// `path` made absolute against `base` (a folder) unless it already is; "~/" is expanded.
QString resolvePath(const QString& path, const QString& base);
// A folder typed into a setting: its lines and the whole trimmed, "\" read as "/", "~/" expanded and
// a closing "/" added ("" stays "").
QString typedFolder(const QString& setting);
// True when `relative` names a place inside the folder it is resolved against: not absolute and no
// ".." component.
bool staysInside(const QString& relative);

// The configuration folder, created (mode 0700) on first use, ending with "/".
QString configDir();
// The default working folder ~/Content/, ending with "/" (not created).
QString contentDir();

// Sets mode 0600 on a configuration file the program wrote.
void restrictToOwner(const QString& file);

}  // namespace korvel
