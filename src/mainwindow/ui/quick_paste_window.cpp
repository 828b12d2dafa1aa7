/*
 * Builds the tool window where the quick-paste list is edited, one snippet per line, in a
 * Scintilla editor with HTML highlighting. The editor is seeded with the default list and bound to
 * the options key F34_SE1. Every text change is forwarded as listChanged, which QuickPasteCommands
 * turns into a reload flag. The [SELECTED] button types the token at the cursor.
 */
#include "mainwindow/ui/quick_paste_window.h"
#include "workbook/ui/control_helpers.h"

#include "mainwindow/quick_pastes.h"
#include "workbook/ui/escape_closes.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/ui/window_placement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace korvel {

QuickPasteSettingsWindow::QuickPasteSettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool), editor_(new QsciScintilla(this))
{
    setObjectName(QStringLiteral("Form34"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral("Настройка быстрой вставки"));
    resize(560, 360);

    editor_->setObjectName(QStringLiteral("SynEdit1"));
    // Snippets are mostly HTML.
    setupHtmlEditor(editor_, 4);
    // The textChanged emitted by this default text reaches no one, because the connection to
    // listChanged is made only on the next line.
    editor_->setText(kDefaultQuickPastesList);
    connect(editor_, &QsciScintilla::textChanged, this, &QuickPasteSettingsWindow::listChanged);

    auto* selected = new QPushButton(QStringLiteral("[SELECTED]"), this);
    selected->setObjectName(QStringLiteral("Button1"));
    selected->setToolTip(
        QStringLiteral("Используйте оператор [SELECTED] для обозначения выделенного текста при вставке"));
    connect(selected, &QPushButton::clicked, this, &QuickPasteSettingsWindow::insertSelectedToken);
    auto* help = new QPushButton(QStringLiteral("Справка"), this);
    help->setObjectName(QStringLiteral("Button2"));
    // The help button is created and placed in the layout, but it stays hidden.
    help->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selected);
    buttons->addWidget(help);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(editor_);

    closeOnEscape(this, "Action1");
    bindScintilla(QStringLiteral("F34_SE1"), editor_);
}

QString QuickPasteSettingsWindow::listText() const
{
    return editor_->text();
}

void QuickPasteSettingsWindow::insertSelectedToken()
{
    // With no selection, replaceSelectedText inserts at the cursor. Focus then returns to the
    // editor so the user can keep typing after the token.
    editor_->replaceSelectedText(QStringLiteral("[SELECTED]"));
    editor_->setFocus();
}

void QuickPasteSettingsWindow::showEvent(QShowEvent* event)
{
    // Nothing beyond the base handling; centring on the owner is set up in the constructor through
    // centreOnOwnerWhenShown.
    QWidget::showEvent(event);
}

}  // namespace korvel
