/*
 * Sets up a QsciScintilla pane with a fixed monospace font, an optional HTML lexer, a line-number
 * margin and word wrap. It also converts between the widget's UTF-8 byte positions and the
 * character positions the rest of the editor uses. setProgramText and clearAll raise
 * programChange_ around their own changes, so the textChanged handler emits userEdited only for
 * other changes. pane() and applyPane() read and restore the text, anchor and caret as a
 * RulesPane.
 */
#include "rules/ui/rule_text_pane.h"

#include "rules/crlf_positions.h"

#include <Qsci/qscilexerhtml.h>

namespace korvel {

RuleTextPane::RuleTextPane(bool html, QWidget* parent) : QsciScintilla(parent)
{
    setUtf8(true);
    setEolMode(QsciScintilla::EolWindows);
    // 13 pixels at 96 dpi; QScintilla sizes its styles in points.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    setFont(font);
    if (html) {
        auto* lexer = new QsciLexerHTML(this);
        lexer->setDefaultFont(font);
        lexer->setFont(font);
        setLexer(lexer);
    }
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginWidth(0, QStringLiteral("0000"));
    setWrapMode(QsciScintilla::WrapWord);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIndentationsUseTabs(false);
    setEdgeMode(QsciScintilla::EdgeNone);
    setMaximumWidth(1888);
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (!programChange_)
            emit userEdited();
    });
}

void RuleTextPane::setProgramText(const QString& text, bool keepTop)
{
    // The top line is read before setText, which may scroll the view.
    const int top = firstVisibleLine();
    programChange_ = true;
    setText(withCrLfBreaks(text));
    programChange_ = false;
    if (keepTop)
        setFirstVisibleLine(top);
}

void RuleTextPane::clearAll()
{
    programChange_ = true;
    clear();
    // Emptying the undo buffer keeps undo from bringing back the cleared text.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    programChange_ = false;
}

int RuleTextPane::bytePosition(const QString& text, int chars) const
{
    // Counts the UTF-8 bytes of the first `chars` characters. For example, "aé" with chars 2 gives
    // 3.
    return int(text.left(chars).toUtf8().size());
}

int RuleTextPane::charPosition(const QString& text, long bytes) const
{
    // The reverse of bytePosition. For example, "aé" with 3 bytes gives 2 characters.
    return int(QString::fromUtf8(text.toUtf8().left(bytes)).size());
}

RulesPane RuleTextPane::pane() const
{
    RulesPane p;
    p.text = text();
    // SendScintilla is not const, so a const pane() reaches it through a cast.
    auto* self = const_cast<RuleTextPane*>(this);
    p.anchor = charPosition(p.text, self->SendScintilla(SCI_GETANCHOR));
    p.caret = charPosition(p.text, self->SendScintilla(SCI_GETCURRENTPOS));
    return p;
}

void RuleTextPane::applyPane(const RulesPane& p)
{
    // An unchanged text is left alone, so no undo step and no userEdited come from it.
    if (p.text != text()) {
        beginUndoAction();
        selectAll();
        replaceSelectedText(p.text);
        endUndoAction();
    }
    // Both positions are mapped through p.text, which the pane now holds.
    SendScintilla(SCI_SETSEL, bytePosition(p.text, p.anchor), bytePosition(p.text, p.caret));
}

void RuleTextPane::selectCharacters(int start, int length)
{
    const QString t = text();
    SendScintilla(SCI_SETSEL, bytePosition(t, start), bytePosition(t, start + length));
}

QString RuleTextPane::selectedCharacters() const
{
    return selectedText();
}

}  // namespace korvel
