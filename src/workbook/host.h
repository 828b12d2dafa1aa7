#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

// The program's window services as core code sees them. Core code never shows a window itself: it
// reports, asks and shows progress through the one process-wide host.
class Host {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Host() = default;

    // An information message box.
    virtual void message(const QString& text) = 0;
    // A confirmation with Yes and No; true on Yes. «Нет» is the default button, so Enter never deletes.
    bool confirm(const QString& text) { return confirm(text, Answer::No); }
    // The same with `defaultAnswer` (Yes or No) as the default button: Yes for a question whose «Нет»
    // throws the user's work away (edits not yet applied).
    virtual bool confirm(const QString& text, Answer defaultAnswer) = 0;
    // A question with Yes, No and Cancel.
    virtual Answer ask(const QString& text) = 0;

    // The progress window: showing it clears t_MainGaugeStop; closing it, by the user or by
    // closeProgress(), sets t_MainGaugeStop.
    virtual void showProgress() = 0;
    virtual void setProgress(int percent) = 0;
    virtual void closeProgress() = 0;
    virtual bool isProgressVisible() const = 0;

    // Lets pending window events run (the stop buttons among them).
    virtual void pump() = 0;

    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;

    // Choosers; each returns "" (or an empty list) when the user cancels.
    virtual QString chooseOpenFile(const QString& caption, const QString& filter) = 0;
    virtual QStringList chooseOpenFiles(const QString& caption, const QString& filter) = 0;
    // A name typed without an extension gets `defaultSuffix` (no dot; "" adds none), or the extension of
    // the filter the user picked instead, before the chooser asks whether to replace a file of that
    // name, so the caller may write the name it returns at once.
    virtual QString chooseSaveFile(const QString& caption, const QString& filter, const QString& suggestedName,
                                   const QString& defaultSuffix) = 0;
    // The folder chooser opens at `startFolder` (the folder already typed in the field it fills); an
    // empty or missing one leaves the start to the platform.
    virtual QString chooseFolder(const QString& caption, const QString& startFolder) = 0;
};

// The current host; a silent one that answers No and Cancel until the program or a test installs its own.
Host& host();
// Installs `h` as the current host (nullptr restores the silent one); the caller keeps ownership.
void setHost(Host* h);

// Process-wide stop flag of long table loops (the CSV reader and writer, the merge of another table).
extern bool t_MainGaugeStop;

}  // namespace korvel
