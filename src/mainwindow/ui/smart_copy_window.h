#pragma once

#include <QWidget>

class QLineEdit;
class QsciScintilla;

namespace korvel {

// "Smart Copy" (Form45): the template of the smart copy and its row separator, both kept in the project
// file ("F45_SE1", "F45_EDIT1").
class SmartCopyWindow : public QWidget {
    Q_OBJECT
public:
    explicit SmartCopyWindow(QWidget* parent = nullptr);

    QString copyTemplate() const;
    QString rowSeparator() const;
    QsciScintilla* templateEditor() const { return editor_; }
    QLineEdit* separatorEdit() const { return separator_; }

    // A double click on a data cell of column `col` while the window is shown: "[CELL(col)]" goes in at
    // the editor's cursor over its selection. False (nothing done) while the window is hidden.
    bool takeColumn(int col);

private:
    void insertAtCursor(const QString& text);

    QsciScintilla* editor_;
    QLineEdit* separator_;
};

}  // namespace korvel
