#pragma once

#include <QString>

// Registers the program as the handler of a file type the freedesktop way: a korvel.desktop entry in
// the user's applications folder and the type's default in the user's mimeapps.list.
namespace korvel {

// The Exec value of a desktop entry that starts `program` with one file: the path quoted and escaped
// as the desktop-entry rules require, then " %f". Empty when the path cannot be written there
// (a control character).
QString desktopExecLine(const QString& program);

// Writes "korvel.desktop" (named for FileTypeDescription, the icon and ApplicationFullPath) into
// $XDG_DATA_HOME/applications and makes it the default of the extension's MIME type in
// $XDG_CONFIG_HOME/mimeapps.list, keeping every other entry of that file; no shell is run.
// Shows "Готово!" or "Ошибка: " + the reason through the host; true on success.
// Registration is always for the current user (OnlyForCurrentUser is accepted for the callers).
bool RegisterFileType(const QString& FileExt, const QString& FileTypeDescription,
                      const QString& ICONResourceFileFullPath, const QString& ApplicationFullPath,
                      bool OnlyForCurrentUser);

// The File menu's "Ассоциировать CSV файлы с программой": CSV files open with this program.
bool associateCsvFiles();

}  // namespace korvel
