/*
 * Builds the window for values that failed the option check: an editor holding the values, a field
 * for a replacement text, three command buttons and a status bar. The window does no work on the
 * values itself. Each button only re-emits its click as one of the window's signals. The listener
 * then reads chosenValue() or replacement() and reports back through showStatus(), so the window's
 * only state is its widgets' contents.
 */
#include "web/ui/option_values_window.h"

#include "workbook/text_helpers.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/escape_closes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace korvel {

// Qt::Tool makes the window a tool window of its parent.
OptionValuesWindow::OptionValuesWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool),
      editor_(new QsciScintilla(this)),
      edit1_(new QLineEdit(this)),
      status_(new QStatusBar(this))
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Работа с непрошедшими значениями"));
    editor_->setObjectName(QStringLiteral("SynEdit1"));
    setupHtmlEditor(editor_, 2);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    status_->setObjectName(QStringLiteral("StatusBar1"));

    auto* add = new QPushButton(QStringLiteral("Добавить выделенное значение"), this);
    add->setObjectName(QStringLiteral("Button1"));
    auto* remove = new QPushButton(QStringLiteral("Удалить выделенное из столбца"), this);
    remove->setObjectName(QStringLiteral("Button2"));
    auto* replace = new QPushButton(QStringLiteral("Заменить выделенное на"), this);
    replace->setObjectName(QStringLiteral("Button3"));

    auto* replaceRow = new QHBoxLayout;
    replaceRow->addWidget(replace);
    replaceRow->addWidget(edit1_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_, 1);
    layout->addWidget(add);
    layout->addWidget(remove);
    layout->addLayout(replaceRow);
    layout->addWidget(status_);
    resize(380, 360);
    closeOnEscape(this, editor_, "Action1");

    // Each button only forwards its click as a signal, and the listener reads the value when the
    // signal arrives, so the value used is whatever is selected or under the caret at the moment
    // of the click.
    connect(add, &QPushButton::clicked, this, &OptionValuesWindow::addRequested);
    connect(remove, &QPushButton::clicked, this, &OptionValuesWindow::deleteRequested);
    connect(replace, &QPushButton::clicked, this, &OptionValuesWindow::replaceRequested);
}

void OptionValuesWindow::setValues(const QString& text)
{
    editor_->setText(text);
}

QString OptionValuesWindow::values() const
{
    return editor_->text();
}

// A selection wins over the caret, so selecting part of a line chooses only that part.
QString OptionValuesWindow::chosenValue() const
{
    if (editor_->hasSelectedText())
        return ClearStringTails(editor_->selectedText());
    // With nothing selected, the caret's whole line is taken, so a caret anywhere on a line
    // chooses that line's full value.
    int line = 0;
    int index = 0;
    editor_->getCursorPosition(&line, &index);
    return ClearStringTails(editor_->text(line));
}

QString OptionValuesWindow::replacement() const
{
    return ClearStringTails(edit1_->text());
}

void OptionValuesWindow::showStatus(const QString& text)
{
    status_->showMessage(text);
}

}  // namespace korvel
