/*
 * Runs the main window's start-up and shut-down steps against the options and project files.
 * runStartUpLoading sets the command-line flag before the options and project are read, and opens
 * the file only after both, through the main window's callbacks in StartUpSheets.
 * confirmExitAndSave asks about each changed sheet and writes the project and options only once
 * every question has been passed.
 */
#include "mainwindow/program_lifecycle.h"

#include "storage/project_file.h"
#include "workbook/error_texts.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QFileInfo>

#include <cerrno>

namespace korvel {

QString commandLineFile(const QStringList& arguments, const QString& startFolder)
{
    // arguments[0] is the program itself, so fewer than two arguments name no file.
    if (arguments.size() < 2)
        return {};
    const QString name = ClearStringTails(arguments.at(1));
    if (name.isEmpty())
        return {};
    return QFileInfo(resolvePath(name, startFolder)).absoluteFilePath();
}

void runStartUpLoading(const QString& commandLineFileName, const StartUpSheets& sheets,
                       bool& t_FileOpenedFromParamStr_Mode)
{
    // Cleared first, so a call without a command-line file leaves it false.
    t_FileOpenedFromParamStr_Mode = false;
    if (!commandLineFileName.isEmpty()) {
        // A name that is no file opens nothing, so the project's tables are reopened as without one.
        const QString problem = regularFileProblem(commandLineFileName);
        t_FileOpenedFromParamStr_Mode = problem.isEmpty();
        if (!t_FileOpenedFromParamStr_Mode) {
            // For ENOENT only the name is shown; any other problem text is added in parentheses.
            const bool missing = problem == systemErrorText(ENOENT);
            host().message(QStringLiteral("Файл не найден: ") + commandLineFileName
                           + (missing ? QString() : QStringLiteral(" (") + problem + u')'));
        }
    }
    LoadPROgramOptions();
    loadProjectAtStartUp();
    // Each callback may be empty and is then skipped.
    if (t_FileOpenedFromParamStr_Mode && sheets.openInNewSheet)
        sheets.openInNewSheet(commandLineFileName);
    if (sheets.tabCount && sheets.tabCount() == 0 && sheets.createBlankSheet)
        sheets.createBlankSheet();
}

bool confirmExitAndSave(const QList<ExitSheet>& sheets, const std::function<bool(int index)>& SaveSG)
{
    for (int i = 0; i < sheets.size(); ++i) {
        const ExitSheet& s = sheets.at(i);
        // Closed sheets and sheets without changes are not asked about.
        if (!s.IsOpen || !s.HasChanges)
            continue;
        const QString name = s.FileName.isEmpty() ? QStringLiteral("Unnamed.csv") : s.FileName;
        switch (host().ask(QStringLiteral("Сохранить изменения в открытом файле ") + name + u'?')) {
        case Host::Answer::Yes:
            // A save that failed or was cancelled keeps the program open: the user wanted those changes.
            if (!SaveSG(i))
                return false;
            break;
        case Host::Answer::No:
            break;
        case Host::Answer::Cancel:
            return false;
        }
    }
    // Reached only when no answer was Cancel and no save failed; an early return writes neither
    // file.
    saveProjectAtShutDown();
    SavePROgramOptions();
    return true;
}

}  // namespace korvel
