#pragma once

#include <QDialog>

class QPushButton;
class QsciScintilla;

namespace korvel {

// "Form38": one text set into every selected cell of the active sheet. Shown modally by Enter or
// Backspace on a selection of several cells, filled with the current cell's text.
class SetTextWindow : public QDialog {
    Q_OBJECT
public:
    explicit SetTextWindow(QWidget* parent = nullptr);

    QsciScintilla* editor() const { return editor_; }
    // Shows the window modally with `text`, all of it selected.
    void showWithText(const QString& text);
    // "Установить текст для всех выделенных ячеек": writes the text and closes the window.
    void Button1Click();

private:
    QsciScintilla* editor_;
    QPushButton* button_;
};

}  // namespace korvel
