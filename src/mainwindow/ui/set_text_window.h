#pragma once

#include <QDialog>

class QLabel;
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
    // Shows the window modally and empty, saying that the current cell's text is too long to show
    // (kCellTooLongToShow): confirmed before anything is typed, it writes no cell. From the first key
    // on, the note says that the window's text, empty or not, will be set (kTypedTextReplacesCells).
    void showWithoutCellText();
    // "Установить текст для всех выделенных ячеек": writes the text and closes the window.
    void Button1Click();

private:
    void showModally(const QString& text, bool cellShown);
    // The note over a cell that is not shown, true of what the button does now.
    void showNote();

    QsciScintilla* editor_;
    QPushButton* button_;
    QLabel* note_;
    // The editor started with the current cell's text: confirmed untouched, it still sets that text.
    bool cellShown_ = true;
};

inline const QString kCellTooLongToShow =
    QStringLiteral("Текст текущей ячейки слишком длинный, чтобы показать его здесь. Пока ничего не введено, "
                   "ячейки не изменятся.");
inline const QString kTypedTextReplacesCells =
    QStringLiteral("Текст текущей ячейки слишком длинный, чтобы показать его здесь. Текст из этого окна заменит "
                   "текст всех выделенных ячеек, пустой текст очистит их.");

}  // namespace korvel
