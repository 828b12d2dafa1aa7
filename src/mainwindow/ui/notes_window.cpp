#include "mainwindow/ui/notes_window.h"

#include "storage/ui/settings_bindings.h"

#include <QAction>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace korvel {

NotesWindow::NotesWindow(QWidget* parent) : QWidget(parent, Qt::Window), editor_(new QsciScintilla(this))
{
    setObjectName(QStringLiteral("Form46"));
    setWindowTitle(QStringLiteral("Заметки"));
    resize(600, 450);
    editor_->setObjectName(QStringLiteral("SynEdit1"));
    editor_->setUtf8(true);
    editor_->setWrapMode(QsciScintilla::WrapWord);
    editor_->setEolMode(QsciScintilla::EolWindows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);

    auto* esc = new QAction(this);
    esc->setObjectName(QStringLiteral("Action1"));
    esc->setShortcut(Qt::Key_Escape);
    esc->setShortcutContext(Qt::WindowShortcut);
    addAction(esc);
    connect(esc, &QAction::triggered, this, &QWidget::close);

    bindScintilla(QStringLiteral("F46_SYNEDIT1"), editor_);
}

}  // namespace korvel
