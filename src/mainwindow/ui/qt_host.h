#pragma once

#include "workbook/host.h"

#include <QPointer>

class QWidget;

namespace korvel {

class ProgressWindow;

// The program's host: message boxes, questions, the progress window, the clipboard and file dialogs.
class QtHost final : public Host {
public:
    explicit QtHost(QWidget* parentWindow = nullptr);
    ~QtHost() override;

    void setParentWindow(QWidget* parentWindow);

    void message(const QString& text) override;
    bool confirm(const QString& text, Answer defaultAnswer) override;
    Answer ask(const QString& text) override;
    void showProgress() override;
    void setProgress(int percent) override;
    void closeProgress() override;
    bool isProgressVisible() const override;
    void pump() override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    QString chooseOpenFile(const QString& caption, const QString& filter) override;
    QStringList chooseOpenFiles(const QString& caption, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& filter, const QString& suggestedName,
                           const QString& defaultSuffix) override;
    QString chooseFolder(const QString& caption, const QString& startFolder) override;

    ProgressWindow* progressWindow();

private:
    // The window a message or a chooser belongs to: the one the user works in (a tool window that
    // asked, or one being opened), which gets the keyboard back when the dialog closes; else the main
    // window.
    QWidget* dialogOwner() const;

    QPointer<QWidget> parent_;
    ProgressWindow* progress_ = nullptr;
};

}  // namespace korvel
