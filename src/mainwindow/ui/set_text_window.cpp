/*
 * Builds the modal dialog Form38 around a Scintilla editor and runs it. showModally loads the text
 * with setScintillaText, clears the modified flag and blocks in exec(). Button1Click, reached by
 * the button or Ctrl+Enter, writes the editor's text with CRLF line ends into the selection
 * through setTextIntoSelection. It skips the write when the window opened without the cell's text
 * and nothing was typed. The editor's modified flag drives both that choice and the note text
 * shown above the editor.
 */
#include "mainwindow/ui/set_text_window.h"

#include "mainwindow/sheet_edit_commands.h"
#include "mainwindow/ui/scintilla_text.h"
#include "workbook/command_guard.h"
#include "workbook/ui/escape_closes.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace korvel {

namespace {

QString withCrLf(QString text)
{
    // CRLF is first collapsed to LF so it is not doubled. For example, "a\nb\rc\r\nd" becomes
    // "a\r\nb\r\nc\r\nd".
    text.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
    return text.replace(u"\n"_qs, u"\r\n"_qs);
}

}  // namespace

SetTextWindow::SetTextWindow(QWidget* parent)
    : QDialog(parent), editor_(new QsciScintilla(this)), button_(new QPushButton(this)), note_(new QLabel(this))
{
    setObjectName(QStringLiteral("Form38"));
    setWindowTitle(QStringLiteral("Установить текст для всех выделенных ячеек"));
    resize(520, 260);
    editor_->setObjectName(QStringLiteral("SynEdit1"));
    editor_->setUtf8(true);
    editor_->setWrapMode(QsciScintilla::WrapWord);
    editor_->setEolMode(QsciScintilla::EolWindows);
    button_->setObjectName(QStringLiteral("Button1"));
    button_->setText(QStringLiteral("Установить текст для всех выделенных ячеек (Ctrl+Enter)"));
    button_->setAutoDefault(false);
    note_->setObjectName(QStringLiteral("LongCellNote"));
    note_->setText(kCellTooLongToShow);
    note_->setWordWrap(true);
    note_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(editor_);
    layout->addWidget(button_);

    auto* ctrlEnter = new QAction(this);
    ctrlEnter->setObjectName(QStringLiteral("CtrlEnter"));
    ctrlEnter->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    // WindowShortcut lets Ctrl+Enter work while the focus is inside the editor.
    ctrlEnter->setShortcutContext(Qt::WindowShortcut);
    addAction(ctrlEnter);
    connect(ctrlEnter, &QAction::triggered, button_, &QPushButton::click);
    closeOnEscape(this, editor_, "Esc");
    connect(button_, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(editor_, &QsciScintilla::modificationChanged, this, &SetTextWindow::showNote);
}

void SetTextWindow::showWithText(const QString& text)
{
    showModally(text, true);
}

void SetTextWindow::showWithoutCellText()
{
    showModally(QString(), false);
}

void SetTextWindow::showModally(const QString& text, bool cellShown)
{
    cellShown_ = cellShown;
    setScintillaText(*editor_, text.toUtf8());
    // Clearing the flag after the load keeps the loaded text from counting as typed, so showNote
    // starts with kCellTooLongToShow.
    editor_->setModified(false);
    showNote();
    editor_->selectAll();
    editor_->setFocus();
    exec();
}

void SetTextWindow::showNote()
{
    // The note shows only when the cell's text was not loaded.
    note_->setVisible(!cellShown_);
    // Whatever was typed, even if it was all rubbed out again, is set: the note says so from the first key.
    note_->setText(editor_->isModified() ? kTypedTextReplacesCells : kCellTooLongToShow);
}

void SetTextWindow::Button1Click()
{
    // The cells are never set to a text the user did not see.
    if (cellShown_ || editor_->isModified())
        setTextIntoSelection(withCrLf(scintillaText(*editor_)));
    accept();
}

}  // namespace korvel
