/*
 * Hosts the automator's script editor and runs its script one action at a time from a timer.
 * Button1Click parses the editor text into an AutomatorRun. Each timer tick runs runNextAction
 * through runUserCommand, which steps the run with services built fresh by services().
 * FinalizeThread ends the run when a step reports the end or when a command fails. The services
 * open and save sheets and drive the search-replace window form12_ by selecting a set and pressing
 * its run button. Lines finished in the add-action dialog reach the editor through appendLine, and
 * Tab in the editor toggles the "|" that comments a line out.
 */
#include "rules/ui/automator_window.h"

#include "workbook/command_guard.h"
#include "workbook/ui/own_child.h"
#include "workbook/maker_site.h"
#include "rules/ui/add_action_dialog.h"
#include "rules/ui/search_replace_window.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/sheet_files.h"
#include "workbook/sheets.h"
#include "workbook/ui/window_placement.h"
#include "workbook/ui/window_manners.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace korvel {

namespace {

template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The button Qt makes for the action gets the action's name too, so either one can be found by
// that name.
QAction* toolButton(QToolBar* bar, const char* name, const QIcon& icon, const QString& hint)
{
    QAction* action = bar->addAction(icon, hint);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    if (QWidget* button = bar->widgetForAction(action))
        button->setObjectName(action->objectName());
    return action;
}

}  // namespace

// form12 may be null; both uses of it below check it first.
AutomatorWindow::AutomatorWindow(SearchReplaceWindow* form12, QWidget* parent)
    : QWidget(parent, kOwnedLargeWindow), form12_(form12), editor_(named(new QsciScintilla(this), "SynEdit1")),
      runButton_(named(new QPushButton(QStringLiteral("Выполнить"), this), "Button1")),
      stopButton_(named(new QPushButton(QStringLiteral("Остановить"), this), "Button2")),
      form15_(new AddActionDialog(this))
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral(" Автоматор"));
    resize(640, 460);

    // Not "ToolBar1": the main window's own tool bar has that name.
    auto* bar = named(new QToolBar(this), "AutomatorToolBar");
    bar->setIconSize(QSize(20, 20));
    connect(toolButton(bar, "ToolButton1", QIcon::fromTheme(QStringLiteral("list-add"),
                                                            style()->standardIcon(QStyle::SP_FileDialogNewFolder)),
                       QStringLiteral("Добавить действие")),
            &QAction::triggered, this, [this] { bringForward(form15_); });
    connect(toolButton(bar, "ToolButton2", QIcon::fromTheme(QStringLiteral("dialog-information"),
                                                            style()->standardIcon(QStyle::SP_MessageBoxInformation)),
                       QStringLiteral("дополнительная информация")),
            &QAction::triggered, this,
            [] { host().message(QStringLiteral("Для комментирования выбранной строки нажимайте кнопку TAB")); });

    // UTF-8 with CR LF line ends; appendLine writes "\r\n" to match.
    editor_->setUtf8(true);
    editor_->setEolMode(QsciScintilla::EolWindows);
    editor_->setWrapMode(QsciScintilla::WrapWord);
    editor_->setMarginLineNumbers(0, true);
    editor_->setMarginWidth(0, QStringLiteral("0000"));
    // The filter below takes Tab before the editor can insert it.
    editor_->installEventFilter(this);

    QFont bold = runButton_->font();
    bold.setBold(true);
    runButton_->setFont(bold);
    stopButton_->setEnabled(false);
    auto* help = named(new QPushButton(QStringLiteral("Справка"), this), "Button3");
    connect(runButton_, &QPushButton::clicked, this, guarded(this, &AutomatorWindow::Button1Click));
    connect(help, &QPushButton::clicked, this,
            &sayNoHelpPages);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton_);
    buttons->addWidget(stopButton_);
    buttons->addStretch(1);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(editor_, 1);
    layout->addLayout(buttons);

    auto* esc = named(new QAction(this), "Esc");
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WindowShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);

    connect(form15_, &AddActionDialog::actionAdded, this, &AutomatorWindow::appendLine);
    connect(form15_, &AddActionDialog::editSetsRequested, this, [this] {
        if (form12_)
            bringForward(form12_);
    });

    bindScintilla(QStringLiteral("F14_SE1"), editor_);
}

