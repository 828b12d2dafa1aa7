/*
 * Builds the Smart Copy tool window: a row of links above a Scintilla template editor, and a line
 * edit for the row separator below it. The links either insert placeholder text at the editor's
 * cursor or clear the template. takeColumn does the same insertion for a column number, but only
 * while the window is shown. The editor and the separator are bound to their settings keys, and
 * copyTemplate and rowSeparator hand their current text to the copy command on each click.
 */
#include "mainwindow/ui/smart_copy_window.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/maker_site.h"

#include "workbook/ui/clickable_label.h"
#include "workbook/ui/escape_closes.h"
#include "storage/ui/settings_bindings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace korvel {

namespace {

// The help page of the smart copy; the maker's address goes here once it is known.

}  // namespace

// Qt::Tool makes this a separate tool window over its parent rather than a widget placed inside
// the parent's layout.
SmartCopyWindow::SmartCopyWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool), editor_(new QsciScintilla(this)), separator_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Form45"));
    setWindowTitle(QStringLiteral("Smart Copy"));
    resize(560, 320);

    auto* help = new ClickableLabel(QStringLiteral("Справка по функции"), this);
    help->setObjectName(QStringLiteral("Label1"));
    connect(help, &ClickableLabel::clicked, this,
            &sayNoHelpPages);
    auto* selected = new ClickableLabel(QStringLiteral("[CELL(selected)]"), this);
    selected->setObjectName(QStringLiteral("Label2"));
    connect(selected, &ClickableLabel::clicked, this, [this] { insertAtCursor(QStringLiteral("[CELL(selected)]")); });
    auto* hint = new QLabel(QStringLiteral("Для вставки [CELL(n)] делайте двойной клик по ячекам таблицы"), this);
    hint->setObjectName(QStringLiteral("Label3"));
    auto* clear = new ClickableLabel(QStringLiteral("Очистить шаблон"), this);
    clear->setObjectName(QStringLiteral("Label4"));
    // The lambda clears the editor's whole text, not just its selection.
    connect(clear, &ClickableLabel::clicked, editor_, [this] { editor_->clear(); });

    for (ClickableLabel* link : {help, selected, clear})
        link->setStyleSheet(QStringLiteral("color: navy;"));
    hint->setStyleSheet(QStringLiteral("color: gray;"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(help);
    bar->addWidget(selected);
    // Only the hint gets stretch, so the three links keep their natural widths.
    bar->addWidget(hint, 1);
    bar->addWidget(clear);

    editor_->setObjectName(QStringLiteral("SynEdit1"));
    // Templates are mostly HTML.
    setupHtmlEditor(editor_, 3);

    separator_->setObjectName(QStringLiteral("Edit1"));
    // This default text is set before bindLineEdit runs further down.
    separator_->setText(QStringLiteral("{br}"));
    separator_->setToolTip(QStringLiteral("Разделитель строк ({br} для обозначения переносов)"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(editor_, 1);
    layout->addWidget(separator_);

    closeOnEscape(this, "Action1");
    bindScintilla(QStringLiteral("F45_SE1"), editor_);
    bindLineEdit(QStringLiteral("F45_EDIT1"), separator_);
}

QString SmartCopyWindow::copyTemplate() const
{
    return editor_->text();
}

QString SmartCopyWindow::rowSeparator() const
{
    return separator_->text();
}

bool SmartCopyWindow::takeColumn(int col)
{
    if (!isVisible())
        return false;
    // For col 3 this inserts "[CELL(3)]"; col is not checked, so any integer goes in as written.
    insertAtCursor(QStringLiteral("[CELL(%1)]").arg(col));
    return true;
}

void SmartCopyWindow::insertAtCursor(const QString& text)
{
    // replaceSelectedText overwrites the selected text, or inserts at the caret when nothing is
    // selected.
    editor_->replaceSelectedText(text);
}

}  // namespace korvel
