/*
 * Implements Host for tests: every call is recorded in public fields instead of showing anything,
 * and questions and choosers are answered from values the test prepares beforehand.
 */
#include "support/recording_host.h"

#include <QFileInfo>

namespace korvel {

RecordingHost::RecordingHost()
{
    setHost(this);
}

RecordingHost::~RecordingHost()
{
    setHost(nullptr);
}

// Takes answers in queue order, one per question; the fallback is used only once the queue is
// empty.
Host::Answer RecordingHost::nextAnswer(Answer fallback)
{
    if (answers.empty())
        return fallback;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

void RecordingHost::message(const QString& text)
{
    messages << text;
    if (onMessage)
        onMessage();
}

bool RecordingHost::confirm(const QString& text, Answer defaultAnswer)
{
    questions << text;
    confirmDefaults << defaultAnswer;
    // Only a queued Yes confirms; with an empty queue the result is No whatever the default, which
    // is recorded but never chosen.
    return nextAnswer(Answer::No) == Answer::Yes;
}

Host::Answer RecordingHost::ask(const QString& text)
{
    questions << text;
    return nextAnswer(Answer::Cancel);
}

// Showing clears the stop flag and closing raises it, so a run started after an earlier close
// begins unstopped.
void RecordingHost::showProgress()
{
    t_MainGaugeStop = false;
    progressVisible = true;
    progressValue = 0;
    ++progressShows;
}

void RecordingHost::setProgress(int percent)
{
    progressValue = percent;
}

void RecordingHost::closeProgress()
{
    progressVisible = false;
    t_MainGaugeStop = true;
}

bool RecordingHost::isProgressVisible() const
{
    return progressVisible;
}

void RecordingHost::pump()
{
    ++pumps;
    // With stopAfterPumps = 3 the third pump raises the stop, and every later pump raises it
    // again.
    if (stopAfterPumps >= 0 && pumps >= stopAfterPumps)
        t_MainGaugeStop = true;
    if (onPump)
        onPump();
}

QString RecordingHost::clipboardText()
{
    return clipboard;
}

void RecordingHost::setClipboardText(const QString& text)
{
    clipboard = text;
}

QString RecordingHost::chooseOpenFile(const QString&, const QString&)
{
    // Each single-file chooser consumes one queued name; the multi-file chooser takes all that
    // remain.
    return openFiles.isEmpty() ? QString() : openFiles.takeFirst();
}

QStringList RecordingHost::chooseOpenFiles(const QString&, const QString&)
{
    QStringList all = openFiles;
    openFiles.clear();
    return all;
}

QString RecordingHost::chooseSaveFile(const QString&, const QString&, const QString& suggestedName,
                                     const QString& defaultSuffix)
{
    suggestedSaveName = suggestedName;
    saveSuffix = defaultSuffix;
    // As the program's dialog does.
    if (saveFile.isEmpty() || defaultSuffix.isEmpty() || QFileInfo(saveFile).fileName().contains(u'.'))
        return saveFile;
    return saveFile + u'.' + defaultSuffix;
}

QString RecordingHost::chooseFolder(const QString&, const QString& startFolder)
{
    folderStarts << startFolder;
    return folder;
}

}  // namespace korvel
