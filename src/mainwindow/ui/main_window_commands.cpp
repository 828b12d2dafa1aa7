/*
 * Binds the main window's small commands in its command registry and runs two timers. Timer2 stops
 * on its first timeout, lets pending events through, and then calls the F1 hook unless the picker
 * Form28 is minimised. Timer3 repaints the active sheet's grid one second after the last
 * scroll-bar change of any sheet's grid.
 */
#include "mainwindow/ui/main_window_commands.h"

#include "workbook/grid_hooks.h"
#include "mainwindow/ui/about_window.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/maker_site.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"

#include <QAction>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>

namespace korvel {

MainWindowCommands::MainWindowCommands(MainWindow& window)
    : QObject(&window), window_(window), form8_(new AboutWindow(&window)),
      timer2_(new QTimer(&window)), timer3_(new QTimer(&window))
{
    setObjectName(QStringLiteral("MainWindowCommands"));
    CommandRegistry& commands = window.commands();
    commands.bind(QStringLiteral("ToolButton5"), &sayNoMakerSite);
    commands.bind(QStringLiteral("ToolButton60"), &sayNoHelpPages);
    commands.bind(QStringLiteral("N61"), &sayNoHelpPages);
    commands.bind(QStringLiteral("N6"), [this] { form8_->exec(); });
    commands.bind(QStringLiteral("N112"), [this] {
        if (SheetView* view = window_.activeSheetView()) {
            // The grid is repainted at once, because a change of row count without a scroll would
            // not start Timer3.
            FitSGRowsCount(view->grid());
            view->gridView()->viewport()->update();
        }
    });

    // A calculator of the desktop stands in for the Windows one; without one the item is not offered.
    QAction* calculator = commands.bind(QStringLiteral("N111"), [] {
        const QString program = desktopCalculator();
        // An empty path and a failed start give the same message.
        if (program.isEmpty() || !QProcess::startDetached(program, {}))
            host().message(QStringLiteral("Не удалось запустить калькулятор!"));
    });
    // The enabled state is decided once, here: a calculator installed later leaves the item
    // disabled until the window is built again.
    calculator->setEnabled(!desktopCalculator().isEmpty());

    // The image search follow-up after the picker opens.
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(1000);
    connect(timer2_, &QTimer::timeout, this, [this] {
        // Stopped first, so each start of Timer2 gives exactly one run.
        timer2_->stop();
        host().pump();
        // What F1 does for a shown picker; one the user has minimised meanwhile stays so.
        const auto* picker = window_.findChild<QWidget*>(QStringLiteral("Form28"));
        if (picker && picker->isMinimized())
            return;
        // Runs only when the flag is set and the hook is assigned.
        if (mainGridState().t_UseF28WB && mainGridHooks().F1Execute)
            mainGridHooks().F1Execute();
    });
    // The repaint after scrolling: each change of a grid's scroll position restarts it.
    timer3_->setObjectName(QStringLiteral("Timer3"));
    // Single-shot and restarted by each valueChanged, so a drag over many positions gives one
    // repaint, a second after it ends.
    timer3_->setSingleShot(true);
    timer3_->setInterval(1000);
    connect(timer3_, &QTimer::timeout, this, [this] {
        if (SheetView* view = window_.activeSheetView())
            view->gridView()->viewport()->update();
    });
    auto followScrolling = [this](SheetView* view) {
        for (QScrollBar* bar : {view->gridView()->horizontalScrollBar(), view->gridView()->verticalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, timer3_, qOverload<>(&QTimer::start));
    };
    connect(&window, &MainWindow::sheetViewCreated, this,
            [followScrolling](int, SheetView* view) { followScrolling(view); });
    // Sheets opened before this controller existed get their bars connected here; later ones come
    // through sheetViewCreated.
    for (int index : window.sheetModel().tabs()) {
        if (SheetView* view = window.sheetView(index))
            followScrolling(view);
    }
}

QString MainWindowCommands::desktopCalculator()
{
    // The first of these names found on PATH wins, in this order; if none is found, the result is
    // an empty string.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

}  // namespace korvel
