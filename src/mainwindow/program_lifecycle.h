#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the program does between the main window's first show and its close, apart from the windows
// themselves: the start-up loading and the questions and saves at exit.
namespace korvel {

// The file the command line names: the first argument after the program, trimmed, as an absolute path
// (a relative one is taken from `startFolder`, the folder the program was started in); "" when there
// is none. Whether it exists is the start-up loading's question.
QString commandLineFile(const QStringList& arguments, const QString& startFolder);

// The main window's part of the start-up loading.
struct StartUpSheets {
    // CreateBlankSheet, then LoadCSVFileToStringGrid with the CSV options window's load options.
    std::function<void(const QString& fileName)> openInNewSheet;
    std::function<void()> createBlankSheet;
    std::function<int()> tabCount;
};

// The start-up loading, on the main thread: sets t_FileOpenedFromParamStr_Mode (the command-line file
// is a regular file; otherwise "Файл не найден: " + its name is shown), reads the options file, then
// the project file (which reopens its tables only without a command-line file; a project file that
// does not exist yet is no error), then opens the command-line file in a new sheet, then makes a blank
// sheet when no tab is open.
void runStartUpLoading(const QString& commandLineFileName, const StartUpSheets& sheets,
                       bool& t_FileOpenedFromParamStr_Mode);

// One sheet as the exit sees it.
struct ExitSheet {
    QString FileName;  // "" for a sheet never saved
    bool IsOpen = true;
    bool HasChanges = false;
};

// The close of the main window: for each open sheet with changes, in index order, asks
// "Сохранить изменения в открытом файле <name>?" (Yes, No, Cancel). Yes runs SaveSG(index), which
// returns false when the save failed or its dialog was cancelled: then, as on Cancel, the closing
// stops and false is returned. Otherwise the project file and the options file are written and the
// result is true (the window may close, also when the project file could not be written).
bool confirmExitAndSave(const QList<ExitSheet>& sheets, const std::function<bool(int index)>& SaveSG);

}  // namespace korvel
