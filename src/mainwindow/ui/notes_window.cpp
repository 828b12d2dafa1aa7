/*
 * Builds the notes window as a single word-wrapping Scintilla editor filling the window, with
 * UTF-8 text and Windows line ends. Its text is bound to the "F46_SYNEDIT1" setting, and Esc
 * closes the window.
 */
#include "mainwindow/ui/notes_window.h"

#include "workbook/ui/escape_closes.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/ui/window_placement.h"

#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace korvel {

NotesWindow::NotesWindow(QWidget* parent) : QWidget(parent, kOwnedLargeWindow), editor_(new QsciScintilla(this))
{
    setObjectName(QStringLiteral("Form46"));
    setWindowTitle(QStringLiteral("Заметки"));
    resize(600, 450);
    editor_->setObjectName(QStringLiteral("SynEdit1"));
    editor_->setUtf8(true);
    editor_->setWrapMode(QsciScintilla::WrapWord);
    // New lines typed into the notes end in CR LF.
    editor_->setEolMode(QsciScintilla::EolWindows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);

    closeOnEscape(this, editor_, "Action1");
    bindScintilla(QStringLiteral("F46_SYNEDIT1"), editor_);
}

}  // namespace korvel
