#pragma once

#include "workbook/cell_editor.h"

#include <QKeySequence>
#include <QList>
#include <Qsci/qsciscintilla.h>

class QLabel;

namespace korvel {

// The cell editor above a sheet's grid. Text set from code (setEditorText) emits nothing; every
// change the user makes emits userEdited with the whole text.
//
// Scintilla lays out a line whole, and a cell is often one line: each layout of a line of megabytes
// would take seconds. A long text is therefore styled in pieces, a word with its spaces or a few bytes
// of a word wider than the editor (all the styles look alike), which Scintilla measures once and
// keeps in its position cache: a new layout after an edit measures only the pieces that changed.
//
// A text longer than kEditorTextLimit is never laid out: a cell that long shows a part read-only
// (setEditorPart), where every change the user tries is refused with a word, and the user's inserts
// stop at the limit.
class CellEditorWidget : public QsciScintilla, public CellEditor {
    Q_OBJECT
public:
    explicit CellEditorWidget(QWidget* parent = nullptr);

    QString editorText() const override;
    void setEditorText(const QString& text) override;
    void setEditorPart(const QString& part, qsizetype wholeLength) override;
    bool showsPart() const override;
    bool isEditorEnabled() const override;
    void setEditorEnabled(bool enabled) override;

    // Drops the editor's own bindings of `keys` (QScintilla's Ctrl+D duplicates the line, Esc cancels),
    // so that the window's shortcuts on those keys run while the editor has the focus.
    void releaseKeys(const QList<QKeySequence>& keys);

signals:
    void userEdited(const QString& text);
    // The editor was disabled while it had the keyboard (a tool ran on the sheet).
    void keyboardReleased();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Styles the text from where it is styled up to `end` (Scintilla asks before it lays out).
    void styleText(int end);
    // Gives the styles of the pieces the look of the text's own style.
    void matchPieceStyles();
    // The font name of a style.
    QByteArray styleFont(int style) const;
    bool isLongText() const;
    // Whether the editor's text is the start of `bytes` (UTF-8) and not empty.
    bool extendsText(const QByteArray& bytes) const;
    // Replaces the text, or adds what `text` has beyond it; raises std::bad_alloc part-way.
    void putText(const QString& text);
    // setEditorText's work on a writable document.
    void replaceText(const QString& text);
    void showPartNote(bool shown);
    // Refuses an insert by the user of `length` bytes that would take the text past kEditorTextLimit,
    // with a message.
    void checkInsert(int length);
    // Tells the user that a part shown read-only takes no change.
    void refuseReadOnlyEdit();

    bool settingFromCode_ = false;
    // From a refused insert's check to its (empty) insert, which is no edit.
    bool refusingInsert_ = false;
    // A refused change of a read-only part waits to be told.
    bool readOnlyWordPending_ = false;
    // The word above a part: which part of how long a text is shown. Shown exactly while a part is.
    QLabel* partNote_;
};

}  // namespace korvel