void AutomatorWindow::appendLine(const QString& line)
{
    const QString text = editor_->text();
    // Example: after "[OPENCSV] a.csv" the new line gets "\r\n" before it; into an empty editor,
    // or after a line break, it goes in as it is.
    editor_->append(text.isEmpty() || text.endsWith(u'\n') ? line : QStringLiteral("\r\n") + line);
}

bool AutomatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Accepting ShortcutOverride keeps a window shortcut from taking Tab first; only the KeyPress
    // toggles, so one press toggles once although both events arrive.
    if (watched == editor_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            if (event->type() == QEvent::KeyPress)
                toggleCommentOnCaretLine();
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AutomatorWindow::toggleCommentOnCaretLine()
{
    int line = 0;
    int index = 0;
    editor_->getCursorPosition(&line, &index);
    if (editor_->text(line).startsWith(u'|')) {
        editor_->setSelection(line, 0, line, 1);
        editor_->removeSelectedText();
        // The caret keeps its place in the text: back one after the removed mark, and never before
        // column 0.
        editor_->setCursorPosition(line, std::max(0, index - 1));
    } else {
        editor_->insertAt(QStringLiteral("|"), line, 0);
        editor_->setCursorPosition(line, index + 1);
    }
}

AutomatorServices AutomatorWindow::services() const
{
    AutomatorServices s;
    s.openInNewSheet = [](const QString& path) { return openFileInNewSheet(path); };
    // The open-file windows are refreshed whether or not the save succeeded.
    s.saveActiveSheet = [](const QString& path) {
        const bool saved = saveSheetToFile(sheets().GETActiveDataIndex(), path);
        refreshOpenFileWindows();
        return saved;
    };
    // form12_ is captured by value, so the service uses the window pointer as it was when
    // services() ran.
    s.runRuleSet = [form12 = form12_](int set) {
        if (!form12)
            return RuleSetOutcome::Ran;
        // Its run lets events through, and so this step came: its page and its window stay as they
        // are until it ends.
        if (form12->running())
            return RuleSetOutcome::Busy;
        form12->selectSet(set);
        form12->show();
        auto* run = ownChild<QPushButton>(*form12, QStringLiteral("Button14"));
        // A missing or disabled run button counts as not pressed, and the set is reported as
        // refused.
        const bool pressed = run && run->isEnabled();
        if (pressed)
            run->click();
        form12->close();
        // A run refused because another one holds the sheet processed nothing: a later save must not
        // write the table as if it had.
        if (!pressed || form12->lastRunRefused())
            return RuleSetOutcome::Refused;
        // A set the user stopped is reported as Stopped, kept apart from one that ran to its end.
        return form12->stopRequested() ? RuleSetOutcome::Stopped : RuleSetOutcome::Ran;
    };
    return s;
}

void AutomatorWindow::Button1Click()
{
    if (!runMayStart(running()))
        return;
    AutomatorRun run(editor_->text());
    // A script with no action is refused with a message, and the run button stays enabled.
    if (!hasAutomatorAction(run.t_AutomatorActionList)) {
        host().message(kNoAutomatorAction);
        return;
    }
    runButton_->setEnabled(false);
    host().pump();
    run_ = std::move(run);
    // Each action runs from the event loop, so the program stays usable between actions.
    timer_ = new QTimer(this);
    // Interval 0: the first action runs at the next turn of the event loop.
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, [this] {
        // An action that runs out of memory ends the script, told as any command is.
        if (!runUserCommand([this] { runNextAction(); }))
            FinalizeThread();
    });
    timer_->start();
}

void AutomatorWindow::runNextAction()
{
    // An action may pump events: no second step starts inside it.
    timer_->stop();
    // step returns false once the run has ended; the timer then stays stopped and FinalizeThread
    // releases it.
    if (!run_.step(services())) {
        FinalizeThread();
        return;
    }
    // A waiting line is tried again a little later, not at every turn of the event loop.
    timer_->setInterval(run_.waiting() ? 100 : 0);
    timer_->start();
}

void AutomatorWindow::FinalizeThread()
{
    // deleteLater rather than delete, since this is reached from inside the timer's own timeout
    // handler.
    timer_->deleteLater();
    timer_ = nullptr;
    runButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    emit runFinished();
}

}  // namespace korvel
