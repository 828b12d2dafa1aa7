#include "mainwindow/ui/qt_host.h"

#include "mainwindow/ui/progress_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace korvel {

QtHost::QtHost(QWidget* parentWindow) : parent_(parentWindow) {}

QtHost::~QtHost()
{
    delete progress_;
}

void QtHost::setParentWindow(QWidget* parentWindow)
{
    parent_ = parentWindow;
}

QWidget* QtHost::dialogOwner() const
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active != progress_ && active->windowType() != Qt::Popup)
        return active;
    return parent_;
}

namespace {

// Runs a dialog owned by `owner` and gives `owner` back the keyboard afterwards: window managers
// hand the focus of a closed dialog to a main window, not to a tool window that asked.
template <typename Dialog>
auto ownedBy(QWidget* owner, Dialog dialog)
{
    const QPointer<QWidget> asked(owner);
    auto result = dialog(owner);
    if (asked && asked->isVisible() && asked->parentWidget()) {
        asked->raise();
        asked->activateWindow();
    }
    return result;
}

}  // namespace

void QtHost::message(const QString& text)
{
    ownedBy(dialogOwner(),
            [&](QWidget* owner) { return QMessageBox::information(owner, QStringLiteral("KORVEL"), text); });
}

bool QtHost::confirm(const QString& text)
{
    return ownedBy(dialogOwner(),
                   [&](QWidget* owner) {
                       return QMessageBox::question(owner, QStringLiteral("Подтверждение"), text,
                                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
                   })
           == QMessageBox::Yes;
}

Host::Answer QtHost::ask(const QString& text)
{
    const auto answer = ownedBy(dialogOwner(), [&](QWidget* owner) {
        return QMessageBox::question(owner, QStringLiteral("Подтверждение"), text,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    });
    switch (answer) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

ProgressWindow* QtHost::progressWindow()
{
    if (!progress_)
        progress_ = new ProgressWindow(parent_);
    return progress_;
}

void QtHost::showProgress()
{
    t_MainGaugeStop = false;
    progressWindow()->setValue(0);
    progressWindow()->show();
}

void QtHost::setProgress(int percent)
{
    progressWindow()->setValue(percent);
}

void QtHost::closeProgress()
{
    if (progress_ && progress_->isVisible())
        progress_->close();
    t_MainGaugeStop = true;
}

bool QtHost::isProgressVisible() const
{
    return progress_ && progress_->isVisible();
}

void QtHost::pump()
{
    QCoreApplication::processEvents();
}

QString QtHost::clipboardText()
{
    return QApplication::clipboard()->text();
}

void QtHost::setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

QString QtHost::chooseOpenFile(const QString& caption, const QString& filter)
{
    return ownedBy(dialogOwner(),
                   [&](QWidget* owner) { return QFileDialog::getOpenFileName(owner, caption, QString(), filter); });
}

QStringList QtHost::chooseOpenFiles(const QString& caption, const QString& filter)
{
    return ownedBy(dialogOwner(),
                   [&](QWidget* owner) { return QFileDialog::getOpenFileNames(owner, caption, QString(), filter); });
}

QString QtHost::chooseSaveFile(const QString& caption, const QString& filter, const QString& suggestedName)
{
    return ownedBy(dialogOwner(), [&](QWidget* owner) {
        return QFileDialog::getSaveFileName(owner, caption, suggestedName, filter);
    });
}

QString QtHost::chooseFolder(const QString& caption, const QString& startFolder)
{
    return ownedBy(dialogOwner(),
                   [&](QWidget* owner) { return QFileDialog::getExistingDirectory(owner, caption, startFolder); });
}

}  // namespace korvel
