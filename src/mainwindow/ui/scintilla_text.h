#pragma once

#include <QByteArrayView>
#include <QString>

class QsciScintillaBase;

namespace korvel {

// Text into and out of a Scintilla editor by its length. Scintilla's messages that take a C string,
// and QScintilla's text(), setText(), selectedText() and replaceSelectedText() with them, end a text
// at its first NUL character, which a cell may hold; these keep it whole.

// The editor's whole text.
QString scintillaText(const QsciScintillaBase& editor);
// Replaces the whole text with `utf8` and puts the caret at its start, as setText() does.
void setScintillaText(QsciScintillaBase& editor, QByteArrayView utf8);
// The text of the editor's main selection.
QString scintillaSelectedText(const QsciScintillaBase& editor);
// Replaces the main selection with `text` as one edit, the caret after it.
void replaceScintillaSelection(QsciScintillaBase& editor, const QString& text);

}  // namespace korvel
