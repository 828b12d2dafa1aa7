/*
 * Shows a small tool window with one 0..100 gauge, which QtHost creates on demand, shows, updates
 * and closes during long loops. Any close raises t_MainGaugeStop, and QtHost::showProgress clears
 * it again before the next show.
 */
#include "mainwindow/ui/progress_window.h"

#include "workbook/ui/window_placement.h"
#include "workbook/host.h"
#include "workbook/ui/escape_closes.h"

#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace korvel {

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent, Qt::Tool), gauge_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral(" Прогресс"));
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #87CEEB; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gauge_);
    resize(420, 60);

    closeOnEscape(this, "Esc");
}

void ProgressWindow::setValue(int percent)
{
    // Out-of-range values are clamped rather than passed on: 130 shows as 100 and -5 shows as 0.
    gauge_->setValue(qBound(0, percent, 100));
}

int ProgressWindow::value() const
{
    return gauge_->value();
}

void ProgressWindow::showEvent(QShowEvent* event)
{
    // Only shows asked for by the program are centred; a spontaneous show from the window system,
    // such as a restore from minimised, keeps the window where it was.
    if (!event->spontaneous())
        centreOnOwner(this);
    QWidget::showEvent(event);
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    // The flag is raised whether the close comes from the user or from QtHost::closeProgress.
    t_MainGaugeStop = true;
    QWidget::closeEvent(event);
}

}  // namespace korvel
