#include "mainwindow/ui/qt_host.h"

#include "mainwindow/ui/progress_window.h"
#include "workbook/ui/file_dialog_details.h"
#include "workbook/ui/window_manners.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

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
    QWidget* current = keyboardWindow();
    if (current && current->isVisible() && current != progress_ && current->windowType() != Qt::Popup)
        return current;
    return parent_;
}

void QtHost::message(const QString& text)
{
    QMessageBox::information(dialogOwner(), QStringLiteral("KORVEL"), text);
}

bool QtHost::confirm(const QString& text, Answer defaultAnswer)
{
    const QMessageBox::StandardButton preferred = defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No;
    return QMessageBox::question(dialogOwner(), QStringLiteral("Подтверждение"), text,
                                 QMessageBox::Yes | QMessageBox::No, preferred) == QMessageBox::Yes;
}

Host::Answer QtHost::ask(const QString& text)
{
    const auto answer = QMessageBox::question(dialogOwner(), QStringLiteral("Подтверждение"), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Cancel);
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

namespace {

// Runs the chooser with its list in Russian notation; the chosen paths, none when it was cancelled.
QStringList chosenPaths(QFileDialog& dialog)
{
    showRussianFileDetails(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

// The extension of a filter's first pattern: "korv" for "KORVEL Files (*.korv)"; "" when it names none.
QString filterSuffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\(\*\.(\w+))"));
    return pattern.match(filter).captured(1);
}

}  // namespace

QString QtHost::chooseOpenFile(const QString& caption, const QString& filter)
{
    QFileDialog dialog(dialogOwner(), caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenPaths(dialog).value(0);
}

QStringList QtHost::chooseOpenFiles(const QString& caption, const QString& filter)
{
    QFileDialog dialog(dialogOwner(), caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return chosenPaths(dialog);
}

QString QtHost::chooseSaveFile(const QString& caption, const QString& filter, const QString& suggestedName,
                               const QString& defaultSuffix)
{
    QFileDialog dialog(dialogOwner(), caption, suggestedName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // The suffix follows the filter the user picks: "colours" under «KORVEL Files (*.korv)» is
    // "colours.korv", a table file, and the replace question asks about that name.
    if (!defaultSuffix.isEmpty()) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, defaultSuffix](const QString& chosen) {
                             const QString suffix = filterSuffix(chosen);
                             dialog.setDefaultSuffix(suffix.isEmpty() ? defaultSuffix : suffix);
                         });
    }
    // Qt's own dialog adds the suffix before it asks about replacing a file; a platform dialog asks
    // about the name as typed and gets the suffix only after it has closed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return chosenPaths(dialog).value(0);
}

QString QtHost::chooseFolder(const QString& caption, const QString& startFolder)
{
    QFileDialog dialog(dialogOwner(), caption, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenPaths(dialog).value(0);
}

}  // namespace korvel
