#include "mainwindow/ui/cell_editor_widget.h"

#include <QSet>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

namespace korvel {

CellEditorWidget::CellEditorWidget(QWidget* parent) : QsciScintilla(parent)
{
    setUtf8(true);
    setWrapMode(QsciScintilla::WrapWord);
    setEdgeMode(QsciScintilla::EdgeNone);
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("000"));
    setMarginWidth(1, 0);
    setEolMode(QsciScintilla::EolWindows);
    setTabIndents(true);
    setIndentationsUseTabs(false);
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (!settingFromCode_)
            emit userEdited(text());
    });
}

QString CellEditorWidget::editorText() const
{
    return text();
}

void CellEditorWidget::setEditorText(const QString& text)
{
    settingFromCode_ = true;
    setText(text);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    settingFromCode_ = false;
}

bool CellEditorWidget::isEditorEnabled() const
{
    return isEnabled();
}

void CellEditorWidget::setEditorEnabled(bool enabled)
{
    setEnabled(enabled);
}

void CellEditorWidget::releaseKeys(const QList<QKeySequence>& keys)
{
    QSet<int> released;
    for (const QKeySequence& key : keys) {
        if (!key.isEmpty())
            released.insert(key[0].toCombined());
    }
    // A key the editor binds claims the key press before any shortcut of the window sees it.
    for (QsciCommand* command : standardCommands()->commands()) {
        if (released.contains(command->key()))
            command->setKey(0);
        if (released.contains(command->alternateKey()))
            command->setAlternateKey(0);
    }
}

}  // namespace korvel
