#pragma once

#include <QWidget>

class QsciScintilla;

namespace korvel {

// "Form46", "Заметки": free notes kept in the project file ("F46_SYNEDIT1"); Esc closes it.
class NotesWindow : public QWidget {
    Q_OBJECT
public:
    explicit NotesWindow(QWidget* parent = nullptr);

    QsciScintilla* editor() const { return editor_; }

private:
    QsciScintilla* editor_;
};

}  // namespace korvel
