#pragma once

#include <QList>
#include <QString>

#include <functional>

// The project file (the settings of the tool windows, the open tables and the active tab) and the
// options file, written at shut-down and read at start-up. Both hold settings items in UTF-8 with a
// byte-order mark, each item followed by CR LF; the items come from the settings registry.
namespace korvel {

// What the project file needs of the main window's sheets; the main window installs it.
struct ProjectSheets {
    struct SheetFile {
        QString FileName;  // "" for a sheet never saved
        bool IsOpen = true;
    };
    // Every sheet ever created, in index order (closed ones too).
    std::function<QList<SheetFile>()> sheets;
    // The index of the active tab counted over all tabs from 0; -1 when there is none.
    std::function<int()> activeTabIndex;
    std::function<int()> tabCount;
    // Opens an existing file in a new sheet with the load options of the CSV options window
    // (CreateBlankSheet, LoadCSVFileToStringGrid, ResetUndoButtonState and the refreshes).
    std::function<void(const QString& fileName)> openInNewSheet;
    // Makes tab `index` the active one, as a tab change by the user does.
    std::function<void(int index)> activateTab;
    // t_FileOpenedFromParamStr_Mode: a file came on the command line, so no tables are reopened.
    std::function<bool()> fileOpenedFromParamStrMode;
};

// Installs the sheets the project file reads and reopens (nullptr: none; then no active tab, no file
// list and no reopening). The caller keeps ownership.
void setProjectSheets(const ProjectSheets* sheets);

// configDir() + "projcache.cproj" and configDir() + "main_options.cmain".
QString projectCacheFile();
QString programOptionsFile();

// Writes the project file FN (trimmed): the bound settings in save order, then the active tab and the
// open-file list. True when written; otherwise reports "Не удалось сохранить файл проекта ..." and
// leaves an existing file whole.
bool SavePROjectToAFile(const QString& FN);
// Reads the project file FN (trimmed) and applies its items in load order, then reopens its tables
// and selects its tab unless a file came on the command line; then, when it lists tables, it says
// kProjectTablesNotReopened. True after a complete read; a missing, unreadable, non-UTF-8 or far too
// large (over 64 MB) file reports "Не удалось загрузить файл проекта ... Настройки не изменены." and
// returns false with nothing applied.
inline const QString kProjectTablesNotReopened =
    QStringLiteral("Настройки проекта применены, но его таблицы не открыты: когда программа запущена с файлом, "
                   "таблицы проекта не открываются.");
bool LoadPROjectFromAFile(const QString& FN);
// The options file: the same with the options tags, but only whole items are read (the program alone
// writes it, so anything else is damage). A missing file is silent; one that cannot be read reports
// "Не удалось загрузить файл настроек ...", is not applied and is first copied to
// "main_options.cmain.bak" by the next SavePROgramOptions. The save reports only a failed copy.
void SavePROgramOptions();
void LoadPROgramOptions();

// The file names of the open, named sheets in sheet order, joined by CR LF (no break after the last).
QString GETOpenedFileList();
// Opens every existing file of List (one name a line) in a new sheet, then selects tab ActiveTabIndex
// (the first tab when that one does not exist). Never reports.
void LoadOpenedFileList(const QString& List, int ActiveTabIndex);

// The File menu's "Загрузить проект" and "Сохранить проект": a project file chosen through the host
// (filter "KORVEL Project File (*.cproj)"; a saved name without an extension gets ".cproj"), then
// LoadPROjectFromAFile or SavePROjectToAFile. False when the user cancels or the file fails.
bool loadProjectFromChosenFile();
bool saveProjectToChosenFile();

// Start-up: LoadPROjectFromAFile(projectCacheFile()), remembering whether an existing file failed to
// read (its message then says that default settings are used and the file is kept as ".bak"); a file
// that does not exist yet (the first start) is no error and shows nothing.
bool loadProjectAtStartUp();
// Shut-down: when the start-up read failed for any reason but a missing file, the old file is first
// copied to "projcache.cproj.bak" (false, with a message, when that fails); then
// SavePROjectToAFile(projectCacheFile()), which leaves the old file whole when it cannot write.
bool saveProjectAtShutDown();

}  // namespace korvel
