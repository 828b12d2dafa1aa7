#pragma once

#include "workbook/host.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace korvel {

// A host for tests: keeps every message and question with its exact text, answers questions from a
// queue (No / Cancel when the queue is empty), counts pumps and can raise the progress window's stop
// after a given number of pumps or run an action at each pump. Installs itself as the current host for its lifetime.
class RecordingHost final : public Host {
public:
    RecordingHost();
    ~RecordingHost() override;

    QStringList messages;
    QStringList questions;
    QList<Answer> confirmDefaults;  // the default button of each confirmation, in order
    std::deque<Answer> answers;
    int pumps = 0;
    // When >= 0: t_MainGaugeStop is set at that pump.
    int stopAfterPumps = -1;
    // Runs at each pump, after it is counted: a click arriving while a run lets events through.
    std::function<void()> onPump;
    // Runs at each message, after it is kept: what the windows show while the message box is up.
    std::function<void()> onMessage;
    bool progressVisible = false;
    int progressValue = 0;
    int progressShows = 0;
    QString clipboard;
    QStringList openFiles;   // answers of the open choosers, first one first
    QString saveFile;        // answer of the save chooser; a name without an extension gets the default suffix
    QString saveSuffix;      // the default suffix the last save chooser was given
    QString suggestedSaveName;  // the name the last save chooser proposed
    QString folder;          // answer of the folder chooser
    QStringList folderStarts;  // the starting folder of each folder chooser, in order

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

private:
    Answer nextAnswer(Answer fallback);
};

}  // namespace korvel
