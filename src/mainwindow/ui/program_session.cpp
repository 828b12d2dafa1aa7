#include "mainwindow/ui/program_session.h"

#include "filetools/file_tool_runs.h"
#include "mainwindow/program_globals.h"
#include "mainwindow/program_lifecycle.h"
#include "mainwindow/ui/main_window.h"
#include "workbook/answer_waits.h"
#include "workbook/host.h"
#include "workbook/run_stops.h"
#include "workbook/sheet_files.h"

#include <QCloseEvent>
#include <QEvent>
#include <QTabWidget>

namespace korvel {

QString browserToolsOffWord()
{
#ifdef KORVEL_HAVE_WEBENGINE
    static const QString word = browserToolsOffWord(true);
#else
    static const QString word = browserToolsOffWord(false);
#endif
    return word;
}

bool t_ChromiumModuleIsOnline()
{
    return browserToolsOffWord().isEmpty();
}

ProgramSession::ProgramSession(MainWindow& window, QString commandLineFileName)
    : QObject(&window), window_(window), commandLineFile_(std::move(commandLineFileName)),
      updateSettings_(loadUpdateCheckSettings()), timer1_(this)
{
    setObjectName(QStringLiteral("ProgramSession"));
    Sheets& model = window.sheetModel();
    projectSheets_.sheets = [&model] {
        QList<ProjectSheets::SheetFile> list;
        for (int i = 0; i < model.count(); ++i)
            list.append({model.data(i).FileName, model.data(i).IsOpen != u"0"});
        return list;
    };
    projectSheets_.activeTabIndex = [&model] { return model.activeTab(); };
    projectSheets_.tabCount = [&model] { return int(model.tabs().size()); };
    projectSheets_.openInNewSheet = [](const QString& name) { openFileInNewSheet(name); };
    projectSheets_.activateTab = [&model](int tab) { model.PageControl1Change(tab); };
    projectSheets_.fileOpenedFromParamStrMode = [this] { return t_FileOpenedFromParamStr_Mode; };
    setProjectSheets(&projectSheets_);

    updateCheck_ = std::make_unique<UpdateCheck>(
        updateSettings_.address, [this](int version) { askAboutNewVersion(version, updateSettings_); });
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(900000);
    connect(&timer1_, &QTimer::timeout, this, &ProgramSession::startUpdateCheck);
    timer1_.start();
    window.installEventFilter(this);
}

ProgramSession::~ProgramSession()
{
    setProjectSheets(nullptr);
}

void ProgramSession::startUpdateCheck()
{
    if (updateCheck_)
        updateCheck_->start();
}

void ProgramSession::runStartUp()
{
    if (!t_FirstPROC)
        return;
    t_FirstPROC = false;
    Sheets& model = window_.sheetModel();
    StartUpSheets startUp;
    startUp.openInNewSheet = [](const QString& name) { openFileInNewSheet(name); };
    startUp.createBlankSheet = [&model] { model.CreateBlankSheet(); };
    startUp.tabCount = [&model] { return int(model.tabs().size()); };
    // The window is not frozen meanwhile: the project loader may show a message over it.
    runStartUpLoading(commandLineFile_, startUp, t_FileOpenedFromParamStr_Mode);
}

bool ProgramSession::confirmClose()
{
    // A run that shows the progress window (a file read or written, a download, the script run) pumps
    // events: its sheet must outlive the run. Closing that window is its stop: asked first, the run is
    // stopped and the window closes once it has ended; else the run goes on to its end.
    if (host().isProgressVisible()) {
        if (host().confirm(kStopSheetRunsToExit))
            closeAfterRun();
        return false;
    }
    // A file tool's run goes on in its own window: left alone it would run on with no window shown.
    if (fileToolRunsGoing()) {
        if (host().confirm(kStopFileRunsToExit)) {
            stopFileToolRuns();
            closeAfterRun();
        }
        return false;
    }
    // A run that works on a sheet without the progress window (a rule set, a table function, the row
    // filter, the near-duplicate grading, the word count) pumps events too, some already before they
    // take the sheet. One that has a stop is asked to end and the window closes after it; the others
    // cannot be cut short, so the close is refused with a word.
    if (sheetRunsGoing()) {
        if (!sheetRunStops().going())
            host().message(kWaitForSheetRunToExit);
        else if (host().confirm(kStopSheetRunsToExit)) {
            sheetRunStops().stopAll();
            closeAfterRun();
        }
        return false;
    }
    // A command that waits for a page or a server with the events running goes on after the wait
    // and may show a message then: the program stays until it has.
    if (answerWaitGoing()) {
        host().message(kWaitForAnswerToExit);
        return false;
    }
    Sheets& model = window_.sheetModel();
    QList<ExitSheet> list;
    for (int i = 0; i < model.count(); ++i) {
        const SheetDataEntry& s = model.data(i);
        list.append({s.FileName, s.IsOpen != u"0", s.HasChanges != u"0"});
    }
    if (!confirmExitAndSave(list, [](int index) { return SaveSG(index); }))
        return false;
    timer1_.stop();
    updateCheck_.reset();
    return true;
}

bool ProgramSession::sheetRunsGoing()
{
    if (sheetRunStops().going())
        return true;
    Sheets& model = window_.sheetModel();
    for (int i = 0; i < model.count(); ++i) {
        if (model.isBusy(i))
            return true;
    }
    return false;
}

void ProgramSession::closeAfterRun()
{
    t_MainGaugeStop = true;
    if (closeAfterRun_)
        return;
    closeAfterRun_ = true;
    auto* wait = new QTimer(this);
    wait->setInterval(50);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        if (host().isProgressVisible()) {
            t_MainGaugeStop = true;  // a run that showed its progress window again
            return;
        }
        if (fileToolRunsGoing()) {
            stopFileToolRuns();
            return;
        }
        if (sheetRunsGoing()) {
            sheetRunStops().stopAll();  // a run without a stop is waited for
            return;
        }
        if (answerWaitGoing())
            return;
        wait->deleteLater();
        closeAfterRun_ = false;
        window_.close();
    });
    wait->start();
}

bool ProgramSession::confirmAndRemember()
{
    confirming_ = true;
    closeConfirmed_ = confirmClose();
    confirming_ = false;
    return closeConfirmed_;
}

bool ProgramSession::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_) {
        if (event->type() == QEvent::Show) {
            closeConfirmed_ = false;  // shown again: its next close asks again
            if (!shown_) {
                shown_ = true;
                // The start-up loading first; the update check, and its question, once it has ended.
                QTimer::singleShot(0, this, [this] {
                    runStartUp();
                    startUpdateCheck();
                });
            }
        } else if (event->type() == QEvent::Close) {
            // One closing asks once and writes the project once, however many close events the
            // window then receives (the application's quit closes every window again); a close that
            // comes while the questions are open waits for their answer.
            if (closeConfirmed_)
                return QObject::eventFilter(watched, event);
            if (confirming_ || !confirmAndRemember()) {
                event->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace korvel
