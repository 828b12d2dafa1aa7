#pragma once

#include "rules/rule_placement.h"

#include <Qsci/qsciscintilla.h>

// A text pane of the rule-list editor: a QsciScintilla with the editor's look, whose texts set by the
// program are told apart from the user's edits, and whose selection is read and set in characters.
namespace korvel {

class RuleTextPane : public QsciScintilla {
    Q_OBJECT
public:
    // `html`: colours the text as HTML.
    explicit RuleTextPane(bool html, QWidget* parent = nullptr);

    // Sets the text as the program's own (no userEdited); `keepTop` keeps the first visible line.
    void setProgramText(const QString& text, bool keepTop = false);
    // Empties the pane and its undo history, as the program's own change.
    void clearAll();

    // The text, selection and caret in characters.
    RulesPane pane() const;
    // Puts a command's result in: the text is replaced as one undo step when it changed (an edit of
    // the user's), then the selection is set.
    void applyPane(const RulesPane& pane);
    // Selects `length` characters from character `start`.
    void selectCharacters(int start, int length);
    QString selectedCharacters() const;
    bool hasSelectedText() const { return QsciScintilla::hasSelectedText(); }

signals:
    // Every change of the text that the program did not make itself.
    void userEdited();

private:
    int bytePosition(const QString& text, int chars) const;
    int charPosition(const QString& text, long bytes) const;

    bool programChange_ = false;
};

}  // namespace korvel
