#include "mainwindow/ui/cell_editor_widget.h"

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

}  // namespace korvel
