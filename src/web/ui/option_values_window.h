#pragma once

#include <QWidget>

class QLineEdit;
class QStatusBar;
class QsciScintilla;

namespace korvel {

// "Работа с непрошедшими значениями" (Form6): the values of the chosen cell that are not among the
// allowed options, one a line, and the option tool's commands on them.
class OptionValuesWindow : public QWidget {
    Q_OBJECT
public:
    explicit OptionValuesWindow(QWidget* parent = nullptr);

    // The values not found, one a line ("" empties the editor).
    void setValues(const QString& text);
    QString values() const;
    // The selected text, or with nothing selected the line holding the caret, trimmed.
    QString chosenValue() const;
    // The replacement field, trimmed.
    QString replacement() const;
    void showStatus(const QString& text);

signals:
    void addRequested();      // "Добавить выделенное значение"
    void deleteRequested();   // "Удалить выделенное из столбца"
    void replaceRequested();  // "Заменить выделенное на"

private:
    QsciScintilla* editor_;
    QLineEdit* edit1_;
    QStatusBar* status_;
};

}  // namespace korvel
