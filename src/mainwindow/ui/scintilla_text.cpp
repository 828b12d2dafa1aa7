/*
 * Moves text into and out of a Scintilla editor by explicit byte lengths, which keeps NUL
 * characters. Reading goes straight to the buffer from SCI_GETCHARACTERPOINTER. Writing goes
 * through SCI_APPENDTEXT and SCI_REPLACETARGET.
 */
#include "mainwindow/ui/scintilla_text.h"

#include <Qsci/qsciscintillabase.h>

namespace korvel {

namespace {

using Sci = QsciScintillaBase;

QString textBetween(const QsciScintillaBase& editor, long start, long end)
{
    // start and end are byte offsets into the editor's UTF-8 buffer, not character counts.
    const auto* text = static_cast<const char*>(editor.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(text + start, end - start);
}

}  // namespace

QString scintillaText(const QsciScintillaBase& editor)
{
    return textBetween(editor, 0, editor.SendScintilla(Sci::SCI_GETLENGTH));
}

void setScintillaText(QsciScintillaBase& editor, QByteArrayView utf8)
{
    // The empty SCI_SETTEXT only clears the document; the text goes in by length with
    // SCI_APPENDTEXT.
    editor.SendScintilla(Sci::SCI_SETTEXT, "");
    editor.SendScintilla(Sci::SCI_APPENDTEXT, utf8.size(), utf8.data());
}

QString scintillaSelectedText(const QsciScintillaBase& editor)
{
    return textBetween(editor, editor.SendScintilla(Sci::SCI_GETSELECTIONSTART),
                       editor.SendScintilla(Sci::SCI_GETSELECTIONEND));
}

void replaceScintillaSelection(QsciScintillaBase& editor, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    editor.SendScintilla(Sci::SCI_BEGINUNDOACTION);
    editor.SendScintilla(Sci::SCI_TARGETFROMSELECTION);
    editor.SendScintilla(Sci::SCI_REPLACETARGET, utf8.size(), utf8.constData());
    // After the replacement the target ends at the end of the new text, so the caret lands right
    // after it.
    editor.SendScintilla(Sci::SCI_GOTOPOS, editor.SendScintilla(Sci::SCI_GETTARGETEND));
    editor.SendScintilla(Sci::SCI_ENDUNDOACTION);
}

}  // namespace korvel
