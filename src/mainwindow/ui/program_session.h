#pragma once

#include "mainwindow/update_check.h"
#include "storage/project_file.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace korvel {

class MainWindow;

// The question of a close while a file tool's run goes on in its own window.
inline const QString kStopFileRunsToExit =
    QStringLiteral("Идет обработка файлов. Остановить ее и закрыть программу?");
// The question of a close while a run that can be stopped holds a sheet without the progress window,
// and the word when the run holding it has no stop.
inline const QString kStopSheetRunsToExit =
    QStringLiteral("Идет обработка таблицы. Остановить ее и закрыть программу?");
inline const QString kWaitForSheetRunToExit =
    QStringLiteral("Идет обработка таблицы. Дождитесь ее окончания, затем закройте программу.");
// The word of a close while a command waits for the answer of a page or a server.
inline const QString kWaitForAnswerToExit =
    QStringLiteral("Программа ждет ответа WEB страницы или сервера. Дождитесь его, затем закройте программу.");

// The browser tools are offered: the program was built with Qt WebEngine, KORVEL_NO_BROWSER is not
// set and, as root, the engine's sandbox is off. Fixed at the first call, as is the word that says why
// they are not ("" when they are).
bool t_ChromiumModuleIsOnline();
QString browserToolsOffWord();

// The main window's life from its first show to its close: the start-up loading (options file,
// project file, command-line file, a blank sheet), the update check once that loading has ended and
// every 900000 ms,
// the save questions at close and then the project and options files. It serves the project file
// the window's sheets (ProjectSheets) while it lives.
class ProgramSession : public QObject {
    Q_OBJECT
public:
    // `commandLineFileName`: the file named on the command line ("" for none, see commandLineFile()).
    ProgramSession(MainWindow& window, QString commandLineFileName);
    ~ProgramSession() override;

    // The start-up loading, once; the first show of the window runs it from the event loop.
    void runStartUp();
    bool startUpDone() const { return !t_FirstPROC; }
    bool fileOpenedFromParamStrMode() const { return t_FileOpenedFromParamStr_Mode; }
    // The save questions and, unless the user keeps the program open, the project and options files
    // and the end of the update checks. False: the window must stay open. While a run goes on the
    // window stays; a run that can be stopped is stopped after a question, and the window closes
    // (asking again) once it has ended. While a command waits for an answer (AnswerWait) the window
    // stays, with a word.
    bool confirmClose();
    UpdateCheck* updateCheck() const { return updateCheck_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startUpdateCheck();
    // Stops the run whose progress window shows, the file tools' runs and the listed runs that hold a
    // sheet, and closes the window when they (any run holding a sheet, and any wait for an answer)
    // have ended.
    void closeAfterRun();
    // True while a run holds a sheet or a listed run that will hold one goes on.
    bool sheetRunsGoing();
    bool confirmAndRemember();

    MainWindow& window_;
    QString commandLineFile_;
    ProjectSheets projectSheets_;
    bool t_FirstPROC = true;
    bool t_FileOpenedFromParamStr_Mode = false;
    bool shown_ = false;
    bool closeAfterRun_ = false;
    bool confirming_ = false;       // the save questions are open
    bool closeConfirmed_ = false;   // the window's close was confirmed and not followed by a show
    UpdateCheckSettings updateSettings_;
    std::unique_ptr<UpdateCheck> updateCheck_;
    QTimer timer1_;
};

}  // namespace korvel
