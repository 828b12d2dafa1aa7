#pragma once

#include "rules/automator.h"

#include <QWidget>

class QPushButton;
class QTimer;
class QsciScintilla;

namespace korvel {

class AddActionDialog;
class SearchReplaceWindow;

// The Automator " Автоматор" (Form14): the script editor "SynEdit1" and "Выполнить", which replays
// the script's actions one after another on the main thread, with the events of the program processed
// between them. The script is kept in the project file ("F14_SE1").
class AutomatorWindow : public QWidget {
    Q_OBJECT
public:
    // The rule-set actions run the sets of `form12`.
    explicit AutomatorWindow(SearchReplaceWindow* form12, QWidget* parent = nullptr);

    QsciScintilla* scriptEditor() const { return editor_; }
    AddActionDialog* addActionDialog() const { return form15_; }
    bool running() const { return timer_ != nullptr; }
    // Appends a line at the end of the script.
    void appendLine(const QString& line);

    // "Выполнить": queues the script's actions and starts the run.
    void Button1Click();
    // TAB in the script: the caret's line is commented out with "|", or the "|" is removed.
    void toggleCommentOnCaretLine();

signals:
    // The run ended (its list was done or an action stopped it).
    void runFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AutomatorServices services() const;
    void runNextAction();
    void FinalizeThread();

    SearchReplaceWindow* form12_;
    QsciScintilla* editor_;
    QPushButton* runButton_;
    QPushButton* stopButton_;
    AddActionDialog* form15_;
    AutomatorRun run_;
    QTimer* timer_ = nullptr;
};

}  // namespace korvel
