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

// The browser tools are offered: the program was built with Qt WebEngine and KORVEL_NO_BROWSER is not
// set. Fixed at the first call.
bool t_ChromiumModuleIsOnline();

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
    // window stays; a run with the progress window is stopped, a file tool's run after a question,
    // and the window closes (asking again) once it has ended.
    bool confirmClose();
    UpdateCheck* updateCheck() const { return updateCheck_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startUpdateCheck();
    // Stops the run whose progress window shows, or the file tools' runs, and closes the window when
    // they have ended.
    void closeAfterRun();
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
